#include "hero/HeroCtrl.h"

// Swimming and flying: still empty until those modes are built.
void HeroCtrl::_Swim() {}

void HeroCtrl::_Fly() {}

void HeroCtrl::DiveRotation(float) {}
