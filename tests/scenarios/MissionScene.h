#pragma once

// The gameplay scene loaded headless on a mission, from no stored progress but its level index.
class MissionScene {
public:
    // True once the scene is loaded.
    static bool Load(int level);
};
