#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Vector3.h"

// Appends JSON to a string in the trace's layout: ", " between members and ": " after keys.
// Numbers take their shortest exact form (1, 0.24), so equal runs give equal text.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void Key(std::string_view key);
    void String(std::string_view value);
    void Bool(bool value);
    void Int(long long value);
    void Number(float value);
    void Number(double value);
    void Vector(const Vector3& v);
    // Text already in JSON form, as one value.
    void Raw(std::string_view json);

private:
    static constexpr int maxDepth = 32;
    void BeforeValue();

    std::string& out_;
    std::array<bool, maxDepth> hasMembers_{};
    int depth_ = 0;
    bool afterKey_ = false;
};
