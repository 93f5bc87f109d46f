/*
 * Puts together a self-contained scene in code: coloured shapes on the ground, a figure made of
 * bare bones, a camera with a sun, and a small UI panel. Build runs four helpers in turn, and they
 * share nothing but the scene they create objects in. After that the panel works through its
 * listeners alone: the button counts presses into the caption and the slider writes its value into
 * the readout.
 */
#include "content/demo/DemoScene.h"

#include <string>

#include "content/UiParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkeletonRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {
// Makes one drawn object with a mesh and a material and adds nothing that collides. The position
// is the centre of the mesh, so a shape that should rest on the ground needs a y of half its
// height.
GameObject* Shape(const char* name, std::shared_ptr<const Mesh> mesh, const Material& material,
                  const Vector3& position, const Vector3& scale = Vector3::one()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(position);
    g->transform()->SetLocalScale(scale);
    g->AddComponent<MeshRenderer>(std::move(mesh), material);
    return g;
}

void BuildWorld() {
    const Color grass{0.36f, 0.55f, 0.30f, 1};
    // Wide enough to meet the fog, in 2 m squares.
    Shape("Ground", Mesh::Plane(),
          Material(grass, TexturePattern::Checker, Color{0.31f, 0.49f, 0.26f, 1}, {100, 100}),
          Vector3::zero(), {20, 1, 20});
    // A box 1.5 high at y 0.75 has its underside at y 0. The wall (2 high at 1.0) and the tower (8
    // high at 4.0) are placed by the same sum.
    Shape("RedBox", Mesh::Box(), Material(Color{0.85f, 0.12f, 0.10f, 1}), {-2.2f, 0.75f, 4.0f},
          {1.5f, 1.5f, 1.5f});
    Shape(
        "BrickWall", Mesh::Box(),
        Material(Color{0.62f, 0.30f, 0.22f, 1}, TexturePattern::Brick, Color{0.8f, 0.78f, 0.72f, 1}, {3, 1}),
        {0.5f, 1.0f, 9.0f}, {6, 2, 0.5f});
    Shape(
        "Tower", Mesh::Box(),
        Material(Color{0.55f, 0.58f, 0.62f, 1}, TexturePattern::Windows, Color{0.2f, 0.3f, 0.45f, 1}, {3, 6}),
        {6.0f, 4.0f, 12.0f}, {3, 8, 3});
    Shape("Capsule", Mesh::Capsule(), Material(Color{0.95f, 0.80f, 0.20f, 1}), {2.4f, 1.0f, 4.5f});
    Shape("Ball", Mesh::Sphere(), Material(Color{0.20f, 0.45f, 0.90f, 1}), {0.2f, 0.5f, 6.0f});
    Shape("Post", Mesh::Cylinder(),
          Material(Color{0.9f, 0.9f, 0.9f, 1}, TexturePattern::Stripes, Color{0.8f, 0.1f, 0.1f, 1}, {1, 4}),
          {-4.5f, 1.0f, 8.0f}, {0.3f, 1.0f, 0.3f});
}

// A stick figure standing on the ground, its bones named as the game's skeletons are.
void BuildFigure() {
    GameObject* figure = GameObject::Create("Figure");
    figure->transform()->SetPosition({-0.6f, 0, 3.0f});
    figure->transform()->SetRotation(Quaternion::Euler(0, 160, 0));
    // Positions are relative to the parent bone, so moving one bone carries along the bones below
    // it.
    auto bone = [](const char* name, GameObject* parent, const Vector3& local) {
        GameObject* b = GameObject::Create(name, parent);
        b->transform()->SetLocalPosition(local);
        return b;
    };
    // Heights add up down the chain: 0.95 for the hips, less 0.05, 0.43 and 0.42, leaves the feet
    // at 0.05, just above the ground. Upwards, 0.25, 0.3 and 0.1 put the head at 1.6. A change to
    // one leg offset therefore needs a matching change here.
    GameObject* hips = bone(SkeletonRenderer::kHipBone, figure, {0, 0.95f, 0});
    GameObject* spine = bone("mixamorig:Spine", hips, {0, 0.25f, 0});
    GameObject* neck = bone("mixamorig:Neck", spine, {0, 0.3f, 0});
    bone("mixamorig:Head", neck, {0, 0.1f, 0});
    // One pass per side: the sign mirrors the x offsets while y and z stay the same, so both
    // halves of the body match.
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "Left" : "Right";
        // The joined name is a temporary that lives until the call returns, long enough for bone
        // to create the object from it.
        GameObject* arm = bone(("mixamorig:" + s + "Arm").c_str(), spine, {0.2f * side, 0.25f, 0});
        GameObject* fore = bone(("mixamorig:" + s + "ForeArm").c_str(), arm, {0.1f * side, -0.28f, 0.02f});
        bone(("mixamorig:" + s + "Hand").c_str(), fore, {0.02f * side, -0.25f, 0.06f});
        GameObject* leg = bone(("mixamorig:" + s + "UpLeg").c_str(), hips, {0.1f * side, -0.05f, 0});
        GameObject* knee = bone(("mixamorig:" + s + "Leg").c_str(), leg, {0, -0.43f, 0.02f});
        bone(("mixamorig:" + s + "Foot").c_str(), knee, {0, -0.42f, -0.02f});
    }
    figure->AddComponent<SkeletonRenderer>();
}

void BuildCameraAndLight() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 3.2f, -4.5f});
    cam->transform()->LookAt(Vector3{0, 0.8f, 6.0f});
    const Camera* camera = cam->AddComponent<Camera>();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.015f;
    // Taking the fog colour from the camera's background lets the far edge of the ground fade into
    // the sky instead of ending in a visible line.
    RenderSettings::fogColor = camera->backgroundColor;
}

void BuildPanel() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    OnScreenControls::Build(canvas);
    GameObject* panel = UiParts::Element("Panel", canvas, {0, 1}, {20, -20}, {300, 190});
    // Anchor and pivot are both the top left corner, so the offset {20, -20} is the gap between
    // the panel's own corner and that of the canvas.
    panel->GetComponent<RectTransform>()->pivot = {0, 1};
    panel->AddComponent<Image>()->color = Color{0.08f, 0.10f, 0.16f, 0.85f};

    GameObject* title = UiParts::Element("Title", panel, {0.5f, 1}, {0, -25}, {280, 36});
    Text* caption = UiParts::Label("Caption", title, "webcity demo", 22, Text::Anchor::MiddleCenter, 6);

    GameObject* button = UiParts::Element("Button", panel, {0.5f, 1}, {0, -75}, {220, 44});
    button->AddComponent<Image>()->color = Color{0.16f, 0.55f, 0.30f, 1};
    Button* press = button->AddComponent<Button>();
    UiParts::Label("Label", button, "Press", 20, Text::Anchor::MiddleCenter, 6);

    GameObject* slider = UiParts::Element("Slider", panel, {0.5f, 1}, {0, -130}, {240, 20});
    slider->AddComponent<Image>()->color = Color{0.25f, 0.27f, 0.33f, 1};
    GameObject* fill = GameObject::Create("Fill", slider);
    RectTransform* fillRect = fill->AddComponent<RectTransform>();
    fillRect->Stretch();
    fill->AddComponent<Image>()->color = Color{0.30f, 0.62f, 0.95f, 1};
    Slider* s = slider->AddComponent<Slider>();
    s->fillRect = fillRect;
    // Sets the start value without calling listeners; it has to agree with the readout's first
    // text, "slider 0.50", which is written by hand below.
    s->SetValueWithoutNotify(0.5f);

    GameObject* readout = UiParts::Element("Readout", panel, {0.5f, 1}, {0, -168}, {280, 30});
    Text* value = UiParts::Label("Value", readout, "slider 0.50", 16, Text::Anchor::MiddleCenter, 6);
    // The count lives inside the handler, which is why the lambda is mutable. It goes up before it
    // is shown, so the first press reads "pressed 1", and it stands still if the caption is gone.
    press->onClick.AddListener([caption = Ref<Text>(caption), count = 0]() mutable {
        if (caption) caption->text = "pressed " + std::to_string(++count);
    });
    s->onValueChanged.AddListener([value = Ref<Text>(value)](float v) {
        // to_string writes six decimals, so 0.5 becomes "0.500000" and its first four characters
        // are "0.50". The cut gives two decimals as long as the value is at least 0 and below 10;
        // it truncates and does not round.
        if (value) value->text = "slider " + std::to_string(v).substr(0, 4);
    });
}
} // namespace

void DemoScene::Register() {
    SceneManager::Register(kName, kBuildIndex, Build);
}

void DemoScene::Build(Scene&) {
    BuildWorld();
    BuildFigure();
    BuildCameraAndLight();
    BuildPanel();
}
