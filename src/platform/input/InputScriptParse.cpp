/*
 * Turns the text of an input script into a list of checked actions sorted by time, or throws
 * std::runtime_error at the first problem found. Load reads the file and passes its text to Parse,
 * which has ParseAction convert the array elements one at a time. ParseAction reads fields through
 * an ActionReader, which puts the file and action index in front of its messages. Button and axis
 * names are looked up in Input::bindings() during parsing, so the intended bindings must be in
 * place before a script is read.
 */
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/core/JsonText.h"
#include "platform/core/MessageText.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/KeyNames.h"
#include "platform/physics/Physics.h"

using nlohmann::json;

namespace {
// A kind of action is chosen by the presence of its field; a null extra means it takes nothing
// else besides "t".
struct KindInfo {
    const char* field;
    // The other fields this kind of action takes besides "t".
    std::array<const char*, 1> extra;
};
// ParseAction compares the field text, not the position, so the order here affects only the
// wording of messages. A new kind needs both an entry here and a branch in ParseAction, whose
// final else would otherwise treat it as "place".
constexpr std::array<KindInfo, 8> kinds = {{{"key", {"down"}},
                                            {"button", {"down"}},
                                            {"axis", {"value"}},
                                            {"pointer", {"down"}},
                                            {"pointer_pos", {nullptr}},
                                            {"press", {nullptr}},
                                            {"event", {"on"}},
                                            {"place", {"at"}}}};

std::string Quoted(std::string_view s) {
    return MessageText::Quoted(s);
}

// Farther out, float positions are too coarse to move on and the physics cannot place bodies.
std::string OutsideTheWorld() {
    // The cast to long keeps decimals out of the message.
    const std::string limit = std::to_string(static_cast<long>(Physics::WorldLimit));
    return "is outside the world (each coordinate from -" + limit + " to " + limit + ")";
}

std::string KindList() {
    std::string out;
    for (size_t i = 0; i < kinds.size(); ++i)
        out += (i == 0 ? "" : (i + 1 == kinds.size() ? " or " : ", ")) + Quoted(kinds[i].field);
    return out;
}

// Reads one action; every problem is thrown with the file and the action index in front.
class ActionReader {
public:
    ActionReader(const json& j, int index, const std::string& file) : j_(j), prefix_(Prefix(file, index)) {}

    [[noreturn]] void Fail(const std::string& what) const { throw std::runtime_error(prefix_ + what); }

    // Tests presence only: a field set to null passes here and is refused by the caller's type
    // check. Fail does not return, so the iterator is valid when dereferenced.
    const json& Require(const char* field, const char* expected) const {
        auto it = j_.find(field);
        if (it == j_.end()) Fail("expected " + Quoted(field) + " (" + expected + ")");
        return *it;
    }

    // An empty string is refused just like a value of the wrong type.
    std::string String(const char* field, const char* expected) const {
        const json& v = Require(field, expected);
        if (!v.is_string() || v.get<std::string>().empty()) Fail(Quoted(field) + " must be " + expected);
        return v.get<std::string>();
    }

    bool Bool(const char* field) const {
        const json& v = Require(field, "true or false");
        if (!v.is_boolean()) Fail(Quoted(field) + " must be true or false");
        return v.get<bool>();
    }

    double Number(const char* field, const char* expected) const {
        const json& v = Require(field, expected);
        if (!v.is_number()) Fail(Quoted(field) + " must be " + expected);
        return v.get<double>();
    }

    // A number that a float holds.
    float Float(const char* field, const char* expected) const {
        const double d = Number(field, expected);
        // Written as a negated comparison so that NaN would fail too. 1e39 fits a double but
        // exceeds FLT_MAX (about 3.4e38), so it is refused before the narrowing cast, which is
        // undefined for such values.
        if (!(std::fabs(d) <= FLT_MAX)) Fail(Quoted(field) + " is too large (more than a float holds)");
        return static_cast<float>(d);
    }

    // `count` numbers, each within [-limit, limit] (else the `outOfRange` problem).
    std::vector<float> Numbers(const json& v, size_t count, const char* field, float limit,
                               const std::string& outOfRange) const {
        // The exact length check is what lets callers index the result, such as xy[1] or p[2],
        // without checks of their own.
        if (!v.is_array() || v.size() != count ||
            !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); }))
            Fail(Quoted(field) + " must be an array of " + std::to_string(count) + " numbers");
        // Compared as double before narrowing; a value exactly at the limit passes.
        for (const json& e : v)
            if (!(std::fabs(e.get<double>()) <= limit)) Fail(Quoted(field) + " " + outOfRange);
        std::vector<float> out;
        for (const json& e : v)
            out.push_back(static_cast<float>(e.get<double>()));
        return out;
    }

    ObjectSelector Selector(const std::string& text, const char* field) const {
        std::string error;
        auto s = ObjectSelector::Parse(text, error);
        if (!s) Fail(Quoted(field) + ": " + error);
        return *s;
    }

    // The one kind field present; no fields beyond those of its kind.
    const KindInfo& Kind() const {
        // Scans the whole table instead of stopping at the first match, so an action with both
        // "key" and "button" is refused, not read as one of them.
        const KindInfo* found = nullptr;
        for (const KindInfo& k : kinds)
            if (j_.contains(k.field)) {
                if (found)
                    Fail("has both " + Quoted(found->field) + " and " + Quoted(k.field) +
                         "; expected one of " + KindList());
                found = &k;
            }
        if (!found) Fail("expected one of " + KindList());
        // Catches misspelt fields: {"t": 1, "key": "w", "dwon": true} is reported as having the
        // unknown field "dwon", before ParseAction misses "down". The null test comes first
        // because a string cannot be compared with a null pointer.
        for (auto& [name, value] : j_.items())
            if (name != "t" && name != found->field && (!found->extra[0] || name != found->extra[0]))
                Fail("unknown field " + Quoted(name) + " in a " + Quoted(found->field) + " action");
        return *found;
    }

private:
    static std::string Prefix(const std::string& file, int index) {
        return file + ": action [" + std::to_string(index) + "]: ";
    }
    // A reference, not a copy: the element must outlive the reader.
    const json& j_;
    std::string prefix_;
};

} // namespace

InputScript::Action InputScript::ParseAction(const json& j, int index, const std::string& fileName) {
    // Checked before the reader is used, so a bare number or string gets an example of a whole
    // action instead of a complaint about a missing "t".
    if (!j.is_object()) {
        throw std::runtime_error(
            fileName + ": action [" + std::to_string(index) +
            "]: expected an object such as {\"t\": 1.0, \"key\": \"w\", \"down\": true}");
    }
    ActionReader r(j, index, fileName);
    Action a;
    // Position in the file's array, which the later sort by time would otherwise lose.
    a.index = index;
    a.t = r.Number("t", "a time in seconds, 0 or more");
    if (a.t < 0) r.Fail("\"t\" must be a time in seconds, 0 or more");
    const std::string kind = r.Kind().field;
    const InputBindings& bindings = Input::bindings();
    if (kind == "key") {
        a.kind = Kind::Key;
        a.name = r.String("key", "a key name such as \"w\", \"space\" or \"left shift\"");
        // The match is exact, so "W" fails and "w" passes.
        if (KeyNames::Parse(a.name) == KeyCode::None)
            r.Fail(Quoted(a.name) +
                   " is not a key name; expected a lowercase letter, a digit, \"left shift\", "
                   "\"space\", \"escape\", \"return\" or \"f1\" to \"f12\"");
        a.down = r.Bool("down");
    } else if (kind == "button") {
        a.kind = Kind::Button;
        a.name = r.String("button", "a button name such as \"Jump\"");
        if (!bindings.FindButton(a.name)) r.Fail("there is no input button named " + Quoted(a.name));
        a.down = r.Bool("down");
    } else if (kind == "axis") {
        a.kind = Kind::Axis;
        a.name = r.String("axis", "an axis name such as \"Vertical\"");
        if (!bindings.FindAxis(a.name)) r.Fail("there is no input axis named " + Quoted(a.name));
        // A number that fits a float but lies beyond the limit is pulled back to it, not refused.
        a.value = std::clamp(r.Float("value", "a number"), -Input::kAxisSourceLimit, Input::kAxisSourceLimit);
    } else if (kind == "pointer") {
        a.kind = Kind::Pointer;
        const json& v = r.Require("pointer", "a pointer button number");
        // 2 is accepted, while -1 and 2.0 are not unsigned integers in JSON. Comparing the full
        // 64-bit value keeps a huge number from wrapping into the range.
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 6)
            r.Fail("\"pointer\" must be a pointer button number from 0 to 6");
        // Spelled as in the KeyNames table, so button 2 becomes the key name "mouse 2".
        a.name = "mouse " + std::to_string(v.get<std::uint64_t>());
        a.down = r.Bool("down");
    } else if (kind == "pointer_pos") {
        a.kind = Kind::PointerPos;
        auto xy = r.Numbers(j.at("pointer_pos"), 2, "pointer_pos", FLT_MAX,
                            "is too large (more than a float holds)");
        a.pointerPos = {xy[0], xy[1]};
    } else if (kind == "press") {
        a.kind = Kind::Press;
        a.name = r.String("press", "the name of an on-screen button object");
    } else if (kind == "event") {
        a.kind = Kind::Event;
        a.name = r.String("event", "an event handler name");
        a.target = r.Selector(r.String("on", "an object name or \"tag:TAG\""), "on");
    } else {
        // Kind() returns table entries only, and the other seven were tested above, so this is
        // "place".
        a.kind = Kind::Place;
        a.target = r.Selector(r.String("place", "an object name or \"tag:TAG\""), "place");
        const json& at = r.Require("at", "an object name, \"tag:TAG\" or [x, y, z]");
        // A string fills a.at; otherwise three coordinates fill a.point and a.at stays empty,
        // which tells the two forms apart.
        if (at.is_string()) {
            a.at = r.Selector(at.get<std::string>(), "at");
        } else {
            auto p = r.Numbers(at, 3, "at", Physics::WorldLimit, OutsideTheWorld());
            a.point = {p[0], p[1], p[2]};
        }
    }
    return a;
}

InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
    json j;
    std::string problem;
    if (!JsonText::Parse(text, j, problem))
        throw std::runtime_error(fileName + ": not valid JSON (" + problem + ")");
    // An empty array is accepted and gives a script that is finished from the start.
    if (!j.is_array()) throw std::runtime_error(fileName + ": expected a JSON array of actions");
    InputScript script;
    script.file_ = fileName;
    for (size_t i = 0; i < j.size(); ++i)
        script.actions_.push_back(ParseAction(j[i], static_cast<int>(i), fileName));
    // next_ walks the list front to back, so it must be in time order. The sort is stable: a press
    // and a release both at 1.0 keep their order from the file.
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const Action& a, const Action& b) { return a.t < b.t; });
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    // Binary mode hands the bytes to Parse without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error(path + ": cannot be read");
    return Parse(text.str(), path);
}
