/*
 * Supplies the shared pieces that front-end scenes are assembled from: stage, scenery, hero
 * figure, sounds and interface parts. A scene calls them from its Build and wires the results
 * together; nothing here keeps a pointer to what it made. The link between sounds and buttons is a
 * name: Sounds creates the effects object and ClickButton looks it up at each press. Handlers made
 * by Send find their target through a Ref, so they may outlive it.
 */
#include "content/frontend/FrontEndUi.h"

#include "content/UiParts.h"
#include "content/level1/CityDistrict.h"
#include "frontend/DisplaySettings.h"
#include "frontend/Volumes.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetPath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkeletonRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

const Color FrontEndUi::kButton{0.92f, 0.76f, 0.18f, 1};
const Color FrontEndUi::kPanel{0.06f, 0.08f, 0.12f, 0.92f};

// Also sets the global fog and applies the stored display settings, so calling it changes more
// than the objects it creates. The fog takes the camera's background colour to make distant things
// blend into it.
GameObject* FrontEndUi::Stage(const Vector3& position, const Vector3& target) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition(position);
    cam->transform()->LookAt(target);
    const Camera* camera = cam->AddComponent<Camera>();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(40, -40, 0));
    sun->AddComponent<Light>()->intensity = 1.1f;
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.008f;
    RenderSettings::fogColor = camera->backgroundColor;
    // The gameplay scene paces its own frames; the menus follow the player's choice.
    DisplaySettings::Stored().Apply(false);
    return cam;
}

// Reads the city's layout and draws the building pieces alone, as boxes under one parent. Other
// kinds are skipped.
GameObject* FrontEndUi::Skyline() {
    GameObject* city = GameObject::Create("Skyline");
    for (const CityDistrict::Piece& p : CityDistrict::Layout()) {
        if (p.kind != CityDistrict::Kind::Building) continue;
        GameObject* g = GameObject::Create(p.name, city);
        g->transform()->SetPosition(p.center);
        g->transform()->SetLocalScale(p.size);
        // The window pattern repeats about once per 4 units of width and 3.5 of height, so windows
        // keep their size on different buildings: one 20 wide and 35 high gets 5 by 10.
        g->AddComponent<MeshRenderer>(Mesh::Box(), Material(p.color, TexturePattern::Windows,
                                                            Color{0.22f, 0.30f, 0.42f, 1},
                                                            Vector2(p.size.x / 4, p.size.y / 3.5f)));
    }
    return city;
}

// The second checker colour is the given one at 85 percent, so a caller picks a single colour; a
// channel of 0.30 gives 0.255 in the darker squares.
GameObject* FrontEndUi::Ground(const Color& color) {
    GameObject* g = GameObject::Create("Ground");
    g->transform()->SetLocalScale({40, 1, 40});
    g->AddComponent<MeshRenderer>(
         Mesh::Plane(), Material(color, TexturePattern::Checker,
                                 Color{color.r * 0.85f, color.g * 0.85f, color.b * 0.85f, 1}, {80, 80}))
        ->castShadows = false;
    return g;
}

void FrontEndUi::Sounds() {
    // The object names come from Volumes, and the click handlers search for the effects source by
    // that same name, so both sides must use the constant.
    auto* music = GameObject::Create(Volumes::kMusic)->AddComponent<AudioSource>();
    music->clip = AudioClips::Synth("menu_music");
    music->loop = true;
    auto* clicks = GameObject::Create(Volumes::kEffects)->AddComponent<AudioSource>();
    clicks->clip = AudioClips::Synth("button");
    // Without this the click would sound once as the scene starts.
    clicks->playOnAwake = false;
    // Comes last so that both sources exist when the stored volumes are applied.
    Volumes::ApplyStored();
}

GameObject* FrontEndUi::HeroFigure(const Vector3& position, float yaw) {
    // Loaded by the first call and shared by later figures. A failed load throws and leaves the
    // static unset, so the next call tries again.
    static const std::shared_ptr<const AnimationClip> idle =
        AnimationClip::Load(AssetPath::Resolve("anim/clips/idle.json"));
    GameObject* hero = GameObject::Create("HeroFigure");
    hero->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
    // Creates the bones under the hero, for the renderer to draw and the idle clip to move.
    HumanoidSkeleton::Build(hero);
    auto* figure = hero->AddComponent<SkeletonRenderer>();
    figure->material = Material(Color{0.80f, 0.10f, 0.12f, 1}, TexturePattern::Checker,
                                Color{0.12f, 0.20f, 0.65f, 1}, Vector2(2, 2));
    figure->limbRadius = 0.07f;
    figure->skinned = true;
    figure->look = BodyLook::Suit();
    auto* animation = hero->AddComponent<Animation>();
    animation->AddClip(idle, "idle");
    animation->defaultClip = "idle";
    return hero;
}

// The handler name is kept as a bare pointer and not copied, so it must outlive the returned
// function. String literals do; the c_str() of a local string would not.
std::function<void()> FrontEndUi::Send(GameObject* target, const char* handler, int arg) {
    return [target = Ref<GameObject>(target), handler, arg] {
        if (target) target->SendEvent(handler, arg);
    };
}

Button* FrontEndUi::ClickButton(const std::string& name, GameObject* parent, const std::string& caption,
                                Vector2 anchor, Vector2 position, Vector2 size,
                                std::function<void()> action) {
    // Plays the click before running the action, because the action may hide the panel or leave
    // the scene. The source is looked up at press time, so a scene without the effects object has
    // silent buttons that still work. The action must not be empty, as calling an empty
    // std::function throws; pass a lambda that does nothing instead.
    Button* button = UiParts::ButtonWith(name, parent, caption, anchor, position, size, kButton,
                                         [action = std::move(action)] {
                                             if (GameObject* go = GameObject::Find(Volumes::kEffects))
                                                 if (auto* s = go->GetComponent<AudioSource>()) s->Play();
                                             action();
                                         });
    // Plain enough to see from the sofa which button the pad or the arrow keys are on.
    button->colors.highlightedColor = Color{0.85f, 0.85f, 0.85f, 1};
    button->colors.selectedColor = Color{0.62f, 0.62f, 0.62f, 1};
    return button;
}

Slider* FrontEndUi::SliderBar(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                              Vector2 size) {
    GameObject* bar = UiParts::Element(name, parent, anchor, position, size);
    bar->AddComponent<Image>()->color = Color{0.25f, 0.27f, 0.33f, 1};
    GameObject* fill = GameObject::Create("Fill", bar);
    RectTransform* fillRect = fill->AddComponent<RectTransform>();
    fillRect->Stretch();
    Image* fillImage = fill->AddComponent<Image>();
    fillImage->color = Color{0.30f, 0.62f, 0.95f, 1};
    // The fill lies over the bar, so it is taken out of hit testing and presses on it reach the
    // slider beneath.
    fillImage->raycastTarget = false;
    Slider* slider = bar->AddComponent<Slider>();
    slider->fillRect = fillRect;
    return slider;
}

// The given name belongs to the holder that carries the placement; the returned Text is the label
// made in it, which callers keep when they want to change the words.
Text* FrontEndUi::TextAt(const std::string& name, GameObject* parent, const std::string& value, int fontSize,
                         Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* holder = UiParts::Element(name, parent, anchor, position, size);
    return UiParts::Label("Text", holder, value, fontSize, Text::Anchor::MiddleCenter, 0);
}

GameObject* FrontEndUi::ModalPanel(const std::string& name, GameObject* canvas, const std::string& title,
                                   Vector2 size) {
    GameObject* panel = GameObject::Create(name, canvas);
    panel->AddComponent<RectTransform>()->Stretch();
    // The dimming image covers the whole canvas and stays a raycast target, which is what keeps
    // presses from reaching the controls behind.
    panel->AddComponent<Image>()->color = Color{0, 0, 0, 0.55f};
    GameObject* box = UiParts::Element("Box", panel, {0.5f, 0.5f}, {0, 0}, size);
    box->AddComponent<Image>()->color = kPanel;
    TextAt("Title", box, title, 34, {0.5f, 1}, {0, -36}, {size.x - 40, 48});
    // Starts switched off. A caller that wants to show it must activate the box's parent, not the
    // returned box.
    panel->SetActive(false);
    return box;
}
