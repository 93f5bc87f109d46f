#include "content/level1/Level1Scene.h"

#include "camera/CameraOrbit.h"
#include "content/level1/CityDistrict.h"
#include "content/level1/HeroHud.h"
#include "content/level1/HeroRig.h"
#include "content/level1/Level1Missions.h"
#include "hero/HeroCtrl.h"
#include "platform/character/CameraRig.h"
#include "platform/character/FollowCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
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

Material SurfaceFor(const CityDistrict::Piece& p) {
    const Color darker = p.color * 0.7f;
    switch (p.kind) {
    case Kind::Building:
        return Material(p.color, TexturePattern::Windows, Color{0.22f, 0.30f, 0.42f, 1},
                        Vector2(p.size.x / 4, p.size.y / 3.5f));
    case Kind::Wall:
    case Kind::Boundary:
        return Material(p.color, TexturePattern::Brick, Color{0.80f, 0.78f, 0.72f, 1},
                        Vector2(p.size.z / 1.5f, p.size.y / 0.6f));
    case Kind::Sidewalk:
        return Material(p.color, TexturePattern::Checker, darker, Vector2(p.size.x / 2, p.size.z / 2));
    case Kind::Marking:
        return Material(p.color, TexturePattern::Stripes, Color{0.17f, 0.17f, 0.19f, 1},
                        Vector2(1, (p.size.x + p.size.z) / 6));
    default:
        return Material(p.color);
    }
}

void BuildPiece(const CityDistrict::Piece& p, GameObject* city) {
    GameObject* g = GameObject::Create(p.name, city);
    Transform* t = g->transform();
    t->SetPositionAndRotation(p.center, Quaternion::Euler(p.pitch, 0, 0));
    t->SetLocalScale(p.size);
    auto* renderer = g->AddComponent<MeshRenderer>(Mesh::Box(), SurfaceFor(p));
    renderer->castShadows = p.kind != Kind::Ground && p.kind != Kind::Marking;
    if (p.solid) g->AddComponent<BoxCollider>();
}
} // namespace

void Level1Scene::Register() {
    SceneManager::Register(kName, kBuildIndex, Build);
}

void Level1Scene::Build(Scene&) {
    BuildDistrict();
    BuildSun();
    HeroCtrl* hero = HeroRig::Build(CityDistrict::HeroStart(), 0);
    BuildCamera(hero->gameObject());
    hero->UI = HeroHud::Build(*hero);
    Level1Missions::Build(hero);
}

void Level1Scene::BuildDistrict() {
    GameObject* city = GameObject::Create("City");
    for (const CityDistrict::Piece& p : CityDistrict::Layout())
        BuildPiece(p, city);
}

void Level1Scene::BuildSun() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -35, 0));
    sun->AddComponent<Light>()->intensity = 1.1f;
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.006f;
    RenderSettings::shadowDistance = 80;
}

// The follow camera by default, the orbit camera for touch play; the player's choice overrides both.
void Level1Scene::BuildCamera(GameObject* hero) {
    GameObject* rig = CameraRig::Build(hero->GetComponent<HeroCtrl>());
    auto* orbit = rig->AddComponent<CameraOrbit>();
    orbit->target = hero->transform();
    orbit->distance = 6;
    rig->transform()->SetRotation(Quaternion::Euler(15, 0, 0));
    const bool useOrbit = PlayerPrefs::GetInt(kCameraKey, OnScreenControls::wanted() ? 1 : 0) == 1;
    rig->GetComponent<FollowCamera>()->SetEnabled(!useOrbit);
    orbit->SetEnabled(useOrbit);
    hero->GetComponent<HeroCtrl>()->thirdpersonCamera = rig->GetComponent<Camera>();
}
