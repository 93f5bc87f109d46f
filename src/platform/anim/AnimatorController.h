#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Vector2.h"

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// An immutable state-machine asset shared by every animator that plays it. Loaded from JSON
// (see assets/anim/README.md) or built in code with the Add* functions before it is shared.
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct Condition {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct BlendChild {
        std::shared_ptr<const AnimationClip> clip;
        float threshold = 0; // 1D trees
        Vector2 position;    // 2D trees
        float timeScale = 1;
    };
    enum class MotionKind { None, Clip, Blend1D, Blend2D };
    struct Motion {
        MotionKind kind = MotionKind::None;
        std::shared_ptr<const AnimationClip> clip;
        int parameterX = -1;
        int parameterY = -1;
        std::vector<BlendChild> children; // 1D: sorted by threshold
    };
    struct State {
        std::string path;      // "Sub.State", or "State" at the top of the layer
        std::string shortName; // the state's own name, the last part of the path
        std::string tag;
        uint32_t pathHash = 0, fullPathHash = 0, shortNameHash = 0, tagHash = 0;
        Motion motion;
        float speed = 1;
        int speedParameter = -1; // a float multiplying `speed`, or -1
    };
    struct Transition {
        int from = -1; // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0;               // normalized time of the source state
        float duration = 0;               // seconds
        float offset = 0;                 // normalized start time of the destination
        bool canTransitionToSelf = false; // any-state transitions only
    };
    struct Layer {
        std::string name;
        float defaultWeight = 1;
        bool ikPass = false;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions; // any-state ones first, then in file order
    };

    // Throws AnimAssetError naming the file, the place and what was expected. Clip references
    // are paths relative to the file's folder, or inline clip objects.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    static std::shared_ptr<const AnimatorController>
    Parse(std::string_view jsonText, const std::string& source, const std::string& clipFolder);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<Layer>& layers() const { return layers_; }
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // -1 when absent; no allocation.
    int FindParameter(std::string_view name) const;
    // A state of the layer by path, layer-qualified path or short name; -1 when absent.
    int FindState(int layer, std::string_view name) const;
    // The first layer holding a state of that name, or -1.
    int FindLayerOfState(std::string_view name) const;

    // Building in code. Names must be unique; states are found by path.
    int AddParameter(std::string name, AnimatorControllerParameterType type, float defaultValue = 0);
    int AddLayer(std::string name, float weight = 1, bool ikPass = false);
    // The short name is the path's last part unless given (a state name with dots of its own).
    int AddState(int layer, std::string path, Motion motion, std::string tag = {}, float speed = 1,
                 std::string shortName = {});
    // A state without motion (an empty state of an IK or overlay layer).
    int AddEmptyState(int layer, std::string path, std::string tag = {});
    void SetDefaultState(int layer, int state);
    // Adds a transition; from = -1 for any state (tried before the others). The reference is for
    // setting conditions and exit time, valid until the next transition is added.
    Transition& AddTransition(int layer, int from, int to, float duration = 0);
    static Condition MakeCondition(int parameter, AnimatorConditionMode mode, float threshold = 0);
    State& EditState(int layer, int state) {
        return layers_[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    }
    static Motion ClipMotion(std::shared_ptr<const AnimationClip> clip);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void IndexState(int layer, int state);

    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> parameterIndex_;
    // Per layer: every name a state answers to.
    std::vector<std::unordered_map<std::string, int, NameHash, std::equal_to<>>> stateIndex_;
};

// A stable 32-bit hash of a name, as the state info's hashes hold.
uint32_t AnimatorStringToHash(std::string_view name);
