#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameObject;

// Picks scene objects for scripts and traces: an object name, or "tag:TAG" for every object with
// that tag.
class ObjectSelector {
public:
    // nullopt, with `error` set, for an empty name or tag.
    static std::optional<ObjectSelector> Parse(std::string_view text, std::string& error);

    // The matches in the active scene, in scene order (`out` is cleared first).
    void Select(std::vector<GameObject*>& out, bool includeInactive) const;
    GameObject* First(bool includeInactive) const;
    const std::string& text() const { return text_; }

private:
    bool Matches(const GameObject& obj) const;

    std::string text_;
    std::string value_;
    bool byTag_ = false;
};
