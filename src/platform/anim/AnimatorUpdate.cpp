// The animator's update: state machine, pose, root motion, events.
#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"

namespace {
using Mode = AnimatorConditionMode;
using Kind = AnimatorController::MotionKind;

// An exit time below 1 recurs on every loop; one of 1 or more is reached once.
bool ExitTimeCrossed(float before, float after, float exitTime) {
    // The step counts as a crossing when it goes from before the exit time to on or past it. With
    // an exit time of 0.9, a step from 1.8 to 1.95 has floors 0 and 1, so it crosses in the second
    // loop; 1.95 to 2.1 has 1 and 1, so it does not.
    if (after < exitTime) return false;
    if (exitTime >= 1) return before < exitTime;
    return std::floor(after - exitTime) > std::floor(before - exitTime);
}

// Maps a growing normalized time onto one pass of the clip. A looping clip at 2.25 gives 0.25,
// while a clip that does not loop stays at 1 and holds its last pose.
float Phase(const AnimationClip& clip, float t) {
    if (!clip.loop) return Mathf::Clamp01(t);
    return t - std::floor(t);
}

// Root motion of a clip between two normalized times, over whole loops too.
void ClipDelta(const AnimationClip& clip, float from, float to, Vector3& move, float& turn) {
    move = Vector3::zero();
    turn = 0;
    if (!clip.hasRootMotion() || to <= from) return;
    Vector3 m;
    float r;
    if (!clip.loop) {
        clip.SampleRootMotion(Mathf::Clamp01(from), Mathf::Clamp01(to), move, turn);
        return;
    }
    // A looping step is split at the loop seams, since sampling takes times within one pass. From
    // 0.75 to 2.25 gives k0 = 0 and k1 = 2: the tail 0.75 to 1, one whole pass, then the head 0 to
    // 0.25.
    const float k0 = std::floor(from), k1 = std::floor(to);
    if (k0 == k1) {
        clip.SampleRootMotion(from - k0, to - k0, move, turn);
        return;
    }
    clip.SampleRootMotion(from - k0, 1, move, turn);
    const float whole = k1 - k0 - 1;
    if (whole > 0) {
        clip.SampleRootMotion(0, 1, m, r);
        move += m * whole;
        turn += r * whole;
    }
    clip.SampleRootMotion(0, to - k1, m, r);
    move += m;
    turn += r;
}
} // namespace

// Returns the seconds of one pass. A blend averages its children's lengths by weight, each divided
// by its time scale: lengths 1 and 2 at weights 0.25 and 0.75 give 1.75. The result therefore
// changes with the blend parameters, and the call overwrites blendWeights_.
float Animator::MotionLength(const Motion& m) const {
    switch (m.kind) {
    case Kind::None:
        return 1;
    case Kind::Clip:
        return m.clip->length;
    case Kind::Blend1D:
    case Kind::Blend2D: {
        ComputeBlendWeights(m);
        float length = 0;
        for (size_t i = 0; i < m.children.size(); ++i)
            length += blendWeights_[i] * m.children[i].clip->length / m.children[i].timeScale;
        return length;
    }
    }
    return 1;
}

// Never returns a value near zero, because AdvanceState divides by it.
float Animator::StateLength(int layer, int state) const {
    const float length = MotionLength(StateAt(layer, state).motion);
    return length > 1e-4f ? length : 1.0f;
}

// May be negative through the state or its parameter; AdvanceState treats that as standing still.
float Animator::StateSpeed(int layer, int state) const {
    const State& s = StateAt(layer, state);
    float speed = s.speed;
    if (s.speedParameter >= 0) speed *= params_[static_cast<size_t>(s.speedParameter)].f;
    return speed;
}

// Fills the first n entries of the shared blendWeights_ from the current parameters. The buffer
// must already hold n entries and the motion needs at least one child. Each call replaces the
// previous motion's weights, so callers recompute right before reading them.
void Animator::ComputeBlendWeights(const Motion& m) const {
    const size_t n = m.children.size();
    std::fill(blendWeights_.begin(), blendWeights_.begin() + static_cast<long>(n), 0.0f);
    if (n == 1) {
        blendWeights_[0] = 1;
        return;
    }
    if (m.kind == Kind::Blend1D) {
        const float v = params_[static_cast<size_t>(m.parameterX)].f;
        if (v <= m.children.front().threshold) {
            blendWeights_[0] = 1;
            return;
        }
        // Finds the first threshold at or above the value and splits the weight between it and the
        // one before. With thresholds 0, 2 and 5 and a value of 3, the weights are 0, 2/3 and 1/3.
        // This relies on the children being sorted.
        for (size_t i = 1; i < n; ++i) {
            const float a = m.children[i - 1].threshold, b = m.children[i].threshold;
            if (v <= b) {
                const float f = b > a ? (v - a) / (b - a) : 1.0f;
                blendWeights_[i - 1] = 1 - f;
                blendWeights_[i] = f;
                return;
            }
        }
        // A value above the last threshold gives the last child full weight.
        blendWeights_[n - 1] = 1;
        return;
    }
    // Freeform 2D: gradient band influence of each child, normalized.
    const Vector2 p(params_[static_cast<size_t>(m.parameterX)].f,
                    params_[static_cast<size_t>(m.parameterY)].f);
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 pi = m.children[i].position;
        float h = 1;
        // The influence falls from 1 at the child's own position to 0 level with another child,
        // and the strictest neighbour decides. For children at (0,0) and (1,0) and a point at
        // (0.25,0), the results are 0.75 and 0.25. The loop stops early once the influence is
        // gone.
        for (size_t j = 0; j < n && h > 0; ++j) {
            if (j == i) continue;
            const Vector2 d = m.children[j].position - pi;
            const float len2 = d.x * d.x + d.y * d.y;
            // Children at practically the same spot give no direction to measure along, and the
            // division would blow up.
            if (len2 < 1e-8f) continue;
            const Vector2 q = p - pi;
            h = std::min(h, 1 - (q.x * d.x + q.y * d.y) / len2);
        }
        h = std::max(h, 0.0f);
        blendWeights_[i] = h;
        total += h;
    }
    if (total > 0) {
        for (size_t i = 0; i < n; ++i)
            blendWeights_[i] /= total;
        return;
    }
    // When no child has any influence there is nothing to normalize, so the closest one plays
    // alone.
    size_t nearest = 0;
    float best = Mathf::Infinity;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 d = m.children[i].position - p;
        const float d2 = d.x * d.x + d.y * d.y;
        if (d2 < best) best = d2, nearest = i;
    }
    blendWeights_[nearest] = 1;
}

// Picks the clip whose events are fired, so a blend of several clips does not send each one's
// events. On equal weights the earlier child wins.
const AnimationClip* Animator::DominantClip(const Motion& m) const {
    if (m.kind == Kind::None) return nullptr;
    if (m.kind == Kind::Clip) return m.clip.get();
    ComputeBlendWeights(m);
    size_t best = 0;
    for (size_t i = 1; i < m.children.size(); ++i)
        if (blendWeights_[i] > blendWeights_[best]) best = i;
    return m.children[best].clip.get();
}

// Runs one frame in a fixed order: all layers advance and queue events, poses and root motion are
// blended from layer 0 up, and only then are handlers called.
void Animator::Advance(float dt) {
    if (!controller_) return;
    const bool hidden = cullingMode_ != AnimatorCullingMode::AlwaysAnimate && !visible_;
    if (hidden && cullingMode_ == AnimatorCullingMode::CullCompletely) {
        // The deltas are cleared so that readers do not see the motion of the last visible frame
        // again.
        deltaPosition_ = Vector3::zero();
        deltaRotation_ = Quaternion::identity();
        return;
    }
    // Handlers called below may swap the asset; this keeps the one being evaluated alive.
    const auto keep = controller_;
    const unsigned generation = generation_;
    // Negative time is cut to 0, so the machine never runs backwards.
    const float step = std::max(0.0f, dt * speed_);
    for (int l = 0; l < layerCount(); ++l)
        AdvanceLayer(l, step);

    Vector3 move;
    float turn = 0;
    pose_.Clear();
    for (int l = 0; l < layerCount(); ++l) {
        Vector3 layerMove;
        float layerTurn = 0;
        layerPose_.Clear();
        const bool moves = EvaluateLayer(l, layerPose_, layerMove, layerTurn);
        // The first layer always counts fully, whatever its own weight, as there is nothing below
        // it to blend with.
        const float w = l == 0 ? 1.0f : layers_[static_cast<size_t>(l)].weight;
        pose_.BlendToward(layerPose_, w);
        // A layer without root motion leaves the travel of the layers below alone; blending toward
        // its zero movement would slow the character down.
        if (moves) {
            move = Vector3::LerpUnclamped(move, layerMove, w);
            turn = Mathf::LerpUnclamped(turn, layerTurn, w);
        }
    }
    // Events, then root motion, then the pose and IK; a handler that jumps the machine stops
    // the events left over from the state it left.
    FirePendingEvents(generation);
    // An event handler may have disabled the animator, and then neither motion nor pose is
    // delivered.
    if (!isActiveAndEnabled()) return;
    DeliverRootMotion(move, turn);
    // The pose belongs to the controller it was evaluated from, so it is discarded if a handler
    // swapped it. A hidden animator in the other culling modes still advances, fires events and
    // moves, but its bones are left untouched.
    if (keep == controller_ && !hidden && skeleton_) {
        skeleton_->ApplyPose(pose_);
        RunIKPasses();
    }
}

// Converts seconds to normalized time, so 0.1 s at speed 2 in a state of length 0.5 adds 0.4, and
// queues the events passed on the way.
void Animator::AdvanceState(int layer, int state, float& time, float dt) {
    const float before = time;
    time += dt * std::max(0.0f, StateSpeed(layer, state)) / StateLength(layer, state);
    QueueEvents(StateAt(layer, state).motion, before, time);
}

void Animator::AdvanceLayer(int layer, float dt) {
    LayerState& l = layers_[static_cast<size_t>(layer)];
    // The start of the step is kept because root motion is sampled over the range from currentFrom
    // to currentTime.
    l.currentFrom = l.currentTime;
    AdvanceState(layer, l.current, l.currentTime, dt);
    // Transitions are looked for only while none is running, so a running one is not interrupted
    // by conditions here.
    if (l.next < 0) {
        TryStartTransition(layer, l.currentFrom, l.currentTime);
        return;
    }
    l.nextFrom = l.nextTime;
    AdvanceState(layer, l.next, l.nextTime, dt);
    l.transitionElapsed += dt;
    if (l.transitionElapsed < l.transitionDuration) return;
    // The destination takes over with its own step range, so this frame's root motion continues
    // from where it was. With a duration of 0.25 and steps of 0.1, this happens on the third step
    // after the start.
    l.current = l.next;
    l.currentTime = l.nextTime;
    l.currentFrom = l.nextFrom;
    l.next = -1;
}

// Takes the first transition in list order that passes every test, so the order of the list is its
// priority.
bool Animator::TryStartTransition(int layer, float before, float after) {
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    for (const auto& t : controller_->layers()[static_cast<size_t>(layer)].transitions) {
        if (t.from >= 0 && t.from != l.current) continue;
        if (t.from < 0 && t.to == l.current && !t.canTransitionToSelf) continue;
        if (t.hasExitTime && !ExitTimeCrossed(before, after, t.exitTime)) continue;
        if (!ConditionsHold(t)) continue;
        // Triggers are reset only for the transition taken; one that fails on another condition
        // leaves its trigger set for later frames.
        ConsumeTriggers(t);
        StartTransition(layer, t);
        return true;
    }
    return false;
}

void Animator::StartTransition(int layer, const AnimatorController::Transition& t) {
    LayerState& l = layers_[static_cast<size_t>(layer)];
    if (t.duration <= 0) {
        l.current = t.to;
        // Equal start and end times make an instant switch produce no root motion in this step.
        l.currentTime = l.currentFrom = t.offset;
        return;
    }
    l.next = t.to;
    // The destination waits at its offset and first advances on the next update.
    l.nextTime = l.nextFrom = t.offset;
    l.transitionElapsed = 0;
    l.transitionDuration = t.duration;
}

// All conditions must hold, so a transition without conditions always passes. Every condition
// needs a valid parameter index.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
        const bool isInt = controller_->parameters()[static_cast<size_t>(c.parameter)].type ==
                           AnimatorControllerParameterType::Int;
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
        case Mode::If:
            ok = v.b;
            break;
        case Mode::IfNot:
            ok = !v.b;
            break;
        case Mode::Greater:
            ok = number > c.threshold;
            break;
        case Mode::Less:
            ok = number < c.threshold;
            break;
        case Mode::Equals:
            // Equality works on the integer value and cuts the threshold's fraction, so 2.7
            // compares as 2.
            ok = v.i == static_cast<int>(c.threshold);
            break;
        case Mode::NotEqual:
            ok = v.i != static_cast<int>(c.threshold);
            break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorController::Transition& t) {
    for (const auto& c : t.conditions)
        if (controller_->parameters()[static_cast<size_t>(c.parameter)].type ==
            AnimatorControllerParameterType::Trigger)
            params_[static_cast<size_t>(c.parameter)].b = false;
}

void Animator::QueueEvents(const Motion& m, float from, float to) {
    const AnimationClip* clip = DominantClip(m);
    // A step that does not move forward queues nothing, so a paused state does not repeat its
    // events.
    if (!clip || clip->events.empty() || to <= from) return;
    // Each event fires once per crossing of its time, on every loop of a looping clip.
    const int lastLoop = clip->loop ? static_cast<int>(std::floor(to)) : 0;
    for (int k = static_cast<int>(std::floor(from)); k <= lastLoop; ++k)
        for (const AnimationEvent& e : clip->events) {
            const float at = static_cast<float>(k) + e.time;
            // The start is included and the end is not: steps of 0.4 to 0.5 and 0.5 to 0.6 fire an
            // event at 0.5 once, in the second. The queue stores a pointer into the clip, which
            // must live until the events are fired.
            if (from <= at && at < to) pendingEvents_.push_back({&e});
        }
}

bool Animator::EvaluateLayer(int layer, HumanPose& out, Vector3& move, float& turn) {
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    bool moves = SampleState(layer, l.current, l.currentFrom, l.currentTime, out, move, turn);
    if (l.next < 0) return moves;
    Vector3 nextMove;
    float nextTurn = 0;
    nextPose_.Clear();
    // The call stands before the || so that it still runs when the current state already moves.
    moves = SampleState(layer, l.next, l.nextFrom, l.nextTime, nextPose_, nextMove, nextTurn) || moves;
    // The duration is above 0 for transitions from StartTransition, which switches at once
    // otherwise.
    const float blend = Mathf::Clamp01(l.transitionElapsed / l.transitionDuration);
    out.BlendToward(nextPose_, blend);
    move = Vector3::LerpUnclamped(move, nextMove, blend);
    turn = Mathf::LerpUnclamped(turn, nextTurn, blend);
    return moves;
}

bool Animator::SampleState(int layer, int state, float from, float to, HumanPose& out, Vector3& move,
                           float& turn) {
    const Motion& m = StateAt(layer, state).motion;
    move = Vector3::zero();
    turn = 0;
    if (m.kind == Kind::None) return false;
    if (m.kind == Kind::Clip) {
        m.clip->SamplePose(Phase(*m.clip, to), out);
        ClipDelta(*m.clip, from, to, move, turn);
        return m.clip->hasRootMotion();
    }
    // Computed again here because other states and layers have used the same buffer since this one
    // advanced.
    ComputeBlendWeights(m);
    bool moves = false;
    float sum = 0;
    for (size_t i = 0; i < m.children.size(); ++i) {
        const float w = blendWeights_[i];
        const AnimationClip& clip = *m.children[i].clip;
        // Checked before the weight test, so whether a blend moves does not depend on its current
        // parameters.
        moves = moves || clip.hasRootMotion();
        if (w <= 0) continue;
        childPose_.Clear();
        clip.SamplePose(Phase(clip, to), childPose_);
        sum += w;
        // Dividing by the running sum makes successive blends end at the right shares. Weights
        // 0.2, 0.3 and 0.5 give fractions 1, 0.6 and 0.5, which leaves the three poses at 0.2, 0.3
        // and 0.5.
        out.BlendToward(childPose_, w / sum);
        Vector3 m2;
        float r = 0;
        ClipDelta(clip, from, to, m2, r);
        move += m2 * w;
        turn += r * w;
    }
    return moves;
}

void Animator::DeliverRootMotion(const Vector3& localMove, float turnDegrees) {
    Transform* t = transform();
    // The movement is turned from the object's space by its current rotation, and both deltas are
    // stored before the handlers run so that they can read them.
    deltaPosition_ = t->rotation() * localMove;
    deltaRotation_ = Quaternion::AngleAxis(turnDegrees, Vector3::up());
    GameObject* object = gameObject();
    if (receiversVersion_ != object->componentsVersion()) CollectRootMotionReceivers();
    bool handled = false, dropped = false;
    for (Behaviour*& b : rootMotionReceivers_) {
        if (!b || !b->isActiveAndEnabled()) continue;
        // The flag is cleared before the call; if it is set afterwards, the behaviour has no
        // handling of its own and is dropped from the list.
        b->animatorMoveNotOverridden_ = false;
        b->OnAnimatorMove();
        handled = handled || !b->animatorMoveNotOverridden_;
        // A handler that changed the components leaves the list stale: it is drawn again next time.
        if (receiversVersion_ != object->componentsVersion()) {
            dropped = false;
            break;
        }
        if (b->animatorMoveNotOverridden_) {
            // Only blanked here, as erasing would disturb the loop over the list.
            b = nullptr;
            dropped = true;
        }
    }
    if (dropped) std::erase(rootMotionReceivers_, nullptr);
    // One behaviour that handles the motion is enough to replace the built-in movement, whatever
    // applyRootMotion says.
    if (handled || !applyRootMotion) return;
    t->SetPosition(t->position() + deltaPosition_);
    t->SetRotation(t->rotation() * deltaRotation_);
}

// Disabled behaviours are listed too, because enabling one later need not change the components
// version; the delivery loop skips them while they are off.
void Animator::CollectRootMotionReceivers() {
    rootMotionReceivers_.clear();
    for (const auto& c : gameObject()->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b != this) rootMotionReceivers_.push_back(b);
    receiversVersion_ = gameObject()->componentsVersion();
}

// Sends the queued events in order until a handler changes the generation or disables the
// animator. Whatever is left is thrown away, not kept for the next frame.
void Animator::FirePendingEvents(unsigned generation) {
    for (size_t i = 0; i < pendingEvents_.size(); ++i) {
        if (generation != generation_ || !isActiveAndEnabled()) break;
        const AnimationEvent& e = *pendingEvents_[i].event;
        gameObject()->SendEvent(e.functionName, e.intParameter);
    }
    pendingEvents_.clear();
}
