/*
 * Plays a list of timed actions into the running game. ApplyDue picks the actions whose time has
 * come and Apply carries each out by its kind. Keys, buttons, pointer and axes go through
 * Input::Feed, as device input does, while presses, events and placements act directly on game
 * objects. An action that finds no target or no handler logs a warning with its index, and the
 * script goes on.
 */
#include "platform/input/InputScript.h"
#include "platform/core/MessageText.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace {
constexpr std::string_view scriptSource = "script";
// Clock sums of the frame time may land a hair below a time written in the script.
constexpr double timeTolerance = 1e-6;
} // namespace

// next_ moves only forward, so an action runs once. The loop stops at the first action not yet
// due, so actions_ must be in time order. After a long frame several run in one call. With the
// tolerance, an action at 0.5 runs at elapsed 0.4999995.
void InputScript::ApplyDue(double elapsed) {
    while (next_ < actions_.size() && actions_[next_].t <= elapsed + timeTolerance)
        Apply(actions_[next_++]);
}

void InputScript::Apply(const Action& a) const {
    switch (a.kind) {
    case Kind::Key:
    case Kind::Button:
    case Kind::Pointer:
        Input::Feed::ButtonSource(scriptSource, a.name, a.down);
        break;
    case Kind::Axis:
        Input::Feed::SetAxisSource(scriptSource, a.name, a.value);
        break;
    case Kind::PointerPos:
        Input::Feed::PointerPosition(a.pointerPos.x, a.pointerPos.y);
        break;
    case Kind::Press:
        ApplyPress(a);
        break;
    case Kind::Event:
        ApplyEvent(a);
        break;
    case Kind::Place:
        ApplyPlace(a);
        break;
    }
}

void InputScript::ApplyPress(const Action& a) const {
    GameObject* button = GameObject::Find(a.name);
    if (!button)
        Warn(a, "no active object named " + MessageText::Quoted(a.name) + " to press");
    else if (!button->SendEvent("Click"))
        Warn(a, MessageText::Quoted(a.name) + " is not a button (it has no \"Click\" handler)");
}

void InputScript::ApplyEvent(const Action& a) const {
    std::vector<GameObject*> selected;
    a.target->Select(selected, false);
    bool handled = false;
    // SendEvent stands before the ||, so every selected object gets the event even after one has
    // handled it.
    for (GameObject* obj : selected)
        handled = obj->SendEvent(a.name) || handled;
    // Checked first because handled is also false when nothing was selected.
    if (selected.empty())
        Warn(a, MessageText::Quoted(a.target->text()) + " selects no active object");
    else if (!handled)
        Warn(a, "no object selected by " + MessageText::Quoted(a.target->text()) + " has a handler " +
                    MessageText::Quoted(a.name));
}

void InputScript::ApplyPlace(const Action& a) const {
    Vector3 point = a.point;
    // An "at" object overrides the written point. Its position is copied before anything moves, so
    // all selected objects land on the same spot even if it is one of them.
    if (a.at) {
        GameObject* at = a.at->First(false);
        if (!at) return Warn(a, MessageText::Quoted(a.at->text()) + " selects no active object to place at");
        point = at->transform()->position();
    }
    std::vector<GameObject*> selected;
    a.target->Select(selected, false);
    if (selected.empty())
        return Warn(a, MessageText::Quoted(a.target->text()) + " selects no active object to place");
    // Bodies follow their transform, so moving the transform moves the body too.
    for (GameObject* obj : selected)
        obj->transform()->SetPosition(point);
}

void InputScript::Warn(const Action& a, const std::string& problem) const {
    Debug::LogWarning(MessageText::OneLine(file_) + ": action [" + std::to_string(a.index) + "]: " + problem);
}
