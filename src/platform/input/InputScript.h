#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/input/ObjectSelector.h"

// Timed input actions read from a JSON array, for tests, bots and replays. Each action has a
// time `t` (seconds of unscaled time since the run started) and is applied before the frame that
// reaches it: keys and buttons pressed or released, axis values (held until set again), the
// pointer, clicks on on-screen buttons, named events and placing objects.
class InputScript {
public:
    // Throws std::runtime_error whose message names the file, the action index and what was
    // expected. Button and axis names are checked against the current bindings.
    static InputScript Parse(std::string_view text, const std::string& fileName);
    static InputScript Load(const std::string& path);

    // Applies, in time order, every action not applied yet whose time is at most `elapsed`.
    void ApplyDue(double elapsed);
    bool finished() const { return next_ >= actions_.size(); }
    size_t size() const { return actions_.size(); }

private:
    enum class Kind { Key, Button, Axis, Pointer, PointerPos, Press, Event, Place };
    struct Action {
        Kind kind = Kind::Key;
        int index = 0;
        double t = 0;
        // Key or button name, axis, pressed object or event name.
        std::string name;
        bool down = false;
        float value = 0;
        Vector2 pointerPos;
        std::optional<ObjectSelector> target;
        std::optional<ObjectSelector> at;
        Vector3 point;
    };

    static Action ParseAction(const nlohmann::json& j, int index, const std::string& fileName);
    void Apply(const Action& a) const;
    void ApplyPress(const Action& a) const;
    void ApplyEvent(const Action& a) const;
    void ApplyPlace(const Action& a) const;
    void Warn(const Action& a, const std::string& problem) const;

    std::string file_;
    std::vector<Action> actions_;
    size_t next_ = 0;
};
