#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/input/InputBindings.h"

class GameObject;
class Slider;
class Text;

// The panel where the player remaps the controls: the keys of the move axes and of the named
// buttons, the pad button of each named button and of each key a pad button presses, invert Y,
// look sensitivity, the on-screen controls and whether sprint is held or toggled. Open edits a copy of the
// bindings in use; Save applies it and keeps it in the preferences store, Back drops it.
class ControlsScreen : public Behaviour {
public:
    // Row captions for keys the pad presses, by key name ("e" -> "Climb"); others read "Key E".
    using KeyLabels = std::map<std::string, std::string>;

    // Builds the panel under a canvas object, hidden; its object is named "ControlsScreen".
    static ControlsScreen* Build(GameObject* canvas, const KeyLabels& labels = {});

    void Open();
    void Back();
    void Save();
    void ResetToDefaults();
    void ToggleInvertY();
    void ToggleOnScreenControls();
    void ToggleSprintHold();
    // Waits for the next key (or pad button, for a pad slot) and puts it in the slot. Escape
    // cancels; a key pressed for a pad slot is ignored.
    void Rebind(int slot);
    bool listening() const { return listeningSlot_ >= 0; }

    const InputBindings& edited() const { return edited_; }
    bool onScreenControls() const { return onScreen_; }
    bool sprintHold() const { return sprintHold_; }
    // The slot of a row by its caption and column (0 keys, 1 pad); -1 when there is none.
    int SlotOf(const std::string& caption, int column) const;

    void OnDisable() override;

private:
    enum class SlotKind { AxisNegative, AxisPositive, ButtonKey, ButtonPad, PadForKey };
    struct Slot {
        SlotKind kind;
        std::string name; // axis or button name, or the key's name for PadForKey
        std::string caption;
        int column;
        Ref<Text> label;
    };

    void AddSlots(const KeyLabels& labels);
    void Refresh();
    std::string Describe(const Slot& slot) const;
    bool Assign(const Slot& slot, KeyCode key, const std::string& padButton);
    void Listen(int slot);

    InputBindings edited_;
    bool onScreen_ = false;
    bool sprintHold_ = false;
    std::vector<Slot> slots_;
    Ref<Slider> sensitivity_;
    Ref<Text> invertLabel_;
    Ref<Text> onScreenLabel_;
    Ref<Text> sprintLabel_;
    Ref<Text> hint_;
    int listeningSlot_ = -1;
};
