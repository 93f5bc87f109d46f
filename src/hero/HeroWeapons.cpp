#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace {
using W = HeroCtrl::WeaponState;
using Weapons = HeroCtrl::Weapons;

// One row per weapon: its animation bool, the shop's unlock key and value, its icon, its two
// objects and how long the draw and the holster take before the renderers swap.
struct WeaponRow {
    W weapon;
    const char* name;
    const char* lockKey;
    int unlockedValue;
    size_t icon;
    Ref<GameObject> Weapons::*hand;
    Ref<GameObject> Weapons::*holster;
    float drawSec;
    float holsterSec;
};

constexpr WeaponRow kRows[] = {
    {W::Sword, "Sword", "locks1", 1, 1, &Weapons::sword_Hand, &Weapons::sword_Holster, 0.3f, 0.3f},
    {W::Pistol, "Pistol", "locks2", 2, 4, &Weapons::pistol_Hand, &Weapons::pistol_Holster, 0.2f, 0.6f},
    {W::Rifle, "Rifle", "lockss3", 3, 3, &Weapons::rifle_Hand, &Weapons::rifle_Holster, 0.3f, 0.9f},
};

const WeaponRow* RowOf(W w) {
    for (const WeaponRow& r : kRows)
        if (r.weapon == w) return &r;
    return nullptr;
}

bool Unlocked(const WeaponRow& r) {
    return PlayerPrefs::GetInt(r.lockKey) == r.unlockedValue;
}

// The first unlocked weapon after `from` in the cycle, or None once the cycle comes round.
W NextUnlocked(W from) {
    for (const WeaponRow& r : kRows)
        if (static_cast<int>(r.weapon) > static_cast<int>(from) && Unlocked(r)) return r.weapon;
    return W::None;
}

MeshRenderer* RendererOf(const Ref<GameObject>& obj) {
    return obj ? obj->GetComponent<MeshRenderer>() : nullptr;
}

void Show(const Ref<GameObject>& obj, bool shown) {
    if (MeshRenderer* r = RendererOf(obj)) r->SetEnabled(shown);
}
} // namespace

void HeroCtrl::HideAllWeapons() {
    for (const Ref<GameObject>* w : {&weapons.sword_Hand, &weapons.sword_Holster, &weapons.bow_Hand,
                                     &weapons.bow_Holster, &weapons.bow_Quiver, &weapons.rifle_Hand,
                                     &weapons.rifle_Holster, &weapons.pistol_Hand, &weapons.pistol_Holster})
        Show(*w, false);
}

// Hands and bow hidden, only the holster of `w` on show.
void HeroCtrl::ShowHolsterOf(WeaponState w) {
    HideAllWeapons();
    if (const WeaponRow* r = RowOf(w)) Show(weapons.*(r->holster), true);
}

// The icon, the web button and the holster of the selected weapon.
void HeroCtrl::ShowSelection() {
    const WeaponRow* r = RowOf(weaponState);
    if (SpiderButton) SpiderButton->SetActive(r == nullptr);
    const size_t icon = r ? r->icon : 0;
    if (weaponsimage && icon < weaponimagesAssig.size()) weaponsimage->sprite = weaponimagesAssig[icon];
    ShowHolsterOf(weaponState);
}

// The selection steps to the next weapon the shop has unlocked, or back to bare hands; a locked
// weapon is never selected, so nothing of the one before stays on show.
Coroutine HeroCtrl::NextWeapon() {
    if (baseState != BaseState::Base) co_return;
    Debug::Log("NextWeapon");
    canNextWeapon = false;
    weaponState = NextUnlocked(weaponState);
    const WeaponRow* r = RowOf(weaponState);
    Debug::Log(r ? r->name : "None");
    ShowSelection();
    co_await WaitForSeconds(coolDownSec_NextWeapon);
    canNextWeapon = true;
}

// Takes the selected weapon in hand and enters the combat mode; a locked one stays where it is.
// The draw starts first, so the combat step it runs sees canDrawHolster false and keeps the weapon.
void HeroCtrl::DrawWeapon(WeaponState w) {
    const WeaponRow* r = RowOf(w);
    if (!r || !Unlocked(*r)) return;
    if (w == WeaponState::Sword) Debug::Log("SwardMove");
    StartCoroutine(
        DrawHolster(r->drawSec, RendererOf(weapons.*(r->hand)), RendererOf(weapons.*(r->holster))));
    a->SetBool(r->name, true);
    _Combat();
    baseState = BaseState::Combat;
}

Coroutine HeroCtrl::DrawHolster(float sec, Ref<MeshRenderer> on, Ref<MeshRenderer> off) {
    canDrawHolster = false;
    ++holsterRoutines;
    co_await WaitForSeconds(sec);
    if (on) on->SetEnabled(true);
    if (off) off->SetEnabled(false);
    co_await WaitForSeconds(coolDownSec_DrawHolster);
    if (--holsterRoutines == 0) canDrawHolster = true;
}

// The mode changes into climbing, swimming, flying and the ragdoll put the drawn weapon on the body.
Coroutine HeroCtrl::JustHolster() {
    const WeaponRow* r = RowOf(weaponState);
    if (!r) co_return;
    co_await DrawHolster(r->holsterSec, RendererOf(weapons.*(r->holster)), RendererOf(weapons.*(r->hand)));
    if (a) a->SetBool(r->name, false);
}

// The combat mode's put-away: the weapon goes on the body and the hero back to Base. A weapon the
// shop has since locked leaves the body, the selection moves on, and weaponson draws the next one.
void HeroCtrl::PutAway() {
    const WeaponRow* r = RowOf(weaponState);
    if (!r) return;
    const bool unlocked = Unlocked(*r);
    if (weaponState == WeaponState::Rifle && !unlocked) return;
    a->SetBool(r->name, false);
    putAwayWeapon = weaponState;
    if (unlocked) {
        StartCoroutine(
            DrawHolster(r->holsterSec, RendererOf(weapons.*(r->holster)), RendererOf(weapons.*(r->hand))));
    } else {
        weaponState = NextUnlocked(weaponState);
        ShowSelection();
    }
    StartCoroutine(weaponson());
    baseState = BaseState::Base;
}

// After a put-away: draws the selection only if the put-away moved it to another weapon and the
// hero is still on foot in Base (a draw in between has taken the combat mode already).
Coroutine HeroCtrl::weaponson() {
    co_await WaitForSeconds(0.3f);
    if (doClimb || baseState != BaseState::Base || weaponState == putAwayWeapon) co_return;
    DrawWeapon(weaponState);
}
