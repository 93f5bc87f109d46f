#include "hero/HeroCtrl.h"

// Weapon cycling, drawing and holstering: called by the Base mode, still empty until the weapon work
// is built.
Coroutine HeroCtrl::NextWeapon() {
    co_return;
}

Coroutine HeroCtrl::DrawHolster(float, Ref<MeshRenderer>, Ref<MeshRenderer>) {
    co_return;
}

Coroutine HeroCtrl::JustHolster() {
    co_return;
}
