#pragma once

// The menu, the two shop scenes, the colour picker and "Snow1", at their build indices.
class FrontEndScenes {
public:
    static void Register();
};
