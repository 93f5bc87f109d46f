/*
 * Holds the run-time side of a state machine: parameter values, the playback state of the layers,
 * and the calls that read or change them by name or layer index. ResetMachine builds params_ and
 * layers_ in the order of the controller's own lists, so one index serves both the shared
 * read-only definition and this object's values. Name lookups go through the controller and give
 * -1 on failure, which setters ignore and getters turn into a neutral value. UpdateAll is the
 * frame entry: it visits the animators that OnEnable and OnDisable keep in a LiveList and calls
 * Advance on them.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/LiveList.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"

namespace {
using Type = AnimatorControllerParameterType;
} // namespace

Animator::Animator() = default;

// Removing here as well as in OnDisable keeps UpdateAll from visiting a destroyed animator.
Animator::~Animator() {
    LiveList<Animator>::Get().Remove(this);
}

// A skeleton given through SetSkeleton before this runs is kept; the search only fills an empty
// slot.
void Animator::Awake() {
    if (!skeleton_) skeleton_ = GetComponentInChildren<HumanoidSkeleton>(true);
}

void Animator::OnEnable() {
    LiveList<Animator>::Get().Add(this);
}

void Animator::OnDisable() {
    LiveList<Animator>::Get().Remove(this);
}

void Animator::UpdateAll(AnimatorUpdateMode mode) {
    const float dt = Time::deltaTime();
    LiveList<Animator>::Get().ForEach([&](Animator& a) {
        // The active check happens at each visit, not up front, so an animator switched off by an
        // earlier one's Advance is skipped in the same pass.
        if (a.updateMode_ == mode && a.isActiveAndEnabled()) a.Advance(dt);
    });
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    ResetMachine();
}

// Returns to the start of the current controller. With a null controller the lists stay empty, so
// layerCount() is 0 and parameter calls find nothing. Weights set through SetLayerWeight are lost,
// while speed and the culling and update modes survive.
void Animator::ResetMachine() {
    ++generation_;
    params_.clear();
    layers_.clear();
    // The queued entries are raw pointers to clip events, and the replaced controller may have
    // been the last owner of those clips.
    pendingEvents_.clear();
    deltaPosition_ = Vector3::zero();
    deltaRotation_ = Quaternion::identity();
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) {
        ParamValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        params_.push_back(v);
    }
    // The scratch weights are sized once for the state with the most blend children: with states
    // of 0, 3 and 5 children the buffer gets 5 entries.
    size_t widest = 0;
    for (const auto& l : controller_->layers()) {
        LayerState s;
        s.weight = Mathf::Clamp01(l.defaultWeight);
        s.current = l.defaultState;
        layers_.push_back(s);
        for (const auto& st : l.states)
            widest = std::max(widest, st.motion.children.size());
    }
    blendWeights_.assign(widest, 0.0f);
    pendingEvents_.reserve(8);
}

// Gives -1 for a missing controller, an unknown name or another type, so a float call can't touch
// an int parameter of that name.
int Animator::ParamIndex(std::string_view name, AnimatorControllerParameterType type) const {
    if (!controller_) return -1;
    int i = controller_->FindParameter(name);
    if (i < 0 || controller_->parameters()[static_cast<size_t>(i)].type != type) return -1;
    return i;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = ParamIndex(name, Type::Float);
    if (i < 0) return;
    params_[static_cast<size_t>(i)].f = value;
    // A plain set also drops the damping speed, so a later damped call starts from rest at this
    // value.
    params_[static_cast<size_t>(i)].velocity = 0;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    int i = ParamIndex(name, Type::Float);
    if (i < 0) return;
    ParamValue& p = params_[static_cast<size_t>(i)];
    // No damping time means a direct jump; it also keeps the division below away from zero.
    if (dampTime <= 0) {
        p.f = value;
        p.velocity = 0;
        return;
    }
    // Exact step of a critically damped spring toward a target held over the step.
    const float omega = 2.0f / dampTime;
    // Worked step: from 0 at rest toward 1 with dampTime 0.2 and deltaTime 0.1, omega is 10,
    // offset -1, decay 0.368 and drive -1. The velocity becomes 3.68 and the value 1 + (-2) *
    // 0.368 = 0.264. A deltaTime of 0 changes neither.
    const float offset = p.f - value;
    const float decay = std::exp(-omega * deltaTime);
    const float drive = (p.velocity + omega * offset) * deltaTime;
    p.velocity = (p.velocity - omega * drive) * decay;
    p.f = value + (offset + drive) * decay;
}

float Animator::GetFloat(std::string_view name) const {
    int i = ParamIndex(name, Type::Float);
    return i < 0 ? 0.0f : params_[static_cast<size_t>(i)].f;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = ParamIndex(name, Type::Int);
    if (i >= 0) params_[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
    int i = ParamIndex(name, Type::Int);
    return i < 0 ? 0 : params_[static_cast<size_t>(i)].i;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = ParamIndex(name, Type::Bool);
    if (i >= 0) params_[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = ParamIndex(name, Type::Bool);
    // Triggers share the bool field, so one that is still set reads as true here; SetBool, in
    // contrast, doesn't accept them.
    if (i < 0) i = ParamIndex(name, Type::Trigger);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}

void Animator::SetTrigger(std::string_view name) {
    int i = ParamIndex(name, Type::Trigger);
    if (i >= 0) params_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = ParamIndex(name, Type::Trigger);
    if (i >= 0) params_[static_cast<size_t>(i)].b = false;
}

// Does no range check: the caller must have a controller and valid indexes, which is why
// StateInfoFor tests for a negative state first.
const AnimatorController::State& Animator::StateAt(int layer, int state) const {
    return controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

AnimatorStateInfo Animator::StateInfoFor(int layer, int state, float time) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const State& s = StateAt(layer, state);
    info.pathHash = s.pathHash;
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = time;
    info.length = StateLength(layer, state);
    info.speed = StateSpeed(layer, state);
    const AnimationClip* clip = DominantClip(s.motion);
    // A state without a dominant clip reports itself as looping.
    info.loop = clip ? clip->loop : true;
    info.valid = true;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    return StateInfoFor(layer, l.current, l.currentTime);
}

// Outside a transition `next` is -1, so StateInfoFor hands back an info left at its defaults.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    return StateInfoFor(layer, l.next, l.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) return;
    // If no layer has the state, this stays -1, FindState rejects the negative layer and the call
    // ends below.
    if (layer < 0) layer = controller_->FindLayerOfState(stateName);
    const int state = controller_->FindState(layer, stateName);
    if (state < 0) return;
    LayerState& l = layers_[static_cast<size_t>(layer)];
    float time = 0;
    // The kept time must be read before `current` is overwritten. Playing the destination of a
    // running transition takes over its time: with nextTime 0.3 it goes on from 0.3 as the current
    // state.
    if (normalizedTime != kKeepTime)
        time = normalizedTime;
    else if (state == l.current)
        time = l.currentTime;
    else if (state == l.next)
        time = l.nextTime;
    l.current = state;
    l.currentTime = time;
    // Start and end of the update's span are set equal, so the jump itself isn't counted as played
    // time for root motion.
    l.currentFrom = time;
    l.next = -1;
    l.transitionElapsed = 0;
    ++generation_;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount())
        layers_[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// Null without a skeleton; LastBone, which stands for an unknown name, is stopped before it
// reaches the skeleton.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    if (!skeleton_ || bone == HumanBodyBones::LastBone) return nullptr;
    return skeleton_->bone(bone);
}

void Animator::Inspect(Inspector& inspector) {
    inspector.Field("speed", speed_);
    inspector.FieldEnum("cullingMode", cullingMode_);
    inspector.FieldEnum("updateMode", updateMode_);
    inspector.Field("applyRootMotion", applyRootMotion);
    inspector.Field("layerCount", layerCount());
}

// Reports layer 0 only, followed by the parameters under their asset names. Returns false, with
// nothing written, when there is no controller or layer.
bool Animator::InspectAnimation(Inspector& inspector) {
    if (!controller_ || layers_.empty()) return false;
    const LayerState& l = layers_[0];
    const State& s = StateAt(0, l.current);
    inspector.Field("state", std::string_view(s.path));
    inspector.Field("tag", std::string_view(s.tag));
    inspector.Field("time", l.currentTime);
    inspector.Field("transition", l.next >= 0);
    inspector.BeginObject("params");
    const auto& defs = controller_->parameters();
    for (size_t i = 0; i < defs.size(); ++i) {
        const ParamValue& v = params_[i];
        switch (defs[i].type) {
        case Type::Float:
            inspector.Field(defs[i].name, v.f);
            break;
        case Type::Int:
            inspector.Field(defs[i].name, v.i);
            break;
        case Type::Bool:
        case Type::Trigger:
            inspector.Field(defs[i].name, v.b);
            break;
        }
    }
    inspector.EndObject();
    return true;
}
