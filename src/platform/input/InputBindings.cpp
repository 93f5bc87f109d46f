/*
 * Holds the default control bindings and turns a set of bindings into JSON text and back. FromJson
 * starts from Defaults() and lets the Read helpers lay the stored sections over it; a helper that
 * meets a bad value throws BadRecord with the path to it, and FromJson turns that into an error
 * text and no result. Load falls back to the defaults when that happens, so a caller gets a
 * complete set either way. Pad axes name their target axis, so the axes have to be read before
 * them.
 */
#include "platform/input/InputBindings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/core/JsonText.h"
#include "platform/input/KeyNames.h"
#include "platform/input/PadNames.h"
#include "platform/prefs/PlayerPrefs.h"

using nlohmann::json;

namespace {
// Written by ToJson and the highest version FromJson accepts. After raising it, builds with the
// lower number refuse the new records and fall back to their defaults.
constexpr int formatVersion = 1;

// Thrown while reading a stored record; the message names the place and what was expected.
struct BadRecord : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Linear search; the first entry of that name wins. The result points into the vector, so adding
// or removing entries can leave it dangling. T is named by the caller so that const and non-const
// lookups share this code.
template <class T, class Vec> T* FindNamed(Vec& v, std::string_view name) {
    for (auto& e : v)
        if (e.name == name) return &e;
    return nullptr;
}

// These words are the stored form, and ReadKind compares against them, so changing one makes
// existing records with that word unreadable.
std::string_view KindName(InputBindings::AxisKind k) {
    switch (k) {
    case InputBindings::AxisKind::MouseX:
        return "mouse x";
    case InputBindings::AxisKind::MouseY:
        return "mouse y";
    case InputBindings::AxisKind::Wheel:
        return "wheel";
    case InputBindings::AxisKind::Keys:
        break;
    }
    return "keys";
}

json KeyList(const std::vector<KeyCode>& keys) {
    json out = json::array();
    for (KeyCode k : keys)
        out.push_back(std::string(KeyNames::Name(k)));
    return out;
}

// A missing member comes back as a shared null value, so the readers treat "absent" and an
// explicit null alike. It is static because the function returns a reference to it.
const json& Member(const json& obj, const char* name, const std::string& where) {
    if (!obj.is_object()) throw BadRecord(where + ": expected an object");
    static const json absent;
    auto it = obj.find(name);
    return it == obj.end() ? absent : *it;
}

// KeyCode::None stands for a name that could not be parsed, so a record cannot bind a control to
// None.
KeyCode ReadKey(const json& v, const std::string& where) {
    if (!v.is_string()) throw BadRecord(where + ": expected a key name");
    KeyCode k = KeyNames::Parse(v.get<std::string>());
    if (k == KeyCode::None) throw BadRecord(where + ": \"" + v.get<std::string>() + "\" is not a key name");
    return k;
}

// Null or absent gives an empty list, not the default keys. A bad element is reported with its
// position, such as "axes.Horizontal.negative[1]".
std::vector<KeyCode> ReadKeys(const json& v, const std::string& where) {
    std::vector<KeyCode> keys;
    if (v.is_null()) return keys;
    if (!v.is_array()) throw BadRecord(where + ": expected an array of key names");
    for (size_t i = 0; i < v.size(); ++i)
        keys.push_back(ReadKey(v[i], where + "[" + std::to_string(i) + "]"));
    return keys;
}

std::string ReadPadButton(const json& v, const std::string& where) {
    // The type test comes first because get<std::string>() throws the library's own error on a
    // value that isn't a string, which would lose the path in the message.
    if (!v.is_string() || !PadNames::IsPressable(v.get<std::string>()))
        throw BadRecord(where + ": expected a gamepad button or trigger name such as \"a\", \"leftshoulder\" "
                                "or \"righttrigger\"");
    return v.get<std::string>();
}

// Without a "kind" the axis is a keys axis, even if the default of that name is not: an entry for
// "Mouse X" has to repeat "mouse x" to stay a pointer axis.
InputBindings::AxisKind ReadKind(const json& v, const std::string& where) {
    if (v.is_null()) return InputBindings::AxisKind::Keys;
    for (auto k : {InputBindings::AxisKind::Keys, InputBindings::AxisKind::MouseX,
                   InputBindings::AxisKind::MouseY, InputBindings::AxisKind::Wheel})
        if (v.is_string() && v.get<std::string>() == KindName(k)) return k;
    throw BadRecord(where + ": expected \"keys\", \"mouse x\", \"mouse y\" or \"wheel\"");
}

// An entry replaces the default axis of its name as a whole, so an entry with just "positive" ends
// up with no negative keys. Axes the record doesn't mention keep their defaults, and new names are
// added.
void ReadAxes(const json& v, InputBindings& b) {
    if (v.is_null()) return;
    if (!v.is_object()) throw BadRecord("axes: expected an object of axes by name");
    for (auto& [name, entry] : v.items()) {
        const std::string where = "axes." + name;
        InputBindings::Axis axis{name, ReadKind(Member(entry, "kind", where), where + ".kind"),
                                 ReadKeys(Member(entry, "negative", where), where + ".negative"),
                                 ReadKeys(Member(entry, "positive", where), where + ".positive")};
        if (auto* existing = b.FindAxis(name))
            *existing = std::move(axis);
        else
            b.axes.push_back(std::move(axis));
    }
}

void ReadButtons(const json& v, InputBindings& b) {
    if (v.is_null()) return;
    if (!v.is_object()) throw BadRecord("buttons: expected an object of buttons by name");
    for (auto& [name, entry] : v.items()) {
        const std::string where = "buttons." + name;
        InputBindings::Button button{name, ReadKeys(Member(entry, "keys", where), where + ".keys"), {}};
        // Ten keys pass; an eleventh rejects the whole record, not just this button.
        if (static_cast<int>(button.keys.size()) > InputBindings::maxKeysPerButton)
            throw BadRecord(where + ".keys: expected at most " +
                            std::to_string(InputBindings::maxKeysPerButton) + " keys");
        const json& pad = Member(entry, "pad", where);
        if (!pad.is_null() && !pad.is_array())
            throw BadRecord(where + ".pad: expected an array of pad buttons");
        // A null "pad" has size 0, so the loop is skipped and the button has no pad buttons.
        for (size_t i = 0; i < pad.size(); ++i)
            button.pad.push_back(ReadPadButton(pad[i], where + ".pad[" + std::to_string(i) + "]"));
        if (auto* existing = b.FindButton(name))
            *existing = std::move(button);
        else
            b.buttons.push_back(std::move(button));
    }
}

// Unlike axes and buttons, this table replaces the defaults completely. Clearing first keeps a
// default the player has removed from coming back: {} leaves no pad keys, while an absent section
// leaves the defaults.
void ReadPadKeys(const json& v, InputBindings& b) {
    if (v.is_null()) return;
    if (!v.is_object()) throw BadRecord("padKeys: expected an object of keys by pad button");
    b.padKeys.clear();
    for (auto& [pad, key] : v.items())
        b.padKeys.push_back({ReadPadButton(pad, "padKeys"), ReadKey(key, "padKeys." + pad)});
}

// Replaces the whole table, as ReadPadKeys does. Targets are looked up in b.axes, so ReadAxes must
// have run for a stick to feed an axis that the record itself adds.
void ReadPadAxes(const json& v, InputBindings& b) {
    if (v.is_null()) return;
    if (!v.is_object()) throw BadRecord("padAxes: expected an object of axis names by stick axis");
    b.padAxes.clear();
    for (auto& [pad, target] : v.items()) {
        const std::string where = "padAxes." + pad;
        if (!PadNames::IsAxis(pad)) throw BadRecord(where + ": expected a stick axis such as \"leftx\"");
        if (!target.is_string())
            throw BadRecord(where + ": expected an axis name, \"-\" in front to flip it");
        std::string axis = target.get<std::string>();
        float scale = 1;
        // "-Vertical" becomes the axis "Vertical" with scale -1; the sign has to come off before
        // the lookup below.
        if (!axis.empty() && axis.front() == '-') {
            scale = -1;
            axis.erase(0, 1);
        }
        if (!b.FindAxis(axis)) throw BadRecord(where + ": there is no axis named \"" + axis + "\"");
        b.padAxes.push_back({pad, axis, scale});
    }
}

float ReadNumber(const json& v, float fallback, const char* where) {
    if (v.is_null()) return fallback;
    // Written as a negated <= so that NaN fails too. The limit keeps the narrowing to float in
    // range: 1e39 is a valid double but above FLT_MAX (about 3.4e38), so it is refused.
    if (!v.is_number() || !(std::fabs(v.get<double>()) <= FLT_MAX))
        throw BadRecord(std::string(where) + ": expected a number");
    return static_cast<float>(v.get<double>());
}
} // namespace

// Also the base that FromJson builds on: an axis or button added here reaches players whose stored
// record lacks that name. A new pad key or pad axis does not, once the record holds its own table.
InputBindings InputBindings::Defaults() {
    using K = KeyCode;
    InputBindings b;
    b.axes = {
        {"Horizontal", AxisKind::Keys, {K::A, K::LeftArrow}, {K::D, K::RightArrow}},
        {"Vertical", AxisKind::Keys, {K::S, K::DownArrow}, {K::W, K::UpArrow}},
        {"Mouse X", AxisKind::MouseX, {}, {}},
        {"Mouse Y", AxisKind::MouseY, {}, {}},
        {"Mouse ScrollWheel", AxisKind::Wheel, {}, {}},
    };
    // One control may serve several names: Escape is under both Cancel and Pause, and pad "a"
    // under Jump and Submit.
    b.buttons = {
        {"Fire1", {K::LeftControl, K::Mouse0}, {}},
        {"Fire2", {K::LeftAlt, K::Mouse1}, {}},
        {"Fire3", {K::LeftShift, K::Mouse2}, {}},
        {"Jump", {K::Space}, {"a"}},
        {"Submit", {K::Return}, {"a"}},
        {"Cancel", {K::Escape}, {"b"}},
        {"Pause", {K::Escape}, {"start"}},
    };
    // The ropes on the triggers (held), the anchor rope on the stick that aims the camera. Most pads
    // have no share button ("misc1"): d-pad up holds the rope pull too, and as the arrow key it also
    // is, it moves the hero forward, the way the pull takes him.
    b.padKeys = {
        {"x", K::Mouse0},        {"y", K::Mouse1},       {"b", K::E},
        {"rightshoulder", K::Z}, {"leftshoulder", K::Q}, {"leftstick", K::LeftShift},
        {"back", K::B},          {"righttrigger", K::R}, {"lefttrigger", K::G},
        {"rightstick", K::F},    {"misc1", K::T},        {"dpup", K::T},
    };
    // SDL reports stick y as positive downwards, while "Vertical" is positive for W, hence the -1:
    // a stick pushed fully up reads -1 and gives -1 * -1 = 1.
    b.padAxes = {{"leftx", "Horizontal", 1},
                 {"lefty", "Vertical", -1},
                 {"rightx", "Mouse X", 1},
                 {"righty", "Mouse Y", -1}};
    return b;
}

InputBindings::Axis* InputBindings::FindAxis(std::string_view name) {
    return FindNamed<Axis>(axes, name);
}
InputBindings::Button* InputBindings::FindButton(std::string_view name) {
    return FindNamed<Button>(buttons, name);
}
const InputBindings::Axis* InputBindings::FindAxis(std::string_view name) const {
    return FindNamed<const Axis>(axes, name);
}
const InputBindings::Button* InputBindings::FindButton(std::string_view name) const {
    return FindNamed<const Button>(buttons, name);
}

// Writes the full set, defaults included, in the form the Read helpers expect.
std::string InputBindings::ToJson() const {
    json out;
    out["version"] = formatVersion;
    out["invertY"] = invertY;
    out["lookSensitivity"] = lookSensitivity;
    out["padDeadZone"] = padDeadZone;
    json& a = out["axes"] = json::object();
    for (const Axis& axis : axes)
        a[axis.name] = {{"kind", KindName(axis.kind)},
                        {"negative", KeyList(axis.negative)},
                        {"positive", KeyList(axis.positive)}};
    json& bs = out["buttons"] = json::object();
    for (const Button& button : buttons)
        bs[button.name] = {{"keys", KeyList(button.keys)}, {"pad", button.pad}};
    // Starting from an object matters when the list is empty: {} is read back as "no pad keys",
    // whereas null would bring the defaults back. The pad name is the member key, so if a pad
    // button is listed twice the later key is the one stored.
    json& pk = out["padKeys"] = json::object();
    for (const PadKey& p : padKeys)
        pk[p.pad] = KeyNames::Name(p.key);
    json& pa = out["padAxes"] = json::object();
    // Just the sign of the scale is stored, as a prefix: "lefty" to "Vertical" at -1 is written as
    // "-Vertical".
    for (const PadAxis& p : padAxes)
        pa[p.pad] = (p.scale < 0 ? "-" : "") + p.axis;
    return out.dump();
}

// All or nothing: b is local and returned after every section has been read, so one bad entry
// yields nullopt rather than a half-applied set.
std::optional<InputBindings> InputBindings::FromJson(std::string_view text, std::string& error) {
    json j;
    std::string problem;
    if (!JsonText::Parse(text, j, problem)) {
        error = "not valid JSON (" + problem + ")";
        return std::nullopt;
    }
    try {
        if (!j.is_object()) throw BadRecord("expected an object");
        const json& version = Member(j, "version", "record");
        if (!version.is_number_integer()) throw BadRecord("version: expected an integer");
        // Compared in the type the number was parsed as. Read as signed, 18446744073709551615
        // would wrap to -1 and pass as an old version. Version 1 is accepted and 2 refused.
        if (version.is_number_unsigned()
                ? version.get<std::uint64_t>() > static_cast<std::uint64_t>(formatVersion)
                : version.get<std::int64_t>() > formatVersion)
            throw BadRecord("version " + version.dump() + " is newer than this game reads (" +
                            std::to_string(formatVersion) + ")");
        // Values missing from the record keep what is set here.
        InputBindings b = Defaults();
        const json& invert = Member(j, "invertY", "record");
        if (!invert.is_null() && !invert.is_boolean()) throw BadRecord("invertY: expected true or false");
        b.invertY = invert.is_boolean() ? invert.get<bool>() : b.invertY;
        b.lookSensitivity =
            ReadNumber(Member(j, "lookSensitivity", "record"), b.lookSensitivity, "lookSensitivity");
        b.padDeadZone = ReadNumber(Member(j, "padDeadZone", "record"), b.padDeadZone, "padDeadZone");
        ReadAxes(Member(j, "axes", "record"), b);
        ReadButtons(Member(j, "buttons", "record"), b);
        ReadPadKeys(Member(j, "padKeys", "record"), b);
        ReadPadAxes(Member(j, "padAxes", "record"), b);
        return b;
    } catch (const BadRecord& e) {
        error = e.what();
    } catch (const json::exception& e) {
        // Errors raised by the JSON library itself end like a BadRecord, as a message and nullopt.
        error = e.what();
    }
    return std::nullopt;
}

InputBindings InputBindings::Load() {
    const std::string stored = PlayerPrefs::GetString(prefsKey);
    // Nothing stored is the normal first start, so it returns before the warning below.
    if (stored.empty()) return Defaults();
    std::string error;
    if (auto b = FromJson(stored, error)) return *b;
    Debug::LogWarning(std::string("Input bindings under \"") + prefsKey + "\" are unusable (" + error +
                      "); using the default bindings");
    return Defaults();
}

void InputBindings::Save() const {
    PlayerPrefs::SetString(prefsKey, ToJson());
}
