#include "content/level1/HeroHud.h"

#include <cmath>
#include <string>

#include "content/UiParts.h"
#include "hero/GaitLabel.h"
#include "hero/HeroCtrl.h"
#include "hero/WeaponLabel.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchControlsReveal.h"

namespace {
// The HUD's captions sit in a column left of what they name.
constexpr float kCaptionWidth = 96;

Text* Caption(const char* name, GameObject* parent, Vector2 position, const char* caption) {
    GameObject* box = UiParts::Element(name, parent, {0, 1}, position, {kCaptionWidth, 22});
    box->GetComponent<RectTransform>()->pivot = {0, 1};
    Text* text = UiParts::Label("Label", box, caption, 17, Text::Anchor::MiddleLeft, 0);
    text->color = Color{0.95f, 0.95f, 0.92f, 1};
    return text;
}

// A captioned bar: a dark frame with the filled image inside it, filling from the left.
Image* Bar(const char* frameName, const char* name, GameObject* parent, Vector2 position, const char* caption,
           const Color& fill) {
    Caption((std::string(frameName) + "Caption").c_str(), parent, position, caption);
    position.x += kCaptionWidth;
    GameObject* frame = UiParts::Element(frameName, parent, {0, 1}, position, {260, 22});
    frame->GetComponent<RectTransform>()->pivot = {0, 1};
    auto* back = frame->AddComponent<Image>();
    back->color = Color{0.05f, 0.05f, 0.08f, 0.75f};
    back->raycastTarget = false;
    GameObject* bar = GameObject::Create(name, frame);
    bar->AddComponent<RectTransform>()->Stretch(3);
    auto* image = bar->AddComponent<Image>();
    image->color = fill;
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->raycastTarget = false;
    return image;
}

// Weapon icons drawn from a few shapes in the unit square: white on a clear ground.
bool InBox(float u, float v, float u0, float v0, float u1, float v1) {
    return u >= u0 && u <= u1 && v >= v0 && v <= v1;
}

std::shared_ptr<const Sprite> Icon(const char* name, bool (*shape)(float u, float v)) {
    return Sprite::Procedural(name, 64, 64, [shape](float u, float v) {
        return shape(u, v) ? Color::white() : Color{1, 1, 1, 0};
    });
}

bool Fist(float u, float v) {
    return std::hypot(u - 0.5f, v - 0.45f) < 0.28f || InBox(u, v, 0.3f, 0.55f, 0.7f, 0.82f);
}
bool Blade(float u, float v) {
    const float along = (u + v) * 0.7071f, across = (u - v) * 0.7071f;
    return (std::fabs(across) < 0.045f && along > 0.32f && along < 1.3f) ||
           (std::fabs(along - 0.42f) < 0.04f && std::fabs(across) < 0.2f) ||
           (along > 0.1f && along < 0.42f && std::fabs(across) < 0.03f);
}
bool Pistol(float u, float v) {
    return InBox(u, v, 0.15f, 0.55f, 0.85f, 0.72f) || InBox(u, v, 0.2f, 0.25f, 0.38f, 0.6f);
}
bool Rifle(float u, float v) {
    return InBox(u, v, 0.05f, 0.52f, 0.95f, 0.6f) || InBox(u, v, 0.05f, 0.38f, 0.3f, 0.6f) ||
           InBox(u, v, 0.45f, 0.32f, 0.55f, 0.52f);
}
} // namespace

GameObject* HeroHud::Build(HeroCtrl& hero) {
    GameObject* canvas = GameObject::Create("HeroHud");
    canvas->AddComponent<Canvas>();
    // A dim plate behind the bars and the score keeps them readable against a bright sky.
    GameObject* plate = UiParts::Element("HudPlate", canvas, {0, 1}, {12, -12}, {472, 172});
    plate->GetComponent<RectTransform>()->pivot = {0, 1};
    auto* shade = plate->AddComponent<Image>();
    shade->color = Color{0.03f, 0.04f, 0.07f, 0.45f};
    shade->raycastTarget = false;
    hero.Healthbar =
        Bar("HealthFrame", "Healthbar", canvas, {24, -24}, "HEALTH", Color{0.85f, 0.15f, 0.15f, 1});
    hero.stamina =
        Bar("StaminaFrame", "stamina", canvas, {24, -54}, "STAMINA", Color{0.95f, 0.78f, 0.15f, 1});
    Caption("ScoreCaption", canvas, {24, -94}, "SCORE");
    AddGaitLabel(canvas, hero);
    GameObject* controls = AddTouchControls(canvas, hero);
    hero.climbButton->SetActive(false);
    AddWeaponIcon(canvas, hero);
    // A desktop plays with keys and mouse; the touch layout waits for a touch.
    if (!OnScreenControls::wanted()) {
        controls->SetActive(false);
        canvas->AddComponent<TouchControlsReveal>()->controls = controls;
    }
    return canvas;
}

// The cycle shows element 0 bare-handed, 1 the sword, 3 the rifle and 4 the pistol; 2 is unused.
// The icon sits on the plate right of the bars, on a darker well so it reads as the hand's content.
void HeroHud::AddWeaponIcon(GameObject* canvas, HeroCtrl& hero) {
    static const std::shared_ptr<const Sprite> fist = Icon("weapon_none", Fist);
    static const std::shared_ptr<const Sprite> sword = Icon("weapon_sword", Blade);
    static const std::shared_ptr<const Sprite> pistol = Icon("weapon_pistol", Pistol);
    static const std::shared_ptr<const Sprite> rifle = Icon("weapon_rifle", Rifle);
    hero.weaponimagesAssig = {fist, sword, fist, rifle, pistol};
    GameObject* well = UiParts::Element("WeaponWell", canvas, {0, 1}, {396, -24}, {76, 76});
    auto* back = well->AddComponent<Image>();
    back->color = Color{0.05f, 0.05f, 0.08f, 0.75f};
    back->raycastTarget = false;
    GameObject* g = UiParts::Element("weaponsimage", canvas, {0, 1}, {402, -30}, {64, 64});
    auto* image = g->AddComponent<Image>();
    image->raycastTarget = false;
    image->sprite = fist;
    hero.weaponsimage = image;
    GameObject* caption = UiParts::Element("WeaponCaption", canvas, {0, 1}, {396, -104}, {76, 22});
    caption->GetComponent<RectTransform>()->pivot = {0, 1};
    auto* name = hero.gameObject()->AddComponent<WeaponLabel>();
    name->hero = &hero;
    name->label = UiParts::Label("WeaponName", caption, "FISTS", 14, Text::Anchor::MiddleCenter, 0);
}

// The gait the toggling keys have chosen, right of the weapon icon.
void HeroHud::AddGaitLabel(GameObject* canvas, HeroCtrl& hero) {
    Caption("GaitCaption", canvas, {120, -136}, "GAIT");
    GameObject* box = UiParts::Element("GaitBox", canvas, {0, 1}, {216, -136}, {160, 22});
    box->GetComponent<RectTransform>()->pivot = {0, 1};
    auto* gait = hero.gameObject()->AddComponent<GaitLabel>();
    gait->animator = hero.GetComponent<Animator>();
    gait->hero = &hero;
    gait->label = UiParts::Label("GaitText", box, "RUN", 20, Text::Anchor::MiddleLeft, 0);
}

// Touch play: the stick, look area and buttons of the input layer, with its sprint button turned
// into the stamina sprint and its climb button shown only in front of high walls.
GameObject* HeroHud::AddTouchControls(GameObject* canvas, HeroCtrl& hero) {
    GameObject* controls = OnScreenControls::Build(canvas);
    GameObject* sprint = controls->transform()->Find("SprintButton")->gameObject();
    sprint->GetComponent<OnScreenButton>()->SetEnabled(false);
    CallSprint(*sprint->AddComponent<Button>(), hero);
    hero.climbButton = controls->transform()->Find("ClimbButton")->gameObject();
    hero.SpiderButton = controls->transform()->Find("WebButton")->gameObject();
    return controls;
}

// Through the hero's handler registry, as scripts' events reach it.
void HeroHud::CallSprint(Button& button, HeroCtrl& hero) {
    button.onClick.AddListener([target = Ref<GameObject>(hero.gameObject())] {
        if (target) target->SendEvent("sprint");
    });
}
