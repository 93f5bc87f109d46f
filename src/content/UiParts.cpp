/*
 * Builds interface objects by creating a game object, giving it a RectTransform and adding the
 * visible or clickable components. ButtonWith combines the other helpers: Element places the
 * rectangle and Label fills it with the caption.
 */
#include "content/UiParts.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

GameObject* UiParts::Canvas(const std::string& name) {
    GameObject* canvas = GameObject::Create(name);
    canvas->AddComponent<RectTransform>();
    // The leading colons pick the component class; inside this class the plain name means this
    // method.
    canvas->AddComponent<::Canvas>();
    return canvas;
}

GameObject* UiParts::Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                             Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Place(anchor, position, size);
    return go;
}

Text* UiParts::Label(const std::string& name, GameObject* parent, const std::string& value, int fontSize,
                     Text::Anchor alignment, float inset) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Stretch(inset);
    Text* text = go->AddComponent<Text>();
    text->text = value;
    text->fontSize = fontSize;
    text->alignment = alignment;
    return text;
}

// The image, the button and its listener sit on one object, with the caption as a child stretched
// over it.
Button* UiParts::ButtonWith(const std::string& name, GameObject* parent, const std::string& caption,
                            Vector2 anchor, Vector2 position, Vector2 size, const Color& color,
                            std::function<void()> action) {
    GameObject* go = Element(name, parent, anchor, position, size);
    go->AddComponent<Image>()->color = color;
    Button* button = go->AddComponent<Button>();
    button->onClick.AddListener(std::move(action));
    // The caption's size follows the button's height and is cut to a whole number: a height of 60
    // gives 25.
    Label("Label", go, caption, static_cast<int>(size.y * 0.42f))->color = Color::black();
    return button;
}
