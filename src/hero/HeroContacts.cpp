#include <algorithm>
#include <string_view>

#include "adversaries/BankRobberMove.h"
#include "hero/HeroCtrl.h"
#include "missions/ProgressKeys.h"
#include "missions/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
constexpr std::string_view WaterName = "WaterTrigger";
// The mini-map marker of an object answers this in the object's handler registry; the argument
// asks it to go at once instead of showing its death icon first.
constexpr std::string_view RemoveMarker = "RemoveMarker";
// The chase uses the first four of each list.
constexpr size_t ChaseObjects = 4;

void SetFirstActive(const std::vector<Ref<GameObject>>& objects, bool active) {
    const size_t n = std::min(objects.size(), ChaseObjects);
    for (size_t i = 0; i < n; ++i)
        if (objects[i]) objects[i]->SetActive(active);
}

void DisableBoxCollider(GameObject& obj) {
    if (auto* box = obj.GetComponent<BoxCollider>()) box->SetEnabled(false);
}

bool MissionWon() {
    return UIManager::_instance && UIManager::_instance->Win == UIManager::wins::win;
}
} // namespace

void HeroCtrl::OnTriggerEnter(Collider& other) {
    GameObject& volume = *other.gameObject();
    if (MarkerTaken(volume)) return;
    if (volume.CompareTag("Gun")) OpenWeaponPickUp();
    if (volume.CompareTag("LevelAssign")) TakeMissionMarker(volume);
    if (volume.name == WaterName) {
        if (!canSwim || baseState == BaseState::PhysX) return;
        EnterWater(other);
    }
    if (volume.CompareTag("GirleChair") && MissionWon()) {
        DisableBoxCollider(volume);
        HideLevelUi();
        StartWinSequence();
    }
    if (volume.CompareTag("FrontCar")) EndChase();
    if (volume.CompareTag("Girls") && MissionWon()) {
        HideLevelUi();
        StartWinSequence();
    }
    if (volume.CompareTag("TvsPunch")) Health(10);
}

void HeroCtrl::OnTriggerExit(Collider& other) {
    if (other.gameObject()->name != WaterName || !canSwim || baseState == BaseState::PhysX) return;
    LeaveWater();
}

void HeroCtrl::OnCollisionEnter(const Collision& collision) {
    GameObject* obj = collision.gameObject;
    if (!obj || !MissionWon()) return;
    if (obj->CompareTag("Bag")) {
        LiftProp(*obj);
        HideLevelUi();
        StartWinSequence();
    } else if (obj->CompareTag("GirlsPurse")) {
        LiftProp(*obj);
    }
}

void HeroCtrl::OpenWeaponPickUp() {
    Time::timeScale = 0;
    if (GunBox) GunBox->SetActive(true);
}

void HeroCtrl::TakeMissionMarker(GameObject& marker) {
    takenMarkers.emplace_back(&marker);
    Object::Destroy(&marker);
    marker.SendEvent(RemoveMarker, icon ? 1 : 0);
    if (UIManager::_instance) UIManager::_instance->LevelAssign();
}

bool HeroCtrl::MarkerTaken(const GameObject& marker) {
    std::erase_if(takenMarkers, [](const Ref<GameObject>& m) { return !m; });
    return std::any_of(takenMarkers.begin(), takenMarkers.end(),
                       [&](const Ref<GameObject>& m) { return m.get() == &marker; });
}

void HeroCtrl::EnterWater(const Collider& water) {
    distY = water.bounds().max().y;
    if (rb) {
        rb->SetUseGravity(false);
        rb->SetVelocity(Vector3(0, -5, 0));
    }
    if (!animCtrl.swim) return;
    if (a) a->SetRuntimeAnimatorController(animCtrl.swim);
    StartCoroutine(JustHolster());
    baseState = BaseState::Swim;
}

// A ragdoll that came to rest in water stands up swimming: its entry into the volume was ignored
// while it was a ragdoll, and no second entry comes while the hero stays inside.
void HeroCtrl::EnterWaterIfInside() {
    if (!canSwim || !col) return;
    Physics::OverlapSphere(hero->position() + col->center(), col->radius(), overlaps, Physics::AllLayers,
                           QueryTriggerInteraction::Collide);
    for (Collider* c : overlaps)
        if (c->isTrigger() && c->gameObject()->name == WaterName) {
            EnterWater(*c);
            return;
        }
}

void HeroCtrl::LeaveWater() {
    distY = 0;
    if (rb) rb->SetUseGravity(true);
    if (!animCtrl.baseC) return;
    if (rb) rb->SetDrag(baseDrag);
    if (a) {
        a->SetRuntimeAnimatorController(animCtrl.baseC);
        // The ragdoll check reads the state record before the ground mode refreshes it; left from
        // before the swim (a fall, say) it would start a ragdoll as he steps out.
        st = a->GetCurrentAnimatorStateInfo(0);
    }
    baseState = BaseState::Base;
}

// The robbers' car is caught: it stops, the chase's objects go and, behind a short fade, the
// fighters of the next stage come out.
void HeroCtrl::EndChase() {
    if (EnemyCar)
        if (auto* runner = EnemyCar->GetComponent<BankRobberMove>()) runner->SetEnabled(false);
    SetFirstActive(carEnemy, false);
    if (FadeImage) FadeImage->SetActive(true);
    StartCoroutine(fadeoff());
}

Coroutine HeroCtrl::fadeoff() {
    co_await WaitForSeconds(1.2f);
    if (FadeImage) FadeImage->SetActive(false);
    SetFirstActive(FihgtEnemy, true);
    if (UIManager::_instance) UIManager::_instance->leve4 = false;
}

void HeroCtrl::LiftProp(GameObject& prop) {
    DisableBoxCollider(prop);
    if (a) a->Play("Lifting");
}

void HeroCtrl::HideLevelUi() {
    if (UI) UI->SetActive(false);
}

// Run on the hero's component, so it ends if the hero goes.
void HeroCtrl::StartWinSequence() {
    if (UIManager::_instance) UIManager::_instance->StartWinSequence(*this);
}

void HeroCtrl::BagCarry() {
    const std::vector<Ref<GameObject>>& props = PlayerPrefs::GetInt(ProgressKeys::Levels) == 5 ? pures : bags;
    if (!props.empty() && props[0]) props[0]->SetActive(false);
    if (props.size() > 1 && props[1]) props[1]->SetActive(true);
}
