#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace {
// Colliders wherever a script, a save or a bug may put them; the queries' trees must be built
// and walked without leaving their arrays (a box at 3e38 once gave a bin index of -2^31).
struct HostileCase {
    const char* name;
    std::vector<Vector3> places;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

std::vector<Vector3> Doubling(int count) {
    // Each twice as far as the last: a tree of these is one long chain.
    std::vector<Vector3> out;
    for (int i = 0; i < count; ++i)
        out.push_back({0, 50, std::ldexp(1.0f, i)});
    return out;
}

const HostileCase kCases[] = {
    {"far beyond the world", {{0, 0, 3e38f}, {0, 0, -3e38f}, {3e38f, 3e38f, 3e38f}}},
    {"not finite", {{kNaN, 0, 0}, {0, kInf, 0}, {-kInf, kNaN, kInf}}},
    {"mixed with ordinary ones", {{1, 50, 1}, {0, 0, 3e38f}, {2, 50, 2}, {kNaN, kNaN, kNaN}, {3, 50, 3}}},
    {"a chain deeper than the walks' stacks", Doubling(120)},
};

class HostileWorldTest : public PhysicsFixture, public ::testing::WithParamInterface<HostileCase> {};
} // namespace

TEST_P(HostileWorldTest, QueriesStillFindTheOrdinaryBox) {
    Box("Box", {0, 0, 5}, {1, 1, 1});
    int n = 0;
    for (const Vector3& p : GetParam().places) {
        const std::string name = "Far" + std::to_string(n);
        // Half of them static, half on kinematic bodies: each of the two query trees gets some.
        GameObject* go = Sphere(name.c_str(), p, 0.5f);
        if (n++ % 2) Body(go, false)->SetIsKinematic(true);
    }
    RunFrames(2);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject()->name, "Box");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject()->name, "Box");
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 5}, 1));
    std::vector<Collider*> found;
    Physics::OverlapSphere({0, 0, 5}, 1, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject()->name, "Box");
    // Rays into the far colliders themselves: whatever they hit, they finish.
    Physics::Raycast({0, 50, 0}, {0, 0, 1}, hit);
    Physics::Raycast({0, 0, 0}, {kNaN, 0, 1}, hit);
    Physics::OverlapSphere({0, 0, 3e38f}, 1e38f, found);
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileWorldTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});
