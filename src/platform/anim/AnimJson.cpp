/*
 * Reads animation JSON with errors that say where the trouble is. ParseText turns text into a
 * document, a reader wraps its root, and Field and Element step down to child readers, each
 * extending the place by one step. The As methods check the type and range before converting, and
 * a mismatch ends in Fail, which throws AnimAssetError, so callers need no result checks.
 */
#include "platform/anim/AnimJson.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/anim/AnimAssetError.h"
#include "platform/core/JsonText.h"
#include "platform/core/MessageText.h"

// The node and the source name are held by reference, so the document and the source string must
// outlive the reader. Children refer to those same two objects, not to their parent reader, so a
// child made from a temporary reader stays valid.
AnimJson::AnimJson(const nlohmann::json& node, const std::string& source, std::string place)
    : node_(node), source_(source), place_(std::move(place)) {}

nlohmann::json AnimJson::ParseText(std::string_view text, const std::string& source) {
    nlohmann::json j;
    std::string problem;
    if (!JsonText::Parse(text, j, problem))
        throw AnimAssetError(MessageText::OneLine(source + ": not valid JSON (" + problem + ")"));
    return j;
}

std::string AnimJson::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AnimAssetError(path + ": cannot open the file (expected a readable JSON file)");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void AnimJson::Fail(std::string_view what) const {
    std::string where = place_.empty() ? std::string("top level") : place_;
    throw AnimAssetError(MessageText::OneLine(source_ + ": at " + where + ": " + std::string(what)));
}

void AnimJson::RequireObject() const {
    if (!node_.is_object()) Fail("expected an object");
}

// A node that is not an object has no keys, so the getters with a fallback return it there instead
// of failing. A key holding null counts as present and then fails its type check.
bool AnimJson::Has(std::string_view key) const {
    return node_.is_object() && node_.contains(key);
}

void AnimJson::OnlyKeys(std::initializer_list<std::string_view> keys) const {
    RequireObject();
    for (const auto& [key, value] : node_.items()) {
        bool known = false;
        for (std::string_view k : keys)
            known = known || k == key;
        if (known) continue;
        std::string list;
        for (std::string_view k : keys)
            list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
        Fail("unknown field \"" + key + "\" (expected one of " + list + ")");
    }
}

AnimJson AnimJson::Field(std::string_view key) const {
    RequireObject();
    auto it = node_.find(key);
    if (it == node_.end()) Fail("missing \"" + std::string(key) + "\"");
    // From place "events[2]", the key "time" gives "events[2].time"; at the root the key stands
    // alone, without a leading dot.
    std::string place = place_.empty() ? std::string(key) : place_ + "." + std::string(key);
    return AnimJson(*it, source_, std::move(place));
}

size_t AnimJson::ArraySize() const {
    if (!node_.is_array()) Fail("expected an array");
    return node_.size();
}

AnimJson AnimJson::Element(size_t i) const {
    if (!node_.is_array() || i >= node_.size()) Fail("expected an array element " + std::to_string(i));
    return AnimJson(node_[i], source_, place_ + "[" + std::to_string(i) + "]");
}

float AnimJson::AsNumber() const {
    if (!node_.is_number()) Fail("expected a number");
    const double d = node_.get<double>();
    // Written as a negated comparison so that NaN fails too. It must precede the cast, because
    // converting a double outside float's range is undefined.
    if (!(std::fabs(d) <= FLT_MAX)) Fail("expected a number that a float holds");
    return static_cast<float>(d);
}

int AnimJson::AsInt() const {
    if (!node_.is_number()) Fail("expected a whole number");
    const double d = node_.get<double>();
    // The value goes through a double, so 3.0 is accepted as 3 while 3.5 is refused.
    if (!(d >= INT_MIN && d <= INT_MAX) || d != std::trunc(d))
        Fail("expected a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX));
    return static_cast<int>(d);
}

std::string AnimJson::AsString() const {
    if (!node_.is_string()) Fail("expected a string");
    return node_.get<std::string>();
}

bool AnimJson::AsBool() const {
    if (!node_.is_boolean()) Fail("expected true or false");
    return node_.get<bool>();
}

Vector3 AnimJson::AsVector3() const {
    if (!node_.is_array() || node_.size() != 3) Fail("expected an array of three numbers");
    return {Element(0).AsNumber(), Element(1).AsNumber(), Element(2).AsNumber()};
}

Vector2 AnimJson::AsVector2() const {
    if (!node_.is_array() || node_.size() != 2) Fail("expected an array of two numbers");
    return {Element(0).AsNumber(), Element(1).AsNumber()};
}

int AnimJson::Int(std::string_view key, int fallback) const {
    return Has(key) ? Field(key).AsInt() : fallback;
}

float AnimJson::Number(std::string_view key, float fallback) const {
    return Has(key) ? Field(key).AsNumber() : fallback;
}

std::string AnimJson::String(std::string_view key, const std::string& fallback) const {
    return Has(key) ? Field(key).AsString() : fallback;
}

bool AnimJson::Bool(std::string_view key, bool fallback) const {
    return Has(key) ? Field(key).AsBool() : fallback;
}
