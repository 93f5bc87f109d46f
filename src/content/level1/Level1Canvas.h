#pragma once
#include <array>

class GameObject;
class Image;
class Text;
class UIManager;

// The gameplay scene's in-level UI (the hero's own bars are on his HUD): score, the wanted bar
// with its five stars, the pause button and the dialogue, pause, weapon pick-up, win and lose panels. Objects
// are named after the director's fields that refer to them, and the director's fields are set to them. Every
// button calls an operation by name on the director's object (its handler registry), as scripts and bots do.
class Level1Canvas {
public:
    struct Panels {
        GameObject* canvas = nullptr;
        // Under everything else on the canvas: the enemies' health bars, which drew over the panels.
        GameObject* enemyBars = nullptr;
        Text* ScoreText = nullptr;
        Image* enemyimage = nullptr;
        std::array<GameObject*, 5> stars{};
        GameObject* PauseButton = nullptr;
        Text* ObjectiveText = nullptr;
        GameObject* Diloguebox = nullptr;
        Text* DilogueText = nullptr;
        GameObject* Pausepanel = nullptr;
        GameObject* gunbox = nullptr;
        GameObject* Youwon = nullptr;
        GameObject* youlose = nullptr;
    };

    static Panels Build(UIManager& director);
};
