#include "hero/HeroCtrl.h"

#include "platform/physics/Collider.h"

namespace {
// Element 0 of the fist and foot lists is the right one, element 1 the left.
void Switch(const std::vector<Ref<Collider>>& volumes, size_t index, bool on) {
    if (index < volumes.size() && volumes[index]) volumes[index]->SetEnabled(on);
}
} // namespace

// The armed combat mode: still empty until weapons are built.
void HeroCtrl::_Combat() {}

void HeroCtrl::PunchColliderRight() {
    Switch(punchCollider, 0, true);
}
void HeroCtrl::PunchColliderRightoff() {
    Switch(punchCollider, 0, false);
}
void HeroCtrl::PunchColliderLeft() {
    Switch(punchCollider, 1, true);
}
void HeroCtrl::PunchColliderLefttoff() {
    Switch(punchCollider, 1, false);
}
void HeroCtrl::FoothColliderRight() {
    Switch(FootCollider, 0, true);
}
void HeroCtrl::FoothColliderRightoff() {
    Switch(FootCollider, 0, false);
}
void HeroCtrl::FoothColliderleft() {
    Switch(FootCollider, 1, true);
}
void HeroCtrl::FoothColliderleftoff() {
    Switch(FootCollider, 1, false);
}

void HeroCtrl::SwardAttack() {
    if (SwardCollider) SwardCollider->SetEnabled(true);
}

void HeroCtrl::SwardAttackoff() {
    if (SwardCollider) SwardCollider->SetEnabled(false);
}

void HeroCtrl::RegisterHitVolumeSwitches() {
    RegisterHandler("PunchColliderRight", [this] { PunchColliderRight(); });
    RegisterHandler("PunchColliderRightoff", [this] { PunchColliderRightoff(); });
    RegisterHandler("PunchColliderLeft", [this] { PunchColliderLeft(); });
    RegisterHandler("PunchColliderLefttoff", [this] { PunchColliderLefttoff(); });
    RegisterHandler("FoothColliderRight", [this] { FoothColliderRight(); });
    RegisterHandler("FoothColliderRightoff", [this] { FoothColliderRightoff(); });
    RegisterHandler("FoothColliderleft", [this] { FoothColliderleft(); });
    RegisterHandler("FoothColliderleftoff", [this] { FoothColliderleftoff(); });
    RegisterHandler("SwardAttack", [this] { SwardAttack(); });
    RegisterHandler("SwardAttackoff", [this] { SwardAttackoff(); });
}
