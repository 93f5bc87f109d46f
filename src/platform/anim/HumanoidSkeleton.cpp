/*
 * Lays out, binds and moves the bones of a humanoid. Build creates the hierarchy from proportions
 * and BindByName finds one by object names; both go through Register, which stores each transform
 * and its current local pose as the rest pose. ApplyPose and ApplyRestPose write local transforms
 * from that rest pose. SolveLimb and SolveLookAt read the resulting world positions and turn bones
 * further, so they have to run after ApplyPose, which would otherwise overwrite their work. Slots
 * of missing bones stay null and are skipped.
 */
#include "platform/anim/HumanoidSkeleton.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/anim/TwoBoneIK.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"

namespace {
using B = HumanBodyBones;

// Indexed by HumanBodyBones, so the order must match the enum. With an entry too few this would
// still compile and leave a null name at the end.
constexpr std::array<const char*, kHumanBoneCount> kObjectNames = {
    "mixamorig:Hips",     "mixamorig:Spine",        "mixamorig:Spine1",      "mixamorig:Neck",
    "mixamorig:Head",     "mixamorig:LeftArm",      "mixamorig:LeftForeArm", "mixamorig:LeftHand",
    "mixamorig:RightArm", "mixamorig:RightForeArm", "mixamorig:RightHand",   "mixamorig:LeftUpLeg",
    "mixamorig:LeftLeg",  "mixamorig:LeftFoot",     "mixamorig:RightUpLeg",  "mixamorig:RightLeg",
    "mixamorig:RightFoot"};

size_t Index(B b) {
    return static_cast<size_t>(b);
}

// Rotates a bone in world space by `delta` (pre-multiplied).
void RotateWorld(Transform* bone, const Quaternion& delta) {
    // Normalised because repeated products drift away from unit length.
    bone->SetRotation(Quaternion::Normalize(delta * bone->rotation()));
}

// Shortens a rotation to at most maxDegrees about the same axis: 120 degrees with a limit of 90
// slerps by 90 / 120 = 0.75. Tiny angles return early, which also keeps the division away from
// zero.
Quaternion LimitAngle(const Quaternion& q, float maxDegrees) {
    const float angle = Quaternion::Angle(Quaternion::identity(), q);
    if (angle <= maxDegrees || angle < 1e-4f) return q;
    return Quaternion::Slerp(Quaternion::identity(), q, maxDegrees / angle);
}
} // namespace

const char* HumanoidSkeleton::BoneObjectName(HumanBodyBones bone) {
    return bone == B::LastBone ? "" : kObjectNames[Index(bone)];
}

HumanBodyBones HumanoidSkeleton::ParentOf(HumanBodyBones b) {
    switch (b) {
    case B::Hips:
        return B::LastBone;
    case B::Spine:
    case B::LeftUpperLeg:
    case B::RightUpperLeg:
        return B::Hips;
    case B::Neck:
    case B::LeftUpperArm:
    case B::RightUpperArm:
        return B::Chest;
    default:
        // Every other bone hangs on the one listed before it.
        return static_cast<B>(static_cast<int>(b) - 1);
    }
}

Vector3 HumanoidSkeleton::RestOffset(HumanBodyBones b, const HumanoidProportions& p) {
    // x right: the left limbs sit at negative x.
    switch (b) {
    case B::Hips:
        return {0, p.hipsHeight(), 0};
    case B::Spine:
        return {0, p.pelvis, 0};
    case B::Chest:
        return {0, p.spine, 0};
    case B::Neck:
        return {0, p.chest, 0};
    case B::Head:
        return {0, p.neck, 0};
    case B::LeftUpperArm:
        return {-p.shoulderWidth, p.chest, 0};
    case B::RightUpperArm:
        return {p.shoulderWidth, p.chest, 0};
    // Arms hang straight down at rest, like the legs, so each offset is the length of the bone
    // above.
    case B::LeftLowerArm:
    case B::RightLowerArm:
        return {0, -p.upperArm, 0};
    case B::LeftHand:
    case B::RightHand:
        return {0, -p.lowerArm, 0};
    case B::LeftUpperLeg:
        return {-p.hipWidth, 0, 0};
    case B::RightUpperLeg:
        return {p.hipWidth, 0, 0};
    case B::LeftLowerLeg:
    case B::RightLowerLeg:
        return {0, -p.upperLeg, 0};
    case B::LeftFoot:
    case B::RightFoot:
        return {0, -p.lowerLeg, 0};
    default:
        return {};
    }
}

// Sums offsets down the chain without any rotation, which works because the rest rotations are the
// identity. With the default proportions the heights are hips 0.95, spine 1.05, chest 1.17, neck
// 1.32 and head 1.44.
std::array<Vector3, kHumanBoneCount> HumanoidSkeleton::RestLayout(const HumanoidProportions& p) {
    std::array<Vector3, kHumanBoneCount> out{};
    // Parents come before their children in the enum.
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const B b = static_cast<B>(i);
        const B parent = ParentOf(b);
        out[Index(b)] = (parent == B::LastBone ? Vector3::zero() : out[Index(parent)]) + RestOffset(b, p);
    }
    return out;
}

HumanoidSkeleton* HumanoidSkeleton::Build(GameObject* character, const HumanoidProportions& p) {
    auto* skeleton = character->AddComponent<HumanoidSkeleton>();
    skeleton->proportions_ = p;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const B b = static_cast<B>(i);
        const B parent = ParentOf(b);
        // The parent is already registered, because the loop follows the enum.
        Transform* parentT = parent == B::LastBone ? character->transform() : skeleton->bone(parent);
        GameObject* g = GameObject::Create(kObjectNames[Index(b)], parentT->gameObject());
        // Has to come before Register, which records the current position as the rest position.
        g->transform()->SetLocalPosition(RestOffset(b, p));
        skeleton->Register(b, g->transform());
    }
    return skeleton;
}

bool HumanoidSkeleton::BindByName() {
    bones_.fill(nullptr);
    boneList_.clear();
    // A std::function, so that the lambda can call itself by name.
    std::function<void(Transform*)> walk = [&](Transform* t) {
        // The first match in walk order wins; a later object with the same name is ignored.
        for (int i = 0; i < kHumanBoneCount; ++i)
            if (t->gameObject()->name == kObjectNames[static_cast<size_t>(i)] &&
                !bones_[static_cast<size_t>(i)])
                Register(static_cast<B>(i), t);
        for (Transform* c : t->children())
            walk(c);
    };
    // Depth first, so parents come before their children.
    walk(transform());
    // Only the hips are required. Other bones may stay null, and the methods below skip them.
    return hips() != nullptr;
}

// Call this once the bone stands in its rest pose, since whatever local position and rotation it
// has now is stored as such.
void HumanoidSkeleton::Register(HumanBodyBones b, Transform* t) {
    bones_[Index(b)] = t;
    restPositions_[Index(b)] = t->localPosition();
    restRotations_[Index(b)] = t->localRotation();
    boneList_.push_back(t);
}

void HumanoidSkeleton::AddRagdoll(const RagdollSettings& settings) {
    const HumanoidProportions& p = proportions_;
    // One piece per body: the bone, its share of the mass, the capsule (radius, length, axis,
    // centre along the bone) and the joint's twist limits about the bone's x axis.
    struct Piece {
        B bone;
        float mass;
        float radius, length;
        int axis;
        float centreY;
        float lowTwist, highTwist, swing;
    };
    const float torso = p.spine + p.chest;
    // Parents come first, so that a piece looking up the hierarchy finds the body above it already
    // added. Chest, neck, hands and feet have no piece of their own; the capsules of the spine,
    // head, forearms and shins are lengthened to cover them. With the default proportions the head
    // capsule is 0.32 long around y = 0.04, so it runs from -0.12 at the neck joint to 0.2.
    const Piece pieces[] = {
        {B::Hips, 0.16f, 0.11f, 2 * p.hipWidth + 0.22f, 0, p.pelvis * 0.5f, 0, 0, 0},
        {B::Spine, 0.24f, 0.13f, torso + 0.05f, 1, torso * 0.5f, -20, 20, 10},
        {B::Head, 0.08f, p.head * 0.5f, p.head + p.neck, 1, (p.head - p.neck) * 0.5f, -40, 25, 25},
        {B::LeftUpperArm, 0.03f, 0.05f, p.upperArm, 1, -p.upperArm * 0.5f, -70, 10, 50},
        {B::RightUpperArm, 0.03f, 0.05f, p.upperArm, 1, -p.upperArm * 0.5f, -70, 10, 50},
        {B::LeftLowerArm, 0.02f, 0.04f, p.lowerArm + p.hand, 1, -(p.lowerArm + p.hand) * 0.5f, -120, 0, 5},
        {B::RightLowerArm, 0.02f, 0.04f, p.lowerArm + p.hand, 1, -(p.lowerArm + p.hand) * 0.5f, -120, 0, 5},
        {B::LeftUpperLeg, 0.1f, 0.08f, p.upperLeg, 1, -p.upperLeg * 0.5f, -90, 20, 30},
        {B::RightUpperLeg, 0.1f, 0.08f, p.upperLeg, 1, -p.upperLeg * 0.5f, -90, 20, 30},
        {B::LeftLowerLeg, 0.065f, 0.06f, p.lowerLeg + p.foot, 1, -(p.lowerLeg + p.foot) * 0.5f, 0, 120, 5},
        {B::RightLowerLeg, 0.065f, 0.06f, p.lowerLeg + p.foot, 1, -(p.lowerLeg + p.foot) * 0.5f, 0, 120, 5},
    };
    // The shares add up to 0.91, and dividing by that sum makes a complete set of pieces weigh
    // totalMass: at 70 the hips get 70 * 0.16 / 0.91, about 12.3. A piece without a bone still
    // counts in the sum, so the others keep their masses.
    float shares = 0;
    for (const Piece& piece : pieces)
        shares += piece.mass;
    for (const Piece& piece : pieces) {
        Transform* t = bone(piece.bone);
        if (!t) continue;
        GameObject* g = t->gameObject();
        if (settings.layer >= 0) g->layer = settings.layer;
        auto* body = g->AddComponent<Rigidbody>();
        body->SetMass(settings.totalMass * piece.mass / shares);
        body->SetIsKinematic(true);
        auto* capsule = g->AddComponent<CapsuleCollider>();
        capsule->SetDirection(piece.axis);
        capsule->SetRadius(piece.radius);
        // A capsule cannot be shorter than its two round ends.
        capsule->SetHeight(std::max(piece.length, 2 * piece.radius));
        capsule->SetCenter({0, piece.centreY, 0});
        capsule->SetIsTrigger(true);
        // The nearest body above; the hips hang on nothing.
        Rigidbody* parentBody = nullptr;
        // Passes over bones without a body, so the head goes past neck and chest to the spine. The
        // walk stops before the character's own object, so a body there is never taken as the
        // parent of the hips.
        for (Transform* up = t->parent(); up && !parentBody && up != transform(); up = up->parent())
            parentBody = up->gameObject()->GetComponent<Rigidbody>();
        if (parentBody) {
            auto* joint = g->AddComponent<CharacterJoint>();
            joint->connectedBody = parentBody;
            joint->axis = Vector3::right();
            joint->swingAxis = Vector3::forward();
            joint->lowTwistLimit.limit = piece.lowTwist;
            joint->highTwistLimit.limit = piece.highTwist;
            joint->swing1Limit.limit = piece.swing;
            joint->swing2Limit.limit = piece.swing;
        }
        ragdollBodies_.push_back(body);
    }
}

// The pose rotation is multiplied on the right, so it acts in the bone's rest frame. The mask is
// not consulted: every bound bone is written, and one whose pose rotation is the identity returns
// to rest.
void HumanoidSkeleton::ApplyPose(const HumanPose& pose) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Transform* t = bones_[static_cast<size_t>(i)];
        if (!t) continue;
        t->SetLocalRotation(restRotations_[static_cast<size_t>(i)] * pose.rotations[static_cast<size_t>(i)]);
    }
    // The other bones keep their local positions, so the limb lengths stay fixed.
    if (Transform* h = hips()) h->SetLocalPosition(restPositions_[Index(B::Hips)] + pose.hipsOffset);
}

void HumanoidSkeleton::ApplyRestPose() {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (Transform* t = bones_[static_cast<size_t>(i)]) {
            t->SetLocalRotation(restRotations_[static_cast<size_t>(i)]);
            t->SetLocalPosition(restPositions_[static_cast<size_t>(i)]);
        }
}

// `upper` must be the first bone of an arm or leg, since the next two enum values are taken as the
// middle and the end: LeftUpperLeg leads to LeftLowerLeg and LeftFoot.
void HumanoidSkeleton::SolveLimb(HumanBodyBones upper, const Vector3& goal, float weight) {
    Transform* a = bone(upper);
    Transform* b = bone(static_cast<B>(static_cast<int>(upper) + 1));
    Transform* c = bone(static_cast<B>(static_cast<int>(upper) + 2));
    if (!a || !b || !c || weight <= 0) return;
    const Vector3 pa = a->position(), pb = b->position(), pc = c->position();
    // The weight moves the goal, not the rotations: at 0.5 the end aims at the point halfway
    // between its present position and the goal.
    const Vector3 target = Vector3::LerpUnclamped(pc, goal, Mathf::Clamp01(weight));
    // Knees bend forward and elbows back, unless the pose already bends the limb.
    const bool leg = upper == B::LeftUpperLeg || upper == B::RightUpperLeg;
    Vector3 hint = transform()->forward() * (leg ? 1.0f : -1.0f);
    const Vector3 axis = Vector3::Normalize(pc - pa);
    // The part of the middle joint's offset that is perpendicular to the line from root to end.
    // When longer than 0.01 it serves as the hint, which keeps an already bent limb from flipping
    // over.
    const Vector3 bent = (pb - pa) - axis * Vector3::Dot(pb - pa, axis);
    if (bent.magnitude() > 0.01f) hint = bent;
    const TwoBoneIK::Result r = TwoBoneIK::Solve(pa, pb, pc, target, hint);
    // The upper bone goes first: turning it carries the middle bone along, and middleDelta was
    // computed for the limb in that turned state.
    RotateWorld(a, r.upperDelta);
    RotateWorld(b, r.middleDelta);
}

// Each share turns its bone by a part of the error still left at the head, going from the spine
// upwards. With the target 40 degrees off and all weights 1, the spine closes half, the chest half
// of the remainder and the head the rest: about 20, 10 and 10 degrees.
void HumanoidSkeleton::SolveLookAt(const Vector3& target, float weight, float bodyWeight, float headWeight,
                                   float clamp) {
    Transform* head = bone(B::Head);
    if (!head || weight <= 0) return;
    // A clamp of 0.5 allows 90 degrees away from the character's facing.
    const float limit = (1 - Mathf::Clamp01(clamp)) * 180.0f;
    const Vector3 facing = transform()->forward();
    struct Share {
        B bone;
        float weight;
    };
    const Share shares[] = {
        {B::Spine, bodyWeight * 0.5f}, {B::Chest, bodyWeight * 0.5f}, {B::Head, headWeight}};
    for (const Share& s : shares) {
        Transform* t = bone(s.bone);
        if (!t || s.weight <= 0) continue;
        // Read again for every share, because turning the spine or chest moves the head.
        const Vector3 toTarget = target - head->position();
        if (toTarget.sqrMagnitude() < 1e-8f) return;
        // The head's facing, limited to `limit` degrees from the character's facing.
        const Quaternion wanted = LimitAngle(Quaternion::FromToRotation(facing, toTarget), limit);
        // Takes the head bone's own forward axis as its facing, which fits the identity rest
        // rotations that Build leaves.
        const Vector3 headFacing = head->rotation() * Vector3::forward();
        const Quaternion turn = Quaternion::FromToRotation(headFacing, wanted * facing);
        RotateWorld(t, Quaternion::Slerp(Quaternion::identity(), turn, Mathf::Clamp01(s.weight * weight)));
    }
}
