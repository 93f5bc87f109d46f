/*
 * Sorts city pieces into navigation areas, bakes the navigation mesh, hangs the mini-map on the
 * HUD and fills the sidewalks with people. The steps have an order: the mesh is baked from what
 * stands in the scene, and pedestrians are then dropped on random points of that mesh. A
 * pedestrian's size, clothes and pace follow from one number, his look, so only place and heading
 * are left to chance.
 */
#include "content/level1/Level1Streets.h"

#include <array>
#include <string>

#include "adversaries/AICharacterControl.h"
#include "content/HumanoidRig.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/core/AssetPath.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include "content/level1/Level1Scene.h"
#include "hero/HeroCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/minimap/MiniMap.h"
#include "platform/minimap/MiniMapMarker.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshArea.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavMeshGizmos.h"

// Kinds fall into three groups: for feet, for wheels, and the rest. The default catches every kind
// not named, so a new kind blocks the way until it is given a case here.
int Level1Streets::AreaFor(CityDistrict::Kind kind) {
    using Kind = CityDistrict::Kind;
    switch (kind) {
    case Kind::Sidewalk:
    case Kind::Lawn:
    case Kind::Ramp:
    case Kind::Step:
    case Kind::Platform:
        return NavMeshArea::Walkable;
    case Kind::Ground:
    case Kind::Bridge:
        return NavMeshArea::Road;
    default:
        return NavMeshArea::NotWalkable;
    }
}

// Has to run before PlacePedestrians, which draws its points from this mesh. The cache path is
// made from the scene's name, so each scene keeps its own baked mesh.
void Level1Streets::BuildNavigation() {
    NavMesh::Bake(NavMeshBuildSettings{}, NavMeshCache::PathFor(Level1Scene::kName));
    GameObject::Create("NavMeshGizmos")->AddComponent<NavMeshGizmos>();
}

void Level1Streets::BuildMiniMap(HeroCtrl& hero, GameObject* hud) {
    // Below the wanted stars, which hold the very corner.
    MiniMap* map = MiniMap::Build(hud, 230, {20, 124});
    map->center = hero.transform();
    // The map is painted from the active scene, so the city must already stand in it when this is
    // called.
    map->PaintCity(SceneManager::GetActiveScene());
    auto* self = hero.gameObject()->AddComponent<MiniMapMarker>();
    self->color = Color::white();
    self->size = 12;
}

namespace {
// Shirts and trousers; the figure wears them as broad stripes.
constexpr std::array<Color, 10> kShirts = {{{0.85f, 0.85f, 0.82f, 1},
                                            {0.20f, 0.35f, 0.60f, 1},
                                            {0.70f, 0.20f, 0.20f, 1},
                                            {0.25f, 0.55f, 0.30f, 1},
                                            {0.90f, 0.70f, 0.20f, 1},
                                            {0.45f, 0.30f, 0.55f, 1},
                                            {0.15f, 0.15f, 0.18f, 1},
                                            {0.95f, 0.50f, 0.55f, 1},
                                            {0.40f, 0.65f, 0.75f, 1},
                                            {0.60f, 0.45f, 0.30f, 1}}};
constexpr std::array<Color, 5> kTrousers = {{{0.12f, 0.14f, 0.22f, 1},
                                             {0.30f, 0.30f, 0.32f, 1},
                                             {0.45f, 0.35f, 0.25f, 1},
                                             {0.08f, 0.08f, 0.08f, 1},
                                             {0.55f, 0.55f, 0.50f, 1}}};
// Areas are passed as a mask with one bit per area number. Leaving the Road bit out keeps people
// from being placed on streets and bridges.
constexpr int kWalkable = 1 << NavMeshArea::Walkable;
} // namespace

std::shared_ptr<const AnimatorController> Level1Streets::PedestrianController() {
    // A function-local static: the file is read on the first call, and every pedestrian after that
    // shares the same read-only controller.
    static const std::shared_ptr<const AnimatorController> controller =
        AnimatorController::Load(AssetPath::Resolve("anim/pedestrian/pedestrianC.json"));
    return controller;
}

AICharacterControl* Level1Streets::BuildPedestrian(const Vector3& position, float yaw, int look) {
    // Unsigned, so the remainders below are valid indexes even for a negative look. The
    // multipliers share no factor with their moduli, so neighbouring looks differ clearly: look 0
    // has size 0.88, look 1 gives 7 % 13 = 7 and size 1.02, look 2 gives 14 % 13 = 1 and size
    // 0.90.
    const unsigned k = static_cast<unsigned>(look);
    HumanoidRigSettings s;
    s.name = "Pedestrian";
    s.tag = "Human";
    s.layer = LayerMask::Pedestrians;
    s.position = position;
    s.yaw = yaw;
    // 0.88 to 1.12 of the hero's size, in even steps across the looks.
    s.proportions = HumanoidRig::Scaled(0.88f + 0.24f * static_cast<float>((k * 7) % 13) / 12.0f);
    s.capsuleRadius = 0.28f;
    s.mass = 60;
    s.ragdollMass = 60;
    s.controller = PedestrianController();
    // Shirts change with every look and trousers with every third, so an outfit comes back only
    // after 30 looks. Look 7 wears shirt 7 and trousers 7 / 3 = 2.
    s.material = Material(kShirts[k % kShirts.size()], TexturePattern::Stripes,
                          kTrousers[(k / 3) % kTrousers.size()], Vector2(1, 1));
    s.limbRadius = 0.065f + 0.01f * static_cast<float>(k % 3);
    HumanoidRigParts rig = HumanoidRig::Build(s);
    GameObject* person = rig.root;

    auto* agent = person->AddComponent<NavMeshAgent>();
    // From 1.0 to 1.5 in steps of 0.05, so the crowd does not march in time. Look 3 gives 15 % 11
    // = 4 and a speed of 1.2.
    agent->speed = 1.0f + 0.5f * static_cast<float>((k * 5) % 11) / 10.0f;
    agent->acceleration = 4;
    agent->radius = 0.3f;
    agent->height = 1.8f;
    agent->stoppingDistance = 0.3f;
    auto* motor = person->AddComponent<ThirdPersonCharacter>();
    motor->agentOwnsPosition = true;
    auto* voice = person->AddComponent<AudioSource>();
    voice->playOnAwake = false;

    // The web's wrap, shown when a web ball kills.
    GameObject* wrap = GameObject::Create("SpiderWrap", person);
    // Centre and size both come from the capsule's height, so the wrap fits small and large people
    // alike.
    wrap->transform()->SetLocalPosition({0, rig.capsule->height() * 0.5f, 0});
    wrap->transform()->SetLocalScale({0.7f, rig.capsule->height() * 0.5f, 0.7f});
    wrap->AddComponent<MeshRenderer>(Mesh::Capsule(), Material(Color{0.95f, 0.95f, 0.95f, 0.7f}));
    wrap->SetActive(false);

    auto* ctrl = person->AddComponent<AICharacterControl>();
    ctrl->Spider = wrap;
    ctrl->playerRoot = rig.skeleton->hips();
    ctrl->deathSoundClips = {AudioClips::Synth("death"), AudioClips::Synth("death2")};
    // Alive, the ragdoll is off: its capsules solid but switched off, its bodies kinematic.
    for (Rigidbody* bone : rig.skeleton->ragdollBodies())
        if (auto* capsule = bone->GetComponent<CapsuleCollider>()) capsule->SetIsTrigger(false);
    ctrl->DisableRagdoll(false);
    return ctrl;
}

// Most people walk the streets round where the hero starts, so the first street he sees reads
// as a crowd; the rest are spread over the whole city.
int Level1Streets::PlacePedestrians(int count, const Vector3& around) {
    // A freed ragdoll's bones do not catch on each other.
    Physics::IgnoreLayerCollision(LayerMask::Ragdoll, LayerMask::Ragdoll, true);
    // Multiplied before dividing, so that whole numbers do not round to nothing: 150 people give
    // 90 near ones. The near ones are the first indexes of the loop.
    const int nearby = count * 3 / 5;
    constexpr float kNearRadius = 70;
    constexpr int kAttempts = 200;
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        Vector3 at;
        bool found = false;
        for (int attempt = 0; attempt < kAttempts && !found; ++attempt) {
            // No point at all means that the mesh has nothing walkable to offer, so further draws
            // for this person are pointless.
            if (!NavMesh::RandomPoint(at, kWalkable)) break;
            const float dx = at.x - around.x, dz = at.z - around.z;
            // People past the near share take the first point drawn. The others draw again until
            // one lies within 70 of `around`, measured flat and compared as squares (4900), which
            // ignores height and saves the root.
            found = i >= nearby || dx * dx + dz * dz < kNearRadius * kNearRadius;
        }
        // A near person without a spot after 200 draws is left out, not moved further off, so the
        // result can be less than `count`.
        if (!found) continue;
        ConstructionScope scope;
        // The loop index serves as the look, so the same outfits and sizes turn up on each run, at
        // different places.
        BuildPedestrian(at, Random::Range(0.0f, 360.0f), i);
        ++placed;
    }
    return placed;
}
