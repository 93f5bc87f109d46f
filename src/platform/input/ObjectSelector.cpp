/*
 * Turns a text into a filter on an object's tag or exact name, then walks the active scene's
 * objects in order, either collecting the matches or stopping at the first. Both walks skip
 * objects waiting to be destroyed, and inactive ones unless the caller asks for them.
 */
#include "platform/input/ObjectSelector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace {
constexpr std::string_view tagPrefix = "tag:";

bool Eligible(const GameObject& obj, bool includeInactive) {
    return !obj.pendingKill() && (includeInactive || obj.activeInHierarchy());
}
} // namespace

std::optional<ObjectSelector> ObjectSelector::Parse(std::string_view text, std::string& error) {
    ObjectSelector s;
    s.text_ = text;
    // The prefix counts only at the very start and in lowercase: "tag:Enemy" looks for the tag
    // "Enemy", while "Tag:Enemy" is taken as an object name.
    s.byTag_ = text.starts_with(tagPrefix);
    s.value_ = s.byTag_ ? text.substr(tagPrefix.size()) : text;
    if (s.value_.empty()) {
        error = s.byTag_ ? "expected a tag after \"tag:\"" : "expected an object name or \"tag:TAG\"";
        return std::nullopt;
    }
    return s;
}

bool ObjectSelector::Matches(const GameObject& obj) const {
    return byTag_ ? obj.tag == value_ : obj.name == value_;
}

void ObjectSelector::Select(std::vector<GameObject*>& out, bool includeInactive) const {
    out.clear();
    for (const auto& obj : SceneManager::GetActiveScene().objects())
        if (Eligible(*obj, includeInactive) && Matches(*obj)) out.push_back(obj.get());
}

GameObject* ObjectSelector::First(bool includeInactive) const {
    for (const auto& obj : SceneManager::GetActiveScene().objects())
        if (Eligible(*obj, includeInactive) && Matches(*obj)) return obj.get();
    return nullptr;
}
