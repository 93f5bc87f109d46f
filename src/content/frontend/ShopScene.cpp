/*
 * Sets up a weapon shop in code: a stage with a pedestal and three weapon models made of boxes,
 * and a canvas of panels and buttons over it. Register ties two scene names to the same Build,
 * whose flag changes only the way back. A weapon is known by its position alone, so BuildModels,
 * kItems and kPrices must keep the order sword, pistol, rifle. The carousel, the till and the way
 * back sit on one "Shop" object that buttons address by operation name, so it has to exist before
 * them.
 */
#include "content/frontend/ShopScene.h"

#include <string>

#include "adversaries/RotateCylinder.h"
#include "content/UiParts.h"
#include "content/frontend/ColourScene.h"
#include "content/frontend/FrontEndUi.h"
#include "frontend/Buy.h"
#include "frontend/CarSelector.h"
#include "frontend/PanelFocus.h"
#include "missions/LevelLoad.h"
#include "missions/Managing.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
const Color kSteel{0.78f, 0.80f, 0.84f, 1}, kGunMetal{0.16f, 0.16f, 0.18f, 1}, kWood{0.48f, 0.30f, 0.15f, 1},
    kGold{0.85f, 0.68f, 0.20f, 1};

// Position and size are local to the model, so the 1.6 scale set in Model applies on top: the
// sword's 0.62 blade comes out 0.992 high.
void Part(GameObject* model, const char* name, const Vector3& position, const Vector3& size,
          const Color& color) {
    GameObject* g = GameObject::Create(name, model);
    g->transform()->SetLocalPosition(position);
    g->transform()->SetLocalScale(size);
    g->AddComponent<MeshRenderer>(Mesh::Box(), Material(color));
}

// Makes the empty root that Part hangs its boxes on. The three roots share one spot above the
// pedestal, so weapons overlap whenever more than one root is active.
GameObject* Model(const char* name) {
    GameObject* model = GameObject::Create(name);
    model->transform()->SetPosition({0, 1.3f, 0});
    model->transform()->SetLocalScale({1.6f, 1.6f, 1.6f});
    model->AddComponent<RotateCylinder>()->speed = 45;
    return model;
}

struct Item {
    const char* name;
    const char* about;
};
// Build reads this with the model's index, so a new entry needs a model and a price at the same
// position.
constexpr Item kItems[] = {
    {"Sword", "Three-blow combos up close.\nDraw it with Q twice."},
    {"Pistol", "Quick shots at range.\nAim with the camera."},
    {"Rifle", "Heavy shots, long range.\nFor the toughest gangs."},
};

} // namespace

// The lambdas ignore the Scene argument and fix the flag, so the name that was loaded decides
// where Back leads.
void ShopScene::Register() {
    SceneManager::Register(kFromMenu, kFromMenuIndex, [](Scene&) { Build(false); });
    SceneManager::Register(kFromMission, kFromMissionIndex, [](Scene&) { Build(true); });
}

// The order of the returned array becomes the weapon's index in Build: 0 sword, 1 pistol, 2 rifle.
std::array<GameObject*, 3> ShopScene::BuildModels() {
    GameObject* sword = Model("SwordModel");
    Part(sword, "Blade", {0, 0.12f, 0}, {0.04f, 0.62f, 0.1f}, kSteel);
    Part(sword, "Guard", {0, -0.2f, 0}, {0.07f, 0.04f, 0.3f}, kGold);
    Part(sword, "Grip", {0, -0.31f, 0}, {0.05f, 0.2f, 0.05f}, kWood);

    GameObject* pistol = Model("PistolModel");
    Part(pistol, "Slide", {0, 0.1f, 0.05f}, {0.12f, 0.14f, 0.55f}, kGunMetal);
    Part(pistol, "Grip", {0, -0.12f, -0.14f}, {0.1f, 0.34f, 0.14f}, kWood);
    Part(pistol, "Muzzle", {0, 0.1f, 0.36f}, {0.06f, 0.06f, 0.1f}, kSteel);

    GameObject* rifle = Model("RifleModel");
    Part(rifle, "Barrel", {0, 0.08f, 0.45f}, {0.06f, 0.06f, 0.9f}, kSteel);
    Part(rifle, "Body", {0, 0.06f, -0.05f}, {0.12f, 0.16f, 0.6f}, kGunMetal);
    Part(rifle, "Stock", {0, -0.02f, -0.55f}, {0.1f, 0.22f, 0.4f}, kWood);
    Part(rifle, "Magazine", {0, -0.15f, 0.05f}, {0.08f, 0.26f, 0.1f}, kGunMetal);
    return {sword, pistol, rifle};
}

void ShopScene::Build(bool fromMission) {
    FrontEndUi::Stage({0, 1.7f, -3.0f}, {0, 1.2f, 0});
    FrontEndUi::Ground(Color{0.22f, 0.24f, 0.30f, 1});
    FrontEndUi::Sounds();
    GameObject* pedestal = GameObject::Create("Pedestal");
    pedestal->transform()->SetPosition({0, 0.2f, 0});
    pedestal->transform()->SetLocalScale({1.0f, 0.2f, 1.0f});
    pedestal->AddComponent<MeshRenderer>(Mesh::Cylinder(), Material(Color{0.55f, 0.56f, 0.60f, 1}));
    const std::array<GameObject*, 3> models = BuildModels();

    GameObject* canvas = UiParts::Canvas("Canvas");
    GameObject* shop = GameObject::Create("Shop");
    auto* carousel = shop->AddComponent<CarSelector>();
    auto* till = shop->AddComponent<Buy>();
    // Copies the prices in model order, so price[1] is the pistol's 150.
    till->price.assign(kPrices.begin(), kPrices.end());

    FrontEndUi::TextAt("Title", canvas, "Weapon shop", 56, {0.5f, 1}, {0, -24}, {800, 70});
    GameObject* balance = UiParts::Element("Balance", canvas, {1, 1}, {-24, -24}, {300, 72});
    balance->AddComponent<Image>()->color = FrontEndUi::kPanel;
    FrontEndUi::TextAt("Caption", balance, "Balance", 18, {0.5f, 1}, {0, -6}, {280, 24});
    till->scoretext = FrontEndUi::TextAt("scoretext", balance, "0", 30, {0.5f, 0}, {0, 4}, {280, 36});

    // Each pass appends to all three lists, which keeps them in step: index 2 is the rifle's
    // panel, its model in both components and its price of 300. The panels lie on the same spot,
    // so only one can be read at a time.
    for (size_t i = 0; i < models.size(); ++i) {
        GameObject* panel = UiParts::Element(std::string("Requirement") + kItems[i].name, canvas, {0, 0.5f},
                                             {30, 60}, {320, 200});
        panel->AddComponent<Image>()->color = FrontEndUi::kPanel;
        FrontEndUi::TextAt("Name", panel, kItems[i].name, 40, {0.5f, 1}, {0, -14}, {300, 50});
        FrontEndUi::TextAt("About", panel, kItems[i].about, 20, {0.5f, 0}, {0, 20}, {300, 100});
        carousel->REQUREMENTS.emplace_back(panel);
        carousel->BIkes.emplace_back(models[i]);
        till->Bikes.emplace_back(models[i]);
    }
    // Operation names are plain text that the compiler does not check, odd spelling included, so
    // renaming an operation means changing its string here too.
    carousel->leftbtn = FrontEndUi::ClickButton("Previous", canvas, "<", kCentre, {-220, 40}, {80, 80},
                                                FrontEndUi::Send(shop, "previus"))
                            ->gameObject();
    carousel->rightbtn = FrontEndUi::ClickButton("NextItem", canvas, ">", kCentre, {220, 40}, {80, 80},
                                                 FrontEndUi::Send(shop, "Next"))
                             ->gameObject();

    GameObject* tag = UiParts::Element("Amoutimage", canvas, {0.5f, 0}, {-150, 150}, {240, 64});
    tag->AddComponent<Image>()->color = FrontEndUi::kPanel;
    FrontEndUi::TextAt("Caption", tag, "Price", 16, {0.5f, 1}, {0, -4}, {220, 22});
    till->scoretext1 = FrontEndUi::TextAt("scoretext1", tag, "", 28, {0.5f, 0}, {0, 4}, {220, 34});
    // The field called Bought holds the "Locked" label, so making this object active shows the
    // word Locked.
    till->Bought = FrontEndUi::TextAt("Locked", tag, "Locked", 16, {1, 1}, {-6, -4}, {70, 22})->gameObject();
    Button* buy = FrontEndUi::ClickButton("Buybtn1", canvas, "Buy", {0.5f, 0}, {130, 155}, {220, 56},
                                          FrontEndUi::Send(shop, "Buy1"));
    till->Buybtn1 = buy->gameObject();
    // Centred on 0 and 260 wide, this button covers -130 to 130 and runs into both the price tag
    // (-270 to -30) and Buy (20 to 240). They cannot usefully be shown together, and the till
    // holds a reference to each of the three.
    Button* play = FrontEndUi::ClickButton("Playbtn", canvas, "Choose suit", {0.5f, 0}, {0, 155}, {260, 56},
                                           [] { SceneManager::LoadScene(ColourScene::kName); });
    // A child of the button, so it shows and hides with it.
    FrontEndUi::TextAt("Owned", play->gameObject(), "Bought", 20, {0.5f, 1}, {0, 30}, {240, 26});
    till->Playbtn = play->gameObject();
    till->Amoutimage = tag;

    GameObject* notBought = UiParts::Element("NotBought", canvas, kCentre, {0, -60}, {520, 60});
    notBought->AddComponent<Image>()->color = Color{0.55f, 0.10f, 0.10f, 0.92f};
    FrontEndUi::TextAt("Text", notBought, "Not enough points yet", 26, kCentre, {0, 0}, {500, 50});
    // Hidden from the start so the scene does not open with the message. The till is given the
    // object itself, so it need not look it up while inactive.
    notBought->SetActive(false);
    till->NotBought = notBought;

    FrontEndUi::ClickButton("Watchvideo", canvas, "Watch a video: +50", {0, 0}, {30, 30}, {300, 56},
                            FrontEndUi::Send(shop, "Watchvideo"));
    // The component and the operation sent by Back go in pairs: Managing with "LoadScene",
    // LevelLoad with "Quit". Change them together.
    if (fromMission) {
        shop->AddComponent<Managing>();
        FrontEndUi::ClickButton("Back", canvas, "Back to the mission", {1, 0}, {-30, 30}, {300, 56},
                                FrontEndUi::Send(shop, "LoadScene"));
    } else {
        shop->AddComponent<LevelLoad>();
        FrontEndUi::ClickButton("Back", canvas, "Main menu", {1, 0}, {-30, 30}, {300, 56},
                                FrontEndUi::Send(shop, "Quit"));
    }
    canvas->AddComponent<PanelFocus>()->first = buy;
}
