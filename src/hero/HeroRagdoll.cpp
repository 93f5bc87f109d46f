#include "hero/HeroCtrl.h"

// The ragdoll: still empty until the physics mode is built, so a long fall ends in a landing.
void HeroCtrl::StartRagdoll() {}

void HeroCtrl::_PhysX() {}
