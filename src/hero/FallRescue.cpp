/*
 * Checks the object's position in each physics step and, once it is out of bounds, moves it to the
 * street point worked out from where it left, or to the spot recorded in Awake.
 */
#include "hero/FallRescue.h"

#include "hero/HeroCtrl.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

void FallRescue::Awake() {
    start_ = transform()->position();
}

void FallRescue::FixedUpdate() {
    if (OutOfWorld(transform()->position())) Rescue();
}

bool FallRescue::OutOfWorld(const Vector3& p) const {
    // The limits themselves count as inside: with the default floor, y = -30 stays and -30.1 is
    // rescued.
    return p.y < floorHeight || p.x < worldMin.x || p.x > worldMax.x || p.z < worldMin.z || p.z > worldMax.z;
}

void FallRescue::Rescue() {
    const Vector3 from = transform()->position();
    const Vector3 street = nearestStreet ? nearestStreet(from) : start_;
    // A ragdoll follows its hips; he stands up first so that the body goes where he is put.
    if (auto* hero = GetComponent<HeroCtrl>(); hero && hero->baseState == HeroCtrl::BaseState::PhysX)
        hero->EndRagdoll(1);
    const Vector3 to = street + Vector3(0, dropHeight, 0);
    transform()->SetPosition(to);
    // Zeroing the velocity keeps the speed of the fall from carrying on at the new place.
    if (auto* body = GetComponent<Rigidbody>()) {
        body->SetPosition(to);
        body->SetVelocity(Vector3::zero());
    }
    ++rescues_;
    Debug::Log("FallRescue");
}

void FallRescue::Inspect(Inspector& in) {
    in.Field("floorHeight", floorHeight);
    in.Field("rescues", rescues_);
}
