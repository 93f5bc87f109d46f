/*
 * Gives the hero his web gear: a ball to throw, a swing rope and an anchor rope, with one controls
 * component tied to both ropes. Build expects the rope throw component to be on the hero already
 * and adds the rest itself. Each rope gets its own line object, and both are limited to the ground
 * layer.
 */
#include "content/level1/HeroWebRig.h"

#include <memory>

#include "hero/HeroCtrl.h"
#include "hero/RopeControls.h"
#include "hero/RopeFiringMechanic.h"
#include "hero/RopeLine.h"
#include "hero/RopeThrow.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace {
using B = HumanBodyBones;
constexpr Color kWeb{0.94f, 0.94f, 0.96f, 1};

// A small white ball tagged "Spider", a trigger so that whoever it touches is told.
PrefabRef WebBall() {
    // The prefab holds a recipe for making a ball, and the static keeps that one recipe for every
    // call.
    static const PrefabRef prefab = std::make_shared<Prefab>("WebBall", [] {
        GameObject* ball = GameObject::Create("WebBall");
        ball->tag = "Spider";
        ball->layer = LayerMask::IgnoreRaycast;
        ball->transform()->SetLocalScale(Vector3(0.3f, 0.3f, 0.3f));
        ball->AddComponent<MeshRenderer>(Mesh::Sphere(), Material(kWeb));
        ball->AddComponent<SphereCollider>()->SetIsTrigger(true);
        return ball;
    });
    return prefab;
}

GameObject* Marker(const char* name, GameObject* parent, const Vector3& local) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(local);
    return g;
}
} // namespace

// The line has no parent, so the hero's own transform does not move or turn it. If the skeleton or
// its right hand is missing, the line falls back to the hero's transform, so its hand is always
// set.
GameObject* HeroWebRig::RopeLineObject(const char* name, GameObject* hero) {
    GameObject* g = GameObject::Create(name);
    auto* renderer = g->AddComponent<MeshRenderer>(Mesh::Cylinder(), Material(kWeb));
    renderer->castShadows = false;
    auto* line = g->AddComponent<RopeLine>();
    auto* skeleton = hero->GetComponent<HumanoidSkeleton>();
    Transform* hand = skeleton ? skeleton->bone(B::RightHand) : nullptr;
    line->hand = hand ? hand : hero->transform();
    g->SetActive(false);
    return g;
}

void HeroWebRig::Build(GameObject* hero, HeroCtrl& ctrl) {
    // The hero's fist and foot volumes and his sword sit on the ignore-raycast layer.
    const int ownLayers = LayerMask::Of({LayerMask::IgnoreRaycast, LayerMask::Ragdoll});
    ctrl.ThrowObject = WebBall();
    ctrl.Throwspawnpoint = Marker("Throwspawnpoint", hero, Vector3(0.35f, 1.45f, 0.6f));

    auto* swing = hero->GetComponent<RopeThrow>();
    swing->Roop = RopeLineObject("Roop", hero);
    swing->layers = LayerMask::Ground;

    auto* anchorRope = hero->AddComponent<RopeFiringMechanic>();
    anchorRope->origin = Marker("RopeAim", hero, Vector3(0, 1.5f, 0.4f))->transform();
    anchorRope->LayersTheObjectsTheRopeCanAttachToAreInMask = LayerMask::Ground;
    anchorRope->ownLayers = ownLayers;
    anchorRope->anim = hero->GetComponent<Animator>();
    anchorRope->line = RopeLineObject("AnchorRope", hero)->GetComponent<RopeLine>();

    auto* controls = hero->AddComponent<RopeControls>();
    controls->swing = swing;
    controls->anchorRope = anchorRope;
    // Sharing the anchor rope's origin keeps the controls and the rope working from one point,
    // which turns with the hero as his child.
    controls->aim = anchorRope->origin;
}
