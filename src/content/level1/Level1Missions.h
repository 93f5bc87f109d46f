#pragma once
#include <array>

#include "content/level1/Level1Canvas.h"
#include "platform/core/Vector3.h"

class GameObject;
class HeroCtrl;
class ScoreManager;
class UIManager;

// The mission layer of the gameplay scene: the director and the score keeper, the in-level canvas,
// the ten mission groups (off until their marker is reached), the marker of the stored level
// index, the guide arrows, the police template and its spawn points, and the debug scene keys.
class Level1Missions {
public:
    struct Built {
        UIManager* director = nullptr;
        ScoreManager* scoreKeeper = nullptr;
        Level1Canvas::Panels panels;
        std::array<GameObject*, 10> groups{};
        // Absent when the stored level index has no mission.
        GameObject* marker = nullptr;
    };

    // Where each mission happens, by level index: its marker, its enemies and its cut-scene.
    static Vector3 Site(int levelIndex);

    // Hands the hero, when there is one, the lose panel and the weapon pick-up panel he opens.
    static Built Build(HeroCtrl* hero);
};
