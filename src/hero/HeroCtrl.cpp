#include "hero/HeroCtrl.h"

#include "hero/RopeThrow.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

int HeroCtrl::punchcount = 0;
int HeroCtrl::count = 0;
Ref<HeroCtrl> HeroCtrl::_instance;

const bool HeroCtrl::sharedReset = StaticState::Register([] {
    _instance.reset();
    punchcount = 0;
    count = 0;
});

namespace {
void CollectHierarchy(Transform* t, std::vector<Transform*>& out) {
    out.push_back(t);
    for (Transform* child : t->children())
        CollectHierarchy(child, out);
}
} // namespace

void HeroCtrl::Awake() {
    punchcount = 0;
    staminaincrease1 = staima = staminaincrease = true;
    dances = true;
    count = 0;
    spiderThrow = true;
    canRoop = true;
    MaxHeatlh = CurrentHealth;

    if (!_instance) _instance = this;

    a = GetComponent<Animator>();
    col = GetComponent<CapsuleCollider>();
    hero = transform();
    rb = GetComponent<Rigidbody>();
    rope = GetComponent<RopeThrow>();

    if (a) {
        a->SetSpeed(animSpeed);
        if (a->layerCount() > 1) a->SetLayerWeight(1, 1);
    }
    if (col) {
        col->SetCenter(Vector3(0, 1, 0));
        col->SetHeight(2);
    }
    if (rb) {
        rb->SetMass(3);
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    }
    Physics::IgnoreLayerCollision(LayerMask::Ragdoll, LayerMask::Climb, true);
    cacheDist = climbCheckDistance;
    cam = GameObject::FindWithTag("MainCamera");

    bones.clear();
    CollectHierarchy(hero, bones);
    for (Transform* bone : bones) {
        if (bone->gameObject()->name == "mixamorig:Hips") rootB = bone;
        if (auto* body = bone->GetComponent<Rigidbody>(); body && body != rb.get())
            body->SetIsKinematic(true);
        if (auto* c = bone->GetComponent<Collider>(); c && c != col.get()) c->SetIsTrigger(true);
    }

    liftVector = Vector3(0, 2, 0);
    weaponState = WeaponState::None;
    if (weaponsimage && !weaponimagesAssig.empty()) weaponsimage->sprite = weaponimagesAssig[0];
    HideAllWeapons();

    RegisterHandler("sprint", [this] { sprint(); });
    RegisterHandler("BagCarry", [this] { BagCarry(); });
    RegisterHandler("Throw", [this] { Throw(); });
    RegisterHandler("Ropes", [this] { Ropes(); });
    RegisterHandler("DontRopeMove", [this] { DontRopeMove(); });
    RegisterHitVolumeSwitches();
    RegisterShots();
}

void HeroCtrl::FixedUpdate() {
    dummyUpdate();
}

void HeroCtrl::dummyUpdate() {
    const float dt = Time::deltaTime();
    ApplyStamina(dt);
    ApplyRopeRule();
    ApplyRopePush(dt);
    ApplyHealthBar();
    SampleInput();
    // Without an animator nothing below has an effect; without body or capsule there is no hero.
    if (!a || !rb || !col) return;
    CastForGround();
    if (grounded) {
        Physics::SetGravity(Vector3(0, -9.81f, 0));
        if (rope) rope->EndSwingGravity();
    }
    if (grounded1) EnableClimbVolumes();
    WriteMoveParameters(dt);
    Dispatch();
}

void HeroCtrl::ApplyRopeRule() {
    const bool allowed = baseState != BaseState::Climb && baseState != BaseState::Fly;
    if (rope) rope->SetEnabled(allowed);
    if (RopeThrow::_instance) RopeThrow::_instance->wallroop = allowed;
}

void HeroCtrl::ApplyRopePush(float dt) {
    if (canRoop) return;
    Debug::Log("RopeThorow");
    if (a) a->Play("RopeForward");
    // Along the hero's facing: a pull toward world north whatever the hero faced was no control.
    if (rb)
        rb->AddForce(Vector3::Normalize(Vector3(hero->forward().x, 0, hero->forward().z)) * dt * 80000.0f);
}

void HeroCtrl::ApplyHealthBar() {
    if (CurrentHealth <= 0) CurrentHealth = 0;
    if (!Healthbar) return;
    // A start health of 0 would divide by zero; an empty bar is what the player should see then.
    Healthbar->SetFillAmount(MaxHeatlh > 0 ? static_cast<float>(CurrentHealth) / static_cast<float>(MaxHeatlh)
                                           : 0.0f);
}

void HeroCtrl::CastForGround() {
    const Vector3 up = hero->up();
    const Vector3 origin = hero->position() + up * col->center().y;
    // The second cast's hit is the one kept; the same cast twice (the usual masks) is made once.
    grounded1 = Physics::Raycast(origin, -up, groundHit, groundedDistance, groundLayers1);
    if (groundLayers == groundLayers1) {
        grounded = grounded1;
    } else {
        RaycastHit first;
        grounded = Physics::Raycast(origin, -up, first, groundedDistance, groundLayers);
    }
    if (!grounded1) groundHit = RaycastHit{};
}

void HeroCtrl::EnableClimbVolumes() {
    climbVolumes.SetEnabled(true);
}

void HeroCtrl::WriteMoveParameters(float dt) {
    a->SetFloat("AxisY", v, setFloatDampTime, dt);
    a->SetFloat("MouseX", mX, setFloatDampTime * 4, dt);
    a->SetFloat("AxisX", h, setFloatDampTime, dt);
    a->SetBool("Grounded", grounded);
}

void HeroCtrl::Dispatch() {
    switch (baseState) {
    case BaseState::Base:
        _Base();
        break;
    case BaseState::Climb:
        _Climb();
        break;
    case BaseState::Swim:
        _Swim();
        break;
    case BaseState::Fly:
        _Fly();
        break;
    case BaseState::Combat:
        _Combat();
        break;
    case BaseState::PhysX:
        _PhysX();
        break;
    }
}

void HeroCtrl::OnAnimatorMove() {
    if (baseState != BaseState::Base && baseState != BaseState::Combat) return;
    if (!spiderThrow || !a || !rb || !col) return;
    const Vector3 delta = a->deltaPosition() * moveSpeed;
    // From the transform, which already holds any teleport the body has not picked up yet.
    rb->SetPosition(hero->position() + SlideAlongWalls(Vector3(delta.x, 0, delta.z)) +
                    Vector3(0, delta.y, 0));
    hero->SetRotation(hero->rotation() * a->deltaRotation());
}

// Root motion places the body, and a body placed inside a wall is pushed out only slowly, so the
// horizontal travel is swept first: it stops at walls and slides along them. Obstacles lower than a
// step are left to the capsule's own contact, which lifts the hero onto kerbs and ramps.
// The sweep starts a radius behind the hero: pressed a little into a wall (a passer-by shoving him
// against it), a sweep from where he stands would start inside it, miss it, and walk him through.
Vector3 HeroCtrl::SlideAlongWalls(Vector3 move) const {
    constexpr float kStepHeight = 0.3f;
    constexpr float kSkin = 0.02f;
    const float r = col->radius();
    const float backOff = r;
    const Vector3 pos = hero->position();
    const Vector3 low = pos + Vector3(0, r + kStepHeight, 0);
    const Vector3 high = pos + Vector3(0, col->center().y + col->height() * 0.5f - r, 0);
    Vector3 done;
    for (int pass = 0; pass < 2; ++pass) {
        const float length = move.magnitude();
        if (length < 1e-5f) break;
        const Vector3 dir = move / length;
        const Vector3 back = done - dir * backOff;
        RaycastHit hit;
        if (!Physics::CapsuleCast(low + back, high + back, r * 0.95f, dir, hit, backOff + length + kSkin,
                                  groundLayers, QueryTriggerInteraction::Ignore)) {
            done += move;
            break;
        }
        const float allowed = Mathf::Max(0.0f, hit.distance - backOff - kSkin);
        done += dir * allowed;
        const Vector3 wall = Vector3::Normalize(Vector3(hit.normal.x, 0, hit.normal.z));
        const Vector3 rest = move - dir * allowed;
        move = rest - wall * Vector3::Dot(rest, wall);
    }
    return done;
}

void HeroCtrl::LateUpdate() {
    if (canSwim && baseState == BaseState::Swim)
        DiveRotation(diveRotSpeed);
    else if (canFly && baseState == BaseState::Fly)
        DiveRotation(flyRotSpeed);
}
