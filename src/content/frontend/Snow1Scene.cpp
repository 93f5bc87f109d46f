/*
 * Sets up a small snow scene from spheres, cylinders and boxes, with one hero figure for each suit
 * style. Build stages the camera and the scenery first, then the "SnowYard" object, which holds
 * the list of figures and the components for leaving, and last the canvas. Both buttons send named
 * operations to the yard, so it has to be created before them.
 */
#include "content/frontend/Snow1Scene.h"

#include <string>

#include "content/UiParts.h"
#include "content/frontend/FrontEndUi.h"
#include "frontend/DataImplementation.h"
#include "frontend/PanelFocus.h"
#include "missions/LevelLoad.h"
#include "missions/Managing.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkeletonRenderer.h"
#include "platform/ui/Button.h"

namespace {
// The mesh pointer is taken by value and moved on into the renderer. No parent is given, so the
// position is in world space.
void Shape(const char* name, std::shared_ptr<const Mesh> mesh, const Color& color, const Vector3& position,
           const Vector3& scale) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(position);
    g->transform()->SetLocalScale(scale);
    g->AddComponent<MeshRenderer>(std::move(mesh), Material(color));
}

// Each ball sinks a little into the one below: with a sphere of diameter 1, the base reaches up to
// 0.9 and the body starts at 0.775. The nose points towards negative z, where the camera stands.
void Snowman(const Vector3& at) {
    const Color snow{0.95f, 0.96f, 0.98f, 1};
    Shape("SnowmanBase", Mesh::Sphere(), snow, at + Vector3{0, 0.45f, 0}, {0.9f, 0.9f, 0.9f});
    Shape("SnowmanBody", Mesh::Sphere(), snow, at + Vector3{0, 1.1f, 0}, {0.65f, 0.65f, 0.65f});
    Shape("SnowmanHead", Mesh::Sphere(), snow, at + Vector3{0, 1.6f, 0}, {0.42f, 0.42f, 0.42f});
    Shape("SnowmanNose", Mesh::Box(), Color{0.95f, 0.45f, 0.1f, 1}, at + Vector3{0, 1.6f, -0.25f},
          {0.06f, 0.06f, 0.2f});
}

void FirTree(const Vector3& at, float height) {
    Shape("Trunk", Mesh::Cylinder(), Color{0.35f, 0.22f, 0.12f, 1}, at + Vector3{0, 0.4f, 0},
          {0.25f, 0.4f, 0.25f});
    for (int tier = 0; tier < 3; ++tier) {
        const float w = (1.6f - tier * 0.45f) * height / 4;
        Shape("Needles", Mesh::Sphere(), Color{0.12f, 0.36f, 0.20f, 1},
              at + Vector3{0, (1.2f + tier * 0.9f) * height / 4, 0}, {w, height / 4, w});
    }
}

struct Style {
    const char* name;
    Color suit, trim;
};
// The position in this table is also the figure's position in the list that Build fills, so
// reordering the styles changes which figure an index means.
constexpr Style kStyles[] = {{"Classic", {0.80f, 0.10f, 0.12f, 1}, {0.12f, 0.20f, 0.65f, 1}},
                             {"Stealth", {0.10f, 0.10f, 0.12f, 1}, {0.40f, 0.40f, 0.45f, 1}},
                             {"Arctic", {0.92f, 0.94f, 0.97f, 1}, {0.25f, 0.55f, 0.85f, 1}},
                             {"Gold", {0.88f, 0.70f, 0.18f, 1}, {0.10f, 0.10f, 0.10f, 1}}};

} // namespace

void Snow1Scene::Register() {
    SceneManager::Register(kName, kBuildIndex, Build);
}

void Snow1Scene::Build(Scene&) {
    GameObject* cam = FrontEndUi::Stage({0, 2.2f, -6.5f}, {0, 1.0f, 0});
    cam->GetComponent<Camera>()->backgroundColor = Color{0.78f, 0.84f, 0.90f, 1};
    FrontEndUi::Ground(Color{0.93f, 0.94f, 0.97f, 1});
    FrontEndUi::Sounds();
    Snowman({-2.6f, 0, 1.5f});
    // Trees further back are taller: z of 3.0 gives a height of 4.1 and z of 9.5 gives 5.4, which
    // offsets some of the shrinking with distance.
    for (const Vector3& at : {Vector3{3.2f, 0, 3.0f}, Vector3{-4.5f, 0, 5.0f}, Vector3{1.0f, 0, 7.0f},
                              Vector3{5.5f, 0, 8.0f}, Vector3{-1.8f, 0, 9.5f}})
        FirTree(at, 3.5f + at.z * 0.2f);

    GameObject* yard = GameObject::Create("SnowYard");
    auto* shown = yard->AddComponent<DataImplementation>();
    // The figures all stand on the same spot, so they would overlap if several stayed active.
    for (const Style& style : kStyles) {
        GameObject* hero = FrontEndUi::HeroFigure({0.6f, 0, 0}, 200);
        hero->name = std::string("Variant") + style.name;
        // Each figure gets a newly made material, so one style's colours do not carry over to the
        // next.
        hero->GetComponent<SkeletonRenderer>()->material =
            Material(style.suit, TexturePattern::Checker, style.trim, Vector2(2, 2));
        shown->Bikes.emplace_back(hero);
    }
    // Both components go on the yard because it is the object the two buttons below send "Quit"
    // and "LoadScene" to.
    yard->AddComponent<LevelLoad>();
    yard->AddComponent<Managing>();

    GameObject* canvas = UiParts::Canvas("Canvas");
    FrontEndUi::TextAt("Title", canvas, "Snow yard", 52, {0.5f, 1}, {0, -24}, {800, 70});
    Button* menu = FrontEndUi::ClickButton("Menu", canvas, "Main menu", {0.5f, 0}, {-170, 40}, {280, 56},
                                           FrontEndUi::Send(yard, "Quit"));
    FrontEndUi::ClickButton("Play", canvas, "Into the city", {0.5f, 0}, {170, 40}, {280, 56},
                            FrontEndUi::Send(yard, "LoadScene"));
    canvas->AddComponent<PanelFocus>()->first = menu;
}
