/*
 * Picks the rules that set this gunman apart; a trait left unset in Faster keeps the base default.
 */
#include "adversaries/EnemyScript3.h"

namespace {
MissionGunman::Traits Faster() {
    MissionGunman::Traits t;
    t.height = MissionGunman::HeightRule::Ceiling;
    t.chaseStopsRunner = {2};
    t.chaseStep = 0.5f;
    t.webMovesCapsule = false;
    t.levelDeathRules = false;
    return t;
}
} // namespace

EnemyScript3::EnemyScript3() : MissionGunman(Faster()) {}
