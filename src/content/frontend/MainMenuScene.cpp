/*
 * Builds the main menu: a city backdrop, the column of main buttons, and hidden panels for
 * missions, settings, exit and loading. One MenuManager is the hub; the builders store widgets in
 * its fields, and many buttons call it back by handler name. Creation order matters twice: later
 * canvas children draw over earlier ones, and a button that opens a panel can be connected only
 * after that panel exists. For that reason some buttons are created with an empty action and
 * receive their listener in Build.
 */
#include "content/frontend/MainMenuScene.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "content/UiParts.h"
#include "content/creatures/CreatureViewerScene.h"
#include "content/frontend/FrontEndUi.h"
#include "frontend/ControlsScreen.h"
#include "frontend/MenuManager.h"
#include "frontend/PanelFocus.h"
#include "frontend/SettingsPage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kMenuButton{300, 50};
constexpr Vector2 kPanelButton{220, 54};

// Buttons call the menu through its handler registry, as scripts do.
std::function<void()> Call(MenuManager& menu, const char* operation, int arg = 0) {
    return FrontEndUi::Send(menu.gameObject(), operation, arg);
}

// Makes a handler that switches a panel on or off. It holds a Ref, so it does nothing once the
// panel is destroyed.
std::function<void()> Show(GameObject* panel, bool on) {
    return [panel = Ref<GameObject>(panel), on] {
        if (panel) panel->SetActive(on);
    };
}

// The panel of a modal box (its full-screen parent).
GameObject* PanelOf(GameObject* box) {
    // Relies on ModalPanel making the box a direct child of its full-screen panel; another object
    // passed here would yield whatever its parent is.
    return box->transform()->parent()->gameObject();
}

// Put on the panel itself, so that the focus component is switched on and off together with it.
void Focus(GameObject* panel, Selectable* first) {
    panel->AddComponent<PanelFocus>()->first = first;
}

// The name may be a path such as "Box/Controls". The result of Find is used unchecked, so the
// button must already exist under exactly that name.
Button* ButtonIn(GameObject* parent, const char* name) {
    return parent->transform()->Find(name)->GetComponent<Button>();
}

// A padlock on a transparent square: a shackle arch over a body with a keyhole.
std::shared_ptr<const Sprite> PadlockSprite() {
    // The sprite is drawn once and registered by name; the lock marks made later get the
    // registered one back.
    if (auto found = Sprite::Find("Padlock")) return found;
    // Called with coordinates as fractions of the square, v growing upwards, and returns the
    // colour of that point. Measuring x from the middle makes the shape symmetric.
    auto lock = Sprite::Procedural("Padlock", 64, 64, [](float u, float v) {
        const Color ink{0.10f, 0.11f, 0.14f, 1};
        const float x = u - 0.5f;
        const bool body = std::fabs(x) <= 0.34f && v >= 0.06f && v <= 0.56f;
        const float keyholeRound = std::hypot(x, v - 0.36f);
        // The keyhole is a circle of radius 0.07 centred at v 0.36 with a slot 0.06 wide running
        // down to v 0.16. The point u 0.5, v 0.2 lies in the slot and stays clear; u 0.3, v 0.2 is
        // 0.2 off the middle and gets ink.
        const bool keyhole = keyholeRound <= 0.07f || (std::fabs(x) <= 0.03f && v >= 0.16f && v <= 0.36f);
        // Decided before the arch, so the ring below cannot fill in the keyhole where the two
        // shapes overlap.
        if (body) return keyhole ? Color::clear() : ink;
        const float arch = std::hypot(x, v - 0.56f);
        // The shackle is a ring 0.15 to 0.25 from the middle of the body's top edge. Straight
        // above it, v 0.76 is 0.20 away and inked, while v 0.66 is 0.10 away and left clear as the
        // opening.
        return arch >= 0.15f && arch <= 0.25f && v > 0.5f ? ink : Color::clear();
    });
    Sprite::Register(lock);
    return lock;
}

// The mark a level button shows while its mission is locked, at the button's right end.
GameObject* LockMark(Button& button) {
    GameObject* mark = UiParts::Element("Lock", button.gameObject(), {1, 0.5f}, {-8, 0}, {34, 34});
    Image* image = mark->AddComponent<Image>();
    image->sprite = PadlockSprite();
    // The mark covers part of the button, so it must not catch presses meant for the button.
    image->raycastTarget = false;
    return mark;
}
} // namespace

void MainMenuScene::Build(Scene&) {
    BuildBackdrop();
    FrontEndUi::Sounds();
    GameObject* canvas = UiParts::Canvas("Canvas");
    // Made before the panels because their builders fill in its fields and bind buttons to its
    // object.
    auto* menu = GameObject::Create("MenuManager")->AddComponent<MenuManager>();

    FrontEndUi::TextAt("GameTitle", canvas, "WEBCITY", 96, {0.5f, 1}, {0, -24}, {900, 120});
    FrontEndUi::TextAt("Tagline", canvas, "The city needs its hero", 26, {0.5f, 1}, {0, -142}, {900, 40});
    GameObject* balance = UiParts::Element("Balance", canvas, {1, 1}, {-24, -24}, {300, 72});
    balance->AddComponent<Image>()->color = FrontEndUi::kPanel;
    FrontEndUi::TextAt("Caption", balance, "Balance", 18, {0.5f, 1}, {0, -6}, {280, 24});
    menu->TotallScore = FrontEndUi::TextAt("TotallScore", balance, "0", 30, {0.5f, 0}, {0, 4}, {280, 36});

    // Panels come after the column so that they draw over it and take its presses.
    GameObject* column = BuildMainColumn(canvas, *menu);
    GameObject* missions = BuildMissionsPanel(canvas, *menu);
    GameObject* settings = BuildSettingsPanel(canvas, *menu);
    BuildExitPanel(canvas, *menu);
    BuildLoadingPanel(canvas, *menu);
    // The column exists before the panels, so its buttons get their opening action here. The
    // listener is added to the one ClickButton installed, which still plays the click.
    ButtonIn(column, "Missions")->onClick.AddListener(Show(missions, true));
    ButtonIn(column, "Settings")->onClick.AddListener(Show(settings, true));
    ButtonIn(column, "Creatures")->onClick.AddListener([] {
        SceneManager::LoadScene(CreatureViewerScene::kName);
    });
    // The controls screen is built last so that it draws over the settings.
    Ref<ControlsScreen> controls = ControlsScreen::Build(canvas, {{"mouse 0", "Punch"},
                                                                  {"mouse 1", "Kick, car horn"},
                                                                  {"e", "Climb"},
                                                                  {"z", "Fly"},
                                                                  {"q", "Next weapon"},
                                                                  {"left shift", "Sprint"},
                                                                  {"b", "Car door"},
                                                                  {"r", "Rope swing"},
                                                                  {"g", "Web throw"},
                                                                  {"f", "Anchor rope"},
                                                                  {"t", "Rope pull"}});
    // The settings button was created with an empty action because the controls screen did not
    // exist yet. The path goes through "Box", since settings is the full-screen panel and the
    // button is a child of its box.
    ButtonIn(settings, "Box/Controls")->onClick.AddListener([controls] {
        if (controls) controls->Open();
    });
}

// In x and z the hero is at (-3.2, -4.3) and the camera at (-6, -9), which puts the camera about
// 211 degrees round from him; a yaw of 210 therefore makes him face it. Moving either one calls
// for a new angle.
void MainMenuScene::BuildBackdrop() {
    FrontEndUi::Stage({-6, 2.2f, -9}, {0, 3.0f, 20});
    FrontEndUi::Ground(Color{0.30f, 0.31f, 0.33f, 1});
    FrontEndUi::Skyline();
    // Far enough from the camera for his feet to stand inside the picture.
    FrontEndUi::HeroFigure({-3.2f, 0, -4.3f}, 210);
}

// Creates the buttons from a table, top to bottom. An entry with a null operation does not call
// the menu; Build connects it by its name, so renaming one here means changing the lookup there.
GameObject* MainMenuScene::BuildMainColumn(GameObject* canvas, MenuManager& menu) {
    GameObject* column = UiParts::Element("MainColumn", canvas, {0, 0.5f}, {80, -90}, {340, 480});
    struct Entry {
        const char* name;
        const char* caption;
        const char* operation;
    };
    const Entry entries[] = {{"Play", "Play", "PlayGame"},
                             {"Missions", "Missions", nullptr},
                             {"Shop", "Weapon shop", "weaponSelection"},
                             {"Settings", "Settings", nullptr},
                             {"RateUs", "Rate us", "RateUs"},
                             {"MoreGames", "More games", "MoreGames"},
                             {"Creatures", "Creature viewer", nullptr},
                             {"Exit", "Exit", "ExitGame"}};
    // Eight entries 58 apart run from 200 down to -206. With buttons 50 high the lowest edge is
    // -231, still inside the column's half height of 240; a ninth entry would not fit.
    float y = 200;
    for (const Entry& e : entries) {
        // A null operation becomes a lambda that does nothing, not an empty function, because
        // ClickButton calls its action without testing it.
        FrontEndUi::ClickButton(e.name, column, e.caption, kCentre, {0, y}, kMenuButton,
                                e.operation ? Call(menu, e.operation) : std::function<void()>([] {}));
        y -= 58;
    }
    Focus(column, ButtonIn(column, "Play"));
    return column;
}

// Lays the levels out in rows of five and gives the menu a button and a lock mark for each. The
// panel is returned, not the box, so that the caller can show it.
GameObject* MainMenuScene::BuildMissionsPanel(GameObject* canvas, MenuManager& menu) {
    GameObject* box = FrontEndUi::ModalPanel("MissionsPanel", canvas, "Missions", {900, 420});
    GameObject* panel = PanelOf(box);
    for (int level = 0; level < MenuManager::kLevelCount; ++level) {
        // Level index 7 falls in column 2 of the second row: x is -340 + 2 * 170 = 0 and y is -30.
        // There are just two row heights, so an index of 10 or more would land on top of the
        // second row.
        const float x = -340 + (level % 5) * 170.0f, y = level < 5 ? 70 : -30;
        Button* button =
            FrontEndUi::ClickButton("Level" + std::to_string(level + 1), box, std::to_string(level + 1),
                                    kCentre, {x, y}, {140, 70}, Call(menu, "levelselect", level));
        // Both lists grow together, so the same index finds a level's button and its lock.
        menu.LevelButtons.emplace_back(button);
        menu.LevelLocks.emplace_back(LockMark(*button));
    }
    // Starts empty; the menu holds the reference through which the text can be filled in.
    menu.CampaignText = FrontEndUi::TextAt("CampaignText", box, "", 22, kCentre, {0, -75}, {820, 34});
    FrontEndUi::ClickButton("MissionsBack", box, "Back", {0.5f, 0}, {0, 50}, kPanelButton,
                            Show(panel, false));
    Focus(panel, ButtonIn(box, "Level1"));
    return panel;
}

// Two columns of choices under the volumes; each button steps its choice and shows it as its caption.
void MainMenuScene::BuildDisplayRows(GameObject* box, SettingsPage& page) {
    // The handlers are sent to the panel because that is where BuildSettingsPanel puts the
    // SettingsPage.
    GameObject* panel = PanelOf(box);
    struct Row {
        const char* name;
        const char* handler;
        // A pointer to a member, so that the table can say which label field of the page each row
        // fills.
        Ref<Text> SettingsPage::*label;
    };
    const Row rows[] = {{"WindowMode", "ToggleFullscreen", &SettingsPage::WindowLabel},
                        {"Resolution", "NextResolution", &SettingsPage::ResolutionLabel},
                        {"VSync", "ToggleVSync", &SettingsPage::VSyncLabel},
                        {"FrameCap", "NextFrameCap", &SettingsPage::FrameCapLabel},
                        {"CameraMode", "ToggleCamera", &SettingsPage::CameraLabel},
                        {"SprintMode", "ToggleSprintHold", &SettingsPage::SprintLabel},
                        {"InvertY", "ToggleInvertY", &SettingsPage::InvertLabel}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The first four rows go left and the rest right, 62 apart. Row 5 gives x 230 and y -230 -
        // 62 = -292. The right column has three rows, and its free fourth place at -416 holds the
        // look speed slider, so another row would collide with it.
        const float x = i < 4 ? -230 : 230, y = -230 - static_cast<float>(i % 4) * 62;
        Button* b = FrontEndUi::ClickButton(rows[i].name, box, "", {0.5f, 1}, {x, y}, {380, 50},
                                            FrontEndUi::Send(panel, rows[i].handler));
        // The button starts with an empty caption; the page keeps its text here so that it can
        // show the current choice.
        page.*(rows[i].label) = b->GetComponentInChildren<Text>(true);
    }
    FrontEndUi::TextAt("SensitivityLabel", box, "Look speed", 20, {0.5f, 1}, {110, -416}, {140, 40});
    page.SensitivitySlider =
        FrontEndUi::SliderBar("SensitivitySlider", box, {0.5f, 1}, {300, -416}, {220, 24});
}

// Joins two owners behind one pair of buttons: the menu handles sound and the SettingsPage handles
// the rest, so OK and Cancel must each notify both. The page is added to the panel before the rows
// are built, since they store their labels in it.
GameObject* MainMenuScene::BuildSettingsPanel(GameObject* canvas, MenuManager& menu) {
    GameObject* box = FrontEndUi::ModalPanel("SettingsPanel", canvas, "Settings", {1000, 680});
    GameObject* panel = PanelOf(box);
    // Each slider is labelled by what it changes: "BGSound" plays the music.
    FrontEndUi::TextAt("MusicLabel", box, "Music", 22, {0.5f, 1}, {-360, -110}, {200, 40});
    // The field names do not follow the labels: soundeSlider is the music slider and sends
    // "SoundChange", while musicslider is the effects slider and sends "MusicChange". Swapping
    // them by name would cross the two volumes.
    menu.soundeSlider = FrontEndUi::SliderBar("MusicSlider", box, {0.5f, 1}, {-60, -110}, {360, 26});
    // The listener drops the new value and only signals the change; the menu has the slider itself
    // in its field.
    menu.soundeSlider->onValueChanged.AddListener([f = Call(menu, "SoundChange")](float) { f(); });
    FrontEndUi::TextAt("EffectsLabel", box, "Sound effects", 22, {0.5f, 1}, {-360, -160}, {200, 40});
    menu.musicslider = FrontEndUi::SliderBar("EffectsSlider", box, {0.5f, 1}, {-60, -160}, {360, 26});
    menu.musicslider->onValueChanged.AddListener([f = Call(menu, "MusicChange")](float) { f(); });
    // Keeps the button's caption, found by the child name "Label", so that the menu can change the
    // "Sound: on" text.
    menu.SoundToggleLabel = FrontEndUi::ClickButton("SoundToggle", box, "Sound: on", {0.5f, 1}, {300, -135},
                                                    {220, 54}, Call(menu, "ToggleSound"))
                                ->transform()
                                ->Find("Label")
                                ->GetComponent<Text>();

    auto* page = panel->AddComponent<SettingsPage>();
    BuildDisplayRows(box, *page);

    // Confirms the sound and then the page, and hides the panel last, so both handlers run while
    // the panel that carries the page is still active.
    FrontEndUi::ClickButton("SettingsOk", box, "OK", {0.5f, 0}, {-130, 50}, kPanelButton,
                            [ok = Call(menu, "soundyes"), confirm = FrontEndUi::Send(panel, "Confirm"),
                             hide = Show(panel, false)] {
                                ok();
                                confirm();
                                hide();
                            });
    // Mirrors OK with the two cancelling handlers, in the same order and with the hiding last.
    FrontEndUi::ClickButton("SettingsCancel", box, "Cancel", {0.5f, 0}, {130, 50}, kPanelButton,
                            [cancel = Call(menu, "soundNO"), drop = FrontEndUi::Send(panel, "Cancel"),
                             hide = Show(panel, false)] {
                                cancel();
                                drop();
                                hide();
                            });
    // Does nothing but click for now; Build adds the listener that opens the controls screen.
    FrontEndUi::ClickButton("Controls", box, "Controls", {0.5f, 0}, {0, 130}, kPanelButton, [] {});
    Focus(panel, menu.soundeSlider.get());
    return panel;
}

// Yes and No both go to the menu, which also gets the panel so that it can show and hide it.
void MainMenuScene::BuildExitPanel(GameObject* canvas, MenuManager& menu) {
    GameObject* box = FrontEndUi::ModalPanel("ExitPanel", canvas, "Leave the city?", {560, 260});
    FrontEndUi::ClickButton("ExitYes", box, "Yes", {0.5f, 0}, {-130, 60}, kPanelButton, Call(menu, "Yes"));
    FrontEndUi::ClickButton("ExitNo", box, "No", {0.5f, 0}, {130, 60}, kPanelButton, Call(menu, "NO"));
    menu.ExitPanel = PanelOf(box);
    // Focus begins on "No", so a hasty Return or pad press does not leave the game.
    Focus(PanelOf(box), ButtonIn(box, "ExitNo"));
}

// A full-screen cover made without ModalPanel because it needs no box or title. Its colour is
// fully opaque, so the menu disappears behind it, and it stays off until it is activated through
// menu.Loading.
void MainMenuScene::BuildLoadingPanel(GameObject* canvas, MenuManager& menu) {
    GameObject* loading = GameObject::Create("Loading", canvas);
    loading->AddComponent<RectTransform>()->Stretch();
    loading->AddComponent<Image>()->color = Color{0.04f, 0.05f, 0.08f, 1};
    FrontEndUi::TextAt("LoadingText", loading, "Loading the city...", 40, kCentre, {0, 0}, {800, 60});
    loading->SetActive(false);
    menu.Loading = loading;
}
