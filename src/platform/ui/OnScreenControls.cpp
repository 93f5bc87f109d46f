/*
 * Builds the touch layout as a tree of UI objects under a canvas and decides whether it is wanted.
 * Build makes a stretched root, then the look area, the stick and one button for each entry of
 * kButtons, with small helpers adding the rectangles, disc images and labels. The control strings
 * of the table pass to OnScreenButton, which feeds them to the input layer. The stick, its knob
 * and the buttons share the one sprite that Disc makes.
 */
#include "platform/ui/OnScreenControls.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenLookArea.h"
#include "platform/ui/OnScreenStick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The order decides the place on screen: entries 0 to 3 fill the bottom row from left to right and
// the next four the row above. Zip, entry 10, is therefore third in the third row.
const OnScreenControls::ButtonSpec OnScreenControls::kButtons[kButtonCount] = {
    {"JumpButton", "Jump", "Jump"},    {"PunchButton", "Punch", "mouse 0"},
    {"KickButton", "Kick", "mouse 1"}, {"WebButton", "Web", "g"},
    {"ClimbButton", "Climb", "e"},     {"FlyButton", "Fly", "z"},
    {"WeaponButton", "Weapon", "q"},   {"SprintButton", "Sprint", "left shift"},
    {"SwingButton", "Swing", "r"},     {"PullButton", "Pull", "t"},
    {"AnchorButton", "Zip", "f"},
};

namespace {
RectTransform* AddRect(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->Place(anchor, position, size);
    return rt;
}

Image* AddDisc(GameObject* go, Color color) {
    auto* image = go->AddComponent<Image>();
    image->sprite = OnScreenControls::Disc();
    image->color = color;
    return image;
}

void AddLabel(GameObject* parent, const char* label) {
    GameObject* go = GameObject::Create(std::string(parent->name) + "Label", parent);
    go->AddComponent<RectTransform>()->Stretch();
    auto* text = go->AddComponent<Text>();
    text->text = label;
    text->fontSize = 18;
    text->alignment = Text::Anchor::MiddleCenter;
}

void BuildStick(GameObject* root) {
    GameObject* stick = GameObject::Create("MoveStick", root);
    // Place also moves the pivot to the anchor's corner. Setting it back to the middle makes {180,
    // 180} the disc's centre, so the 240-unit disc spans 60 to 300 on both axes.
    AddRect(stick, {0, 0}, {180, 180}, {240, 240})->pivot = {0.5f, 0.5f};
    AddDisc(stick, {1, 1, 1, 0.25f});
    auto* control = stick->AddComponent<OnScreenStick>();
    control->radius = 100;
    GameObject* knob = GameObject::Create("MoveStickKnob", stick);
    auto* knobRect = AddRect(knob, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // The knob lets the pointer through to the stick's disc beneath it, the object that carries
    // the control.
    AddDisc(knob, {1, 1, 1, 0.6f})->raycastTarget = false;
    control->knob = knobRect;
}

void BuildLookArea(GameObject* root) {
    GameObject* look = GameObject::Create("LookArea", root);
    auto* rt = look->AddComponent<RectTransform>();
    // With sizeDelta at zero the anchors alone set the size: from 40% of the parent's width to its
    // right edge, at full height.
    rt->anchorMin = {0.4f, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // Invisible, but it catches the touches that fall between the buttons.
    look->AddComponent<Image>()->color = Color::clear();
    look->AddComponent<OnScreenLookArea>();
}

void BuildButtons(GameObject* root) {
    // Rows of four, right-aligned above the bottom edge.
    constexpr float kSize = 96, kGap = 16;
    for (int i = 0; i < OnScreenControls::kButtonCount; ++i) {
        const auto& button = OnScreenControls::kButtons[i];
        // The centre's offset from the right edge: i = 0 gives -64 - 3 * 112 = -400, and i = 3
        // gives -64, which leaves a gap of 16 beside the button.
        const float x = -(kGap + kSize / 2) - static_cast<float>(3 - i % 4) * (kSize + kGap);
        // Integer division picks the row: i = 5 is in row 1, at 64 + 112 = 176.
        const float y = (kGap + kSize / 2) + static_cast<float>(i / 4) * (kSize + kGap);
        GameObject* go = GameObject::Create(button.objectName, root);
        AddRect(go, {1, 0}, {x, y}, {kSize, kSize})->pivot = {0.5f, 0.5f};
        AddDisc(go, {1, 1, 1, 0.35f});
        go->AddComponent<OnScreenButton>()->control = button.control;
        AddLabel(go, button.label);
    }
}
} // namespace

GameObject* OnScreenControls::Build(GameObject* canvas) {
    GameObject* root = GameObject::Create("OnScreenControls", canvas);
    root->AddComponent<RectTransform>()->Stretch();
    // The look area first, so the stick and buttons sit in front of it.
    BuildLookArea(root);
    BuildStick(root);
    BuildButtons(root);
    return root;
}

bool OnScreenControls::wanted() {
    if (PlayerPrefs::GetInt(kPrefsKey) != 0) return true;
    // Touch devices are counted only once SDL's video part has started; without it the answer is
    // false unless the preference is set.
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0;
}

std::shared_ptr<const Sprite> OnScreenControls::Disc() {
    static const std::shared_ptr<const Sprite> disc =
        Sprite::Procedural("disc", 64, 64, [](float u, float v) {
            // d is 0 at the centre and 1 where the disc touches the sprite's edge. At d = 0.9 the
            // alpha is 3.2, clamped to opaque; the fade starts near d = 0.97.
            const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
            // A one-pixel soft edge keeps the rim smooth when scaled.
            const float a = std::clamp((1 - d) * 32, 0.0f, 1.0f);
            return Color{1, 1, 1, a};
        });
    return disc;
}
