#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeMath.h"

namespace {
// A seeded yard of everything that moves in its own way: bodies thrown onto a ground and falling
// asleep there, kinematic bodies driven round a circle, bodies of two colliders with one part
// swinging, triggers riding on bodies, static walls pushed by their transforms, bodies teleported
// between steps, and bodies arriving and leaving. The query trees must answer exactly what a scan
// of every collider answers, frame after frame.
class MovingQueryTest : public PhysicsFixture, public ::testing::WithParamInterface<uint32_t> {
protected:
    struct Nearest {
        Collider* collider = nullptr;
        float distance = 0;
        // The next nearest distance, to tell a tie from a wrong answer.
        float runnerUp = INFINITY;
    };

    static Vector3 RandomIn(float half, float lo, float hi) {
        return {Random::Range(-half, half), Random::Range(lo, hi), Random::Range(-half, half)};
    }

    static GameObject* RandomShape(const char* name, const Vector3& at) {
        switch (Random::Range(0, 3)) {
        case 0:
            return Box(name, at,
                       {Random::Range(0.3f, 3.0f), Random::Range(0.3f, 2.0f), Random::Range(0.3f, 3.0f)});
        case 1:
            return Sphere(name, at, Random::Range(0.2f, 1.5f));
        default:
            return Capsule(name, at, Random::Range(0.2f, 0.6f), Random::Range(1.5f, 3.0f),
                           Random::Range(0, 3));
        }
    }

    void BuildYard() {
        Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
        for (int i = 0; i < 6; ++i)
            walls.push_back(Box("Wall", RandomIn(25, 1, 3), {Random::Range(1.0f, 6.0f), 4, 1}));
        for (int i = 0; i < 50; ++i) {
            Rigidbody* rb = Body(RandomShape("Thrown", RandomIn(25, 1, 12)));
            rb->SetVelocity(RandomIn(6, -2, 4));
            rb->SetAngularVelocity(RandomIn(3, -3, 3));
            thrown.push_back(rb);
        }
        for (int i = 0; i < 5; ++i) {
            Rigidbody* rb = Body(RandomShape("Driven", RandomIn(20, 1, 5)), false);
            rb->SetIsKinematic(true);
            driven.push_back(rb);
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* car = GameObject::Create("Jointed");
            car->transform()->SetPosition(RandomIn(20, 2, 6));
            // Half of them stand still, so that only the swinging part moves.
            Rigidbody* rb = Body(car, false);
            if (i % 2 == 0)
                rb->SetIsKinematic(true);
            else
                rb->SetVelocity(RandomIn(4, 0, 0));
            Box("Hull", car->transform()->position(), {2, 1, 4}, car);
            GameObject* arm =
                Box("Arm", car->transform()->position() + Vector3(0, 1, 1), {0.4f, 0.4f, 2}, car);
            arm->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
            arms.push_back(arm);
            GameObject* sensor =
                Box("Sensor", car->transform()->position() + Vector3(0, 0, 3), {1, 1, 1}, car);
            sensor->GetComponent<Collider>()->SetIsTrigger(true);
        }
    }

    // Everything that moves outside the simulation, at frame `frame`.
    void Stir(int frame) {
        const float a = static_cast<float>(frame) * 0.15f;
        for (size_t i = 0; i < driven.size(); ++i)
            driven[i]->MovePosition(Vector3(std::cos(a + static_cast<float>(i)), 0.2f, std::sin(a)) *
                                        (8 + 3 * static_cast<float>(i)) +
                                    Vector3(0, 2, 0));
        for (GameObject* arm : arms)
            arm->transform()->SetLocalPosition({std::sin(a) * 1.5f, 1, 1});
        if (frame % 7 == 0) {
            GameObject* wall = walls[static_cast<size_t>(frame / 7) % walls.size()];
            wall->transform()->SetPosition(wall->transform()->position() + RandomIn(2, 0, 0));
        }
        if (frame == 30) thrown.push_back(Body(RandomShape("Late", RandomIn(10, 5, 8))));
        if (frame == 60) {
            Object::Destroy(thrown[3]->gameObject());
            thrown.erase(thrown.begin() + 3);
        }
    }

    static Nearest Scan(const btVector3& from, const btVector3& dir, float length) {
        Nearest n;
        for (Collider* c : PhysicsWorld::Active().colliders()) {
            if (!c->inWorld()) continue;
            btScalar t;
            btVector3 normal;
            if (!ShapeMath::Ray(*c->bulletShape(), c->bulletPose(), from, dir, length, t, normal)) continue;
            if (!n.collider || t < n.distance) {
                n.runnerUp = n.collider ? n.distance : n.runnerUp;
                n = {c, t, n.runnerUp};
            } else {
                n.runnerUp = std::min(n.runnerUp, static_cast<float>(t));
            }
        }
        return n;
    }

    static std::set<Collider*> ScanSphere(const btVector3& center, float radius) {
        std::set<Collider*> out;
        for (Collider* c : PhysicsWorld::Active().colliders())
            if (c->inWorld() && ShapeMath::SphereOverlaps(*c->bulletShape(), c->bulletPose(), center, radius))
                out.insert(c);
        return out;
    }

    // Rays and spheres from random places in the yard, each answered by the trees and by the scan.
    void CheckQueries(const std::string& when) {
        for (int q = 0; q < 40; ++q) {
            const Vector3 from = RandomIn(30, 0.2f, 10);
            const Vector3 dir = Vector3::Normalize(RandomIn(1, -0.6f, 0.3f) + Vector3(0, 0, 0.01f));
            const float length = Random::Range(2.0f, 70.0f);
            RaycastHit hit;
            const bool got = Physics::Raycast(from, dir, hit, length, Physics::AllLayers,
                                              QueryTriggerInteraction::Collide);
            // Normalised as the cast does it: a grazing hit moves with the direction's last bit.
            const Nearest want =
                Scan(BulletConvert::ToBt(from), BulletConvert::ToBt(dir / dir.magnitude()), length);
            ASSERT_EQ(got, want.collider != nullptr) << when << ", ray " << q;
            if (!got) continue;
            ASSERT_NEAR(hit.distance, want.distance, 1e-4f) << when << ", ray " << q;
            if (want.runnerUp - want.distance > 1e-4f) {
                EXPECT_EQ(hit.collider, want.collider) << when << ", ray " << q;
            }

            const float radius = Random::Range(0.5f, 6.0f);
            std::vector<Collider*> found;
            Physics::OverlapSphere(from, radius, found, Physics::AllLayers, QueryTriggerInteraction::Collide);
            EXPECT_EQ(std::set<Collider*>(found.begin(), found.end()),
                      ScanSphere(BulletConvert::ToBt(from), radius))
                << when << ", sphere " << q;
        }
    }

    std::vector<GameObject*> walls;
    std::vector<GameObject*> arms;
    std::vector<Rigidbody*> thrown;
    std::vector<Rigidbody*> driven;
};
} // namespace

TEST_P(MovingQueryTest, CastsMatchAScanOfEveryColliderFrameAfterFrame) {
    Random::InitState(GetParam());
    BuildYard();
    // Long enough for the thrown things to settle and sleep, and for the tree to loosen and be built
    // anew more than once.
    for (int frame = 1; frame <= 150; ++frame) {
        Stir(frame);
        RunFrames(1);
        ASSERT_NO_FATAL_FAILURE(CheckQueries("frame " + std::to_string(frame)));
        if (frame % 10 == 0) {
            // Placed between steps: found at once where it was put.
            Rigidbody* rb = thrown[static_cast<size_t>(frame / 10) % thrown.size()];
            rb->SetPosition(RandomIn(25, 1, 8));
            ASSERT_NO_FATAL_FAILURE(CheckQueries("teleport at frame " + std::to_string(frame)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MovingQueryTest, ::testing::Values(1u, 2u, 3u));
