#pragma once
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

class GameObject;

// The volumes a character touches. A blow or a route volume that meets several of its colliders
// at once (the body's capsule and its hit trigger) counts once, until it has left all of them.
class TouchSet {
public:
    // True for the first of the character's colliders that `other` enters.
    bool Enter(GameObject& other);
    void Exit(const GameObject& other);
    bool Touches(const GameObject& other) const;

private:
    std::vector<std::pair<Ref<GameObject>, int>> touching_;
};
