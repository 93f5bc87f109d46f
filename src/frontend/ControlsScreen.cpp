/*
 * Builds and runs the page on which the player changes keys, pad buttons and a few control
 * options. Build creates it hidden, and AddSlots makes a row per control and records a Slot for
 * each box that can be changed. Open copies the current settings into edited_, onScreen_ and
 * sprintHold_; a click then goes through Rebind, Listen and Assign, which alter only that copy,
 * and Refresh rewrites the captions from it. Save alone stores the copy and passes it to Input, so
 * leaving by Back changes nothing.
 */
#include "frontend/ControlsScreen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "hero/HeroCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Input.h"
#include "platform/input/KeyNames.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {
constexpr float kRowHeight = 30;
constexpr float kRowGap = 4;
constexpr float kColumnWidth = 600;
// Opaque: the settings page it opens over would show through and muddle the rows.
const Color kPanel{0.06f, 0.07f, 0.10f, 1};
const Color kSlotColor{0.20f, 0.24f, 0.32f, 1};
// Keys the game reads directly: shown, not remapped.
const Color kFixedColor{0.12f, 0.14f, 0.19f, 1};
const Color kActionColor{0.18f, 0.45f, 0.28f, 1};

// With anchor and pivot both {0, 1}, as the rows have, position places the element's top left
// corner and y goes negative down the page.
GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pivot,
                    Vector2 position, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->Place(anchor, position, size);
    rt->pivot = pivot;
    return g;
}

Text* AddText(GameObject* parent, const std::string& text, int size, Text::Anchor alignment) {
    GameObject* g = GameObject::Create(parent->name + "Text", parent);
    g->AddComponent<RectTransform>()->Stretch(4);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = alignment;
    return t;
}

// A button with a caption; returns the caption so the screen can rewrite it.
Text* AddButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color color,
                std::function<void()> action) {
    GameObject* g = Element(name, parent, {0, 1}, {0, 1}, position, size);
    g->AddComponent<Image>()->color = color;
    g->AddComponent<Button>()->onClick.AddListener(std::move(action));
    // The caption starts empty: the footer buttons set theirs once, the others get theirs from
    // Refresh.
    return AddText(g, "", 16, Text::Anchor::MiddleCenter);
}

// A pad button as its face or place reads; unknown names as they are.
std::string PadCaption(const std::string& pad) {
    static const std::map<std::string, std::string, std::less<>> captions = {
        {"a", "A"},
        {"b", "B"},
        {"x", "X"},
        {"y", "Y"},
        {"back", "Back"},
        {"start", "Start"},
        {"guide", "Guide"},
        {"leftstick", "Left stick press"},
        {"rightstick", "Right stick press"},
        {"leftshoulder", "Left shoulder"},
        {"rightshoulder", "Right shoulder"},
        {"lefttrigger", "Left trigger"},
        {"righttrigger", "Right trigger"},
        {"dpup", "D-pad up"},
        {"dpdown", "D-pad down"},
        {"dpleft", "D-pad left"},
        {"dpright", "D-pad right"},
        {"misc1", "Share"},
        {"touchpad", "Touchpad"},
    };
    auto it = captions.find(pad);
    return it != captions.end() ? it->second : pad;
}

// The move axes by what they do; other axes by name and direction.
std::string AxisCaption(const std::string& axis, bool positive) {
    if (axis == "Horizontal") return positive ? "Move right" : "Move left";
    if (axis == "Vertical") return positive ? "Move forward" : "Move back";
    return axis + (positive ? " +" : " -");
}

// The named buttons a player uses, by what they do; the others serve nothing a player meets.
std::string ButtonCaption(const std::string& button) {
    if (button == "Submit") return "Confirm (menus)";
    if (button == "Jump" || button == "Pause") return button;
    // An empty caption tells AddSlots to make no row for this button.
    return "";
}

std::string KeyCaption(KeyCode key) {
    switch (key) {
    case KeyCode::Mouse0:
        return "Left mouse";
    case KeyCode::Mouse1:
        return "Right mouse";
    case KeyCode::Mouse2:
        return "Middle mouse";
    default:
        return KeyNames::Caption(KeyNames::Name(key));
    }
}

// The keys of the hero's that no pad button presses, as the README's table lists them.
struct FixedRow {
    const char* caption;
    const char* keys;
    const char* pad;
};
// Caption, keys, pad; an empty string leaves that column without a box.
constexpr FixedRow kFixedRows[] = {
    {"Look, turn", "Mouse", "Right stick"}, {"Walk", "X", ""},         {"Sneak", "V", ""},
    {"Dodge", "Double-tap WASD", ""},       {"Dances", "H, J, K", ""}, {"Lever, button", "L, P", ""},
    {"Developer overlay", "F1", ""},
};

template <class T> bool Replace(std::vector<T>& list, const T& value) {
    if (list.empty())
        list.push_back(value);
    else
        list.front() = value;
    return true;
}
} // namespace

ControlsScreen* ControlsScreen::Build(GameObject* canvas, const KeyLabels& labels) {
    GameObject* root = GameObject::Create("ControlsScreen", canvas);
    root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<Image>()->color = kPanel;
    auto* screen = root->AddComponent<ControlsScreen>();
    GameObject* title = Element("ControlsTitle", root, {0.5f, 1}, {0.5f, 1}, {0, -16}, {600, 44});
    AddText(title, "Controls", 30, Text::Anchor::MiddleCenter);
    GameObject* hint = Element("ControlsHint", root, {0.5f, 0}, {0.5f, 0}, {0, 78}, {900, 28});
    screen->hint_ = AddText(hint, "Click a key to change it", 16, Text::Anchor::MiddleCenter);
    screen->AddSlots(labels);
    // Hidden until Open, which also fills the slot captions.
    root->SetActive(false);
    return screen;
}

void ControlsScreen::AddSlots(const KeyLabels& labels) {
    GameObject* root = gameObject();
    // The rows come from the defaults, not from the player's own bindings, so the same slots exist
    // whatever has been remapped. A slot keeps a name, not a pointer, and looks it up in edited_
    // when needed.
    const InputBindings defaults = InputBindings::Defaults();
    struct Row {
        std::string caption;
        // PadForKey as the key kind means the row has no key slot.
        SlotKind key, pad;
        std::string name;
        // The key and the pad control shown, not remapped, where the row has no slot for them.
        std::string fixedKey;
        std::string fixedPad;
        bool remappable = true;
    };
    std::vector<Row> left, right;
    for (const auto& axis : defaults.axes) {
        // Each key-driven axis gives two rows, the negative direction first: "Move left", then
        // "Move right".
        if (axis.kind != InputBindings::AxisKind::Keys) continue;
        for (const bool positive : {false, true}) {
            // The axis kind goes in for the pad too, which addRows does not accept as a pad slot;
            // the pad column therefore shows the fixed "Left stick".
            const SlotKind kind = positive ? SlotKind::AxisPositive : SlotKind::AxisNegative;
            left.push_back({AxisCaption(axis.name, positive), kind, kind, axis.name, "", "Left stick", true});
        }
    }
    for (const auto& b : defaults.buttons)
        if (const std::string caption = ButtonCaption(b.name); !caption.empty())
            left.push_back({caption, SlotKind::ButtonKey, SlotKind::ButtonPad, b.name, "", "", true});
    // PadForKey rules out the key slot and the final false rules out the pad slot, so these rows
    // hold fixed boxes only.
    for (const FixedRow& f : kFixedRows)
        left.push_back({f.caption, SlotKind::PadForKey, SlotKind::PadForKey, "", f.keys, f.pad, false});
    for (const auto& pk : defaults.padKeys) {
        // This name becomes the slot's name, which Assign and Describe parse back into the key, so
        // it must be the KeyNames name and not a caption.
        const std::string key(KeyNames::Name(pk.key));
        // A key two pad buttons press has one row.
        if (std::any_of(right.begin(), right.end(), [&](const Row& r) { return r.name == key; })) continue;
        // The caller's labels say what a key does; a key without one is shown under its own
        // caption.
        auto it = labels.find(key);
        right.push_back({it != labels.end() ? it->second : "Key " + KeyNames::Caption(key),
                         SlotKind::PadForKey, SlotKind::PadForKey, key, KeyCaption(pk.key), "", true});
    }

    auto addHeadings = [&](float x) {
        for (int column = 0; column < 2; ++column) {
            GameObject* heading = Element(column == 0 ? "Key heading" : "Pad heading", root, {0, 1}, {0, 1},
                                          {x + 230 + static_cast<float>(column) * 170, -54}, {160, 24});
            AddText(heading, column == 0 ? "Keyboard, mouse" : "Gamepad", 14, Text::Anchor::MiddleCenter);
        }
    };
    auto addFixed = [&](const std::string& name, const std::string& text, float x, float y) {
        if (text.empty()) return;
        GameObject* box = Element(name, root, {0, 1}, {0, 1}, {x, y}, {160, kRowHeight});
        box->AddComponent<Image>()->color = kFixedColor;
        AddText(box, text, 16, Text::Anchor::MiddleCenter);
    };
    auto addRows = [&](const std::vector<Row>& rows, float x) {
        addHeadings(x);
        float y = -80;
        for (const Row& r : rows) {
            GameObject* caption =
                Element(r.caption + " caption", root, {0, 1}, {0, 1}, {x, y}, {220, kRowHeight});
            AddText(caption, r.caption, 16, Text::Anchor::MiddleLeft);
            addFixed(r.caption + " fixed key", r.fixedKey, x + 230, y);
            addFixed(r.caption + " fixed pad", r.fixedPad, x + 400, y);
            const bool hasKey = r.key != SlotKind::PadForKey;
            // Only named buttons and pad-for-key rows take a pad button; an axis does not.
            const bool hasPad =
                r.remappable && (r.pad == SlotKind::ButtonPad || r.pad == SlotKind::PadForKey);
            for (int column = 0; column < 2; ++column) {
                if ((column == 0 && !hasKey) || (column == 1 && !hasPad)) continue;
                // Taken before the push_back below, so it is the number the new slot will have.
                // The click handler holds this index because slots_ may move its elements as it
                // grows.
                const int index = static_cast<int>(slots_.size());
                Text* label = AddButton(r.caption + (column == 0 ? " key" : " pad"), root,
                                        {x + 230 + static_cast<float>(column) * 170, y}, {160, kRowHeight},
                                        kSlotColor, [this, index] { Rebind(index); });
                slots_.push_back({column == 0 ? r.key : r.pad, r.name, r.caption, column, label});
            }
            // Rows are 34 apart: -80, -114, -148 and so on.
            y -= kRowHeight + kRowGap;
        }
        return y;
    };
    addRows(left, 40);
    // addRows returns the y for the row after its last, and the options go 16 below that. Ten rows
    // on the right would end at -80 - 340 = -420, putting the first option at -436.
    const float belowRight = addRows(right, 40 + kColumnWidth) - 16;

    const float x = 40 + kColumnWidth;
    invertLabel_ = AddButton("InvertY", root, {x, belowRight}, {390, kRowHeight}, kSlotColor,
                             [this] { ToggleInvertY(); });
    onScreenLabel_ = AddButton("OnScreenToggle", root, {x, belowRight - (kRowHeight + kRowGap)},
                               {390, kRowHeight}, kSlotColor, [this] { ToggleOnScreenControls(); });
    sprintLabel_ = AddButton("SprintToggle", root, {x, belowRight - 2 * (kRowHeight + kRowGap)},
                             {390, kRowHeight}, kSlotColor, [this] { ToggleSprintHold(); });
    const float sensY = belowRight - 3 * (kRowHeight + kRowGap);
    GameObject* sensCaption =
        Element("Sensitivity caption", root, {0, 1}, {0, 1}, {x, sensY}, {220, kRowHeight});
    AddText(sensCaption, "Look speed", 16, Text::Anchor::MiddleLeft);
    // The bar is 14 high in a row of 30, so 8 down centres it against its caption.
    GameObject* slider = Element("Sensitivity", root, {0, 1}, {0, 1}, {x + 230, sensY - 8}, {160, 14});
    slider->AddComponent<Image>()->color = kSlotColor;
    GameObject* fill = GameObject::Create("SensitivityFill", slider);
    auto* fillRect = fill->AddComponent<RectTransform>();
    fillRect->Stretch();
    fill->AddComponent<Image>()->color = Color{0.35f, 0.62f, 0.95f, 1};
    auto* s = slider->AddComponent<Slider>();
    s->minValue = 0.2f;
    s->maxValue = 3.0f;
    s->fillRect = fillRect;
    // Dragging writes straight to the working copy; Refresh then shows the new number in the hint.
    s->onValueChanged.AddListener([this](float v) {
        edited_.lookSensitivity = v;
        Refresh();
    });
    sensitivity_ = s;

    // Three buttons of 170 start at 0, 195 and 390, so the last ends at 560, the footer's full
    // width.
    GameObject* footer = Element("ControlsFooter", root, {0.5f, 0}, {0.5f, 0}, {0, 20}, {560, 44});
    AddButton("ControlsDefaults", footer, {0, 0}, {170, 44}, kSlotColor, [this] {
        ResetToDefaults();
    })->text = "Defaults";
    AddButton("ControlsBack", footer, {195, 0}, {170, 44}, kSlotColor, [this] { Back(); })->text = "Back";
    AddButton("ControlsSave", footer, {390, 0}, {170, 44}, kActionColor, [this] { Save(); })->text = "Save";
}

void ControlsScreen::Open() {
    // Starting afresh from the live bindings drops whatever an earlier visit changed and did not
    // save.
    edited_ = Input::bindings();
    onScreen_ = PlayerPrefs::GetInt(OnScreenControls::kPrefsKey) != 0;
    sprintHold_ = PlayerPrefs::GetInt(HeroCtrl::kSprintHoldKey) == 1;
    // -1 means that no slot is waiting for a press.
    listeningSlot_ = -1;
    gameObject()->SetActive(true);
    Refresh();
}

void ControlsScreen::Back() {
    gameObject()->SetActive(false);
}

void ControlsScreen::Save() {
    edited_.Save();
    // These two options are not part of the bindings, so they are stored under their own
    // preference keys.
    PlayerPrefs::SetInt(OnScreenControls::kPrefsKey, onScreen_ ? 1 : 0);
    PlayerPrefs::SetInt(HeroCtrl::kSprintHoldKey, sprintHold_ ? 1 : 0);
    Input::SetBindings(edited_);
    gameObject()->SetActive(false);
}

void ControlsScreen::ResetToDefaults() {
    // Covers what edited_ holds, including look speed and inverted Y. The on-screen controls and
    // sprint options stay as they are, and nothing is stored until Save.
    edited_ = InputBindings::Defaults();
    Refresh();
}

void ControlsScreen::ToggleInvertY() {
    edited_.invertY = !edited_.invertY;
    Refresh();
}

void ControlsScreen::ToggleOnScreenControls() {
    onScreen_ = !onScreen_;
    Refresh();
}

void ControlsScreen::ToggleSprintHold() {
    sprintHold_ = !sprintHold_;
    Refresh();
}

// Finds a slot by its row's caption and its column, 0 for the key and 1 for the pad. The -1 for no
// match can go straight to Rebind, which ignores it.
int ControlsScreen::SlotOf(const std::string& caption, int column) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].caption == caption && slots_[i].column == column) return static_cast<int>(i);
    return -1;
}

void ControlsScreen::Rebind(int slot) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
    // Set before listening starts, because the callback compares it with its own slot number.
    listeningSlot_ = slot;
    Listen(slot);
    Refresh();
}

void ControlsScreen::Listen(int slot) {
    using Answer = DeviceInput::RawAnswer;
    // Waits for one press for this slot. The callback's answer decides what follows: Stop ends the
    // wait without using the press, Ignore keeps waiting, and Take accepts the press.
    DeviceInput::ListenForRawPress(
        [this, self = Ref<ControlsScreen>(this), slot](const DeviceInput::RawPress& p) {
            // The screen may be gone, or Rebind may have moved on to another slot, by the time a
            // press arrives. self has to be tested first, since listeningSlot_ is read through the
            // plain this pointer.
            if (!self || listeningSlot_ != slot) return Answer::Stop;
            // The primary click is how the player uses the screen: it ends the wait and does its job.
            if (p.key == KeyCode::Mouse0) {
                // The binding stays as it was, so the left mouse button cannot be chosen as a key
                // here.
                listeningSlot_ = -1;
                Refresh();
                return Answer::Stop;
            }
            if (p.key == KeyCode::Escape) {
                // Escape ends the wait with the old binding kept, which also means it cannot be
                // bound on this page.
                listeningSlot_ = -1;
            } else if (!Assign(slots_[static_cast<size_t>(slot)], p.key, std::string(p.padButton))) {
                // listeningSlot_ is left alone, so a key pressed while a pad slot waits changes
                // nothing and the prompt stays up.
                return Answer::Ignore; // not a press this slot takes
            } else {
                listeningSlot_ = -1;
            }
            // By now listeningSlot_ is -1, so the box shows its binding again instead of the
            // prompt.
            Refresh();
            return Answer::Take;
        });
}

// Puts a press into the working copy and returns false when the slot cannot use it, which makes
// Listen go on waiting.
bool ControlsScreen::Assign(const Slot& slot, KeyCode key, const std::string& pad) {
    const bool padSlot = slot.kind == SlotKind::ButtonPad || slot.kind == SlotKind::PadForKey;
    // A non-empty pad name marks a pad press. Equal values are the two mismatches: a pad slot
    // given a key (true, true) and a key slot given a pad button (false, false).
    if (padSlot == pad.empty()) return false;
    switch (slot.kind) {
    case SlotKind::AxisNegative:
    case SlotKind::AxisPositive: {
        InputBindings::Axis* axis = edited_.FindAxis(slot.name);
        // An axis missing from the copy gives false, so the press is ignored.
        return axis && Replace(slot.kind == SlotKind::AxisNegative ? axis->negative : axis->positive, key);
    }
    case SlotKind::ButtonKey: {
        InputBindings::Button* b = edited_.FindButton(slot.name);
        return b && Replace(b->keys, key);
    }
    case SlotKind::ButtonPad: {
        InputBindings::Button* b = edited_.FindButton(slot.name);
        return b && Replace(b->pad, pad);
    }
    case SlotKind::PadForKey: {
        const KeyCode target = KeyNames::Parse(slot.name);
        // One pad button per key here: the new button takes over, and stops doing anything else.
        std::erase_if(edited_.padKeys,
                      [&](const InputBindings::PadKey& k) { return k.key == target || k.pad == pad; });
        // If "x" pressed F and "y" pressed Q, choosing "y" for F removes both entries and adds
        // this one: F is now on "y" and Q has no pad button until it is given one.
        edited_.padKeys.push_back({pad, target});
        return true;
    }
    }
    return false;
}

// Reads the working copy, so unsaved changes show at once; "-" stands for an empty binding or a
// name not found. Keys and named buttons show only their first entry, the one Replace changes.
std::string ControlsScreen::Describe(const Slot& slot) const {
    auto firstKey = [](const std::vector<KeyCode>& keys) {
        return keys.empty() ? std::string("-") : KeyNames::Caption(KeyNames::Name(keys.front()));
    };
    switch (slot.kind) {
    case SlotKind::AxisNegative:
    case SlotKind::AxisPositive: {
        const InputBindings::Axis* axis = edited_.FindAxis(slot.name);
        if (!axis) return "-";
        return firstKey(slot.kind == SlotKind::AxisNegative ? axis->negative : axis->positive);
    }
    case SlotKind::ButtonKey: {
        const InputBindings::Button* b = edited_.FindButton(slot.name);
        return b ? firstKey(b->keys) : "-";
    }
    case SlotKind::ButtonPad: {
        const InputBindings::Button* b = edited_.FindButton(slot.name);
        return b && !b->pad.empty() ? PadCaption(b->pad.front()) : "-";
    }
    case SlotKind::PadForKey: {
        const KeyCode target = KeyNames::Parse(slot.name);
        std::string pads;
        // Several pad buttons can press one key until it is remapped here, so all are listed, for
        // example "X / Left trigger".
        for (const auto& k : edited_.padKeys)
            if (k.key == target) pads += (pads.empty() ? "" : " / ") + PadCaption(k.pad);
        return pads.empty() ? "-" : pads;
    }
    }
    return "-";
}

void ControlsScreen::Refresh() {
    // Rewrites every slot caption, so a change that takes a pad button from another row shows
    // there as well.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (Text* t = slots_[i].label.get())
            t->text = static_cast<int>(i) == listeningSlot_
                          ? (slots_[i].column == 1 ? "press a pad button" : "press a key")
                          : Describe(slots_[i]);
    char sensitivity[48];
    std::snprintf(sensitivity, sizeof sensitivity, "%.2f", edited_.lookSensitivity);
    // Setting the value without notifying keeps the slider's listener, which calls Refresh itself,
    // from calling back into this method.
    if (Slider* s = sensitivity_.get()) s->SetValueWithoutNotify(edited_.lookSensitivity);
    if (Text* t = invertLabel_.get())
        t->text = std::string("Invert Y (look up/down): ") + (edited_.invertY ? "on" : "off");
    if (Text* t = onScreenLabel_.get())
        t->text = std::string("On-screen controls: ") + (onScreen_ ? "on" : "off");
    if (Text* t = sprintLabel_.get())
        t->text = std::string("Sprint: ") + (sprintHold_ ? "hold Left Shift" : "Left Shift toggles");
    if (Text* t = hint_.get())
        t->text = listening()
                      ? "Escape cancels"
                      : std::string("Click a light box to change it (the dark ones are fixed). Look speed ") +
                            sensitivity;
}

void ControlsScreen::OnDisable() {
    // Cancels only when this screen is the one waiting, so that a later press is not caught for a
    // hidden page and another listener's wait is left alone.
    if (listening()) DeviceInput::CancelRawPress();
    listeningSlot_ = -1;
}
