#pragma once

// A per-scene engine facility (the physics world, the navigation mesh, the UI canvas list...).
// Created on first use and destroyed after the scene's objects.
class SceneService {
public:
    virtual ~SceneService() = default;
};
