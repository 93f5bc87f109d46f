/*
 * Builds the gameplay scene in one fixed sequence: the city and its navigation, light and sounds,
 * then the hero and what depends on him. City pieces come as plain data from CityLayout, and
 * BuildPiece turns each into an object with a surface, a mesh and a collider as needed. The hero
 * also serves as the shared carrier: his HUD and camera are stored on him and read by the mission,
 * map and traffic builders that run later. The stored level index sets the direction in which the
 * camera first looks.
 */
#include "content/level1/Level1Scene.h"

#include <cmath>
#include <utility>

#include "camera/CameraOrbit.h"
#include "content/level1/CityDistrict.h"
#include "content/level1/CityLayout.h"
#include "content/level1/HeroHud.h"
#include "content/level1/HeroRig.h"
#include "content/level1/Level1Missions.h"
#include "content/level1/Level1Streets.h"
#include "content/level1/Level1Traffic.h"
#include "content/level1/StreetFurniture.h"
#include "hero/FallRescue.h"
#include "hero/HeroCtrl.h"
#include "missions/ProgressKeys.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/CameraRig.h"
#include "platform/character/FollowCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshArea.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/OnScreenControls.h"

namespace {
using Kind = CityDistrict::Kind;

// Picks the surface by kind and derives the pattern's repeats from the piece's size, so windows
// and bricks keep their scale on large and small pieces. A building 20 wide and 14 high gets 5 by
// 4 repeats.
Material SurfaceFor(const CityDistrict::Piece& p) {
    const Color darker = p.color * 0.7f;
    switch (p.kind) {
    case Kind::Building:
        return Material(p.color, TexturePattern::Windows, Color{0.22f, 0.30f, 0.42f, 1},
                        Vector2(p.size.x / 4, p.size.y / 3.5f));
    case Kind::Wall:
    case Kind::Boundary:
        // A wall's length is taken from z: 12 long and 3 high gives 8 by 5 repeats.
        return Material(p.color, TexturePattern::Brick, Color{0.80f, 0.78f, 0.72f, 1},
                        Vector2(p.size.z / 1.5f, p.size.y / 0.6f));
    case Kind::Sidewalk:
        return Material(p.color, TexturePattern::Checker, darker, Vector2(p.size.x / 2, p.size.z / 2));
    case Kind::Marking:
        // One of the two sides is the thin one, so their sum is about the length whichever way the
        // marking runs. A line of 0.3 by 11.7 gets 12 / 6 = 2 repeats.
        return Material(p.color, TexturePattern::Stripes, Color{0.17f, 0.17f, 0.19f, 1},
                        Vector2(1, (p.size.x + p.size.z) / 6));
    default:
        return Material(p.color);
    }
}

std::shared_ptr<const Mesh> MeshFor(Kind kind) {
    switch (kind) {
    case Kind::Tree:
        return Mesh::Cylinder();
    case Kind::Foliage:
        return Mesh::Sphere();
    default:
        return Mesh::Box();
    }
}

// Being visible and being solid are independent: a piece may be drawn without a collider, or block
// without being drawn. A tree 6 high gets a vertical scale of 3, because its cylinder is already
// two units tall.
void BuildPiece(const CityDistrict::Piece& p, GameObject* city) {
    GameObject* g = GameObject::Create(p.name, city);
    g->layer = p.layer;
    g->tag = p.tag;
    Transform* t = g->transform();
    t->SetPositionAndRotation(p.center, Quaternion::Euler(p.pitch, p.yaw, 0));
    // A cylinder is two units tall.
    t->SetLocalScale(p.kind == Kind::Tree ? Vector3(p.size.x, p.size.y * 0.5f, p.size.z) : p.size);
    if (p.visible) {
        auto* renderer = g->AddComponent<MeshRenderer>(MeshFor(p.kind), SurfaceFor(p));
        // Ground, markings and water lie flat, so their shadows would add nothing.
        renderer->castShadows = p.kind != Kind::Ground && p.kind != Kind::Marking && p.kind != Kind::Water;
    }
    if (!p.solid) return;
    // Walkable is the default, so just the pieces that differ from it carry a NavMeshArea.
    if (const int area = Level1Streets::AreaFor(p.kind); area != NavMeshArea::Walkable)
        g->AddComponent<NavMeshArea>()->area = area;
    auto* box = g->AddComponent<BoxCollider>();
    // The collider's box has its own centre and size in the piece, so it can differ from the drawn
    // shape.
    box->SetCenter(p.colliderCenter);
    box->SetSize(p.colliderSize);
    box->SetIsTrigger(p.trigger);
}
} // namespace

// Hands over Build as a function to call when the scene is loaded; nothing is created here.
void Level1Scene::Register() {
    SceneManager::Register(kName, kBuildIndex, Build);
}

// Navigation follows the city pieces and furniture it has to take into account.
void Level1Scene::Build(Scene&) {
    BuildDistrict();
    StreetFurniture::Build(StreetFurniture::Layout(CityLayout::Get()));
    Level1Streets::BuildNavigation();
    BuildSun();
    BuildSounds();
    HeroCtrl* hero = HeroRig::Build(CityDistrict::HeroStart(), 0);
    AddFallRescue(*hero);
    BuildCamera(hero->gameObject());
    // Must come before the missions, which move the score onto this HUD, and before the map and
    // traffic, which receive it as an argument. Traffic also reads the camera that BuildCamera
    // stored on the hero.
    hero->UI = HeroHud::Build(*hero);
    Level1Missions::Build(hero);
    Level1Streets::BuildMiniMap(*hero, hero->UI.get());
    Level1Traffic::Build(*hero, hero->thirdpersonCamera->GetComponent<FollowCamera>(), hero->UI.get());
    Level1Streets::PlacePedestrians(Level1Streets::kPedestrians, CityDistrict::HeroStart());
}

// The camera starts looking at the current mission's marker, so its beacon is in view from the
// first frame; it swings behind the hero once he moves.
float Level1Scene::MarkerYaw() {
    const int level = PlayerPrefs::GetInt(ProgressKeys::Levels);
    // The same range that decides whether a marker exists. Without one the camera looks along yaw
    // 0.
    if (level < 0 || level >= 10) return 0;
    const Vector3 to = Level1Missions::Site(level) - CityDistrict::HeroStart();
    // Yaw 0 points along z and grows towards x, hence x before z. An offset of (10, 0, 10) gives
    // 45 degrees.
    return std::atan2(to.x, to.z) * Mathf::Rad2Deg;
}

void Level1Scene::BuildDistrict() {
    GameObject* city = GameObject::Create("City");
    for (const CityDistrict::Piece& p : CityLayout::Get().pieces)
        BuildPiece(p, city);
}

void Level1Scene::AddFallRescue(HeroCtrl& hero) {
    const CityLayout& city = CityLayout::Get();
    auto* rescue = hero.gameObject()->AddComponent<FallRescue>();
    rescue->floorHeight = CityLayout::kFloorHeight;
    rescue->worldMin = city.min;
    rescue->worldMax = city.max;
    // The function keeps a reference to the layout, so the object returned by CityLayout::Get()
    // must outlive the rescue component.
    rescue->nearestStreet = [&city](const Vector3& p) { return city.NearestStreetPoint(p); };
}

void Level1Scene::BuildSun() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -35, 0));
    sun->AddComponent<Light>()->intensity = 1.1f;
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.006f;
    RenderSettings::sky = true;
    // With the fog in the horizon's colour, distant buildings fade into the sky instead of
    // standing out against it.
    RenderSettings::fogColor = RenderSettings::skyHorizon;
    RenderSettings::shadowDistance = 80;
}

// The follow camera by default, the orbit camera for touch play; the player's choice overrides both.
void Level1Scene::BuildCamera(GameObject* hero) {
    // Both cameras' components sit on the same rig, and exactly one is enabled at the end, so they
    // do not fight over its position.
    GameObject* rig = CameraRig::Build(hero->GetComponent<HeroCtrl>());
    auto* orbit = rig->AddComponent<CameraOrbit>();
    orbit->target = hero->transform();
    orbit->distance = 6;
    rig->transform()->SetRotation(Quaternion::Euler(15, MarkerYaw(), 0));
    // The follow camera is given the heading separately from the rig's rotation, so both cameras
    // start towards the marker.
    rig->GetComponent<FollowCamera>()->LookToward(MarkerYaw());
    // The touch test supplies just the default. A stored 1 selects the orbit camera, and any other
    // stored value the follow camera.
    const bool useOrbit = PlayerPrefs::GetInt(kCameraKey, OnScreenControls::wanted() ? 1 : 0) == 1;
    rig->GetComponent<FollowCamera>()->SetEnabled(!useOrbit);
    orbit->SetEnabled(useOrbit);
    hero->GetComponent<HeroCtrl>()->thirdpersonCamera = rig->GetComponent<Camera>();
}

// Found by name at every shot: "GunShoot" plays the shot, "Bullethitsound" a hit on a person.
void Level1Scene::BuildSounds() {
    for (auto [name, clip] : {std::pair{"GunShoot", "shot"}, std::pair{"Bullethitsound", "hit"}}) {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        // Keeps the sources silent when the scene starts.
        source->playOnAwake = false;
        source->clip = AudioClips::Synth(clip);
    }
}
