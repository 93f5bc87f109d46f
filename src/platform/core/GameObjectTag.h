#pragma once
#include <string>
#include <string_view>

class GameObject;

// A game object's tag. Reads like a string; setting it keeps its scene's tag index up to date, so
// finding objects by tag costs the objects that carry the tag, not the whole scene.
class GameObjectTag {
public:
    explicit GameObjectTag(GameObject& owner) : owner_(owner) {}
    GameObjectTag(const GameObjectTag&) = delete;
    GameObjectTag& operator=(const GameObjectTag& other) { return *this = other.str(); }
    GameObjectTag& operator=(std::string_view value);

    const std::string& str() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    bool empty() const { return value_.empty(); }
    operator const std::string&() const { return value_; }
    operator std::string_view() const { return value_; }

    friend bool operator==(const GameObjectTag& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const GameObjectTag& a, const GameObjectTag& b) { return a.value_ == b.value_; }

private:
    GameObject& owner_;
    std::string value_ = "Untagged";
};
