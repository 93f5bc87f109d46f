/*
 * Puts together what the ten missions need and hands it to the director, the score keeper and the
 * hero. Build first makes the director and the canvas, then one group per mission as a
 * MissionContent, and fills those groups with enemies, rescue targets and a weapon crate.
 * WireMissions copies the resulting pointers into the director's fields, and after that the groups
 * are switched off. The stored level index then decides whether a marker is placed and at which
 * site. The hero comes last, because he receives panels and props made in the earlier steps.
 */
#include "content/level1/Level1Missions.h"

#include <memory>
#include <string>

#include "adversaries/ZombieSpawn.h"
#include "content/level1/MissionEnemies.h"
#include "content/level1/MissionPeople.h"
#include "content/level1/MissionShot.h"
#include "content/level1/ShapePart.h"
#include "hero/HeroCtrl.h"
#include "missions/ArrowMove.h"
#include "missions/ObjectiveLine.h"
#include "missions/PauseKey.h"
#include "missions/ProgressKeys.h"
#include "missions/ReloadLvl.h"
#include "missions/ScoreManager.h"
#include "missions/UIManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/minimap/MiniMapMarker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// Mission tuning, kept together with the enemies' own table (MissionEnemies): wanted-level
// thresholds and cut-scene clip lengths.
constexpr int MaxWantedOfficers = 12;
// WireMissions copies these one by one into the director's level1 to level5, so the order here is
// the order of the wanted levels.
constexpr int WantedThresholds[5] = {1, 2, 3, 4, 5};
// Lengths of the clips cameraanim to cameraanim5, in that order. They are separate from the glide
// times BuildGroup gives the cameras: changing one does not change the other.
constexpr float CutsceneSeconds[5] = {4.0f, 4.5f, 4.0f, 4.0f, 5.0f};
// Cut-scene cameras outrank the follow camera while they are on.
constexpr float CutsceneCameraDepth = 10.0f;

// Shared by the guide arrows and the beacon at the marker, so a change here shows on both.
const Color MarkerColor{1, 0.8f, 0.1f, 0.6f};
const Color BeaconLight{1, 0.85f, 0.25f, 0.35f};
// Mission 2's lying bag and the props in the hero's hand share this colour, so the bag looks the
// same once he carries it.
const Color PropColor{0.9f, 0.5f, 0.8f, 1};
const Color CrateColor{0.35f, 0.45f, 0.25f, 1};

// Makes an invisible box that reports touches under the given tag. The position is in world space:
// callers pass Site() plus an offset even when the parent group already stands at that site.
GameObject* Trigger(const std::string& name, const std::string& tag, GameObject* parent,
                    const Vector3& position, const Vector3& size) {
    GameObject* go = GameObject::Create(name, parent);
    go->tag = tag;
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    // A trigger lets bodies pass through. The bag the hero has to bump into turns this off again
    // in AddRescueTargets.
    box->SetIsTrigger(true);
    return go;
}

// A camera that glides from `from` to `to` over `seconds` while looking at the site.
GameObject* Shot(const std::string& name, GameObject* parent, const Vector3& site, const Vector3& from,
                 const Vector3& to, float seconds) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<Camera>()->depth = CutsceneCameraDepth;
    auto* shot = go->AddComponent<MissionShot>();
    // Both ends are offsets from the site. For mission 1 at (26, 0, 26) the first shot runs from
    // (12, 8, 12) to (40, 6, 12) and looks at (26, 1, 26), one unit above the ground.
    shot->from = site + from;
    shot->to = site + to;
    shot->focus = site + Vector3(0, 1, 0);
    shot->duration = seconds;
    // The camera takes its opening pose here, so it already stands and looks right before
    // MissionShot has moved it.
    go->transform()->SetPosition(shot->from);
    go->transform()->LookAt(shot->focus);
    return go;
}

// Makes a clip with a name and a length but no curves. The movement itself comes from MissionShot;
// the clip carries the duration of a cut-scene.
std::shared_ptr<const AnimationClip> CameraClip(const std::string& name, float seconds) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = seconds;
    clip->loop = false;
    return clip;
}

// What BuildGroup made for one mission, kept until WireMissions has passed it on. The group and
// camera have no default value, so each slot must be filled by BuildGroup before it is read.
struct MissionContent {
    GameObject* group;
    // Null for mission 0, which has no cut-scene.
    GameObject* camera;
    // Set for missions 2 and 5, null for the others.
    GameObject* secondShot = nullptr;
};

// Creates the group at its site together with its cut-scene cameras. The cameras are children of
// the group, so they go on and off with it.
MissionContent BuildGroup(int i) {
    const Vector3 site = Level1Missions::Site(i);
    MissionContent m{};
    m.group = GameObject::Create("Mission" + std::to_string(i));
    m.group->transform()->SetPosition(site);
    const bool twoShots = i == 2 || i == 5;
    // Glide time of the first shot. Missions 2 and 5 have a shorter one because a second shot of
    // 3.5 seconds follows: 2.5 + 3.5 makes 6 seconds for mission 2, and 3 + 3.5 makes 6.5 for
    // mission 5. Mission 4 has a single long shot of 6 seconds, the rest take 4.
    const float first = i == 2 ? 2.5f : i == 5 ? 3.0f : i == 4 ? 6.0f : 4.0f;
    // The first mission starts without a cut-scene; a camera in its group would never be switched off.
    if (i == 0) return m;
    // Left switched on inside the group, so it becomes active as soon as the group does.
    m.camera = Shot("CutsceneCamera", m.group, site, {-14, 8, -14}, {14, 6, -14}, first);
    if (twoShots) {
        m.secondShot = Shot("CutsceneCamera2", m.group, site, {0, 14, 16}, {0, 5, 10}, 3.5f);
        // Two cameras of the same depth must not be on together, so the second waits until it is
        // switched on by itself.
        m.secondShot->SetActive(false);
    }
    return m;
}

// The lying props the hero lifts: mission 2's bag and the bag mission 5's robber drops.
struct LyingProps {
    GameObject* bag = nullptr;
    GameObject* purse = nullptr;
};

// Adds the people and the bag the hero has to reach in missions 1, 2 and 6. Returns mission 2's
// bag, because GiveCarriedProps must pair it with the copy in his hand.
GameObject* AddRescueTargets(std::array<MissionContent, 10>& missions) {
    const auto prop = [](const std::string& name, const std::string& tag, GameObject* group,
                         const Vector3& at) {
        GameObject* target = Trigger(name, tag, group, at, {1.5f, 2, 1.5f});
        ShapePart::Add("Body", target, Mesh::Capsule(), PropColor, {0, 0, 0}, {0.7f, 0.9f, 0.7f});
        return target;
    };
    // The tag also serves as the object's name. The trigger's centre is one unit above the feet,
    // so its box of height 2 reaches from the ground to 2.
    const auto hostage = [](const std::string& tag, GameObject* group, const Vector3& feet) {
        MissionPeople::AddHostage(Trigger(tag, tag, group, feet + Vector3(0, 1, 0), {1.5f, 2, 1.5f}), feet,
                                  180);
    };
    hostage("GirleChair", missions[1].group, Level1Missions::Site(1));
    // The hero picks them up by bumping into them, so they are solid; and they are kept out of his
    // casts, whose wall sweep would stop him just short of touching them.
    const auto solidProp = [&](int i) {
        // The centre is at height 0.5 and the box is 2 high, so the collider spans -0.5 to 1.5 and
        // meets the hero's body near the ground.
        GameObject* target = prop("Bag", "Bag", missions[static_cast<size_t>(i)].group,
                                  Level1Missions::Site(i) + Vector3(0, 0.5f, 0));
        target->layer = LayerMask::IgnoreRaycast;
        target->GetComponent<BoxCollider>()->SetIsTrigger(false);
        return target;
    };
    GameObject* bag = solidProp(2);
    hostage("Girls", missions[6].group, Level1Missions::Site(6));
    return bag;
}

// A weapon crate in mission 1's group, beyond its enemies: touching it offers the shop inside the
// mission ("Weapon selection 1").
void AddWeaponPickUp(std::array<MissionContent, 10>& missions) {
    // Half of the height 1.2 is 0.6, so the trigger rests on the ground. With mission 1 at (26, 0,
    // 26) the crate is centred at (26, 0.6, 36).
    GameObject* crate = Trigger("GunCrate", "Gun", missions[1].group,
                                Level1Missions::Site(1) + Vector3(0, 0.6f, 10), {1.4f, 1.2f, 1.4f});
    // The drawn box is one unit wide inside a trigger of 1.4, so a touch counts from 0.2 units
    // before its sides.
    ShapePart::Add("Crate", crate, Mesh::Box(), CrateColor, {0, 0, 0}, {1, 1, 1});
}

// Builds a hidden arrow over a point, with its two end positions 2.5 and 3.5 units above it. For
// mission 1 these are (26, 2.5, 26) and (26, 3.5, 26). It starts at the lower end and stays off
// until something shows it.
GameObject* GuideArrow(const std::string& name, GameObject* group, const Vector3& over) {
    GameObject* arrow = GameObject::Create(name, group);
    ShapePart::Add("Head", arrow, Mesh::Cylinder(), MarkerColor, {0, 0, 0}, {0.6f, 1.2f, 0.6f});
    auto* move = arrow->AddComponent<ArrowMove>();
    move->minpos = over + Vector3(0, 2.5f, 0);
    move->maxpos = over + Vector3(0, 3.5f, 0);
    move->speed = 1.0f;
    arrow->transform()->SetPosition(move->minpos);
    arrow->SetActive(false);
    return arrow;
}

// Fills the director's fields from the finished missions and enemies. It appends to Levels, so it
// must run once per director, and the position in Levels is the level index.
void WireMissions(UIManager& d, std::array<MissionContent, 10>& missions,
                  const MissionEnemies::Built& enemies) {
    for (const MissionContent& m : missions)
        d.Levels.emplace_back(m.group);
    d.Level1 = missions[0].group;
    // The director has a field of its own for each camera instead of a list by index. Mission 0
    // has no line here because its camera is null.
    d.secondCamera = missions[1].camera;
    d.secondCamera1 = missions[2].camera;
    d.secondCamera2 = missions[2].secondShot;
    d.secondCamera3 = missions[3].camera;
    d.fivelevecutsce = missions[4].camera;
    // First shot, then second: the order within the pair is the order in which they were built.
    d.sixlevecutsce = {missions[5].camera, missions[5].secondShot};
    d.secondCamera4 = missions[6].camera;
    d.eightlevelcamera = missions[7].camera;
    d.ninelevelcamera = missions[8].camera;
    d.tenthlevelcamera = missions[9].camera;
    d.cameraanim = CameraClip("cameraanim", CutsceneSeconds[0]);
    d.cameraanim2 = CameraClip("cameraanim2", CutsceneSeconds[1]);
    d.cameraanim3 = CameraClip("cameraanim3", CutsceneSeconds[2]);
    d.cameraanim4 = CameraClip("cameraanim4", CutsceneSeconds[3]);
    d.cameraanim5 = CameraClip("cameraanim5", CutsceneSeconds[4]);
    // Missions 1 and 6 are the two with a hostage, and the arrows hang over the same sites where
    // AddRescueTargets puts them.
    d.Arrow = GuideArrow("Arrow", missions[1].group, Level1Missions::Site(1));
    d.Arrow1 = GuideArrow("Arrow1", missions[6].group, Level1Missions::Site(6));

    d.Tvs = enemies.boss;
    d.spawn = enemies.spawner;
    d.Enemy = enemies.police;
    d.maxWantedEnemies = MaxWantedOfficers;
    d.level1 = WantedThresholds[0];
    d.level2 = WantedThresholds[1];
    d.level3 = WantedThresholds[2];
    d.level4 = WantedThresholds[3];
    d.level5 = WantedThresholds[4];
}

// The props in the hero's hand, hidden until he picks up the lying one.
void GiveCarriedProps(HeroCtrl& hero, const LyingProps& lying) {
    auto* skeleton = hero.GetComponent<HumanoidSkeleton>();
    // Without a skeleton the hand stays null, and held() then returns null instead of a prop. The
    // second entries of bags and pures can therefore be empty.
    Transform* hand = skeleton ? skeleton->bone(HumanBodyBones::RightHand) : nullptr;
    const auto held = [hand](const std::string& name) -> GameObject* {
        if (!hand) return nullptr;
        // As a child of the hand bone the prop follows the arm's animation, and its offset is
        // measured from the hand.
        GameObject* carried = ShapePart::Add(name, hand->gameObject(), Mesh::Box(), PropColor,
                                             {0, -0.15f, 0.05f}, {0.25f, 0.3f, 0.12f});
        carried->SetActive(false);
        return carried;
    };
    // In both lists the lying prop comes first and the carried one second; swapping them would
    // confuse the two.
    hero.bags = {lying.bag, held("BagHand")};
    hero.pures = {lying.purse, held("PurseHand")};
}

// The black cover the hero shows while the chase hands over to its fighters.
GameObject* FadeCover(GameObject* canvas) {
    // Created after the canvas and its panels and stretched over the whole canvas, so it draws on
    // top of them when shown.
    GameObject* fade = GameObject::Create("FadeImage", canvas);
    fade->AddComponent<RectTransform>()->Stretch();
    fade->AddComponent<Image>()->color = Color::black();
    fade->SetActive(false);
    return fade;
}

// The sounds found by name: a hit on a person, a web ball's hit, a shot.
void AddSounds() {
    // The object's name is the key by which a sound is found, so renaming one here silences it
    // unless its users change too.
    const struct {
        const char* object;
        const char* clip;
    } sounds[] = {{"Bullethitsound", "hit"}, {"WebHitSound", "web"}, {"GunShoot", "shot"}};
    for (const auto& s : sounds) {
        auto* source = GameObject::Create(s.object)->AddComponent<AudioSource>();
        source->clip = AudioClips::Synth(s.clip);
        source->playOnAwake = false;
    }
}

// The four corners of the square whose edge midpoints are the sites of missions 7, 8 and 9. The
// points have no parent group, so they stay active while the missions are switched off.
void AddSpawnPoints(UIManager& d) {
    const Vector3 points[4] = {{-78, 0, -78}, {78, 0, -78}, {-78, 0, 78}, {78, 0, 78}};
    for (int i = 0; i < 4; ++i) {
        GameObject* point = GameObject::Create("SpawnPoint" + std::to_string(i));
        point->transform()->SetPosition(points[i]);
        d.SpawnPoint.emplace_back(point);
    }
}
} // namespace

// Street corners and crossings of the district, one per mission; mission 0 starts a few steps
// from the hero's start.
Vector3 Level1Missions::Site(int i) {
    // The index is not checked here and must lie in 0 to 9. Build and Level1Scene::MarkerYaw test
    // the stored level before they ask.
    static const Vector3 sites[10] = {{12, 0, -26}, {26, 0, 26},   {-26, 0, 26}, {0, 0, 26}, {26, 0, 0},
                                      {-26, 0, 0},  {-26, 0, -26}, {0, 0, 78},   {78, 0, 0}, {-78, 0, 0}};
    return sites[i];
}

// The order of the steps matters: the enemies need the canvas and the groups, the wiring needs the
// enemies, and the hero's part needs the panels and the lying props.
Level1Missions::Built Level1Missions::Build(HeroCtrl* hero) {
    Built out;
    GameObject* directorObject = GameObject::Create("UIManager");
    out.director = directorObject->AddComponent<UIManager>();
    GameObject* keeperObject = GameObject::Create("ScoreManager");
    out.scoreKeeper = keeperObject->AddComponent<ScoreManager>();
    out.panels = Level1Canvas::Build(*out.director);
    out.scoreKeeper->ScoreText = out.panels.ScoreText;
    auto* pauseKey = directorObject->AddComponent<PauseKey>();
    pauseKey->director = out.director;
    pauseKey->blockingPanels = {out.panels.gunbox, out.panels.youlose, out.panels.Youwon};
    pauseKey->button = out.panels.PauseButton;

    std::array<MissionContent, 10> missions;
    for (int i = 0; i < 10; ++i)
        missions[static_cast<size_t>(i)] = BuildGroup(i);
    MissionEnemies::Context context;
    for (int i = 0; i < 10; ++i) {
        context.groups[static_cast<size_t>(i)] = missions[static_cast<size_t>(i)].group;
        context.sites[static_cast<size_t>(i)] = Site(i);
    }
    // The enemies' health bars go into this layer, which was created before the other panels and
    // so draws beneath them.
    context.canvas = out.panels.enemyBars;
    context.lose = out.panels.youlose;
    context.hero = hero;
    const MissionEnemies::Built enemies = MissionEnemies::Build(context);
    // Mission 2's bag is made here, while the robber's bag already came with the enemies. The
    // order follows the fields of LyingProps.
    const LyingProps lying{AddRescueTargets(missions), enemies.robberBag};
    AddWeaponPickUp(missions);
    WireMissions(*out.director, missions, enemies);
    AddSounds();
    AddSpawnPoints(*out.director);
    for (int i = 0; i < 10; ++i) {
        out.groups[static_cast<size_t>(i)] = missions[static_cast<size_t>(i)].group;
        // Switched off only now, after enemies, props and cameras have been put in and the
        // director knows them.
        missions[static_cast<size_t>(i)].group->SetActive(false);
    }

    // A stored index outside 0 to 9 places no marker: out.marker stays null, and so does the one
    // given to ObjectiveLine below.
    const int levelIndex = PlayerPrefs::GetInt(ProgressKeys::Levels);
    if (levelIndex >= 0 && levelIndex < 10) {
        // It has no parent, because a marker inside its mission's group would be switched off
        // along with it. For level 3 it is centred at (0, 1, 26) and reaches from the ground to 2.
        out.marker =
            Trigger("LevelAssign", "LevelAssign", nullptr, Site(levelIndex) + Vector3(0, 1, 0), {3, 2, 3});
        auto* onMap = out.marker->AddComponent<MiniMapMarker>();
        onMap->shape = MiniMapMarker::Shape::Ring;
        onMap->color = Color{1, 0.8f, 0.1f, 1};
        onMap->size = 16;
        onMap->clampToEdge = true;
        // The cylinder is two units tall, so scale 2 at one unit above the marker's centre spans
        // heights 0 to 4. The column below, with scale 60 and offset 60, spans 1 to 121.
        ShapePart::Add("Beacon", out.marker, Mesh::Cylinder(), MarkerColor, {0, 1, 0}, {2.5f, 2, 2.5f})
            ->GetComponent<MeshRenderer>()
            ->castShadows = false;
        // A column of light over the marker, seen over the roofs from across the district.
        ShapePart::Add("BeaconColumn", out.marker, Mesh::Cylinder(), BeaconLight, {0, 60, 0},
                       {0.9f, 60, 0.9f})
            ->GetComponent<MeshRenderer>()
            ->castShadows = false;
    }
    auto* objective = directorObject->AddComponent<ObjectiveLine>();
    objective->line = out.panels.ObjectiveText;
    objective->marker = out.marker;
    objective->dialogue = out.panels.DilogueText;
    objective->covers = {out.panels.Diloguebox, out.panels.youlose};
    // The text's parent is the box that also carries the dark plate, so handling the box covers
    // both.
    objective->box = out.panels.ObjectiveText->transform()->parent()->gameObject();
    objective->director = out.director;
    GameObject::Create("ReloadLvl")->AddComponent<ReloadLvl>();
    // Without a hero the mission layer still gets built; just his panels, props and fade cover are
    // left out.
    if (hero) {
        hero->youlose = out.panels.youlose;
        hero->GunBox = out.panels.gunbox;
        GiveCarriedProps(*hero, lying);
        hero->FadeImage = FadeCover(out.panels.canvas);
        // Its caption is on his HUD: the two go together when a rescue hides the HUD.
        if (hero->UI) out.panels.ScoreText->transform()->parent()->SetParent(hero->UI->transform(), false);
    }
    return out;
}
