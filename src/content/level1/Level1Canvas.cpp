#include "content/level1/Level1Canvas.h"

#include <cmath>
#include <string>

#include "content/UiParts.h"
#include "frontend/PanelFocus.h"
#include "missions/Ok.h"
#include "missions/UIManager.h"
#include "missions/YouloseAd.h"
#include "missions/YouwonAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace {
const Color PanelColor{0.06f, 0.08f, 0.12f, 0.88f};
const Color ButtonColor{0.92f, 0.76f, 0.18f, 1};
const Color BarBack{0.1f, 0.1f, 0.1f, 0.7f};

// A full panel in the middle of the screen with a title; starts hidden.
GameObject* Panel(const std::string& name, GameObject* canvas, const std::string& title, Vector2 size) {
    GameObject* panel = UiParts::Element(name, canvas, {0.5f, 0.5f}, {0, 0}, size);
    panel->AddComponent<Image>()->color = PanelColor;
    GameObject* heading = UiParts::Element("Title", panel, {0.5f, 1}, {0, -20}, {size.x - 40, 70});
    UiParts::Label("Label", heading, title, 40);
    panel->SetActive(false);
    return panel;
}

GameObject* ButtonTo(const std::string& name, GameObject* parent, const std::string& caption, Vector2 anchor,
                     Vector2 position, const Ref<GameObject>& target, const std::string& operation) {
    Button* button = UiParts::ButtonWith(name, parent, caption, anchor, position, {220, 64}, ButtonColor,
                                         [target, operation] {
                                             if (target) target->SendEvent(operation);
                                         });
    // The highlight the keyboard and the pad move is as plain as the menu's.
    button->colors.highlightedColor = Color{0.85f, 0.85f, 0.85f, 1};
    button->colors.selectedColor = Color{0.62f, 0.62f, 0.62f, 1};
    return button->gameObject();
}

// How far out of a five-pointed star's outline a point of the unit square lies: at most 1 inside.
float StarRadius(float u, float v) {
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::sqrt(x * x + y * y);
    const float angle = std::atan2(x, y);
    const float sector = 2 * 3.14159265f / 5;
    const float a = std::fmod(std::fabs(angle) + sector / 2, sector) - sector / 2;
    // Radius of the star's outline at this angle: 1 at the points, 0.45 between them.
    const float edge = 0.45f + 0.55f * std::pow(std::cos(a * 2.5f), 8.0f);
    return r / (edge * 0.95f);
}

// A five-pointed star on a transparent square.
std::shared_ptr<const Sprite> StarSprite() {
    if (auto found = Sprite::Find("WantedStar")) return found;
    auto star = Sprite::Procedural("WantedStar", 64, 64, [](float u, float v) {
        return StarRadius(u, v) <= 1 ? Color{1, 0.85f, 0.1f, 1} : Color::clear();
    });
    Sprite::Register(star);
    return star;
}

// An empty place for a star: a pale rim round a dark, see-through middle.
std::shared_ptr<const Sprite> StarSlotSprite() {
    if (auto found = Sprite::Find("WantedStarSlot")) return found;
    auto slot = Sprite::Procedural("WantedStarSlot", 64, 64, [](float u, float v) {
        const float r = StarRadius(u, v);
        if (r > 1) return Color::clear();
        return r > 0.8f ? Color{0.85f, 0.87f, 0.9f, 0.8f} : Color{0.02f, 0.03f, 0.05f, 0.35f};
    });
    Sprite::Register(slot);
    return slot;
}

void BuildHud(GameObject* canvas, const Ref<GameObject>& director, Level1Canvas::Panels& out) {
    // Below the hero's health and stamina bars.
    // Right of the hero HUD's "SCORE" caption.
    GameObject* score = UiParts::Element("ScoreBox", canvas, {0, 1}, {120, -84}, {260, 44});
    out.ScoreText = UiParts::Label("ScoreText", score, "0", 32, Text::Anchor::MiddleLeft, 0);

    GameObject* wanted = UiParts::Element("Wanted", canvas, {1, 1}, {-20, -20}, {300, 90});
    GameObject* barBack = UiParts::Element("enemyimageBack", wanted, {0.5f, 0}, {0, 0}, {300, 18});
    UiParts::Label("WantedCaption",
                   UiParts::Element("WantedCaptionBox", wanted, {0.5f, 0}, {0, 18}, {300, 20}), "WANTED", 17,
                   Text::Anchor::MiddleRight, 0);
    barBack->AddComponent<Image>()->color = BarBack;
    GameObject* bar = GameObject::Create("enemyimage", barBack);
    bar->AddComponent<RectTransform>()->Stretch(2);
    out.enemyimage = bar->AddComponent<Image>();
    out.enemyimage->color = Color{0.2f, 0.45f, 1, 1};
    out.enemyimage->type = Image::Type::Filled;
    out.enemyimage->SetFillAmount(0);
    // Five empty places under the lit stars, so no wanted level reads as none of five.
    for (int i = 0; i < 5; ++i) {
        GameObject* slot = UiParts::Element("starSlot" + std::to_string(i), wanted, {0, 1},
                                            {static_cast<float>(i) * 60 + 4, 0}, {52, 52});
        Image* image = slot->AddComponent<Image>();
        image->sprite = StarSlotSprite();
        image->raycastTarget = false;
    }
    for (int i = 0; i < 5; ++i) {
        GameObject* star = UiParts::Element("stars" + std::to_string(i), wanted, {0, 1},
                                            {static_cast<float>(i) * 60 + 4, 0}, {52, 52});
        Image* image = star->AddComponent<Image>();
        image->sprite = StarSprite();
        image->raycastTarget = false;
        star->SetActive(false);
        out.stars[static_cast<size_t>(i)] = star;
    }

    out.PauseButton = ButtonTo("PauseButton", canvas, "Pause", {0.5f, 1}, {0, -20}, director, "GamePuase");

    // What to do now: below the hero's health and stamina plate and clear of the wanted stars.
    // Two lines high: the longest mission objectives wrap.
    GameObject* objective = UiParts::Element("ObjectiveBox", canvas, {0.5f, 1}, {0, -200}, {760, 58});
    auto* plate = objective->AddComponent<Image>();
    plate->color = Color{0.03f, 0.04f, 0.07f, 0.45f};
    plate->raycastTarget = false;
    out.ObjectiveText = UiParts::Label("ObjectiveText", objective, "", 20);
}

void BuildDialogue(GameObject* canvas, Level1Canvas::Panels& out) {
    // Left of the hero's round buttons in the lower right corner.
    out.Diloguebox = UiParts::Element("Diloguebox", canvas, {0.5f, 0}, {-80, 30}, {820, 150});
    out.Diloguebox->AddComponent<Image>()->color = PanelColor;
    GameObject* textArea = UiParts::Element("TextArea", out.Diloguebox, {0, 0.5f}, {20, 0}, {630, 130});
    out.DilogueText = UiParts::Label("DilogueText", textArea, "", 26, Text::Anchor::MiddleLeft);
    GameObject* ok = UiParts::Element("Ok", out.Diloguebox, {1, 0.5f}, {-20, 0}, {130, 64});
    ok->AddComponent<Image>()->color = ButtonColor;
    Ok* close = ok->AddComponent<Ok>();
    close->Panel = out.Diloguebox;
    ok->AddComponent<Button>()->onClick.AddListener([close = Ref<Ok>(close)] {
        if (close) close->Off();
    });
    UiParts::Label("Label", ok, "OK", 26)->color = Color::black();
    out.Diloguebox->SetActive(false);
}

// The panels that hold the game take the keyboard and pad highlight, so Return or the pad's A answers
// them at once. The win panel and the dialogue box do not: the game runs on under them, and the
// pad's A is also the jump.
void FocusOn(GameObject* panel, GameObject* button) {
    panel->AddComponent<PanelFocus>()->first = button->GetComponent<Button>();
}

void BuildPanels(GameObject* canvas, const Ref<GameObject>& director, Level1Canvas::Panels& out) {
    out.Pausepanel = Panel("Pausepanel", canvas, "Paused", {520, 420});
    FocusOn(out.Pausepanel,
            ButtonTo("Resume", out.Pausepanel, "Resume", {0.5f, 0.5f}, {0, 40}, director, "GameResume"));
    ButtonTo("Restart", out.Pausepanel, "Restart", {0.5f, 0.5f}, {0, -40}, director, "Restart");
    ButtonTo("Main menu", out.Pausepanel, "Main menu", {0.5f, 0.5f}, {0, -120}, director, "MainMenu");

    out.gunbox = Panel("gunbox", canvas, "Get a weapon?", {620, 320});
    UiParts::Label("Question", UiParts::Element("QuestionBox", out.gunbox, {0.5f, 0.5f}, {0, 20}, {560, 60}),
                   "Visit the weapon shop now?", 26);
    ButtonTo("Yes", out.gunbox, "Yes", {0.5f, 0}, {-130, 40}, director, "Yesselection");
    // Yes leaves the mission for the shop: the highlight starts on staying.
    FocusOn(out.gunbox, ButtonTo("No", out.gunbox, "No", {0.5f, 0}, {130, 40}, director, "No"));

    out.Youwon = Panel("Youwon", canvas, "Mission complete", {620, 440});
    auto* won = out.Youwon->AddComponent<YouwonAd>();
    won->Title = out.Youwon->transform()->Find("Title/Label")->GetComponent<Text>();
    won->Result = UiParts::Label(
        "Result", UiParts::Element("ResultBox", out.Youwon, {0.5f, 1}, {0, -96}, {580, 36}), "", 22);
    ButtonTo("Next", out.Youwon, "Next", {0.5f, 0.5f}, {0, 40}, director, "Next");
    ButtonTo("Restart", out.Youwon, "Restart", {0.5f, 0.5f}, {0, -40}, director, "Restart");
    ButtonTo("Main menu", out.Youwon, "Main menu", {0.5f, 0.5f}, {0, -120}, director, "MainMenu");

    out.youlose = Panel("youlose", canvas, "Mission failed", {620, 380});
    out.youlose->AddComponent<YouloseAd>();
    FocusOn(out.youlose,
            ButtonTo("Restart", out.youlose, "Restart", {0.5f, 0.5f}, {0, 20}, director, "Restart"));
    ButtonTo("Main menu", out.youlose, "Main menu", {0.5f, 0.5f}, {0, -60}, director, "MainMenu");
}
} // namespace

Level1Canvas::Panels Level1Canvas::Build(UIManager& director) {
    Panels out;
    out.canvas = UiParts::Canvas("Canvas");
    out.enemyBars = UiParts::Element("EnemyBars", out.canvas, {0, 0}, {0, 0}, {0, 0});
    out.enemyBars->GetComponent<RectTransform>()->Stretch();
    const Ref<GameObject> target(director.gameObject());
    BuildHud(out.canvas, target, out);
    BuildDialogue(out.canvas, out);
    BuildPanels(out.canvas, target, out);

    director.gunbox = out.gunbox;
    director.Diloguebox = out.Diloguebox;
    director.DilogueText = out.DilogueText;
    director.Pausepanel = out.Pausepanel;
    director.PauseButton = out.PauseButton;
    director.enemyimage = out.enemyimage;
    director.Youwon = out.Youwon;
    director.stars.clear();
    for (GameObject* star : out.stars)
        director.stars.emplace_back(star);
    return out;
}
