#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
constexpr int kFeetLayer = 1;
constexpr int kAimLayer = 2;
constexpr float kProbeLength = 2;
constexpr float kLevelEnough = 0.05f;
constexpr float kSoleHeight = 0.09f;
constexpr float kAimDistance = 22;
} // namespace

void HeroCtrl::OnAnimatorIK(int layerIndex) {
    if (!a) return;
    if (layerIndex == kAimLayer)
        AimLookIK();
    else if (layerIndex == kFeetLayer)
        FeetPlacementIK();
}

// Standing still on uneven ground, each foot goes onto the ground under it and the pelvis drops by
// the difference; moving fades the foot layer out, standing fades it back in.
void HeroCtrl::FeetPlacementIK() {
    if (!useIdleFeetPlacement) {
        if (a->GetLayerWeight(kFeetLayer) != 0) a->SetLayerWeight(kFeetLayer, 0);
        return;
    }
    if (!grounded || !st.IsTag("MoveTree")) return;
    const float w = a->GetLayerWeight(kFeetLayer);
    const float dt = Time::deltaTime();
    if (v != 0 || h != 0) {
        if (w > 0) a->SetLayerWeight(kFeetLayer, w - (dt + 0.2f));
    } else if (w < 1) {
        a->SetLayerWeight(kFeetLayer, w + (dt + 0.1f));
    }
    if (w <= 0.1f) return;

    const Vector3 side = hero->right() / 4.5f;
    const Vector3 above = hero->position() + hero->up();
    RaycastHit left, right;
    if (!RaycastPastSelf(above - side, Vector3::down(), left, kProbeLength, groundLayers) ||
        !RaycastPastSelf(above + side, Vector3::down(), right, kProbeLength, groundLayers))
        return;
    const float d = Mathf::Abs(left.distance - right.distance);
    if (d < kLevelEnough) return;
    a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, w);
    a->SetIKPositionWeight(AvatarIKGoal::RightFoot, w);
    a->SetBodyPosition(a->bodyPosition() - Vector3(0, d * w, 0));
    a->SetIKPosition(AvatarIKGoal::LeftFoot, left.point + Vector3(0, kSoleHeight, 0));
    a->SetIKPosition(AvatarIKGoal::RightFoot, right.point + Vector3(0, kSoleHeight, 0));
}

// With a weapon drawn, body and head turn toward the point the camera looks at. The forward dodge
// carries the dodge tag like the other three, so it is known here by its state's name.
void HeroCtrl::AimLookIK() {
    if (st.IsName("Evade.Forward") || baseState != BaseState::Combat || !cam) return;
    const Transform* view = cam->transform();
    a->SetLookAtPosition(view->position() + view->forward() * kAimDistance);
    a->SetLookAtWeight(1, 0.5f, 0.7f, 0, 0.5f);
}
