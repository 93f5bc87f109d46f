/*
 * Builds state-machine assets, either from JSON or through the Add methods, and answers name
 * lookups on them. Load reads the file and passes it to Parse, which lets a ControllerReader check
 * the document and fill a new controller through the same Add methods that code can call. Names
 * are resolved to list positions while reading, so parameters must exist before layers, and the
 * states of a layer before its default and transitions. Errors go through Fail on the JSON node
 * concerned, and the reader relies on that call not returning. IndexState fills the per-layer name
 * index that FindState and FindLayerOfState use.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/anim/AnimAssetError.h"
#include "platform/anim/AnimJson.h"

namespace {
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Spells the types as the JSON does, so that messages match what the asset's author wrote.
const char* TypeName(Type t) {
    switch (t) {
    case Type::Float:
        return "float";
    case Type::Int:
        return "int";
    case Type::Bool:
        return "bool";
    case Type::Trigger:
        return "trigger";
    }
    return "";
}

// Reads one state-machine file; clips are loaded once per file even when shared by states.
class ControllerReader {
public:
    // Keeps a reference to the controller, which must outlive the reader; `folder` is the base for
    // relative clip paths.
    ControllerReader(AnimatorController& c, std::string folder) : c_(c), folder_(std::move(folder)) {}

    void Read(const AnimJson& root) {
        root.OnlyKeys({"parameters", "layers"});
        // Parameters come first because blends, speed parameters and conditions inside the layers
        // look them up by name.
        if (root.Has("parameters")) ReadParameters(root.Field("parameters"));
        AnimJson layers = root.Field("layers");
        if (layers.ArraySize() == 0) layers.Fail("expected at least one layer");
        for (size_t i = 0; i < layers.ArraySize(); ++i)
            ReadLayer(layers.Element(i));
    }

private:
    // Parameters keep their defaults as floats, which hold whole numbers exactly up to 2^24.
    static float IntDefault(const AnimJson& d) {
        // The limit is 16777216. One more, 16777217, would turn into 16777216 as a float, so it is
        // refused rather than silently changed.
        constexpr int exact = 1 << 24;
        const int v = d.AsInt();
        if (v < -exact || v > exact)
            d.Fail("expected a whole number from " + std::to_string(-exact) + " to " + std::to_string(exact));
        return static_cast<float>(v);
    }

    void ReadParameters(const AnimJson& list) {
        for (size_t i = 0; i < list.ArraySize(); ++i) {
            AnimJson p = list.Element(i);
            p.OnlyKeys({"name", "type", "default"});
            std::string name = p.String("name");
            // Checked before adding: AddParameter would append a second entry, but the name would
            // go on finding the first.
            if (c_.FindParameter(name) >= 0)
                p.Field("name").Fail("parameter \"" + name + "\" declared twice");
            std::string type = p.String("type");
            Type t;
            if (type == "float")
                t = Type::Float;
            else if (type == "int")
                t = Type::Int;
            else if (type == "bool")
                t = Type::Bool;
            else if (type == "trigger")
                t = Type::Trigger;
            else
                p.Field("type").Fail("unknown type \"" + type + "\" (expected float, int, bool or trigger)");
            // Without a "default" key a parameter starts at 0, or false. A trigger may declare
            // true and then starts out set.
            float def = 0;
            if (p.Has("default")) {
                AnimJson d = p.Field("default");
                if (t == Type::Bool || t == Type::Trigger)
                    def = d.AsBool() ? 1.0f : 0.0f;
                else if (t == Type::Int)
                    def = IntDefault(d);
                else
                    def = d.AsNumber();
            }
            c_.AddParameter(std::move(name), t, def);
        }
    }

    // The layer is added first, because the steps after it address it by index. States follow,
    // since the default and the transitions name them by path and may refer to any state, wherever
    // it stands in the list.
    void ReadLayer(const AnimJson& j) {
        j.OnlyKeys({"name", "weight", "ikPass", "default", "states", "transitions"});
        const int layer = c_.AddLayer(j.String("name"), j.Number("weight", 1), j.Bool("ikPass", false));
        AnimJson states = j.Field("states");
        ReadStates(layer, states, "");
        if (c_.layers()[static_cast<size_t>(layer)].states.empty())
            states.Fail("expected at least one state");
        if (j.Has("default")) {
            AnimJson d = j.Field("default");
            int s = StateByPath(layer, d.AsString());
            if (s < 0)
                d.Fail("unknown state \"" + d.AsString() + "\" as the default (expected a state path)");
            c_.SetDefaultState(layer, s);
        }
        if (j.Has("transitions")) {
            AnimJson list = j.Field("transitions");
            // Any-state transitions are tried first, whatever their place in the file.
            for (int pass = 0; pass < 2; ++pass)
                for (size_t i = 0; i < list.ArraySize(); ++i) {
                    AnimJson t = list.Element(i);
                    // A "from" that is missing or not a string counts as not any-state, which
                    // leaves it to the second pass, where ReadTransition reads the field itself.
                    bool fromAny = t.Has("from") && t.Field("from").IsString() && t.String("from") == "*";
                    if (fromAny == (pass == 0)) ReadTransition(layer, t);
                }
        }
    }

    // Flattens nested machines into the layer's single state list, depth first in file order. The
    // prefix carries the machine names: state "slash1" in machine "Combo" inside "Combat" gets the
    // path "Combat.Combo.slash1". A machine leaves no entry of its own, only this prefix.
    void ReadStates(int layer, const AnimJson& list, const std::string& prefix) {
        for (size_t i = 0; i < list.ArraySize(); ++i) {
            AnimJson s = list.Element(i);
            if (s.Has("machine")) {
                s.OnlyKeys({"machine", "states"});
                std::string name = s.String("machine");
                CheckName(s.Field("machine"), name);
                ReadStates(layer, s.Field("states"), prefix + name + ".");
                continue;
            }
            s.OnlyKeys({"name", "tag", "clip", "blend1d", "blend2d", "speed", "speedParameter"});
            std::string name = s.String("name");
            // A path splits on its first dot, so a state inside a machine may carry dots of its own
            // ("Combo.slash2.5"); a machine or a state at the top may not.
            if (prefix.empty())
                CheckName(s.Field("name"), name);
            else if (name.empty())
                s.Field("name").Fail("expected a non-empty name");
            std::string path = prefix + name;
            // Compares whole paths, so two machines may each have an "Idle".
            if (StateByPath(layer, path) >= 0) s.Field("name").Fail("state \"" + path + "\" declared twice");
            // Adds up three yes/no answers. None at all is accepted and leaves the motion empty.
            int motions = s.Has("clip") + s.Has("blend1d") + s.Has("blend2d");
            if (motions > 1) s.Fail("expected only one of \"clip\", \"blend1d\" and \"blend2d\"");
            AnimatorController::Motion motion;
            if (s.Has("clip"))
                motion = AnimatorController::ClipMotion(ReadClip(s.Field("clip")));
            else if (s.Has("blend1d"))
                motion = ReadBlend(s.Field("blend1d"), false);
            else if (s.Has("blend2d"))
                motion = ReadBlend(s.Field("blend2d"), true);
            // The name is passed on as the short name because it may contain dots: for
            // "Combo.slash2.5", AddState would otherwise cut at the last dot and get "5".
            int state =
                c_.AddState(layer, path, std::move(motion), s.String("tag", ""), s.Number("speed", 1), name);
            if (s.Has("speedParameter"))
                c_.EditState(layer, state).speedParameter = FloatParameter(s.Field("speedParameter"));
        }
    }

    // Dots separate the levels of a path, so one inside a machine name or a top-level state name
    // would make the path ambiguous.
    static void CheckName(const AnimJson& j, const std::string& name) {
        if (name.empty() || name.find('.') != std::string::npos)
            j.Fail("expected a non-empty name without '.' (paths are built from the machine names)");
    }

    // Resolves a name to its parameter index and accepts floats only, so blend axes and speed
    // parameters can later be used as indexes without a type check.
    int FloatParameter(const AnimJson& j) const {
        std::string name = j.AsString();
        int p = c_.FindParameter(name);
        if (p < 0) j.Fail("unknown parameter \"" + name + "\" (expected a declared float parameter)");
        if (c_.parameters()[static_cast<size_t>(p)].type != Type::Float)
            j.Fail("parameter \"" + name + "\" is " + TypeName(c_.parameters()[static_cast<size_t>(p)].type) +
                   " (expected a float parameter)");
        return p;
    }

    // Accepts an inline clip object or a path relative to the asset's folder. Only clips from
    // files are shared; each inline object gives a clip of its own.
    std::shared_ptr<const AnimationClip> ReadClip(const AnimJson& j) {
        if (j.IsObject()) return AnimationClip::FromJson(j);
        std::string rel = j.AsString();
        // Normalizing makes different spellings one cache key: "run.json" and "a/../run.json" load
        // once.
        std::string path = (std::filesystem::path(folder_) / rel).lexically_normal().string();
        auto cached = clips_.find(path);
        if (cached != clips_.end()) return cached->second;
        if (!std::filesystem::exists(path))
            j.Fail("missing clip file \"" + path + "\" (expected a clip JSON file)");
        try {
            auto clip = AnimationClip::Load(path);
            clips_.emplace(path, clip);
            return clip;
        } catch (const AnimAssetError& e) {
            // Reports the clip's error again at the place in this asset that refers to it, so the
            // message leads to both files.
            j.Fail(std::string("bad clip: ") + e.what());
        }
    }

    // Reads a blend over one or two float parameters. The dimension decides which keys a child
    // needs: "threshold" in 1D, "position" in 2D.
    AnimatorController::Motion ReadBlend(const AnimJson& j, bool twoD) {
        AnimatorController::Motion m;
        if (twoD) {
            j.OnlyKeys({"parameters", "children"});
            AnimJson params = j.Field("parameters");
            if (params.ArraySize() != 2) params.Fail("expected two float parameter names");
            m.kind = AnimatorController::MotionKind::Blend2D;
            m.parameterX = FloatParameter(params.Element(0));
            m.parameterY = FloatParameter(params.Element(1));
        } else {
            j.OnlyKeys({"parameter", "children"});
            m.kind = AnimatorController::MotionKind::Blend1D;
            m.parameterX = FloatParameter(j.Field("parameter"));
        }
        AnimJson children = j.Field("children");
        if (children.ArraySize() == 0) children.Fail("expected at least one child");
        for (size_t i = 0; i < children.ArraySize(); ++i) {
            AnimJson c = children.Element(i);
            c.OnlyKeys({"clip", "threshold", "position", "timeScale"});
            AnimatorController::BlendChild child;
            child.clip = ReadClip(c.Field("clip"));
            if (twoD)
                child.position = c.Field("position").AsVector2();
            else
                child.threshold = c.Number("threshold");
            child.timeScale = c.Number("timeScale", 1);
            // Written as a negated comparison so that NaN fails too; `timeScale <= 0` would let it
            // through.
            if (!(child.timeScale > 0)) c.Field("timeScale").Fail("expected a time scale greater than 0");
            m.children.push_back(std::move(child));
        }
        // 1D children end up in ascending order whatever the file says, for example 4, 0, 2
        // becomes 0, 2, 4. The stable sort keeps children with equal thresholds in file order. 2D
        // children have no such order and stay as listed.
        if (!twoD)
            std::stable_sort(m.children.begin(), m.children.end(),
                             [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
        return m;
    }

    // Adds the transition first and fills it in place through the returned reference, which holds
    // only as long as no other transition is added to this layer. A `from` of -1 stands for any
    // state.
    void ReadTransition(int layer, const AnimJson& j) {
        j.OnlyKeys({"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
        AnimJson fromJ = j.Field("from");
        std::string fromName = fromJ.AsString();
        int from = -1;
        if (fromName != "*") {
            from = StateByPath(layer, fromName);
            if (from < 0)
                fromJ.Fail("unknown state \"" + fromName +
                           "\" (expected a state path or \"*\" for any state)");
        }
        AnimJson toJ = j.Field("to");
        int to = StateByPath(layer, toJ.AsString());
        if (to < 0)
            toJ.Fail("unknown state \"" + toJ.AsString() + "\" (expected a state path of this layer)");
        float duration = j.Number("duration", 0);
        if (duration < 0) j.Field("duration").Fail("expected a duration in seconds of 0 or more");
        AnimatorController::Transition& t = c_.AddTransition(layer, from, to, duration);
        if (j.Has("exitTime")) {
            t.hasExitTime = true;
            t.exitTime = j.Number("exitTime");
            // An exit time of 0 is refused, while values above 1 are allowed; unlike the offset,
            // it has no upper limit.
            if (!(t.exitTime > 0)) j.Field("exitTime").Fail("expected an exit time greater than 0");
        }
        t.offset = j.Number("offset", 0);
        if (t.offset < 0 || t.offset > 1) j.Field("offset").Fail("expected a normalized offset from 0 to 1");
        t.canTransitionToSelf = j.Bool("canTransitionToSelf", false);
        if (j.Has("conditions")) {
            AnimJson list = j.Field("conditions");
            for (size_t i = 0; i < list.ArraySize(); ++i)
                t.conditions.push_back(ReadCondition(list.Element(i)));
        }
        if (t.conditions.empty() && !t.hasExitTime)
            j.Fail("a transition needs conditions or an exit time (it would fire every update)");
    }

    // Resolves the parameter and checks that the mode suits its type, so that a mismatch stops
    // loading instead of giving a condition that compares the wrong field.
    AnimatorController::Condition ReadCondition(const AnimJson& j) const {
        j.OnlyKeys({"parameter", "mode", "threshold"});
        AnimJson pj = j.Field("parameter");
        std::string name = pj.AsString();
        AnimatorController::Condition c;
        c.parameter = c_.FindParameter(name);
        if (c.parameter < 0)
            pj.Fail("unknown parameter \"" + name + "\" in a condition (expected a declared parameter)");
        Type type = c_.parameters()[static_cast<size_t>(c.parameter)].type;
        AnimJson mj = j.Field("mode");
        std::string mode = mj.AsString();
        static const std::map<std::string, Mode> kModes = {
            {"if", Mode::If},     {"ifNot", Mode::IfNot},   {"greater", Mode::Greater},
            {"less", Mode::Less}, {"equals", Mode::Equals}, {"notEqual", Mode::NotEqual}};
        auto it = kModes.find(mode);
        if (it == kModes.end())
            mj.Fail("unknown mode \"" + mode + "\" (expected if, ifNot, greater, less, equals or notEqual)");
        c.mode = it->second;
        const bool flag = type == Type::Bool || type == Type::Trigger;
        const bool needsFlag = c.mode == Mode::If || c.mode == Mode::IfNot;
        const bool needsInt = c.mode == Mode::Equals || c.mode == Mode::NotEqual;
        // Three ways to fail: a flag mode on a number or the reverse, equals/notEqual on anything
        // but an int, and ifNot on a trigger. For a float with "equals" the first test passes
        // (false and false), but the second rejects it.
        if (needsFlag != flag || (needsInt && type != Type::Int) ||
            (type == Type::Trigger && c.mode == Mode::IfNot))
            mj.Fail("mode \"" + mode + "\" does not fit the " + TypeName(type) + " parameter \"" + name +
                    "\" (expected if/ifNot for bool, if for trigger, greater/less for float and int, "
                    "equals/notEqual for int)");
        // Numeric parameters must give a threshold; for bools and triggers the key may be present
        // but is not read.
        if (!flag) c.threshold = j.Number("threshold");
        return c;
    }

    // Matches the full path only. FindState also accepts short names, which would make "Idle" and
    // "Combo.Idle" look like duplicates during reading.
    int StateByPath(int layer, const std::string& path) const {
        const auto& states = c_.layers()[static_cast<size_t>(layer)].states;
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].path == path) return static_cast<int>(i);
        return -1;
    }

    AnimatorController& c_;
    std::string folder_;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
};
} // namespace

// 32-bit FNV-1a: xor a byte in, then multiply, wrapping modulo 2^32. The order of these two steps
// is part of the result, and case matters.
uint32_t AnimatorStringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char ch : name) {
        // Through a signed char, bytes from 0x80 up would be sign-extended and flip the upper bits
        // as well, giving other hashes for non-ASCII names.
        h ^= static_cast<uint8_t>(ch);
        h *= 16777619u;
    }
    return h;
}

// Clip paths in the asset are relative to the folder of the asset file, not to the working
// directory.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return Parse(AnimJson::ReadFile(path), path, folder);
}

// The controller is writable only in here and goes out as const. If reading throws, the
// half-filled object is dropped and the caller gets none.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view jsonText,
                                                                    const std::string& source,
                                                                    const std::string& clipFolder) {
    nlohmann::json doc = AnimJson::ParseText(jsonText, source);
    auto c = std::make_shared<AnimatorController>();
    ControllerReader(*c, clipFolder).Read(AnimJson(doc, source, ""));
    return c;
}

int AnimatorController::FindParameter(std::string_view name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

// Accepts a path, a path with the layer name in front, or a short name. An invalid layer gives -1,
// which lets Play pass on a failed layer search unchecked.
int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= layerCount()) return -1;
    const auto& index = stateIndex_[static_cast<size_t>(layer)];
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

// The lowest layer wins: if layers 0 and 2 both have "Idle", the answer is 0. A name with the
// layer in front can pick the other one.
int AnimatorController::FindLayerOfState(std::string_view name) const {
    for (int l = 0; l < layerCount(); ++l)
        if (FindState(l, name) >= 0) return l;
    return -1;
}

// The default arrives as a float for every type and lands in the one matching field; the others
// stay 0 or false. For an int the fraction is cut off, so 2.9 becomes 2, and for flags anything
// but 0 is true.
int AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type,
                                     float defaultValue) {
    Parameter p;
    p.name = std::move(name);
    p.type = type;
    p.defaultFloat = type == Type::Float ? defaultValue : 0;
    p.defaultInt = type == Type::Int ? static_cast<int>(defaultValue) : 0;
    p.defaultBool = (type == Type::Bool || type == Type::Trigger) && defaultValue != 0;
    const int index = static_cast<int>(parameters_.size());
    // The index entry must be made before `p`, and its name with it, is moved into the list.
    parameterIndex_.emplace(p.name, index);
    parameters_.push_back(std::move(p));
    return index;
}

// Both lists grow together, so that a layer's position also finds its name index.
int AnimatorController::AddLayer(std::string name, float weight, bool ikPass) {
    Layer l;
    l.name = std::move(name);
    l.defaultWeight = weight;
    l.ikPass = ikPass;
    layers_.push_back(std::move(l));
    stateIndex_.emplace_back();
    return layerCount() - 1;
}

// Appends a state and returns its position, which stays valid as more are added; references to
// states may not, because the list can reallocate. Without a short name, the part after the last
// dot is used: "Combo.slash1" gives "slash1".
int AnimatorController::AddState(int layer, std::string path, Motion motion, std::string tag, float speed,
                                 std::string shortName) {
    Layer& l = layers_[static_cast<size_t>(layer)];
    State s;
    s.path = std::move(path);
    if (shortName.empty()) {
        size_t dot = s.path.rfind('.');
        s.shortName = dot == std::string::npos ? s.path : s.path.substr(dot + 1);
    } else {
        s.shortName = std::move(shortName);
    }
    s.tag = std::move(tag);
    s.motion = std::move(motion);
    s.speed = speed;
    l.states.push_back(std::move(s));
    const int state = static_cast<int>(l.states.size()) - 1;
    // Runs after the push because it works on the stored state by position.
    IndexState(layer, state);
    return state;
}

// A state with a default motion, the same as the reader produces for one that lists neither a clip
// nor a blend.
int AnimatorController::AddEmptyState(int layer, std::string path, std::string tag) {
    return AddState(layer, std::move(path), Motion{}, std::move(tag));
}

// Computes the hashes and registers the state under its three names. Layer and state must already
// be stored, and a later change to a path, short name or tag would leave hashes and index behind.
void AnimatorController::IndexState(int layer, int state) {
    Layer& l = layers_[static_cast<size_t>(layer)];
    State& s = l.states[static_cast<size_t>(state)];
    const std::string qualified = l.name + "." + s.path;
    s.pathHash = AnimatorStringToHash(s.path);
    s.fullPathHash = AnimatorStringToHash(qualified);
    s.shortNameHash = AnimatorStringToHash(s.shortName);
    s.tagHash = AnimatorStringToHash(s.tag);
    auto& index = stateIndex_[static_cast<size_t>(layer)];
    // A real path replaces an earlier short-name entry: after "Combo.Idle" has claimed "Idle", a
    // top-level state "Idle" takes the name over. The emplace calls below never replace, so the
    // reverse order gives the same answer.
    index.insert_or_assign(s.path, state);
    index.emplace(qualified, state);
    // A short name shared by two sub-machines answers with the first.
    index.emplace(s.shortName, state);
}

// Stores the index unchecked; the reader passes only positions it has just found.
void AnimatorController::SetDefaultState(int layer, int state) {
    layers_[static_cast<size_t>(layer)].defaultState = state;
}

// Keeps any-state transitions in one block ahead of the others, in the order added: with [*->Hit,
// Idle->Run], adding *->Die gives [*->Hit, *->Die, Idle->Run]. The returned reference is for
// filling in the rest at once, since the next call for this layer can invalidate it.
AnimatorController::Transition& AnimatorController::AddTransition(int layer, int from, int to,
                                                                  float duration) {
    Layer& l = layers_[static_cast<size_t>(layer)];
    Transition t;
    t.from = from;
    t.to = to;
    t.duration = duration;
    if (from < 0) {
        auto firstOwn = std::find_if(l.transitions.begin(), l.transitions.end(),
                                     [](const Transition& x) { return x.from >= 0; });
        return *l.transitions.insert(firstOwn, std::move(t));
    }
    l.transitions.push_back(std::move(t));
    return l.transitions.back();
}

AnimatorController::Motion AnimatorController::ClipMotion(std::shared_ptr<const AnimationClip> clip) {
    Motion m;
    m.kind = MotionKind::Clip;
    m.clip = std::move(clip);
    return m;
}

// Doesn't check the mode against the parameter's type as ReadCondition does, so code that builds
// conditions must pair them correctly itself.
AnimatorController::Condition AnimatorController::MakeCondition(int parameter, AnimatorConditionMode mode,
                                                                float threshold) {
    Condition c;
    c.parameter = parameter;
    c.mode = mode;
    c.threshold = threshold;
    return c;
}
