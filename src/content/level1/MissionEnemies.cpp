/*
 * Builds the opponents, bystanders, vans, routes and props of ten missions, each under its own
 * entry of `groups` and around its own entry of `sites`, with the level index choosing both. Build
 * shares one bullet prefab among nearly all of them and calls one builder after another. Gunman
 * sets up the ordinary gunmen from the Tunings table, while the boss, the van's riders and the bag
 * robber are put together by hand with numbers of their own. Several pieces are built asleep,
 * switched off or disabled, and linked to whatever wakes them: through fields on other scripts,
 * through the hero's lists, or through the pointers Build returns.
 */
#include "content/level1/MissionEnemies.h"

#include <cmath>
#include <string>
#include <type_traits>

#include "adversaries/BankRobberMove.h"
#include "adversaries/EnemyHealthBar.h"
#include "adversaries/EnemyScript1.h"
#include "adversaries/EnemyScript2.h"
#include "adversaries/EnemyScript3.h"
#include "adversaries/EnemyScript4.h"
#include "adversaries/TVS.h"
#include "adversaries/ZombieSpawn.h"
#include "content/adversaries/AdversaryPrefabs.h"
#include "content/adversaries/EnemyRig.h"
#include "content/level1/MissionPeople.h"
#include "content/level1/ShapePart.h"
#include "hero/HeroCtrl.h"
#include "missions/ArrowMove.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/minimap/MiniMapMarker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "traffic/Vehicle.h"

namespace {
using Tuning = MissionEnemies::Tuning;
using Context = MissionEnemies::Context;

// The city's ground is at 0: the gunmen's floor snap and height ceiling keep them on it.
constexpr float FloorBelow = -0.5f;
// Gunman picks this limit for EnemyScript3 alone; the other gunman classes get FloorBelow.
constexpr float CeilingAbove = 0.3f;
constexpr float Ground = 0;
constexpr float RingRadius = 7;
constexpr float TwoPi = 6.2831853f;
// Route volumes: boxes this wide, on a layer the hero's casts leave out.
constexpr float VolumeSize = 1.6f;

// A look's colour also tints the mini-map marker, and its scale lifts the health bar: at 1.6 the
// lizard's bar floats at 2.1 * 1.6 = 3.36.
const EnemyRig::Look Gangster{Color{0.55f, 0.12f, 0.12f, 1}, Color{0.15f, 0.15f, 0.17f, 1}, 1.0f};
const EnemyRig::Look Lord{Color{0.2f, 0.2f, 0.22f, 1}, Color{0.75f, 0.6f, 0.15f, 1}, 1.1f};
const EnemyRig::Look Boss = EnemyRig::BossLook();
const EnemyRig::Look Lizard{Color{0.2f, 0.55f, 0.2f, 1}, Color{0.1f, 0.3f, 0.1f, 1}, 1.6f};
const EnemyRig::Look Monster{Color{0.1f, 0.1f, 0.12f, 1}, Color{0.85f, 0.85f, 0.9f, 1}, 1.0f};
const EnemyRig::Look Robber{Color{0.25f, 0.25f, 0.3f, 1}, Color{0.9f, 0.9f, 0.9f, 1}, 0.95f};
const EnemyRig::Look Bystander{Color{0.85f, 0.7f, 0.3f, 1}, Color{0.3f, 0.45f, 0.7f, 1}, 0.95f};
const Color VanColor{0.85f, 0.85f, 0.82f, 1};
const Color VanGlass{0.45f, 0.58f, 0.68f, 0.35f};
const Color TyreColor{0.08f, 0.08f, 0.09f, 1};
// The driver's hips in the van's frame: behind the wheel on the left of the cab.
const Vector3 VanSeat{-0.5f, 1.12f, 1.05f};
const Color MarkerColor{1, 0.8f, 0.1f, 0.6f};
const Color PropColor{0.9f, 0.5f, 0.8f, 1};

// The boss swings every 1.2 s / BossPunchRate from within BossReach metres of the hero.
constexpr float BossPunchRate = 0.6f;
constexpr float BossReach = 1.2f;

// Per level index: health, damage per blow, firing and chase ranges, rate of fire.
const Tuning Tunings[10] = {
    {60, 20, 7, 16, 0.5f},  {60, 20, 7, 16, 0.45f}, {60, 20, 6, 14, 0.45f}, {60, 20, 7, 16, 0.4f},
    {60, 20, 6, 14, 0.4f},  {60, 20, 5, 12, 0.45f}, {60, 20, 7, 16, 0.4f},  {120, 20, 6, 16, 0.45f},
    {60, 20, 7, 16, 0.45f}, {60, 20, 7, 16, 0.4f},
};

// Point k of n evenly spaced on a flat circle, starting at +Z and turning toward +X: with n = 4
// and radius 7, k = 0 is (0, 0, 7) and k = 1 is (7, 0, 0) from the site. `n` must not be zero.
Vector3 Around(const Vector3& site, int k, int n, float radius) {
    const float angle = TwoPi * static_cast<float>(k) / static_cast<float>(n);
    return site + Vector3(std::sin(angle), 0, std::cos(angle)) * radius;
}

// Yaw in degrees, 0 along +Z and 90 along +X, hence x before z in atan2. From (7, 0, 0) to the
// origin it gives -90. Two equal points give 0.
float YawToward(const Vector3& from, const Vector3& to) {
    return std::atan2(to.x - from.x, to.z - from.z) * 57.29578f;
}

// `at` is the foot of the box, not its middle: the centre is lifted by half the height, so a box 2
// high placed at ground level reaches from 0 to 2. As a trigger it reports contact without
// blocking anyone.
GameObject* Volume(const std::string& name, const std::string& tag, GameObject* parent, const Vector3& at,
                   const Vector3& size) {
    GameObject* v = GameObject::Create(name, parent);
    v->tag = tag;
    v->layer = LayerMask::IgnoreRaycast;
    v->transform()->SetPosition(at + Vector3(0, size.y * 0.5f, 0));
    auto* box = v->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return v;
}

// Waypoints in order, each with a volume of its tag ("" for none).
std::vector<Ref<Transform>> Route(const std::string& name, GameObject* parent,
                                  const std::vector<Vector3>& points, const std::vector<const char*>& tags) {
    // The points hang under the mission's group and not under whoever walks them; as children of
    // the walker they would move along with him and never be reached.
    GameObject* route = GameObject::Create(name, parent);
    std::vector<Ref<Transform>> out;
    for (size_t k = 0; k < points.size(); ++k) {
        GameObject* w = GameObject::Create(name + "Point" + std::to_string(k), route);
        w->transform()->SetPosition(points[k]);
        out.emplace_back(w->transform());
        // A tag list shorter than the points is allowed: the points past its end simply get no
        // volume.
        if (k < tags.size() && *tags[k])
            Volume(name + "Volume" + std::to_string(k), tags[k], w, points[k], {VolumeSize, 2, VolumeSize});
    }
    return out;
}

// `start` is an index into `route`. With `enabled` false the mover is complete but stands still
// until its component is switched on. The pointer is returned for callers that have more to set,
// such as the van a runner boards.
BankRobberMove* AddRunner(GameObject* obj, const std::vector<Ref<Transform>>& route, int start, float speed,
                          bool enabled) {
    auto* runner = obj->AddComponent<BankRobberMove>();
    runner->waypoints = route;
    runner->waypointcount = start;
    runner->speed = speed;
    runner->SetEnabled(enabled);
    return runner;
}

// A bar over the enemy's head: a dark frame with the red fill its health sets.
Image* HealthBar(GameObject* canvas, GameObject* enemy, float height) {
    // Without a canvas the enemy is built all the same, with a null bar.
    if (!canvas) return nullptr;
    GameObject* frame = GameObject::Create(enemy->name + "Health", canvas);
    // Parked outside the canvas corner, so that the bar does not show at a wrong place before
    // EnemyHealthBar moves it to its target.
    frame->AddComponent<RectTransform>()->Place({0, 0}, {-100, -100}, {70, 9});
    frame->AddComponent<Image>()->color = Color{0.05f, 0.05f, 0.05f, 0.8f};
    GameObject* fillObject = GameObject::Create("Fill", frame);
    // The inset of 1.5 leaves the dark frame visible as a rim round the red.
    fillObject->AddComponent<RectTransform>()->Stretch(1.5f);
    auto* fill = fillObject->AddComponent<Image>();
    fill->color = Color{0.85f, 0.1f, 0.1f, 1};
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    // The bar lives on the canvas and not under the enemy, so it has to be told whom to follow.
    auto* follow = frame->AddComponent<EnemyHealthBar>();
    follow->target = enemy->transform();
    follow->fill = fill;
    follow->height = height;
    return fill;
}

// A mission gunman of class T with its count object, bar, muzzle and web wrap.
template <class T>
T* Gunman(const Context& c, int level, const std::string& name, const Vector3& at, const EnemyRig::Look& look,
          const PrefabRef& bullet, const std::string& tag = "Police") {
    // `level` indexes Tunings, the sites and the groups without a check, so it must be 0 to 9 and
    // the context must hold an entry for it.
    const Tuning& t = Tunings[level];
    const Vector3 site = c.sites[static_cast<size_t>(level)];
    // He starts out facing the site: one placed 3 along +Z from it gets a yaw of 180.
    EnemyRig::Parts parts = EnemyRig::Build(name, tag, at, YawToward(at, site), look, c.groups[level]);
    GameObject* root = parts.rig.root;
    // The rate of fire goes to the animator and not to the script, unlike the other numbers of the
    // tuning row.
    parts.rig.animator->SetFloat("FireRate", t.fireRate);
    auto* g = root->AddComponent<T>();
    g->CurrentHealth = t.health;
    g->Damadge = t.damage;
    g->mindistance = t.mindistance;
    g->maxDistance = t.maxDistance;
    // The same field is a floor for most classes and a ceiling for EnemyScript3. The choice is
    // made by type at compile time, so another class that needs a ceiling must be added to this
    // test.
    g->heightLimit = std::is_same_v<T, EnemyScript3> ? CeilingAbove : FloorBelow;
    g->heightSet = Ground;
    // The boss and the van's riders, which do not pass through here, are built without a count
    // object.
    g->destroyableobject = EnemyRig::AddCountObject(root);
    g->target = c.hero ? c.hero->gameObject() : nullptr;
    g->SPider = parts.web;
    g->playeroot = parts.rig.skeleton->hips();
    g->bullet = bullet;
    g->bulletSpawnpoint = parts.muzzle;
    g->Healthbar = HealthBar(c.canvas, root, 2.1f * look.scale);
    root->AddComponent<MiniMapMarker>()->color = look.color;
    return g;
}

// Gunmen of one class, evenly spaced on a circle and all facing its centre. Their names restart at
// Enemy0 in every mission, so a name is only telling together with its group.
std::vector<MissionGunman*> Ring(const Context& c, int level, int count, const PrefabRef& bullet,
                                 const EnemyRig::Look& look = Gangster) {
    std::vector<MissionGunman*> out;
    const Vector3 site = c.sites[static_cast<size_t>(level)];
    for (int k = 0; k < count; ++k)
        out.push_back(Gunman<EnemyScript1>(c, level, "Enemy" + std::to_string(k),
                                           Around(site, k, count, RingRadius), look, bullet));
    return out;
}

// The back of a van whose gang rides standing up: a bed with low sides behind a panel at the cab,
// so that they show over the sides instead of through a roof.
void OpenBack(GameObject* van) {
    // The sides start at 1.145, just inside the body's top at 0.75 + 0.4 = 1.15, so no gap shows
    // between them. They run from -2.3 at the tailgate to 0.9, where the panel behind the cab
    // closes the bed.
    ShapePart::Add("SideLeft", van, Mesh::Box(), VanColor, {-1.06f, 1.42f, -0.7f}, {0.08f, 0.55f, 3.2f});
    ShapePart::Add("SideRight", van, Mesh::Box(), VanColor, {1.06f, 1.42f, -0.7f}, {0.08f, 0.55f, 3.2f});
    ShapePart::Add("Tailgate", van, Mesh::Box(), VanColor, {0, 1.42f, -2.26f}, {2.2f, 0.55f, 0.08f});
    ShapePart::Add("CabBack", van, Mesh::Box(), VanColor, {0, 1.55f, 0.86f}, {2.2f, 0.8f, 0.08f});
}

// A van: a solid box on a kinematic body, drawn as a cargo box (or an open back for `riders`) behind
// a glazed cab; its first child is the driver at the wheel, hidden until he boards unless `manned`.
GameObject* Van(const std::string& name, GameObject* parent, const Vector3& at, float yaw, bool manned,
                bool riders) {
    GameObject* van = GameObject::Create(name, parent);
    van->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    // Stays ahead of the shape parts: the driver counts as the van's first child, and a part added
    // before him would take that place.
    MissionPeople::AddDriver(van, VanSeat)->SetActive(manned);
    ShapePart::Add("Body", van, Mesh::Box(), VanColor, {0, 0.75f, 0}, {2.2f, 0.8f, 4.6f});
    if (riders)
        OpenBack(van);
    else
        ShapePart::Add("Cargo", van, Mesh::Box(), VanColor, {0, 1.625f, -0.7f}, {2.2f, 0.95f, 3.2f});
    ShapePart::Add("Roof", van, Mesh::Box(), VanColor, {0, 1.96f, 1.45f}, {2.2f, 0.08f, 1.1f});
    // The pane is see-through, so it must not throw the shadow of a solid block.
    ShapePart::Add("Glass", van, Mesh::Box(), VanGlass, {0, 1.53f, 1.45f}, {2.14f, 0.78f, 1.06f})
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;
    for (const float x : {-0.65f, 0.65f})
        ShapePart::Add("Headlight", van, Mesh::Box(), Color{1, 0.97f, 0.8f, 1}, {x, 0.85f, 2.31f},
                       {0.4f, 0.18f, 0.04f});
    // The quarter turn about Z lays the cylinder's axis across the van, so its small Y scale
    // becomes the width of the tyre.
    for (const float x : {-1.0f, 1.0f})
        for (const float z : {-1.5f, 1.5f})
            ShapePart::Add("Wheel", van, Mesh::Cylinder(), TyreColor, {x, 0.38f, z}, {0.7f, 0.12f, 0.7f})
                ->transform()
                ->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    // One box stands for the whole van, from 0.1 above the road to 2.1, the top of the cargo box.
    auto* box = van->AddComponent<BoxCollider>();
    box->SetSize({2.2f, 2.0f, 4.6f});
    box->SetCenter({0, 1.1f, 0});
    // Kinematic, so the van goes where its route mover puts it and is neither pushed by collisions
    // nor pulled down by gravity.
    van->AddComponent<Rigidbody>()->SetIsKinematic(true);
    return van;
}

// A bare rig without an enemy script. The "Untagged" tag keeps it out of anything that picks out
// gunmen by "Police".
GameObject* Figure(const std::string& name, GameObject* parent, const Vector3& at, float yaw,
                   const EnemyRig::Look& look) {
    return EnemyRig::Build(name, "Untagged", at, yaw, look, parent).rig.root;
}

// The height is in the parent's frame, so the arrow goes wherever the parent goes. It is built
// hidden and has to be activated to be seen.
GameObject* GuideArrowOver(GameObject* parent, float height) {
    GameObject* arrow = GameObject::Create("Arrow", parent);
    arrow->transform()->SetLocalPosition({0, height, 0});
    GameObject* head = GameObject::Create("Head", arrow);
    head->transform()->SetLocalScale({0.6f, 1.2f, 0.6f});
    head->AddComponent<MeshRenderer>(Mesh::Cylinder(), Material(MarkerColor))->castShadows = false;
    arrow->SetActive(false);
    return arrow;
}

// Mission 2: the diamond robbers run a loop round the crossing; one of them only fires close up.
void BuildRouteGunmen(const Context& c, const PrefabRef& bullet) {
    const Vector3 s = c.sites[2];
    const std::vector<Vector3> loop = {s + Vector3(0, 0, -12), s + Vector3(12, 0, 0), s + Vector3(0, 0, 12),
                                       s + Vector3(-12, 0, 0)};
    // The last point carries "Final", not the "FinishPoint" on which the getaway and snatch routes
    // end.
    const auto route = Route("RobberRoute", c.groups[2], loop, {"Waypoint", "Waypoint", "Waypoint", "Final"});
    MissionGunman* gunmen[4] = {
        Gunman<EnemyScript1>(c, 2, "Enemy0", loop[0], Gangster, bullet),
        Gunman<EnemyScript3>(c, 2, "Enemy1", loop[1], Gangster, bullet),
        Gunman<EnemyScript1>(c, 2, "Enemy2", loop[2], Gangster, bullet),
        Gunman<EnemyScript4>(c, 2, "Enemy3", loop[3], Gangster, bullet),
    };
    // Each robber's first index is the point he was placed at, so the four stay spread round the
    // loop instead of bunching up on its first leg.
    for (int k = 0; k < 4; ++k)
        AddRunner(gunmen[k]->gameObject(), route, k, 0.06f, true);
}

// Mission 3: the gang, then the boss; at half health he hands over to a runner who boards the
// getaway van, and the van's arrival at its finish wins.
GameObject* BuildBossMission(const Context& c, const PrefabRef& bullet) {
    const Vector3 s = c.sites[3];
    Ring(c, 3, 3, bullet);
    // Boss and runner share this spot, so the runner appears where the fight began. He is inactive
    // at first, so the two do not stand in each other.
    const Vector3 bossAt = s + Vector3(0, 0, 3);
    const Vector3 vanAt = s + Vector3(18, 0, 0);
    GameObject* van = Van("GetawayVan", c.groups[3], vanAt, 90, false, false);
    van->AddComponent<Vehicle>();
    const auto vanRoute =
        Route("VanRoute", c.groups[3], {vanAt, s + Vector3(56, 0, 0)}, {"Waypoint", "FinishPoint"});
    // Disabled, so the van waits at the kerb for its passenger. Enabled from the start, it would
    // leave during the fight.
    AddRunner(van, vanRoute, 0, 0.15f, false);

    GameObject* runner = Figure("BossRunner", c.groups[3], bossAt, 90, Boss);
    runner->SetActive(false);
    // The run ends at 12, short of the van: parked crosswise at 18 with half a length of 2.3, its
    // near end is at 15.7.
    const auto runRoute =
        Route("BossRunRoute", c.groups[3], {bossAt, s + Vector3(12, 0, 0)}, {"Waypoint", "FinishPoint"});
    // This mover is already enabled, but its object is not active, so activating the runner is
    // enough to set him off. The link to the van tells him what to board.
    AddRunner(runner, runRoute, 0, 0.08f, true)->vehcile = van;

    EnemyRig::Parts parts = EnemyRig::Build("Tvs", "Police", bossAt, 180, Boss, c.groups[3]);
    // The controller is changed before FireRate is set, because the parameter belongs to the
    // controller in use at that moment.
    parts.rig.animator->SetRuntimeAnimatorController(EnemyRig::BossController());
    parts.rig.animator->SetFloat("FireRate", BossPunchRate);
    auto* boss = parts.rig.root->AddComponent<TVS>();
    boss->CurrentHealth = 100;
    boss->Damadge = 20;
    // He brawls: he closes to within a fist's reach before he swings.
    boss->mindistance = BossReach;
    boss->maxDistance = 18;
    // The handover hangs on these two links: the runner who takes over from the boss, and the van
    // he makes for.
    boss->otherenemy = runner;
    boss->vehcile = van;
    boss->target = c.hero ? c.hero->gameObject() : nullptr;
    boss->SPider = parts.web;
    boss->playeroot = parts.rig.skeleton->hips();
    boss->bullet = bullet;
    boss->bulletSpawnpoint = parts.muzzle;
    boss->fists = EnemyRig::AddFists(parts, Boss.scale);
    boss->Healthbar = HealthBar(c.canvas, parts.rig.root, 2.1f * Boss.scale);
    // He is visible from the start but does nothing until his script is enabled. His root is
    // returned so that the caller can do that.
    boss->SetEnabled(false);
    auto* onMap = parts.rig.root->AddComponent<MiniMapMarker>();
    onMap->color = Boss.color;
    onMap->size = 14;
    return parts.rig.root;
}

// Mission 4: the gang's van loops the street with four gunmen aboard; the hero stops it at its
// front, and four fighters come out of the fade.
void BuildVanChase(const Context& c, const PrefabRef& bullet) {
    // Eight points make the loop: four up at x = -3 from z = -18 to 18, then four back at x = 3,
    // with 12 between neighbours in a lane.
    const Vector3 s = c.sites[4];
    // Up the west lane and back down the east one.
    std::vector<Vector3> loop;
    for (float z : {-18.0f, -6.0f, 6.0f, 18.0f})
        loop.push_back(s + Vector3(-3, 0, z));
    for (float z : {18.0f, 6.0f, -6.0f, -18.0f})
        loop.push_back(s + Vector3(3, 0, z));
    // The 8 matches the number of points above. If the loop grows and this does not, the added
    // points get no volume.
    const auto route = Route("ChaseRoute", c.groups[4], loop, std::vector<const char*>(8, "Waypoint"));
    GameObject* van = Van("EnemyCar", c.groups[4], loop[0], 0, true, true);
    AddRunner(van, route, 0, 0.07f, true);
    GameObject* front = Volume("FrontCar", "FrontCar", van, loop[0], {2.6f, 2, 1.2f});
    // Replaces the world position Volume has just set. The van's nose is at 2.3 and the trigger is
    // 1.2 deep, so a centre at 2.9 makes it start at the bumper and reach to 3.5.
    front->transform()->SetLocalPosition({0, 1, 2.9f});
    // Riders and fighters are reached through the hero's lists, so without a hero the van is left
    // to circle with its driver alone.
    if (!c.hero) return;
    c.hero->EnemyCar = van;
    for (int k = 0; k < 4; ++k) {
        // Two rows of two: riders 0 and 1 at z = -1.2, riders 2 and 3 at 0.2, even ones on the
        // left. The offsets are added in world axes, which is right only while the van starts with
        // a yaw of 0. As its children they then ride along.
        EnemyRig::Parts rider = EnemyRig::Build(
            "Rider" + std::to_string(k), "Police",
            loop[0] + Vector3(k % 2 ? 0.6f : -0.6f, 1.1f, k < 2 ? -1.2f : 0.2f), 0, Gangster, van);
        // Set up by hand and not through Gunman, so the riders have no bar, web or map marker, and
        // the fields not set here keep their class defaults.
        auto* gun = rider.rig.root->AddComponent<EnemyScript4>();
        gun->CurrentHealth = 40;
        gun->Damadge = 20;
        gun->mindistance = 5;
        gun->target = c.hero->gameObject();
        gun->bullet = bullet;
        gun->bulletSpawnpoint = rider.muzzle;
        gun->playeroot = rider.rig.skeleton->hips();
        c.hero->carEnemy.emplace_back(rider.rig.root);
    }
    for (int k = 0; k < 4; ++k) {
        MissionGunman* fighter = Gunman<EnemyScript1>(c, 4, "Fighter" + std::to_string(k),
                                                      Around(s, k, 4, RingRadius), Gangster, bullet);
        // The fighters stand ready on the ring but inactive; the hero's list is the handle for
        // bringing them in once the van is stopped.
        fighter->gameObject()->SetActive(false);
        c.hero->FihgtEnemy.emplace_back(fighter->gameObject());
    }
}

// Mission 5: the purse snatcher runs up the street for the finish with the bag under his arm.
GameObject* BuildBagRobber(const Context& c) {
    const Vector3 s = c.sites[5];
    const auto route = Route("SnatchRoute", c.groups[5], {s, s + Vector3(0, 0, 30), s + Vector3(0, 0, 62)},
                             {"Waypoint", "Waypoint", "FinishPoint"});
    EnemyRig::Parts parts = EnemyRig::Build("BagRobber", "Police", s, 0, Robber, c.groups[5]);
    GameObject* root = parts.rig.root;
    auto* robber = root->AddComponent<EnemyScript2>();
    robber->CurrentHealth = 40;
    robber->Damadge = 20;
    robber->destroyableobject = EnemyRig::AddCountObject(root);
    robber->SPider = parts.web;
    robber->playerRoot = parts.rig.skeleton->hips();
    robber->YOulose = c.lose;
    robber->Healthbar = HealthBar(c.canvas, root, 2.1f);
    root->AddComponent<MiniMapMarker>()->color = Robber.color;
    // At 0.045 he is the slowest of the movers built here.
    AddRunner(root, route, 0, 0.045f, true);
    parts.rig.animator->Play("Running");

    // A child of the robber, so it travels with him. The collider and body sit on the bag itself,
    // and the visible box is a separate child, so its scale does not distort the collider.
    GameObject* bag = GameObject::Create("Bag", root);
    bag->tag = "Bag";
    bag->layer = LayerMask::IgnoreRaycast;
    bag->transform()->SetLocalPosition({0.35f, 0.9f, 0.1f});
    GameObject* shape = GameObject::Create("Body", bag);
    shape->transform()->SetLocalScale({0.4f, 0.35f, 0.2f});
    shape->AddComponent<MeshRenderer>(Mesh::Box(), Material(PropColor));
    auto* box = bag->AddComponent<BoxCollider>();
    box->SetSize({0.5f, 0.45f, 0.3f});
    // Under his arm the bag neither collides nor falls: the box is off and the body kinematic.
    // Both have to be changed before it can drop and lie on the ground.
    box->SetEnabled(false);
    auto* body = bag->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    // Matters once the body is no longer kinematic: a bag that cannot tip over keeps the arrow,
    // its child 2.2 above, straight overhead.
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    robber->Bag = bag;
    robber->Arrow = GuideArrowOver(bag, 2.2f);
    return bag;
}

// Mission 6: four gangsters and five bystanders who run for it once a gangster is hurt.
void BuildBystanders(const Context& c, const PrefabRef& bullet) {
    const Vector3 s = c.sites[6];
    std::vector<MissionGunman*> gang = Ring(c, 6, 4, bullet);
    std::vector<Ref<Animator>> audience;
    // They run off down the streets of the crossing, clear of the buildings.
    const Vector3 ways[5] = {{0, 0, 22}, {22, 0, 0}, {0, 0, -22}, {-22, 0, 0}, {1.5f, 0, 14}};
    // The bystanders stand inside the gunmen's ring, 4 from a centre shifted by 0.5, and look
    // outward because the yaw is taken from the site to the person. Number 0 stands at (0, 0, 4.5)
    // with a yaw of 0.
    for (int k = 0; k < 5; ++k) {
        const Vector3 at = Around(s, k, 5, 4) + Vector3(0, 0, 0.5f);
        const Vector3 away = s + ways[k];
        GameObject* person =
            Figure("Bystander" + std::to_string(k), c.groups[6], at, YawToward(s, at), Bystander);
        const auto route = Route("FleeRoute" + std::to_string(k), c.groups[6], {at, away}, {"Waypoint", ""});
        // Disabled, so nobody flees before the first gangster is hurt.
        AddRunner(person, route, 0, 0.09f, false);
        audience.emplace_back(person->GetComponent<Animator>());
    }
    // Every gangster gets the whole audience, so it does not matter which of them is hurt first.
    // This waits until here because the list is complete only after the loop above.
    for (MissionGunman* g : gang)
        g->Audience = audience;
}

// Mission 7: the lizard among zombies that keep coming out of the side streets.
ZombieSpawn* BuildCreatures(const Context& c, const PrefabRef& bullet) {
    const Vector3 s = c.sites[7];
    Gunman<EnemyScript1>(c, 7, "Lizard", s + Vector3(0, 0, 4), Lizard, bullet, "Lizard");
    // Shares row 7 of Tunings with the lizard, so this gangster also has 120 health, twice that of
    // the others.
    Gunman<EnemyScript1>(c, 7, "Enemy0", s + Vector3(-6, 0, -3), Gangster, bullet);
    GameObject* spawnerObject = GameObject::Create("ZombieSpawn", c.groups[7]);
    auto* spawner = spawnerObject->AddComponent<ZombieSpawn>();
    // Three points 120 degrees apart and 16 from the site: (0, 0, 16), then about (13.9, 0, -8)
    // and (-13.9, 0, -8).
    for (int k = 0; k < 3; ++k) {
        GameObject* point = GameObject::Create("ZombiePoint" + std::to_string(k), spawnerObject);
        point->transform()->SetPosition(Around(s, k, 3, 16) + Vector3(0, 0, 0));
        spawner->Spawnpoint.emplace_back(point->transform());
    }
    // Zombies are made from a prefab with its own tuning, so changing row 7 of Tunings does not
    // affect them.
    AdversaryPrefabs::Tuning zombie;
    zombie.health = 40;
    zombie.mindistance = 2;
    zombie.maxDistance = 3;
    zombie.fireRate = 0.35f;
    spawner->Zombie = AdversaryPrefabs::Zombie(zombie);
    spawner->time = 6;
    spawner->maxAlive = 3;
    // Off until the mission wants it; otherwise zombies would start to gather as soon as the scene
    // runs.
    spawner->SetEnabled(false);
    return spawner;
}
} // namespace

// An index outside 0 to 9 gives a default Tuning instead of reading past the table.
MissionEnemies::Tuning MissionEnemies::For(int levelIndex) {
    return levelIndex >= 0 && levelIndex < 10 ? Tunings[levelIndex] : Tuning{};
}

// Every mission is built in one go, so the context must hold ten sites and ten groups. The numbers
// passed to Ring and used inside the builders are indexes into both.
MissionEnemies::Built MissionEnemies::Build(const Context& c) {
    Built out;
    const PrefabRef bullet = EnemyRig::Bullet(false);
    Ring(c, 0, 3, bullet);
    Ring(c, 1, 4, bullet);
    BuildRouteGunmen(c, bullet);
    out.boss = BuildBossMission(c, bullet);
    BuildVanChase(c, bullet);
    out.robberBag = BuildBagRobber(c);
    BuildBystanders(c, bullet);
    out.spawner = BuildCreatures(c, bullet);
    // The one mission with the other bullet kind, so it makes a prefab of its own and leaves the
    // shared one alone.
    Ring(c, 8, 3, EnemyRig::Bullet(true), Monster);
    Ring(c, 9, 4, bullet);
    // The lord stands inside the ring of four, 3 from the centre, with the same tuning row as his
    // gang; he differs in look and size only.
    Gunman<EnemyScript1>(c, 9, "GangLord", c.sites[9] + Vector3(0, 0, 3), Lord, bullet);
    // Left at its defaults. Only the prefab is handed back; no officer is placed here.
    AdversaryPrefabs::Tuning police;
    out.police = AdversaryPrefabs::Police(police);
    return out;
}
