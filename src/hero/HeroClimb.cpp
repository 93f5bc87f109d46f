#include "hero/HeroCtrl.h"

// Climbing: still empty until the climb work is built. With no target found, the climb key leaves the
// hero in the Base mode.
void HeroCtrl::CheckClimb() {}

void HeroCtrl::_Climb() {}
