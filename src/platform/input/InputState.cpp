/*
 * Gathers what is fed between frames and turns it into the values a frame reads. Feeding calls
 * update holder bits, per-source axis values, mouse totals and fingers; Sample then runs the
 * pumps, latches keys and buttons, computes the axes from them and builds the touch list. Feeding
 * alone therefore does not change the held, down, up, axis and touch values already sampled,
 * though the pointer position changes at once. Apply rebuilds the routes from pad and keys to
 * buttons and axes whenever the bindings change.
 */
#include "platform/input/InputState.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/input/KeyNames.h"

namespace {
// Keyboard axes ramp towards their target and fall back to 0 at these rates (units per second),
// and snap to 0 when the direction reverses, so digital keys feel like a stick.
constexpr float keySensitivity = 3.0f;
// At 3 units per second, going between 0 and 1 takes a third of a second, or 20 frames of 1/60 s.
constexpr float keyGravity = 3.0f;
// Axis units per pixel of mouse motion and per notch of the wheel.
constexpr float mouseScale = 0.1f;
constexpr float wheelScale = 0.1f;
// Longest step in seconds that one sample may use, which bounds the jump of a ramp after a stall.
constexpr double maxSampleGap = 1.0 / 3.0;

// The variable exists so that the registration runs during static initialization.
const bool registered = StaticState::Register([] { InputState::Get().Reset(); });

// Returns true only when the control as a whole changes between free and held. With bit 0 set,
// adding bit 1 returns false, clearing bit 0 returns false, and clearing bit 1 then returns true.
// The bit must be from 0 to 63.
bool SetBit(uint64_t& holders, int bit, bool on) {
    const bool before = holders != 0;
    const uint64_t mask = uint64_t{1} << bit;
    holders = on ? (holders | mask) : (holders & ~mask);
    return before != (holders != 0);
}

// Moves the edges gathered since the last sample into the frame's flags. A tap that starts and
// ends between two samples gives held false with both down and up true, so it is not lost.
void Latch(InputState::Control& c) {
    c.held = c.holders != 0;
    c.down = c.wentDown;
    c.up = c.wentUp;
    c.wentDown = c.wentUp = false;
}

// Drops all holders at once. When a device later reports its own release, SetBit finds nothing
// held and no second up edge is recorded.
void Release(InputState::Control& c) {
    if (c.holders != 0) c.wentUp = true;
    c.holders = 0;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshoot: with a step of 0.05, 0.98 goes to 1, while 0.9
    // goes to 0.95.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}
} // namespace

InputState::InputState() {
    Apply(InputBindings::Defaults());
}

InputState& InputState::Get() {
    static InputState s;
    return s;
}

// Pumps are dropped as well, so they must be added again after a reset.
void InputState::Reset() {
    pumps_.clear();
    reported_.clear();
    unknownReported_.clear();
    // Must precede Apply, which claims slots anew and gives the two triggers slots 0 and 1.
    sources_.clear();
    mouseDx_ = mouseDy_ = wheel_ = 0;
    pointer_ = {};
    fingers_.clear();
    frameTouches_.clear();
    // A negative time marks that no sample was taken yet.
    lastSample_ = -1;
    Apply(InputBindings::Defaults());
}

// Held keys, buttons and axis values are discarded here without an up edge. Source names keep
// their slots, and fingers and mouse totals are left alone.
void InputState::Apply(const InputBindings& bindings) {
    bindings_ = bindings;
    keys_.fill({});
    buttons_.assign(bindings_.buttons.size(), {});
    axes_.assign(bindings_.axes.size(), {});
    for (auto& list : keyButtons_)
        list.clear();
    for (auto& list : padKeys_)
        list.clear();
    for (auto& list : padButtons_)
        list.clear();
    padAxes_.clear();
    // A trigger's press uses a named source slot for its holder bit, because the pad bits cover
    // buttons only.
    for (size_t t = 0; t < triggers_.size(); ++t)
        triggers_[t] = {{},
                        {},
                        firstSourceBit +
                            SourceIndex(t == 0 ? "pad lefttrigger press" : "pad righttrigger press")};

    for (size_t b = 0; b < bindings_.buttons.size(); ++b) {
        const auto& button = bindings_.buttons[b];
        // Keys past the limit are ignored. Each key needs its own holder bit, and these bits must
        // stay below firstSourceBit.
        const size_t keyCount =
            std::min(button.keys.size(), static_cast<size_t>(InputBindings::maxKeysPerButton));
        for (size_t j = 0; j < keyCount; ++j) {
            const int k = static_cast<int>(button.keys[j]);
            // The bit follows the key's place in the button's list, so with two keys of one button
            // down, letting go of one leaves the button held.
            if (k >= 0 && k < keySlots)
                keyButtons_[static_cast<size_t>(k)].emplace_back(static_cast<int>(b),
                                                                 firstButtonKeyBit + static_cast<int>(j));
        }
        for (const std::string& pad : button.pad) {
            // A name that is neither a pad button nor a trigger matches neither lookup and is
            // skipped silently.
            if (int i = PadNames::ButtonIndex(pad); i >= 0)
                padButtons_[static_cast<size_t>(i)].push_back(static_cast<int>(b));
            if (int t = PadNames::TriggerIndex(pad); t >= 0)
                triggers_[static_cast<size_t>(t)].buttons.push_back(static_cast<int>(b));
        }
    }
    for (const auto& pk : bindings_.padKeys) {
        if (int i = PadNames::ButtonIndex(pk.pad); i >= 0) padKeys_[static_cast<size_t>(i)].push_back(pk.key);
        if (int t = PadNames::TriggerIndex(pk.pad); t >= 0)
            triggers_[static_cast<size_t>(t)].keys.push_back(pk.key);
    }
    // Routes to unknown axes are left out here, which lets PadAxis index axes_ without a check.
    for (const auto& pa : bindings_.padAxes)
        if (int axis = AxisIndex(pa.axis); axis >= 0)
            padAxes_.push_back({pa.pad, {SourceIndex("pad " + pa.pad), axis, pa.scale}});
}

// Finds the slot of a name or claims the next free one, which it keeps until Reset. Slots 0 to 31
// added to firstSourceBit give bits 32 to 63, the last that a uint64_t has.
int InputState::SourceIndex(std::string_view name) {
    for (size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i] == name) return static_cast<int>(i);
    if (sources_.size() < maxSources) {
        sources_.emplace_back(name);
        return static_cast<int>(sources_.size() - 1);
    }
    // More sources than holder bits: the extras share the last one.
    LogOnce("Input sources beyond " + std::to_string(maxSources) + " share one slot: \"" + std::string(name) +
            "\"");
    return maxSources - 1;
}

int InputState::AxisIndex(std::string_view name) const {
    for (size_t i = 0; i < bindings_.axes.size(); ++i)
        if (bindings_.axes[i].name == name) return static_cast<int>(i);
    return -1;
}

int InputState::ButtonIndex(std::string_view name) const {
    for (size_t i = 0; i < bindings_.buttons.size(); ++i)
        if (bindings_.buttons[i].name == name) return static_cast<int>(i);
    return -1;
}

void InputState::ReportUnknown(std::string_view what, std::string_view name) {
    // Looked up before any text is built: game code may ask for the same unknown name every step.
    for (const auto& [w, n] : unknownReported_)
        if (w == what && n == name) return;
    unknownReported_.emplace_back(what, name);
    Debug::LogWarning("Input has no " + std::string(what) + " named \"" + std::string(name) + "\"");
}

void InputState::LogOnce(std::string message) {
    if (std::find(reported_.begin(), reported_.end(), message) != reported_.end()) return;
    Debug::LogWarning(message);
    reported_.push_back(std::move(message));
}

void InputState::SetKeyHolder(KeyCode key, int bit, bool held) {
    const int k = static_cast<int>(key);
    if (k < 0 || k >= keySlots) return;
    Control& c = keys_[static_cast<size_t>(k)];
    // A button sees the key as a single holder, so a second source pressing or leaving a key that
    // stays held must not be passed on.
    if (!SetBit(c.holders, bit, held)) return;
    (held ? c.wentDown : c.wentUp) = true;
    for (auto [button, buttonBit] : keyButtons_[static_cast<size_t>(k)])
        SetButtonHolder(button, buttonBit, held);
}

void InputState::SetButtonHolder(int button, int bit, bool held) {
    if (button < 0 || button >= static_cast<int>(buttons_.size())) return;
    Control& c = buttons_[static_cast<size_t>(button)];
    // The edge flags stay set until the next sample, even if the control changes back before it.
    if (SetBit(c.holders, bit, held)) (held ? c.wentDown : c.wentUp) = true;
}

// A pad button can reach a named button both directly and through a key. The two paths use
// different holder bits, so they do not clear each other.
void InputState::PadButton(std::string_view name, bool held) {
    const int i = PadNames::ButtonIndex(name);
    if (i < 0) {
        ReportUnknown("gamepad button", name);
        return;
    }
    for (KeyCode k : padKeys_[static_cast<size_t>(i)])
        SetKeyHolder(k, firstPadBit + i, held);
    for (int b : padButtons_[static_cast<size_t>(i)])
        SetButtonHolder(b, firstPadBit + i, held);
}

void InputState::PressTrigger(TriggerRoute& trigger, bool pressed) {
    // PadAxis calls this for every reported trigger value; only a crossing of the threshold goes
    // further.
    if (trigger.pressed == pressed) return;
    trigger.pressed = pressed;
    for (KeyCode k : trigger.keys)
        SetKeyHolder(k, trigger.bit, pressed);
    for (int b : trigger.buttons)
        SetButtonHolder(b, trigger.bit, pressed);
}

void InputState::PadAxis(std::string_view name, float value) {
    // Values outside the dead zone are not rescaled: with a zone of 0.2, 0.19 becomes 0 and 0.3
    // stays 0.3.
    if (std::fabs(value) < bindings_.padDeadZone) value = 0;
    if (int t = PadNames::TriggerIndex(name); t >= 0)
        PressTrigger(triggers_[static_cast<size_t>(t)], value >= PadNames::triggerPressed);
    // No early exit, since one pad axis may drive several axes. A trigger that pressed something
    // above can drive axes here too.
    for (auto& [pad, route] : padAxes_)
        if (pad == name)
            axes_[static_cast<size_t>(route.axis)].sources[static_cast<size_t>(route.source)] =
                value * route.scale;
}

void InputState::SourceButton(std::string_view source, std::string_view control, bool held) {
    const int bit = firstSourceBit + SourceIndex(source);
    // Button names win over key names when both match.
    if (int b = ButtonIndex(control); b >= 0) {
        SetButtonHolder(b, bit, held);
    } else if (KeyCode k = KeyNames::Parse(control); k != KeyCode::None) {
        SetKeyHolder(k, bit, held);
    } else {
        ReportUnknown("button or key", control);
    }
}

void InputState::SourceAxis(std::string_view source, std::string_view axis, float value) {
    const int a = AxisIndex(axis);
    if (a < 0) {
        ReportUnknown("axis", axis);
        return;
    }
    // NaN is handled separately because std::clamp would pass it through and it would spoil the
    // axis sum. The value stays in force until the source sets another.
    const float held =
        std::isnan(value) ? 0.0f : std::clamp(value, -Input::kAxisSourceLimit, Input::kAxisSourceLimit);
    axes_[static_cast<size_t>(a)].sources[static_cast<size_t>(SourceIndex(source))] = held;
}

// Motion adds up over events until SampleAxes clears it, so three events of 2 pixels count as 6.
void InputState::MouseMotion(float dx, float dy) {
    mouseDx_ += dx;
    mouseDy_ += dy;
}

void InputState::MouseWheel(float notches) {
    wheel_ += notches;
}

void InputState::FingerEvent(int id, TouchPhase phase, float x, float y) {
    // Ended fingers are passed over because an id can be reused while its old entry still waits to
    // be reported.
    auto live = std::find_if(fingers_.begin(), fingers_.end(),
                             [id](const Finger& f) { return f.id == id && !f.ended; });
    const Vector2 at{x, y};
    // Movement of an unknown id starts a new touch, as happens when a finger still moves after
    // ReleaseAll; an end without a live finger is ignored.
    if (phase == TouchPhase::Began || live == fingers_.end()) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) return;
        // A repeated Began closes the earlier touch. This is done before push_back, which may
        // invalidate the iterator.
        if (live != fingers_.end()) live->ended = true;
        fingers_.push_back({id, at, at});
        return;
    }
    live->position = at;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        live->ended = true;
        live->endPhase = phase;
    } else {
        live->moved = true;
    }
}

void InputState::ReleaseAll() {
    // Reset directly, since the loops below drop the holder bits. Left true, it would make
    // PressTrigger ignore the next press.
    for (TriggerRoute& t : triggers_)
        t.pressed = false;
    for (Control& c : keys_)
        Release(c);
    for (Control& c : buttons_)
        Release(c);
    // The smoothed key value is kept, so keyboard axes still fall back gradually.
    for (AxisState& a : axes_)
        a.sources.fill(0);
    for (Finger& f : fingers_)
        if (!f.ended) {
            f.ended = true;
            f.endPhase = TouchPhase::Canceled;
        }
}

void InputState::Sample(double now) {
    // Pumps run first so that what they feed counts in this frame.
    for (auto& pump : pumps_)
        pump();
    // The first sample and a clock that runs backwards give 0; a pause of 2 seconds counts as a
    // third of a second.
    const double gap = lastSample_ < 0 ? 0 : std::clamp(now - lastSample_, 0.0, maxSampleGap);
    lastSample_ = now;
    // Comes before the axes because KeysValue reads the held flags latched here.
    SampleControls();
    SampleAxes(static_cast<float>(gap));
    SampleTouches();
}

void InputState::SampleControls() {
    for (Control& c : keys_)
        Latch(c);
    for (Control& c : buttons_)
        Latch(c);
}

float InputState::KeysValue(const InputBindings::Axis& axis) const {
    auto anyHeld = [this](const std::vector<KeyCode>& list) {
        for (KeyCode k : list)
            if (const Control* c = key(k); c && c->held) return true;
        return false;
    };
    // Opposite directions held together cancel to 0.
    return (anyHeld(axis.positive) ? 1.0f : 0.0f) - (anyHeld(axis.negative) ? 1.0f : 0.0f);
}

void InputState::SampleAxes(float dt) {
    const float look = bindings_.lookSensitivity;
    for (size_t i = 0; i < axes_.size(); ++i) {
        AxisState& a = axes_[i];
        const InputBindings::Axis& binding = bindings_.axes[i];
        float sources = 0;
        for (float s : a.sources)
            sources += s;
        switch (binding.kind) {
        case InputBindings::AxisKind::Keys: {
            const float target = KeysValue(binding);
            // With 0.8 reached and the target now -1, the product is negative, so the ramp
            // restarts from 0 and a 1/60 s step gives -0.05.
            if (target != 0 && a.keysSmoothed * target < 0) a.keysSmoothed = 0;
            a.keysSmoothed =
                MoveTowards(a.keysSmoothed, target, (target != 0 ? keySensitivity : keyGravity) * dt);
            // Sources skip the ramp and are added as they are; a key at 1 plus a stick at 0.5 is
            // cut to 1.
            a.raw = std::clamp(target + sources, -1.0f, 1.0f);
            a.smooth = std::clamp(a.keysSmoothed + sources, -1.0f, 1.0f);
            break;
        }
        case InputBindings::AxisKind::MouseX:
            // Not clamped: 10 pixels give 1 times the look sensitivity.
            a.raw = a.smooth = (mouseDx_ * mouseScale + sources) * look;
            break;
        case InputBindings::AxisKind::MouseY:
            a.raw = a.smooth = (mouseDy_ * mouseScale + sources) * look * (bindings_.invertY ? -1.0f : 1.0f);
            break;
        case InputBindings::AxisKind::Wheel:
            a.raw = a.smooth = wheel_ * wheelScale + sources;
            break;
        }
    }
    // Cleared after the loop so that several axes can read the same motion.
    mouseDx_ = mouseDy_ = wheel_ = 0;
}

void InputState::SampleTouches() {
    // Entries whose end was shown in the previous sample go now, so each end is visible for one
    // frame.
    std::erase_if(fingers_, [](const Finger& f) { return f.endReported; });
    frameTouches_.clear();
    for (Finger& f : fingers_) {
        Touch t{f.id, f.position, f.position - f.sampledPosition, TouchPhase::Stationary};
        if (f.began) {
            // A tap that began and ended between two samples shows Began now and Ended next frame.
            t.phase = TouchPhase::Began;
            f.began = false;
        } else if (f.ended) {
            t.phase = f.endPhase;
            f.endReported = true;
        } else if (f.moved) {
            t.phase = TouchPhase::Moved;
        }
        // Cleared even when the phase was Began; movement before the first sample still shows in
        // that touch's delta.
        f.moved = false;
        f.sampledPosition = f.position;
        frameTouches_.push_back(t);
    }
}

const InputState::Control* InputState::key(KeyCode key) const {
    const int k = static_cast<int>(key);
    return k >= 0 && k < keySlots ? &keys_[static_cast<size_t>(k)] : nullptr;
}

const InputState::Control* InputState::button(std::string_view name) {
    const int b = ButtonIndex(name);
    if (b < 0) {
        ReportUnknown("button", name);
        return nullptr;
    }
    // Points into buttons_, so it must not be kept across Apply, which refills that vector.
    return &buttons_[static_cast<size_t>(b)];
}

float InputState::Axis(std::string_view name, bool raw) {
    const int a = AxisIndex(name);
    if (a < 0) {
        ReportUnknown("axis", name);
        return 0;
    }
    return raw ? axes_[static_cast<size_t>(a)].raw : axes_[static_cast<size_t>(a)].smooth;
}
