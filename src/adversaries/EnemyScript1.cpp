/*
 * Adds nothing to MissionGunman but its construction with default Traits.
 */
#include "adversaries/EnemyScript1.h"

EnemyScript1::EnemyScript1() : MissionGunman(Traits{}) {}
