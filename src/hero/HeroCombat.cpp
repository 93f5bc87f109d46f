#include "hero/HeroCtrl.h"

// The armed combat mode: still empty until melee and firearms are built.
void HeroCtrl::_Combat() {}
