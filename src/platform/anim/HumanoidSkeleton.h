#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/anim/HumanBodyBones.h"
#include "platform/anim/HumanPose.h"
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

class GameObject;
class Rigidbody;
class Transform;

// Bone lengths of a built humanoid, in metres.
struct HumanoidProportions {
    float hipWidth = 0.09f; // hips centre to each thigh
    float pelvis = 0.1f;    // hips to spine
    float spine = 0.12f;
    float chest = 0.15f;
    float neck = 0.12f;
    float head = 0.2f;
    float shoulderWidth = 0.18f; // chest centre to each upper arm
    float upperArm = 0.28f;
    float lowerArm = 0.26f;
    float hand = 0.08f;
    float upperLeg = 0.42f;
    float lowerLeg = 0.43f;
    float foot = 0.1f; // ankle height above the sole

    // The hips stand on the legs.
    float hipsHeight() const { return upperLeg + lowerLeg + foot; }
};

// The ragdoll added to a built skeleton.
struct RagdollSettings {
    float totalMass = 70;
    // Physics layer of the ragdoll bones; -1 keeps theirs.
    int layer = -1;
};

// The humanoid rig of a character: bone transforms by role with their rest pose, the pose
// applied each update by the animator, and the IK solvers that work on the bones.
class HumanoidSkeleton : public Component {
public:
    // Builds the bone hierarchy under `character` ("mixamorig:Hips" and the rest) and adds the
    // skeleton component to `character`.
    static HumanoidSkeleton* Build(GameObject* character, const HumanoidProportions& proportions = {});
    // Binds a hierarchy already below the component's object by the bone names of Build.
    bool BindByName();

    static const char* BoneObjectName(HumanBodyBones bone);
    // The layout Build makes: each bone's parent (LastBone for the hips, which hang on the
    // character), its rest offset from that parent, and every bone's rest position relative to the
    // character. Rest rotations are the identity.
    static HumanBodyBones ParentOf(HumanBodyBones bone);
    static Vector3 RestOffset(HumanBodyBones bone, const HumanoidProportions& proportions);
    static std::array<Vector3, kHumanBoneCount> RestLayout(const HumanoidProportions& proportions);
    Transform* bone(HumanBodyBones b) const { return bones_[static_cast<size_t>(b)]; }
    Transform* hips() const { return bone(HumanBodyBones::Hips); }
    const HumanoidProportions& proportions() const { return proportions_; }
    // The bones that exist, hips first (parents before children).
    const std::vector<Transform*>& boneList() const { return boneList_; }

    // Gives the hips, spine, head, upper and lower arms and legs a body, a capsule along the bone
    // and a joint to the nearest body above. At rest the bodies are kinematic and the capsules
    // triggers, so the pose moves them; the game frees them to ragdoll.
    void AddRagdoll(const RagdollSettings& settings = {});
    // The ragdoll's bodies, hips first.
    const std::vector<Rigidbody*>& ragdollBodies() const { return ragdollBodies_; }

    // Writes a pose: each bone = rest rotation * pose rotation, hips = rest position + offset.
    void ApplyPose(const HumanPose& pose);
    void ApplyRestPose();

    // Bends the leg (or arm) so its end reaches `goal` blended by `weight`; an unreachable
    // goal straightens the limb toward it.
    void SolveLimb(HumanBodyBones upper, const Vector3& goal, float weight);
    // Turns spine, chest and head toward `target`, spread by the weights, limited by `clamp`
    // (0 free, 1 no turn).
    void SolveLookAt(const Vector3& target, float weight, float bodyWeight, float headWeight, float clamp);

private:
    void Register(HumanBodyBones b, Transform* t);

    std::array<Transform*, kHumanBoneCount> bones_{};
    std::array<Vector3, kHumanBoneCount> restPositions_{};
    std::array<Quaternion, kHumanBoneCount> restRotations_{};
    std::vector<Transform*> boneList_;
    std::vector<Rigidbody*> ragdollBodies_;
    HumanoidProportions proportions_;
};
