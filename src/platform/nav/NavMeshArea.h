#pragma once
#include "platform/core/Component.h"

// Marks the colliders of an object and its children with a navigation area for the mesh build:
// walkers prefer cheap areas, and "not walkable" surfaces still block but carry no mesh.
class NavMeshArea : public Component {
public:
    static constexpr int Walkable = 0;
    static constexpr int NotWalkable = 1;
    static constexpr int Jump = 2;
    static constexpr int Road = 3;
    // Areas 0..15 can be told apart by masks and costs.
    static constexpr int kCount = 16;
    static constexpr int AllAreas = (1 << kCount) - 1;

    int area = Walkable;

    void Inspect(Inspector& in) override;
};
