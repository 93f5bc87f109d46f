#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/input/InputBindings.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PadNames.h"
#include "platform/input/Touch.h"

// What the devices, on-screen controls and scripts have fed since the last sample, and what the
// current frame reads. A key or button is held while any of its holders holds it; each holder is
// one bit, so two sources pressing the same key do not release each other.
class InputState {
public:
    static constexpr int keySlots = 512;
    static constexpr int maxSources = 32;

    // Holder bits: the device itself, pad buttons, the i-th key of a named button, named sources.
    static constexpr int deviceBit = 0;
    static constexpr int firstPadBit = 1;
    static constexpr int firstButtonKeyBit = firstPadBit + PadNames::buttonCount;
    static constexpr int firstSourceBit = 32;

    struct Control {
        uint64_t holders = 0;
        bool wentDown = false;
        bool wentUp = false;
        bool held = false;
        bool down = false;
        bool up = false;
    };

    InputState();
    static InputState& Get();

    void Apply(const InputBindings& bindings);
    const InputBindings& bindings() const { return bindings_; }
    void AddPump(std::function<void()> pump) { pumps_.push_back(std::move(pump)); }

    // Feeding.
    void SetKeyHolder(KeyCode key, int bit, bool held);
    void SetButtonHolder(int button, int bit, bool held);
    void PadButton(std::string_view name, bool held);
    void PadAxis(std::string_view name, float value);
    void SourceButton(std::string_view source, std::string_view control, bool held);
    void SourceAxis(std::string_view source, std::string_view axis, float value);
    void MouseMotion(float dx, float dy);
    void MouseWheel(float notches);
    void PointerPosition(float x, float y) { pointer_ = {x, y, 0}; }
    void FingerEvent(int id, TouchPhase phase, float x, float y);
    void ReleaseAll();

    // Runs the pumps, then takes this frame's state.
    void Sample(double now);

    // Queries of the current frame; nullptr for a key outside the table or an unknown button name
    // (logged once per name).
    const Control* key(KeyCode key) const;
    const Control* button(std::string_view name);
    // 0 when no axis has the name (logged once per name).
    float Axis(std::string_view name, bool raw);
    const Vector3& pointer() const { return pointer_; }
    const std::vector<Touch>& touches() const { return frameTouches_; }

    void Reset();

private:
    struct AxisState {
        std::array<float, maxSources> sources{};
        float keysSmoothed = 0;
        float raw = 0;
        float smooth = 0;
    };
    struct Finger {
        int id;
        Vector2 position;
        Vector2 sampledPosition;
        bool began = true;
        bool moved = false;
        bool ended = false;
        bool endReported = false;
        TouchPhase endPhase = TouchPhase::Ended;
    };
    // The triggers as buttons: what each presses, its holder bit and whether it is in.
    struct TriggerRoute {
        std::vector<KeyCode> keys;
        std::vector<int> buttons;
        int bit = 0;
        bool pressed = false;
    };
    struct PadAxisRoute {
        int source;
        int axis;
        float scale;
    };

    int SourceIndex(std::string_view name);
    void PressTrigger(TriggerRoute& trigger, bool pressed);
    int AxisIndex(std::string_view name) const;
    int ButtonIndex(std::string_view name) const;
    void ReportUnknown(std::string_view what, std::string_view name);
    void LogOnce(std::string message);
    void SampleControls();
    void SampleAxes(float dt);
    void SampleTouches();
    float KeysValue(const InputBindings::Axis& axis) const;

    InputBindings bindings_;
    std::array<Control, keySlots> keys_{};
    std::vector<Control> buttons_;
    std::vector<AxisState> axes_;
    // Named buttons each key feeds, with the holder bit it uses there.
    std::array<std::vector<std::pair<int, int>>, keySlots> keyButtons_;
    std::array<std::vector<KeyCode>, PadNames::buttonCount> padKeys_;
    std::array<std::vector<int>, PadNames::buttonCount> padButtons_;
    std::array<TriggerRoute, PadNames::triggerCount> triggers_;
    std::vector<std::pair<std::string, PadAxisRoute>> padAxes_;
    std::vector<std::string> sources_;
    std::vector<std::function<void()>> pumps_;
    std::vector<std::string> reported_;
    std::vector<std::pair<std::string, std::string>> unknownReported_;
    float mouseDx_ = 0, mouseDy_ = 0, wheel_ = 0;
    Vector3 pointer_;
    std::vector<Finger> fingers_;
    std::vector<Touch> frameTouches_;
    double lastSample_ = -1;
};
