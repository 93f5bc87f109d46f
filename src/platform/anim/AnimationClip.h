#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/HumanBodyBones.h"
#include "platform/anim/HumanPose.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

class AnimJson;

// A clip event: at `time` (normalized, 0..1) the handler `functionName` of the animator's object
// is called with `intParameter`.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    int intParameter = 0;
};

// An immutable animation clip: length, looping, root motion, events and the pose over time.
// Loaded from JSON (see assets/anim/README.md) or built in code.
class AnimationClip {
public:
    // One key of a bone track: normalized time and the bone's rotation relative to rest.
    struct Key {
        float time;
        Quaternion rotation;
    };
    struct BoneTrack {
        HumanBodyBones bone;
        std::vector<Key> keys;
    };
    // Root motion velocity and turn rate in the character's frame, keyed over normalized time.
    struct MotionKey {
        float time;
        Vector3 velocity;
        float turnRate;
    };
    struct HipsKey {
        float time;
        Vector3 offset;
    };

    // Throws AnimAssetError naming the file, the place and what was expected.
    static std::shared_ptr<const AnimationClip> Load(const std::string& path);
    // Parses JSON text; `source` names it in errors.
    static std::shared_ptr<const AnimationClip> Parse(std::string_view jsonText, const std::string& source);
    // Reads a clip object inside another asset (a state machine's inline clip).
    static std::shared_ptr<const AnimationClip> FromJson(const AnimJson& node);

    std::string name;
    float length = 1.0f;
    bool loop = true;
    std::vector<AnimationEvent> events;
    std::vector<BoneTrack> tracks;
    std::vector<HipsKey> hips;
    // Empty: no root motion. One key: constant.
    std::vector<MotionKey> motion;

    bool hasRootMotion() const { return !motion.empty(); }
    // The pose at the clip phase `t` in 0..1 (already wrapped or clamped by the caller).
    void SamplePose(float t, HumanPose& out) const;
    // Local displacement and turn (degrees) of the root between phases t0 <= t1 in 0..1 at
    // natural speed, for a clip of this length.
    void SampleRootMotion(float t0, float t1, Vector3& displacement, float& turnDegrees) const;
    // The velocity (m/s, local) at phase t.
    Vector3 RootVelocity(float t) const;

    // Code-side builders for tests and procedural content.
    void SetConstantRootMotion(const Vector3& velocity, float turnRate);
    void AddEvent(float time, std::string functionName, int intParameter = 0);
    void AddKey(HumanBodyBones bone, float time, const Quaternion& rotation);
    // Bakes a looping gait (legs, knees, arms, hip bob, lean) into bone tracks.
    struct Gait {
        float legSwing = 30;  // degrees of thigh swing each way
        float kneeBend = 40;  // degrees of knee bend in the swing phase
        float armSwing = 25;  // degrees of upper-arm swing each way
        float elbowBend = 20; // degrees of constant elbow bend
        float bob = 0.03f;    // metres of hip bob, twice per cycle
        float lean = 5;       // degrees of forward spine lean
        int samples = 16;     // keys per cycle
    };
    void BakeGait(const Gait& gait);
    // A one-shot swing of one bone from `from` to `to` (Euler degrees) peaking at `peak` and back.
    void BakeSwing(HumanBodyBones bone, const Vector3& from, const Vector3& to, float peak);
};

// A named bone, or LastBone when the name is unknown ("Hips", "LeftUpperArm", ...).
HumanBodyBones HumanBoneFromName(std::string_view name);
const char* HumanBoneName(HumanBodyBones bone);
