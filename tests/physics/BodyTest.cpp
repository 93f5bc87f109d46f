/*
 * Drives rigid bodies frame by frame and compares their velocities, poses and ray hits with values
 * worked out by hand. A test builds its objects through the fixture's helpers, changes a setting
 * or a transform, runs some frames and reads the result back from the body, its transform or a ray
 * query. The expected numbers count one physics step of kDt for each frame run, so the number of
 * frames is part of the sum. Reads placed before the next frame are deliberate: they check what
 * takes effect at once, as against what waits for the step.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
// Has to equal the time one frame advances the physics, as the expected values below are multiples
// of it.
constexpr float kDt = 0.02f;

// Adds one body helper to the fixture. It is called more than once in some tests and places each
// box at the same spot, so an earlier one must have left or been destroyed first.
class BodyTest : public PhysicsFixture {
protected:
    // A unit box of mass 2 floating at height 10, far from everything.
    Rigidbody* Floating(bool gravity) {
        GameObject* go = Box("Crate", {0, 10, 0}, {1, 1, 1});
        Rigidbody* rb = Body(go, gravity);
        // A mass other than 1 lets the force tests tell modes that divide by mass from those that
        // don't: 10 becomes 5 or stays 10.
        rb->SetMass(2);
        return rb;
    }
};
} // namespace

TEST_F(BodyTest, FallsUnderSceneGravityChangedMidFlight) {
    Rigidbody* rb = Floating(true);
    // The control: a body without gravity, which must not move while the scene's gravity changes
    // twice.
    Rigidbody* still = Body(Box("Still", {5, 10, 0}, {1, 1, 1}), false);
    RunFrames(5);
    // Five steps give -9.81 * 0.1 = -0.981. The height below uses 15 because the steps move by 1,
    // 2, 3, 4 and 5 times g*dt*dt.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 5 * kDt, 1e-4f);
    // Each step adds g*dt to the velocity, then moves by the new velocity.
    EXPECT_NEAR(rb->transform()->position().y, 10 - 9.81f * kDt * kDt * 15, 1e-4f);
    Physics::SetGravity({0, -2, 0});
    RunFrames(5);
    // The speed already gained is kept and the new gravity adds to it: -0.981 - 0.2 = -1.181.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 5 * kDt - 2 * 5 * kDt, 1e-4f);
    Physics::SetGravity({1, 0, 0});
    RunFrames(1);
    // The new gravity replaces the old one as a whole vector, so a single step gives 1 * 0.02
    // along x.
    EXPECT_NEAR(rb->velocity().x, kDt, 1e-5f);
    EXPECT_EQ(still->velocity(), Vector3::zero());
    EXPECT_EQ(still->transform()->position(), Vector3(5, 10, 0));
    // Switching gravity on at run time.
    still->SetUseGravity(true);
    RunFrames(1);
    // One step's worth only: the six frames spent without gravity are not made up for.
    EXPECT_NEAR(still->velocity().x, kDt, 1e-5f);
}

TEST_F(BodyTest, DragDividesVelocityEachStep) {
    Rigidbody* rb = Floating(false);
    rb->SetVelocity({10, 0, 0});
    rb->SetDrag(2);
    RunFrames(1);
    // The divisor is 1.04, giving 9.615. Multiplying by 1 - 0.04 would give 9.6, which the
    // tolerance tells apart.
    EXPECT_NEAR(rb->velocity().x, 10 / (1 + 2 * kDt), 1e-4f);
    RunFrames(9);
    EXPECT_NEAR(rb->velocity().x, 10 / std::pow(1 + 2 * kDt, 10.0f), 1e-3f);
    // Falling with drag settles near g / drag.
    Rigidbody* falling = Floating(true);
    // By now the first box has drifted about 1.6 along x, more than a box's width, so this one
    // starts clear of it.
    falling->SetDrag(1.4f);
    RunSeconds(20);
    // Adding gravity and then dividing settles where v * (1 + drag * dt) = v + g * dt, which is g
    // / drag, about -7.007. Dividing first would settle near -7.2, so this also pins the order
    // within the step.
    EXPECT_NEAR(falling->velocity().y, -9.81f / 1.4f, 1e-2f);
}

// Force and Acceleration wait for the step and are scaled by dt, giving 0.1 and 0.2 here. Impulse
// and VelocityChange show in the velocity at once, as 5 and 10, and the step must not add them
// again.
TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        // True pushes along the body's own forward after turning it; both ways must end as the
        // same world x velocity.
        bool relative;
        float beforeStep; // velocity change seen at once
        float afterStep;  // after one step
    };
    // Mass 2, force 10 along x.
    const Case cases[] = {
        {ForceMode::Force, false, 0, 10.0f / 2 * kDt},
        {ForceMode::Acceleration, false, 0, 10 * kDt},
        {ForceMode::Impulse, false, 5, 5},
        {ForceMode::VelocityChange, false, 10, 10},
        {ForceMode::Force, true, 0, 10.0f / 2 * kDt},
        {ForceMode::VelocityChange, true, 10, 10},
    };
    for (const Case& c : cases) {
        // The last digit of the trace is 1 for a relative push, the digits before it are the
        // mode's value.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.relative);
        Rigidbody* rb = Floating(false);
        if (c.relative) {
            // Turned a quarter about y: its forward is the world's right.
            rb->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
            // Hands the turn to the physics before the push, so that local z is already world x
            // when the force is converted.
            Physics::SyncTransforms();
            rb->AddRelativeForce({0, 0, 10}, c.mode);
        } else {
            rb->AddForce({10, 0, 0}, c.mode);
        }
        EXPECT_NEAR(rb->velocity().x, c.beforeStep, 1e-5f);
        RunFrames(1);
        EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f);
        // Would be non-zero if the relative push had been taken along world z.
        EXPECT_NEAR(rb->velocity().z, 0, 1e-5f);
        // A force lasts one step.
        RunFrames(1);
        EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f);
        // The frame after this lets the removal happen before the next case puts its box in the
        // same place.
        Object::Destroy(rb->gameObject());
        RunFrames(1);
    }
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndIgnoresForces) {
    Rigidbody* rb = Floating(true);
    rb->SetIsKinematic(true);
    // Must be dropped, not saved up: the velocity check after the switch back to dynamic would
    // show it.
    rb->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    RunFrames(3);
    // Compared exactly, since a kinematic body is not integrated at all, gravity or no gravity.
    EXPECT_EQ(rb->transform()->position(), Vector3(0, 10, 0));
    rb->transform()->SetPosition({3, 2, 1});
    RunFrames(1);
    EXPECT_EQ(rb->position(), Vector3(3, 2, 1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 1}, Vector3::down(), hit));
    // The query sees the box at its new place: from y 10 down to its top at 2 + 0.5 is 7.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, rb);
    // MovePosition carries it there during the step and writes the transform.
    rb->MovePosition({3, 4, 1});
    RunFrames(1);
    EXPECT_EQ(rb->transform()->position(), Vector3(3, 4, 1));
    // Back to dynamic: it falls from where it is.
    rb->SetIsKinematic(false);
    RunFrames(1);
    // Exactly one step of gravity, about -0.196. Neither the push made while kinematic nor the
    // speed of the two-unit move by MovePosition is carried over.
    EXPECT_NEAR(rb->velocity().y, -9.81f * kDt, 1e-4f);
}

TEST_F(BodyTest, MovingTheTransformMovesADynamicBody) {
    Rigidbody* rb = Floating(false);
    rb->SetVelocity({1, 0, 0});
    RunFrames(1);
    // Overwrites the 0.02 travelled in the first step; the next step starts from -5 and ends at
    // -4.98.
    rb->transform()->SetPosition({-5, 3, 0});
    RunFrames(1);
    EXPECT_NEAR(rb->transform()->position().x, -5 + kDt, 1e-5f);
    EXPECT_NEAR(rb->transform()->position().y, 3, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f) << "keeps its velocity";
}

TEST_F(BodyTest, APlacedTransformIsTheBodysPoseBeforeTheStep) {
    // A script places the object and reads the body back in the same frame.
    GameObject* go = Box("Crate", {0, 10, 0}, {1, 1, 1});
    // Moves the centre of mass one unit off the object's origin, so that the body's position and
    // its centre of mass can't be mistaken for each other.
    go->GetComponent<BoxCollider>()->SetCenter({0, 0, 1});
    Rigidbody* rb = Body(go, false);
    rb->SetVelocity({1, 0, 0});
    RunFrames(1);
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    go->transform()->SetPositionAndRotation({-5, 3, 0}, turned);
    EXPECT_EQ(rb->position(), Vector3(-5, 3, 0));
    EXPECT_LT(Quaternion::Angle(rb->rotation(), turned), 1e-3f);
    // The quarter turn takes the local offset (0, 0, 1) to world (1, 0, 0), so -5 becomes -4. No
    // frame has run since the transform was written.
    EXPECT_EQ(rb->worldCenterOfMass(), Vector3(-4, 3, 0));
    RunFrames(1);
    EXPECT_NEAR(rb->position().x, -5 + kDt, 1e-5f) << "and the step moves on from there";
    EXPECT_NEAR(rb->worldCenterOfMass().x, -4 + kDt, 1e-5f);
}

TEST_F(BodyTest, ConstraintsHoldTheFrozenAxes) {
    Rigidbody* rb = Floating(true);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->SetVelocity({1, 5, 0});
    rb->SetAngularVelocity({0, 3, 0});
    // Applied one unit to the side, this would spin a free body; with rotation frozen just the
    // push is left, 50 / 2 = 25 along z, or about 5 units in ten steps.
    rb->AddForceAtPosition({0, 0, 50}, rb->position() + Vector3(1, 0, 0), ForceMode::Impulse);
    RunFrames(10);
    EXPECT_NEAR(rb->transform()->position().y, 10, 1e-5f);
    // Motion along x is not frozen: ten steps at speed 1 make 0.2.
    EXPECT_NEAR(rb->transform()->position().x, 10 * kDt, 1e-4f);
    EXPECT_GT(rb->transform()->position().z, 1);
    EXPECT_EQ(rb->transform()->rotation(), Quaternion::identity());
    // Frozen everywhere, as a wrecked car.
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    const Vector3 p = rb->transform()->position();
    // Must leave no trace. Had the upward 100 been kept until the body was freed, it would rise in
    // the last check instead of sinking.
    rb->AddForce({100, 100, 100}, ForceMode::VelocityChange);
    RunFrames(5);
    EXPECT_EQ(rb->transform()->position(), p);
    // Freed again, it moves.
    rb->SetConstraints(RigidbodyConstraints::None);
    RunFrames(1);
    EXPECT_LT(rb->transform()->position().y, p.y);
}

TEST_F(BodyTest, BodyAddedAtRunTimeWorksAtOnce) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = Sphere("Ball", {0, 5, 0}, 0.5f);
    RunFrames(3);
    // A collider without a body is static, so the ball hangs in the air until it gets one.
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 5, 0));
    Rigidbody* rb = ball->AddComponent<Rigidbody>();
    rb->AddRelativeForce({0, 0, 0.02f * 90000}, ForceMode::Force);
    RunFrames(1);
    // 1800 * 0.02 = 36. Nothing is divided by mass, so this relies on a new body having mass 1.
    EXPECT_NEAR(rb->velocity().z, 0.02f * 90000 * kDt, 1e-2f);
    EXPECT_LT(ball->transform()->position().y, 5);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({ball->transform()->position().x, 10, ball->transform()->position().z},
                                 Vector3::down(), hit));
    // The collider existed before the body did, and must now be reported as belonging to it.
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(BodyTest, RemovingTheBodyLeavesTheObjectWhereItIs) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* rb = Floating(true);
    RunFrames(20);
    GameObject* crate = rb->gameObject();
    // Removal takes effect at the end of the frame.
    Object::Destroy(rb);
    RunFrames(1);
    // Read after the removal frame, when the body is gone; from here on the position must stay
    // exactly the same.
    const Vector3 p = crate->transform()->position();
    RunFrames(10);
    EXPECT_EQ(crate->transform()->position(), p);
    EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    // Its collider stays, now static: another crate lands on it.
    GameObject* top = Box("Top", {p.x, p.y + 3, p.z}, {1, 1, 1});
    Body(top);
    RunSeconds(2);
    // The gap of 2 takes about 0.64 seconds to fall, which leaves time to settle. Two unit boxes
    // at rest on each other have their centres 1 apart.
    EXPECT_NEAR(top->transform()->position().y, p.y + 1, 0.05f);
}

// Bodies that leave among others: those left keep stepping as their own, and what is set on them
// afterwards (drag, a kinematic move) reaches them and no other.
TEST_F(BodyTest, BodiesLeftBehindKeepTheirOwnSettings) {
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 5; ++i) {
        bodies.push_back(Body(Box("Crate", {i * 3.0f, 10, 0}, {1, 1, 1}), false));
        bodies.back()->SetVelocity({0, 0, 1});
    }
    RunFrames(2);
    // Takes out the first and the middle one, so that survivors have had a neighbour leave on
    // either side.
    Object::Destroy(bodies[0]);
    Object::Destroy(bodies[2]);
    RunFrames(1);
    bodies[3]->SetDrag(10);
    bodies[4]->SetIsKinematic(true);
    bodies[4]->MovePosition({12, 12, 0});
    RunFrames(1);
    // The kinematic body counts too: five less the two removed.
    EXPECT_EQ(PhysicsWorld::Active().bodyCount(), 3);
    EXPECT_NEAR(bodies[1]->velocity().z, 1, 1e-5f);
    // One step of drag 10 divides by 1.2, giving about 0.833, while bodies[1] keeps its full 1.
    EXPECT_NEAR(bodies[3]->velocity().z, 1 / (1 + 10 * kDt), 1e-4f);
    EXPECT_NEAR(bodies[4]->transform()->position().y, 12, 1e-4f);
    EXPECT_NEAR(bodies[1]->transform()->position().y, 10, 1e-4f);
    // Four frames have run in all, 2 + 1 + 1, and none of them may be lost to the removals: 0.08.
    EXPECT_NEAR(bodies[1]->transform()->position().z, 4 * kDt, 1e-4f);
}

TEST_F(BodyTest, SettingsMadeBeforeAwakeTakeEffect) {
    GameObject* go;
    {
        // Alive for the inner block only: the settings are made while it exists and the checks run
        // once it has ended.
        ConstructionScope scope;
        go = Box("Built", {0, 10, 0}, {1, 1, 1});
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(4);
        rb->SetUseGravity(false);
        rb->SetVelocity({0, 0, 2});
        // Depends on the mass set just above: 4 / 4 adds 1 to the velocity of 2. With a mass of 1
        // the result would be 6 instead of 3.
        rb->AddForce({0, 0, 4 * 1}, ForceMode::Impulse);
        go->layer = LayerMask::Climb;
    }
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    EXPECT_NEAR(rb->velocity().z, 3, 1e-5f);
    RunFrames(1);
    // The first step must not apply the early impulse a second time.
    EXPECT_NEAR(rb->velocity().z, 3, 1e-5f);
    EXPECT_NEAR(go->transform()->position().z, 3 * kDt, 1e-5f);
    RaycastHit hit;
    // The mask lets through layer 9 alone, so this hits only if the layer given last inside the
    // scope reached the query.
    EXPECT_TRUE(Physics::Raycast({0, 20, 3 * kDt}, Vector3::down(), hit, Mathf::Infinity, 1 << 9));
}

TEST_F(BodyTest, ChildCollidersFormTheBodysShape) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 3, 0});
    // The body comes before any collider; its shape has to grow as the two children join.
    Rigidbody* rb = Body(car);
    // Positions are in world space even with a parent: this is one ahead of the car and level with
    // it.
    Box("Front", {0, 3, 1}, {1, 1, 1}, car);
    Box("Back", {0, 3, -1}, {1, 1, 1}, car);
    RunSeconds(2);
    // Both parts rest on the ground: the body balances on its centre of mass between them.
    EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(car->transform()->eulerAngles().x, 0, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, -1}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Back");
    EXPECT_EQ(hit.rigidbody, rb);
    // For a collider that belongs to a body, the hit gives the body's transform, not that of the
    // part that was struck.
    EXPECT_EQ(hit.transform, car->transform());
    // A part switched off leaves the shape at once.
    hit.collider->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 10, -1}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
}

TEST_F(BodyTest, ChildBodiesFollowAParentMovedByItsTransform) {
    // A ragdoll-like pair: the parent moved by code, the child simulated.
    GameObject* root = GameObject::Create("Root");
    Body(root, false)->SetIsKinematic(true);
    GameObject* bone = Box("Bone", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, root);
    Rigidbody* boneBody = Body(bone, false);
    RunFrames(1);
    root->transform()->SetPosition({2, 0, 0});
    // The child is dynamic with a pose of its own, yet the parent's move must already show here,
    // with no frame run since.
    EXPECT_NEAR(boneBody->position().x, 2, 1e-5f) << "read before the step";
    RunFrames(1);
    EXPECT_NEAR(bone->transform()->position().x, 2, 1e-5f) << "moving the parent moved the child";
    EXPECT_NEAR(boneBody->position().x, 2, 1e-5f);
}

TEST_F(BodyTest, BodiesSurviveASceneLoadWithTheirObjects) {
    SceneManager::Register("Empty", 0, [](Scene&) {});
    Rigidbody* rb = Floating(false);
    rb->SetVelocity({1, 0, 0});
    // Without this the load would destroy the crate, and rb would be left dangling.
    GameObject::DontDestroyOnLoad(rb->gameObject());
    RunFrames(1);
    ASSERT_TRUE(SceneManager::LoadNow("Empty"));
    RunFrames(1);
    // One step before the load and one after it: the velocity came through, and the load itself
    // made no step.
    EXPECT_NEAR(rb->transform()->position().x, 2 * kDt, 1e-5f);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({2 * kDt, 20, 0}, Vector3::down(), hit));
}

TEST_F(BodyTest, MovedCollidersAreFoundWhereTheyAreAfterTheStep) {
    GameObject* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({10, 0, 0});
    Body(car, false)->SetIsKinematic(true);
    GameObject* door = Box("Door", {10, 0, 5}, {1, 2, 0.2f}, car);
    GameObject* sensor = Box("Sensor", {10, 0, 8}, {1, 1, 1}, car);
    sensor->GetComponent<Collider>()->SetIsTrigger(true);
    RunFrames(1);
    wall->transform()->SetPosition({0, 0, 7});
    // Local to the car, which moves to z 1 further down: the door ends at 3 + 1 = 4 and its near
    // face at 3.9. The order of the two moves doesn't matter.
    door->transform()->SetLocalPosition({0, 0, 3});
    wall->transform()->SetLocalScale({1, 1, 2});
    car->transform()->SetPosition({10, 0, 1});
    RunFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Centre 7 less half of the doubled depth puts the near face at 6.
    EXPECT_NEAR(hit.distance, 6, 1e-4f) << "moved to 7 and made two deep";
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), door);
    EXPECT_NEAR(hit.distance, 4 - 0.1f, 1e-4f) << "the door moved within the car, the car moved on";
    EXPECT_EQ(hit.rigidbody, car->GetComponent<Rigidbody>());
    // The sensor was not touched itself; it rides with the car from 8 to 9.
    EXPECT_NEAR(sensor->GetComponent<Collider>()->bounds().center.z, 9, 1e-4f);
    EXPECT_NEAR(wall->GetComponent<Collider>()->bounds().size().z, 2, 1e-4f);
}

// The query tree of moving things is refitted after each step rather than built anew: every
// drifter must be found where it is now and not where it was, over enough steps for the tree to
// loosen and be rebuilt, and through bodies joining and leaving.
TEST_F(BodyTest, DriftingBodiesAreFoundWhereTheyAreStepAfterStep) {
    Physics::SetGravity(Vector3::zero());
    std::vector<Rigidbody*> drifters;
    // Each drifter has its own lane, 10 apart in x, and moves along z only, so a ray down one lane
    // can meet no other drifter.
    auto add = [&](int i) {
        GameObject* go = Box("Drifter", {static_cast<float>(i) * 10, 0, 0}, {1, 1, 1});
        Rigidbody* rb = Body(go, false);
        // Each one its own speed, half of them backwards, so the tree's boxes drift apart.
        rb->SetVelocity({0, 0, (i % 2 == 0 ? 1.0f : -1.0f) * (1 + static_cast<float>(i))});
        drifters.push_back(rb);
    };
    for (int i = 0; i < 12; ++i)
        add(i);
    RaycastHit hit;
    Vector3 removedAt;
    for (int step = 1; step <= 60; ++step) {
        if (step == 20) add(12);
        if (step == 40) {
            // Kept for the last check, where a box left behind in the tree at this spot would
            // still be hit.
            removedAt = drifters[3]->transform()->position();
            Object::Destroy(drifters[3]->gameObject());
            // Nulled rather than erased: the loop skips it, and the other entries keep their
            // indices.
            drifters[3] = nullptr;
        }
        RunFrames(1);
        for (Rigidbody* rb : drifters) {
            if (!rb) continue;
            const Vector3 at = rb->transform()->position();
            // Runs from 5 above to 5 below the centre, through the box's current place.
            ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 5, 0), Vector3::down(), hit, 10))
                << "step " << step << " at " << at.x;
            EXPECT_EQ(hit.rigidbody, rb);
            // Two units along z is 1.5 beyond the box's face, so a hit on the same body here means
            // its bounds are out of date.
            EXPECT_FALSE(Physics::Raycast(at + Vector3(0, 5, 2), Vector3::down(), hit, 10) &&
                         hit.rigidbody == rb)
                << "found behind where it is";
        }
    }
    EXPECT_FALSE(Physics::Raycast(removedAt + Vector3(0, 5, 0), Vector3::down(), hit, 10)) << "removed";
}
