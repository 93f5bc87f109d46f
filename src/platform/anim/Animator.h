#pragma once
#include <array>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/HumanBodyBones.h"
#include "platform/anim/HumanPose.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

class HumanoidSkeleton;

enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };
enum class AnimatorUpdateMode { Normal, AnimatePhysics };
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// Plays a state-machine asset on its object: parameters, layers, transitions, clip events, root
// motion to OnAnimatorMove, the IK pass to OnAnimatorIK, and the pose onto the humanoid skeleton
// found on the object or below it.
class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    // The asset. Setting one (even the same) restarts every layer at its default state with the
    // asset's parameter defaults; null stops the animator.
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

    // Parameters by name; an unknown name or a wrong type is ignored and reads as 0/false.
    void SetFloat(std::string_view name, float value);
    // Critically damped approach to `value` with time constant `dampTime`, keeping its own
    // velocity per parameter.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Stays set until a transition consumes it or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // During a transition the current state is the source, the next state the destination.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Jumps to the state at once (no transition); layer -1 picks the first layer that has it.
    // With the default time a state that plays already keeps its time (so playing it every
    // frame does not restart it), any other starts at 0. An unknown state is ignored.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);

    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }
    AnimatorCullingMode cullingMode() const { return cullingMode_; }
    void SetCullingMode(AnimatorCullingMode mode) { cullingMode_ = mode; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    // Set by the renderer; culling modes other than AlwaysAnimate act on it.
    bool isVisible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }

    int layerCount() const { return static_cast<int>(layers_.size()); }
    // Kept in 0..1.
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // When no behaviour of the object handles OnAnimatorMove, root motion moves the transform
    // only if this is on.
    bool applyRootMotion = false;
    // The last update's root motion in world space.
    Vector3 deltaPosition() const { return deltaPosition_; }
    Quaternion deltaRotation() const { return deltaRotation_; }

    // IK, valid inside OnAnimatorIK; goals and weights are cleared before every IK pass.
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    // The pelvis (hips) in world space as the pose left it; setting it moves the pelvis.
    Vector3 bodyPosition() const;
    void SetBodyPosition(const Vector3& position);
    void SetLookAtPosition(const Vector3& position);
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);

    HumanoidSkeleton* skeleton() const { return skeleton_; }
    void SetSkeleton(HumanoidSkeleton* skeleton) { skeleton_ = skeleton; }
    Transform* GetBoneTransform(HumanBodyBones bone) const;

    // Advances the machine by dt seconds of game time and runs root motion, IK and the pose.
    void Advance(float dt);

    // Frame loop side: advances every live animator of the given mode by the current deltaTime.
    static void UpdateAll(AnimatorUpdateMode mode);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& inspector) override;
    bool InspectAnimation(Inspector& inspector) override;

private:
    template <class> friend class LiveList;
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0; // of the damped float
    };
    struct LayerState {
        float weight = 1;
        int current = -1;
        float currentTime = 0;
        int next = -1;
        float nextTime = 0;
        float transitionElapsed = 0;
        float transitionDuration = 0;
        // Times before this update's advance, for root motion over the update.
        float currentFrom = 0;
        float nextFrom = 0;
    };
    struct IKGoal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    // An event crossed this update, fired once the update is complete.
    struct PendingEvent {
        const AnimationEvent* event;
    };
    using State = AnimatorController::State;
    using Motion = AnimatorController::Motion;

    int ParamIndex(std::string_view name, AnimatorControllerParameterType type) const;
    const State& StateAt(int layer, int state) const;
    void ResetMachine();
    void AdvanceLayer(int layer, float dt);
    void AdvanceState(int layer, int state, float& time, float dt);
    void StartTransition(int layer, const AnimatorController::Transition& t);
    bool TryStartTransition(int layer, float before, float after);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void ConsumeTriggers(const AnimatorController::Transition& t);
    float StateLength(int layer, int state) const;
    float StateSpeed(int layer, int state) const;
    float MotionLength(const Motion& m) const;
    void ComputeBlendWeights(const Motion& m) const;
    const AnimationClip* DominantClip(const Motion& m) const;
    void QueueEvents(const Motion& m, float from, float to);
    bool EvaluateLayer(int layer, HumanPose& out, Vector3& move, float& turn);
    bool SampleState(int layer, int state, float from, float to, HumanPose& out, Vector3& move, float& turn);
    void FirePendingEvents(unsigned generation);
    void DeliverRootMotion(const Vector3& localMove, float turnDegrees);
    void CollectRootMotionReceivers();
    void RunIKPasses();
    void SolveIK();
    AnimatorStateInfo StateInfoFor(int layer, int state, float time) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParamValue> params_;
    std::vector<LayerState> layers_;
    mutable std::vector<float> blendWeights_;
    std::vector<PendingEvent> pendingEvents_;
    unsigned generation_ = 0;
    float speed_ = 1;
    AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool visible_ = true;
    HumanoidSkeleton* skeleton_ = nullptr;
    Vector3 deltaPosition_;
    Quaternion deltaRotation_;
    HumanPose pose_, layerPose_, nextPose_, childPose_;
    std::array<IKGoal, 4> ik_{};
    Vector3 lookAtPosition_;
    float lookAtWeight_ = 0, lookAtBody_ = 0, lookAtHead_ = 1, lookAtEyes_ = 0, lookAtClamp_ = 0.5f;
    Vector3 bodyPosition_;
    int liveSlot_ = -1;
    // The object's behaviours that may handle root motion, drawn from its components when they
    // change (not looked up every frame); one found not to override the handler leaves the list.
    std::vector<Behaviour*> rootMotionReceivers_;
    uint64_t receiversVersion_ = ~uint64_t{0};
};
