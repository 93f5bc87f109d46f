#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

// A node of an animation asset being read, with the file and the place in it, so every error
// names both and says what was expected.
class AnimJson {
public:
    AnimJson(const nlohmann::json& node, const std::string& source, std::string place);

    // Parses text; a syntax error names the file and the byte where it failed.
    static nlohmann::json ParseText(std::string_view text, const std::string& source);
    static std::string ReadFile(const std::string& path);

    [[noreturn]] void Fail(std::string_view what) const;
    const nlohmann::json& node() const { return node_; }
    const std::string& source() const { return source_; }
    const std::string& place() const { return place_; }

    bool Has(std::string_view key) const;
    // Fails on a key outside the list (a misspelt field would otherwise be silently ignored).
    void OnlyKeys(std::initializer_list<std::string_view> keys) const;
    AnimJson Field(std::string_view key) const; // required
    AnimJson Element(size_t i) const;
    size_t ArraySize() const; // fails unless an array

    bool IsObject() const { return node_.is_object(); }
    bool IsString() const { return node_.is_string(); }
    // Fails on a number beyond a float's range.
    float AsNumber() const;
    // Fails unless a whole number that an int holds.
    int AsInt() const;
    std::string AsString() const;
    bool AsBool() const;
    Vector3 AsVector3() const;
    Vector2 AsVector2() const;

    float Number(std::string_view key) const { return Field(key).AsNumber(); }
    float Number(std::string_view key, float fallback) const;
    int Int(std::string_view key, int fallback) const;
    std::string String(std::string_view key) const { return Field(key).AsString(); }
    std::string String(std::string_view key, const std::string& fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    Vector3 Vec3(std::string_view key) const { return Field(key).AsVector3(); }

private:
    void RequireObject() const;

    const nlohmann::json& node_;
    const std::string& source_;
    std::string place_;
};
