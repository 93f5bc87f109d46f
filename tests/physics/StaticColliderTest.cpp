#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Object.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
class StaticColliderTest : public PhysicsFixture {
protected:
    // What a ray straight down at x meets first, by name ("" for nothing).
    static std::string Below(float x, int mask = Physics::AllLayers) {
        RaycastHit hit;
        if (!Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit, 20, mask)) return "";
        return hit.collider->gameObject()->name;
    }
};
} // namespace

// Static colliders are looked at only when something they hang from changes; every way of changing
// it must still reach the simulation by the next step.
TEST_F(StaticColliderTest, FollowTheirParentsNewParentsAndLayer) {
    GameObject* street = GameObject::Create("Street");
    Box("Kerb", {0, 0, 0}, {1, 1, 1}, street);
    RunFrames(1);
    ASSERT_EQ(Below(0), "Kerb");

    street->transform()->SetPosition({5, 0, 0});
    RunFrames(1);
    EXPECT_EQ(Below(0), "");
    EXPECT_EQ(Below(5), "Kerb") << "its parent moved";

    GameObject* district = GameObject::Create("District");
    street->transform()->SetParent(district->transform());
    RunFrames(1);
    district->transform()->SetPosition({10, 0, 0});
    RunFrames(1);
    EXPECT_EQ(Below(15), "Kerb") << "the parent it was given later moved";

    GameObject* kerb = street->transform()->Find("Kerb")->gameObject();
    kerb->layer = LayerMask::Water;
    RunFrames(1);
    EXPECT_EQ(Below(15, ~LayerMask::Bit(LayerMask::Water)), "") << "its layer changed, nothing else";
    EXPECT_EQ(Below(15), "Kerb");
}

// Colliders leave the world in any order, static ones, triggers and bodies' parts mixed, and what
// stays is still found.
TEST_F(StaticColliderTest, LeaveInAnyOrder) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 8; ++i) {
        const float x = static_cast<float>(i) * 3;
        GameObject* go = Box(("Box" + std::to_string(i)).c_str(), {x, 0, 0}, {1, 1, 1});
        if (i % 3 == 1) Body(go, false)->SetIsKinematic(true);
        if (i % 3 == 2) go->GetComponent<Collider>()->SetIsTrigger(true);
        objects.push_back(go);
    }
    RunFrames(1);
    for (int gone : {3, 0, 7, 4}) {
        Object::Destroy(objects[static_cast<size_t>(gone)]);
        objects[static_cast<size_t>(gone)] = nullptr;
        RunFrames(1);
    }
    EXPECT_EQ(PhysicsWorld::Active().colliders().size(), 4u);
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(Below(static_cast<float>(i) * 3), objects[i] ? objects[i]->name : "") << i;
}
