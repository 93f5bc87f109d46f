#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class GameObject;

// A scene's objects by tag, each list in the scene's own order (the order objects joined it),
// active and inactive alike: finders filter on activity, which changes far more often than tags.
class TagIndex {
public:
    void Add(GameObject* obj, std::string_view tag);
    void Remove(GameObject* obj, std::string_view tag);
    // Empty for a tag no object carries.
    const std::vector<GameObject*>& Tagged(std::string_view tag) const;

private:
    static bool Earlier(const GameObject* a, const GameObject* b);
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, Hash, std::equal_to<>> byTag_;
};
