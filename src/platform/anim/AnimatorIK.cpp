// The animator's IK pass: goals set by OnAnimatorIK, solved on the skeleton.
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"

namespace {
// Turns a goal into its slot in ik_, so the enum's values must stay within that container's size.
size_t Goal(AvatarIKGoal g) {
    return static_cast<size_t>(g);
}

// Names the bone where the goal's limb begins, which SolveIK hands to SolveLimb. LastBone is
// reached only by a value outside the four goals.
HumanBodyBones UpperBoneOf(AvatarIKGoal g) {
    switch (g) {
    case AvatarIKGoal::LeftFoot:
        return HumanBodyBones::LeftUpperLeg;
    case AvatarIKGoal::RightFoot:
        return HumanBodyBones::RightUpperLeg;
    case AvatarIKGoal::LeftHand:
        return HumanBodyBones::LeftUpperArm;
    case AvatarIKGoal::RightHand:
        return HumanBodyBones::RightUpperArm;
    }
    return HumanBodyBones::LastBone;
}

// Names the bone whose rotation the goal drives, at the far end of the same limb.
HumanBodyBones EndBoneOf(AvatarIKGoal g) {
    switch (g) {
    case AvatarIKGoal::LeftFoot:
        return HumanBodyBones::LeftFoot;
    case AvatarIKGoal::RightFoot:
        return HumanBodyBones::RightFoot;
    case AvatarIKGoal::LeftHand:
        return HumanBodyBones::LeftHand;
    case AvatarIKGoal::RightHand:
        return HumanBodyBones::RightHand;
    }
    return HumanBodyBones::LastBone;
}
} // namespace

// Has no effect until the position weight is above 0. RunIKPasses clears the goals before each IK
// layer's handlers, so a handler must set them again on every call.
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    ik_[Goal(goal)].position = position;
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return ik_[Goal(goal)].position;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    ik_[Goal(goal)].positionWeight = Mathf::Clamp01(weight);
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return ik_[Goal(goal)].positionWeight;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    ik_[Goal(goal)].rotation = rotation;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    return ik_[Goal(goal)].rotation;
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    ik_[Goal(goal)].rotationWeight = Mathf::Clamp01(weight);
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return ik_[Goal(goal)].rotationWeight;
}

// Prefers the live hips over the stored value, which is only the fallback when there is no
// skeleton or no hips bone.
Vector3 Animator::bodyPosition() const {
    if (skeleton_ && skeleton_->hips()) return skeleton_->hips()->position();
    return bodyPosition_;
}

// Moves the hips at once rather than in SolveIK, so limbs solved later in the pass start from the
// new body position.
void Animator::SetBodyPosition(const Vector3& position) {
    bodyPosition_ = position;
    if (skeleton_ && skeleton_->hips()) skeleton_->hips()->SetPosition(position);
}

void Animator::SetLookAtPosition(const Vector3& position) {
    lookAtPosition_ = position;
}

// Only the overall weight is reset before each IK layer; the other weights keep their last values.
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    lookAtWeight_ = Mathf::Clamp01(weight);
    lookAtBody_ = Mathf::Clamp01(bodyWeight);
    lookAtHead_ = Mathf::Clamp01(headWeight);
    lookAtEyes_ = Mathf::Clamp01(eyesWeight);
    lookAtClamp_ = Mathf::Clamp01(clampWeight);
}

// Needs a controller and a skeleton, both checked by Advance, which also holds the old controller
// so that defs outlives a swap.
void Animator::RunIKPasses() {
    const auto& defs = controller_->layers();
    for (int l = 0; l < layerCount(); ++l) {
        if (!defs[static_cast<size_t>(l)].ikPass) continue;
        ik_.fill(IKGoal{});
        lookAtWeight_ = 0;
        bodyPosition_ = bodyPosition();
        const auto& components = gameObject()->components();
        // Goes by index and reads the size afresh because a handler may add components, which
        // would invalidate iterators.
        for (size_t i = 0; i < components.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(components[i].get());
            if (b && b != this && b->isActiveAndEnabled()) b->OnAnimatorIK(l);
        }
        // A handler that swapped the asset ends the pass.
        if (!controller_ || &controller_->layers() != &defs) return;
        // Solved once per IK layer, after all its handlers, so when two set the same goal the
        // later component wins. The next IK layer starts from the bones as this one left them.
        SolveIK();
    }
}

void Animator::SolveIK() {
    for (AvatarIKGoal g :
         {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
        const IKGoal& goal = ik_[Goal(g)];
        // The limb is solved before its end bone is turned, because moving the upper bones also
        // carries the end bone's rotation along.
        if (goal.positionWeight > 0) skeleton_->SolveLimb(UpperBoneOf(g), goal.position, goal.positionWeight);
        Transform* end = skeleton_->bone(EndBoneOf(g));
        if (goal.rotationWeight > 0 && end)
            end->SetRotation(Quaternion::Slerp(end->rotation(), goal.rotation, goal.rotationWeight));
    }
    if (lookAtWeight_ > 0)
        skeleton_->SolveLookAt(lookAtPosition_, lookAtWeight_, lookAtBody_, lookAtHead_, lookAtClamp_);
}
