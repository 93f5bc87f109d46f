#pragma once
#include <functional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

class Button;
class GameObject;
class Slider;
class Text;

// What the front-end scenes are built from: their stage (camera, sun, the city's skyline), the
// two sound channels, and the buttons, sliders and panels of their interface.
class FrontEndUi {
public:
    static const Color kButton;
    static const Color kPanel;

    // The camera tagged "MainCamera" at `position` looking at `target`, the sun and a light fog.
    static GameObject* Stage(const Vector3& position, const Vector3& target);
    // The district's buildings as a skyline, drawn only (nothing collides in a menu).
    static GameObject* Skyline();
    // A ground plane under the stage.
    static GameObject* Ground(const Color& color);
    // "BGSound" with the menu music loop and "ButtonSound" for clicks, at the stored volumes.
    static void Sounds();
    // The hero standing idle, drawn from his skeleton.
    static GameObject* HeroFigure(const Vector3& position, float yaw);

    // Calls `handler` (with `arg`) in the object's handler registry, as scripts do; nothing once the
    // object is gone.
    static std::function<void()> Send(GameObject* target, const char* handler, int arg = 0);
    // A button that clicks on "ButtonSound" and then runs `action`.
    static Button* ClickButton(const std::string& name, GameObject* parent, const std::string& caption,
                               Vector2 anchor, Vector2 position, Vector2 size, std::function<void()> action);
    // A 0..1 slider with a fill bar.
    static Slider* SliderBar(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                             Vector2 size);
    // A line of text of `size` placed at `position` from `anchor` of its parent.
    static Text* TextAt(const std::string& name, GameObject* parent, const std::string& value, int fontSize,
                        Vector2 anchor, Vector2 position, Vector2 size);
    // A hidden full-screen panel that dims and blocks what is behind it, with a box of `size` in
    // the middle titled `title`; returns the box (the panel is its parent).
    static GameObject* ModalPanel(const std::string& name, GameObject* canvas, const std::string& title,
                                  Vector2 size);
};
