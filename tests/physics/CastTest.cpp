/*
 * Checks ray, sweep and overlap queries against one fixed lane of shapes whose distances can be
 * worked out by hand. SetUp builds the lane anew for each test, and no frames are run: a test that
 * moves a shape or changes its layer calls SyncTransforms before querying. Two tests walk tables
 * of cases, in which an empty expected name stands for a miss. The lane holds a trigger and a box
 * on a masked layer in front of the solid shapes, so mask and trigger arguments decide which shape
 * is nearest.
 */
#include <cmath>
#include <string>

#include "PhysicsFixture.h"
#include "platform/physics/LayerMask.h"

namespace {
// A lane of shapes along +z, all centred on the z axis:
//   "Box" 1x1x1 at z 5 (front face 4.5), "Sphere" r 0.5 at z 10 (front 9.5),
//   "Capsule" r 0.5 height 2 upright at z 15 (front 14.5), "Trigger" box 1x1x1 at z 2 (front 1.5),
//   "Hidden" box on layer 8 at z 3 (front 2.5), "Floor" mesh facing up at y -2.
class CastTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        Box("Box", {0, 0, 5}, {1, 1, 1});
        Sphere("Sphere", {0, 0, 10}, 0.5f);
        // The height of 2 includes both caps: the top is at y 1, so a ray down from y 5 meets it
        // after 4.
        Capsule("Capsule", {0, 0, 15}, 0.5f, 2, 1);
        Box("Trigger", {0, 0, 2}, {1, 1, 1})->GetComponent<Collider>()->SetIsTrigger(true);
        Box("Hidden", {0, 0, 3}, {1, 1, 1})->layer = LayerMask::Ragdoll;
        // Cases against the floor start at x 20, z 20, well clear of the lane, so that nothing
        // else is in their way.
        Floor("Floor", -2, 50);
        // The layer was set after the collider joined the world: the next sync reads it.
        Physics::SyncTransforms();
    }
    // Keeps each layer but the one "Hidden" is on; otherwise that box, at 2.5, would come before
    // "Box" at 4.5.
    static constexpr int kNoRagdoll = ~(1 << LayerMask::Ragdoll);
};

struct RayCase {
    const char* what;
    Vector3 origin;
    // May have any length, as distances are in world units: (0, 0, -8) from z 7 meets the face at
    // 5.5 after 1.5. A zero direction hits nothing.
    Vector3 direction;
    // Inclusive: 4.5 reaches a face at 4.5 and 4.49 doesn't. A negative length is a miss, not a
    // search backwards.
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expected; // "" for a miss
    float distance;
    // Points out of the surface, against the ray. For the sphere struck 0.3 above its centre, half
    // the chord is sqrt(0.25 - 0.09) = 0.4, so the ray travels 3 - 0.4 and the normal is (-0.4,
    // 0.3) / 0.5 = (-0.8, 0.6).
    Vector3 normal;
};

const QueryTriggerInteraction kIgnore = QueryTriggerInteraction::Ignore;
const QueryTriggerInteraction kCollide = QueryTriggerInteraction::Collide;
// Leaves the choice to the physics-wide setting, which reports triggers unless a test turns that
// off.
const QueryTriggerInteraction kGlobal = QueryTriggerInteraction::UseGlobal;
const float kInf = Mathf::Infinity;
const int kAll = Physics::AllLayers;
} // namespace

TEST_F(CastTest, RaysHitTheNearestColliderExactly) {
    const int solid = kAll & ~(1 << LayerMask::Ragdoll);
    // A ray that starts inside a shape doesn't report it: from the middle of "Box" at z 5 the next
    // hit is "Sphere", 9.5 - 5 = 4.5 away. The mesh is one-sided, so the ray from below passes
    // through. The slanted ray drops 3 while going 3 along z, hence 3 * sqrt(2). The start beside
    // the capsule is 0.45 off on both axes, about 0.64 from its axis and so outside the radius of
    // 0.5.
    const RayCase cases[] = {
        {"nearest of several", {0, 0, 0}, {0, 0, 1}, kInf, solid, kIgnore, "Box", 4.5f, {0, 0, -1}},
        {"trigger in the way, reported by default",
         {0, 0, 0},
         {0, 0, 1},
         kInf,
         solid,
         kGlobal,
         "Trigger",
         1.5f,
         {0, 0, -1}},
        {"trigger in the way, left out", {0, 0, 0}, {0, 0, 1}, kInf, solid, kIgnore, "Box", 4.5f, {0, 0, -1}},
        {"masked layer passed through",
         {0, 0, 0},
         {0, 0, 1},
         kInf,
         kAll,
         kIgnore,
         "Hidden",
         2.5f,
         {0, 0, -1}},
        {"starts inside the box", {0, 0, 5}, {0, 0, 1}, kInf, solid, kIgnore, "Sphere", 4.5f, {0, 0, -1}},
        {"starts inside the trigger", {0, 0, 2}, {0, 0, 1}, kInf, solid, kCollide, "Box", 2.5f, {0, 0, -1}},
        {"length exactly to the face", {0, 0, 0}, {0, 0, 1}, 4.5f, solid, kIgnore, "Box", 4.5f, {0, 0, -1}},
        {"length short of the face", {0, 0, 0}, {0, 0, 1}, 4.49f, solid, kIgnore, "", 0, {}},
        {"negative length", {0, 0, 20}, {0, 0, 1}, -1, kAll, kCollide, "", 0, {}},
        {"negative length, backwards", {0, 0, 7}, {0, 0, -1}, -1, kAll, kCollide, "", 0, {}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, kInf, kAll, kCollide, "", 0, {}},
        {"unnormalised direction", {0, 0, 7}, {0, 0, -8}, kInf, solid, kIgnore, "Box", 1.5f, {0, 0, 1}},
        {"sphere from the side", {-3, 0, 10}, {1, 0, 0}, kInf, solid, kIgnore, "Sphere", 2.5f, {-1, 0, 0}},
        {"sphere off centre",
         {-3, 0.3f, 10},
         {1, 0, 0},
         kInf,
         solid,
         kIgnore,
         "Sphere",
         3 - 0.4f,
         {-0.8f, 0.6f, 0}},
        {"capsule side", {-3, 0.4f, 15}, {1, 0, 0}, kInf, solid, kIgnore, "Capsule", 2.5f, {-1, 0, 0}},
        {"capsule cap from above", {0, 5, 15}, {0, -1, 0}, kInf, solid, kIgnore, "Capsule", 4, {0, 1, 0}},
        // Inside the capsule's box, outside the capsule: its side lies behind the ray.
        {"beside the capsule, pointing away",
         {-0.45f, 0, 14.55f},
         {-1, 0, -1},
         kInf,
         solid,
         kIgnore,
         "",
         0,
         {}},
        {"mesh from above", {20, 3, 20}, {0, -1, 0}, kInf, solid, kIgnore, "Floor", 5, {0, 1, 0}},
        {"mesh from behind", {20, -5, 20}, {0, 1, 0}, kInf, solid, kIgnore, "", 0, {}},
        {"slanted onto the mesh",
         {20, 1, 20},
         {0, -1, 1},
         kInf,
         solid,
         kIgnore,
         "Floor",
         3 * std::sqrt(2.0f),
         {0, 1, 0}},
        {"passes beside everything", {3, 0, 0}, {0, 0, 1}, kInf, solid, kIgnore, "", 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        // Ends the whole test on a mismatch, because the checks below follow hit.collider, which a
        // miss doesn't provide.
        ASSERT_EQ(got, std::string(c.expected) != "");
        // The overload without a hit result must give the same answer as the one with it.
        EXPECT_EQ(got, Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers));
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The point must lie on the ray at the expected distance; the direction is normalised here
        // because some rows give a longer one.
        EXPECT_NEAR((hit.point - (c.origin + Vector3::Normalize(c.direction) * c.distance)).magnitude(), 0,
                    1e-4f);
        EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0, 1e-4f);
        // No shape in the lane has a body, so the hit's transform is the collider's own.
        EXPECT_EQ(hit.transform, hit.collider->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

TEST_F(CastTest, DefaultMaskLeavesOutIgnoreRaycast) {
    GameObject::Find("Box")->layer = LayerMask::IgnoreRaycast;
    Physics::SyncTransforms();
    RaycastHit hit;
    // Starts inside "Hidden", which spans 2.5 to 3.5, and past the trigger, so neither can answer;
    // just "Box" and what lies beyond it are left.
    ASSERT_TRUE(Physics::Raycast({0, 0, 3.2f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Sphere");
    // Naming all layers brings the ignored box back as the nearest.
    ASSERT_TRUE(Physics::Raycast({0, 0, 3.2f}, {0, 0, 1}, hit, kInf, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject()->name, "Box");
}

TEST_F(CastTest, GlobalTriggerSettingApplies) {
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    // No trigger argument, so the setting just changed decides; the second ray passes its own
    // choice, and that wins over the setting.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kInf, kNoRagdoll));
    EXPECT_EQ(hit.collider->gameObject()->name, "Box");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kInf, kNoRagdoll, kCollide));
    EXPECT_EQ(hit.collider->gameObject()->name, "Trigger");
}

TEST_F(CastTest, RaycastAllListsEveryHitNearestFirst) {
    std::vector<RaycastHit> hits;
    // A length of 12 takes in the fronts at 1.5, 2.5, 4.5 and 9.5 but stops short of the capsule
    // at 14.5.
    Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 12, Physics::AllLayers);
    ASSERT_EQ(hits.size(), 4u);
    const char* order[] = {"Trigger", "Hidden", "Box", "Sphere"};
    for (size_t i = 0; i < hits.size(); ++i)
        EXPECT_EQ(hits[i].collider->gameObject()->name, order[i]);
    // The vector still holds four hits from the call above, so this also shows that a query
    // finding nothing empties it.
    Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, -1);
    EXPECT_TRUE(hits.empty());
}

TEST_F(CastTest, TurnedAndScaledCollidersAreHitWhereTheyAre) {
    GameObject* box = GameObject::Find("Box");
    box->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    GameObject* sphere = GameObject::Find("Sphere");
    sphere->transform()->SetLocalScale({2, 1, 1});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kInf, kNoRagdoll, kIgnore));
    // Turned by 45 degrees, the box points an edge at the ray: half its diagonal is about 0.707,
    // so the hit comes at 4.293 instead of 4.5.
    EXPECT_NEAR(hit.distance, 5 - 0.5f * std::sqrt(2.0f), 1e-4f);
    // The largest scale axis scales a sphere's radius.
    ASSERT_TRUE(Physics::Raycast({0, 0, 7}, {0, 0, 1}, hit, kInf, kNoRagdoll, kIgnore));
    // Scaled by 2 along x only, the sphere still grows to radius 1 along z: its front is at 9, and
    // 9 - 7 = 2.
    EXPECT_NEAR(hit.distance, 2, 1e-4f);
}

struct SweepCase {
    const char* what;
    // The centres of the capsule's two end spheres. Equal points make the case a sphere cast.
    Vector3 p1, p2;
    float radius;
    Vector3 direction;
    float maxDistance;
    const char* expected;
    // How far the centres travel, not the gap to the surface: radius 0.25 towards a face at 4.5
    // stops after 4.25.
    float distance;
    Vector3 point;
};

TEST_F(CastTest, SweepsStopWhereTheShapeFirstTouches) {
    // The centre passes at y 0.7, which is 0.2 above the box's edge. It touches when it is still
    // sqrt(0.0625 - 0.04) = 0.15 short of z 4.5, so at 4.35.
    const float edge = 4.5f - std::sqrt(0.25f * 0.25f - 0.2f * 0.2f);
    // As with rays, a shape overlapped at the start is passed over: from z 4.6 inside "Box" the
    // sweep goes on to "Sphere", 9.5 - 0.25 - 4.6 = 4.65. At y 0.76 the sphere's underside is at
    // 0.51 and just clears the box top at 0.5. A capsule lying along its way leads with its far
    // end, so 4.5 - 1 - 0.25 = 3.25.
    const SweepCase cases[] = {
        {"sphere onto a face", {0, 0, 0}, {0, 0, 0}, 0.25f, {0, 0, 1}, kInf, "Box", 4.25f, {0, 0, 4.5f}},
        {"sphere onto an edge",
         {0, 0.7f, 0},
         {0, 0.7f, 0},
         0.25f,
         {0, 0, 1},
         kInf,
         "Box",
         edge,
         {0, 0.5f, 4.5f}},
        {"sphere over the box", {0, 0.76f, 0}, {0, 0.76f, 0}, 0.25f, {0, 0, 1}, 8, "", 0, {}},
        {"sphere onto a sphere", {0, 0, 6}, {0, 0, 6}, 0.25f, {0, 0, 1}, kInf, "Sphere", 3.25f, {0, 0, 9.5f}},
        {"sphere onto the mesh",
         {20, 3, 20},
         {20, 3, 20},
         0.5f,
         {0, -1, 0},
         kInf,
         "Floor",
         4.5f,
         {20, -2, 20}},
        {"sphere starting inside the box",
         {0, 0, 4.6f},
         {0, 0, 4.6f},
         0.25f,
         {0, 0, 1},
         kInf,
         "Sphere",
         4.65f,
         {0, 0, 9.5f}},
        {"sphere starting in the trigger",
         {0, 0, 1.8f},
         {0, 0, 1.8f},
         0.1f,
         {0, 0, 1},
         kInf,
         "Box",
         2.6f,
         {0, 0, 4.5f}},
        {"sphere too short", {0, 0, 0}, {0, 0, 0}, 0.25f, {0, 0, 1}, 4.2f, "", 0, {}},
        {"sphere, negative length", {0, 0, 7}, {0, 0, 7}, 0.25f, {0, 0, -1}, -2, "", 0, {}},
        {"upright capsule", {0, -1, 0}, {0, 1, 0}, 0.25f, {0, 0, 1}, kInf, "Box", 4.25f, {0, 0, 4.5f}},
        {"lying capsule", {-1, 0, 0}, {1, 0, 0}, 0.25f, {0, 0, 1}, kInf, "Box", 4.25f, {0, 0, 4.5f}},
        {"capsule pointing along the way",
         {0, 0, 0},
         {0, 0, 1},
         0.25f,
         {0, 0, 1},
         kInf,
         "Box",
         3.25f,
         {0, 0, 4.5f}},
        {"capsule passing above", {0, 0.8f, 0}, {0, 3, 0}, 0.25f, {0, 0, 1}, 12, "", 0, {}},
        {"capsule down onto a cap",
         {0, 4, 15},
         {0, 6, 15},
         0.5f,
         {0, -1, 0},
         kInf,
         "Capsule",
         2.5f,
         {0, 1, 15}},
        {"capsule sideways onto the mesh",
         {19, 3, 20},
         {21, 3, 20},
         0.5f,
         {0, -1, 0},
         kInf,
         "Floor",
         4.5f,
         {20, -2, 20}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        // Both calls mask out "Hidden" and ignore triggers, so the solid shapes alone can stop a
        // sweep.
        const bool got = c.p1 == c.p2 ? Physics::SphereCast(c.p1, c.radius, c.direction, hit, c.maxDistance,
                                                            kNoRagdoll, kIgnore)
                                      : Physics::CapsuleCast(c.p1, c.p2, c.radius, c.direction, hit,
                                                             c.maxDistance, kNoRagdoll, kIgnore);
        ASSERT_EQ(got, std::string(c.expected) != "");
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // A flat face or mesh touches along a patch; only its plane is certain.
        if (std::string(c.what).find("edge") != std::string::npos ||
            std::string(c.what).find("sphere onto a sphere") == 0)
            EXPECT_NEAR((hit.point - c.point).magnitude(), 0, 1e-3f);
        else
            EXPECT_NEAR(Vector3::Dot(hit.point - c.point, hit.normal), 0, 1e-3f);
    }
}

TEST_F(CastTest, OverlapSphereFindsTouchingColliders) {
    std::vector<Collider*> found;
    // Reaches from 3.7 to 4.7: past the back of "Hidden" at 3.5 and into the front of "Box" at
    // 4.5.
    Physics::OverlapSphere({0, 0, 4.2f}, 0.5f, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject()->name, "Box");
    // Reaches from 3.49 to 4.49, so it touches "Hidden" by 0.01 and misses "Box" by as much; with
    // the mask nothing is left.
    Physics::OverlapSphere({0, 0, 3.99f}, 0.5f, found, kNoRagdoll);
    EXPECT_TRUE(found.empty()) << "the hidden box is on a masked layer";
    // Reaches from 1.4 to 4.6, into all three boxes; ignoring triggers leaves two.
    Physics::OverlapSphere({0, 0, 3}, 1.6f, found, Physics::AllLayers, kIgnore);
    EXPECT_EQ(found.size(), 2u);
    Physics::OverlapSphere({0, 0, 3}, 1.6f, found, Physics::AllLayers);
    // Three and not five: each call replaces the contents of the vector.
    EXPECT_EQ(found.size(), 3u);
    // Touching counts; the mesh is a surface, not a volume.
    EXPECT_TRUE(Physics::CheckSphere({20, -1.5f, 20}, 0.5f));
    // The lowest point is at -1.9, a tenth above the mesh.
    EXPECT_FALSE(Physics::CheckSphere({20, -1.4f, 20}, 0.5f));
    // Wholly below the mesh, with its top at -2.5: being behind the surface doesn't count as being
    // inside it.
    EXPECT_FALSE(Physics::CheckSphere({20, -3, 20}, 0.5f));
}
