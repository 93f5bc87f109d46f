#pragma once
#include <vector>

class GameObject;

// While open, new objects wait for Awake until the outermost scope closes, so a builder can set
// editor values first (scene builds, prefab instantiation, test fixtures).
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

    static bool open();
    static void Defer(GameObject* obj);
};
