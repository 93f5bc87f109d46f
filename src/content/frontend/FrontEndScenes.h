#pragma once
#include <string>

class GameObject;
class Scene;

// The menu, shop and colour scenes at their build indices. Until their real content is built the
// shop and colour scenes hold only a camera and their title, so that every load of them succeeds;
// the menu starts the game and opens the controls screen.
class FrontEndScenes {
public:
    static void Register();

private:
    // The camera and a canvas with the title; returns the canvas.
    static GameObject* BuildTitled(const std::string& title);
};
