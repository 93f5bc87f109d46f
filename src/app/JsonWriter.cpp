/*
 * Builds JSON text by appending to one string as the calls arrive. Every value and key first
 * passes through BeforeValue, which decides on the comma; a key sets a flag so that its own value
 * gets none. Callers must pair each BeginObject with an EndObject and follow each key with one
 * value.
 */
#include "app/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/MessageText.h"

namespace {
template <class T> void AppendNumber(std::string& out, T value) {
    // JSON has no literal for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == 0) value = 0; // no "-0"
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}
} // namespace

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ == 0) return;
    // Depth 1 uses slot 0: its first member finds false and gets no comma, the second finds true
    // and does.
    bool& members = hasMembers_[static_cast<size_t>(std::min(depth_, maxDepth) - 1)];
    if (members) out_ += ", ";
    members = true;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    ++depth_;
    hasMembers_[static_cast<size_t>(std::min(depth_, maxDepth) - 1)] = false;
}

void JsonWriter::EndObject() {
    out_ += '}';
    --depth_;
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    out_ += '"';
    MessageText::AppendEscaped(out_, key);
    out_ += "\": ";
    afterKey_ = true;
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    out_ += '"';
    MessageText::AppendEscaped(out_, value);
    out_ += '"';
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Int(long long value) {
    BeforeValue();
    AppendNumber(out_, value);
}

// Kept apart from the double overload so that 0.1f prints as 0.1, not as its longer widened value.
void JsonWriter::Number(float value) {
    BeforeValue();
    AppendNumber(out_, value);
}

void JsonWriter::Number(double value) {
    BeforeValue();
    AppendNumber(out_, value);
}

void JsonWriter::Vector(const Vector3& v) {
    BeforeValue();
    out_ += '[';
    AppendNumber(out_, v.x);
    out_ += ", ";
    AppendNumber(out_, v.y);
    out_ += ", ";
    AppendNumber(out_, v.z);
    out_ += ']';
}

// Copied in unescaped, so the caller must pass one complete JSON value.
void JsonWriter::Raw(std::string_view json) {
    BeforeValue();
    out_ += json;
}
