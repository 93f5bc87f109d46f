/*
 * Drops one box onto a static ground, then finds it with a ray.
 */
#include "PhysicsFixture.h"

TEST_F(PhysicsFixture, BoxFallsOntoGround) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* box = Box("Box", {0, 3, 0}, {1, 1, 1});
    Body(box);
    RunFrames(200);
    // Ground top is at 0, so the unit box rests centred at 0.5.
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), box);
    // From y 10 down to the box top at 1.
    EXPECT_NEAR(hit.distance, 9.0f, 0.06f);
}
