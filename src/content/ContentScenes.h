#pragma once

// Registers every scene the content layer builds with the scene manager. The launcher calls it
// once at start.
class ContentScenes {
public:
    static void RegisterAll();
};
