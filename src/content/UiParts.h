#pragma once
#include <functional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Text.h"

class GameObject;
class Button;

// The small pieces every scene's interface is built from.
class UiParts {
public:
    // A screen-space canvas at the reference resolution.
    static GameObject* Canvas(const std::string& name);
    // A rectangle of `size` placed at `position` from `anchor` of its parent.
    static GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                               Vector2 size);
    // A text filling its parent but for `inset` on each side.
    static Text* Label(const std::string& name, GameObject* parent, const std::string& value, int fontSize,
                       Text::Anchor alignment = Text::Anchor::MiddleCenter, float inset = 8);
    // A coloured button with a caption that runs `action` when clicked.
    static Button* ButtonWith(const std::string& name, GameObject* parent, const std::string& caption,
                              Vector2 anchor, Vector2 position, Vector2 size, const Color& color,
                              std::function<void()> action);
};
