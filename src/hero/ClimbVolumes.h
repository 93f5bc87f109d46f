#pragma once
#include <vector>

#include "platform/core/Ref.h"

class BoxCollider;
class GameObject;

// The box colliders of the active objects tagged "Climb", switched on or off together. The hero
// switches them every grounded step, so the boxes found are kept while the tagged set stays the
// same; a box that went away is looked up again on its object.
class ClimbVolumes {
public:
    void SetEnabled(bool enabled);

private:
    void Refresh(const std::vector<GameObject*>& tagged);

    std::vector<GameObject*> objects_;
    std::vector<Ref<BoxCollider>> boxes_;
};
