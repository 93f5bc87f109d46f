#pragma once
#include "platform/core/Behaviour.h"

class NavMesh;

// A character moved by its own physics (the hero) among the crowd's walkers. Walkers whose agent
// owns their position never step into its circle: their bodies are placed by the crowd with
// nothing to stop them, so a walker stepping into him would shove him with a kinematic body's
// unbounded push. They brush past it, or stand until they plan afresh.
class NavMeshObstacle : public Behaviour {
public:
    float radius = 0.3f;
    float height = 2;

    ~NavMeshObstacle() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    NavMesh* mesh_ = nullptr;
};
