// One physics step of 1,000 dynamic boxes dropped in columns onto a static ground: the engine's
// world against the same scene in bare Bullet, built the same way and stepped the same number of
// times from the same start.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr int kSide = 10;   // 10 x 10 columns of 10 boxes
constexpr int kSteps = 300; // six seconds: the fall, the piles toppling, most of the settling
constexpr float kDt = 0.02f;

Vector3 BoxStart(int i) {
    const int x = i % kSide, z = (i / kSide) % kSide, y = i / (kSide * kSide);
    return {x * 1.6f - 8, 1 + y * 1.2f, z * 1.6f - 8};
}

void BuildEngineScene() {
    StaticState::ResetAll();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    for (int i = 0; i < kSide * kSide * kSide; ++i) {
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetPosition(BoxStart(i));
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
    }
}

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(100, 0.5f, 100)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        Add(groundShape, 0, btVector3(0, -0.5f, 0));
        for (int i = 0; i < kSide * kSide * kSide; ++i) {
            const Vector3 p = BoxStart(i);
            Add(boxShape, 1, btVector3(p.x, p.y, p.z));
        }
    }
    ~BareWorld() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }
    void Add(btBoxShape& shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_friction = 0.7745967f;
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
};
} // namespace

static void BM_EngineWorld1000Boxes(benchmark::State& state) {
    BuildEngineScene();
    PhysicsWorld& world = PhysicsWorld::Active();
    for (auto _ : state) {
        world.Step(kDt);
        world.SendContacts();
    }
    StaticState::ResetAll();
}
BENCHMARK(BM_EngineWorld1000Boxes)->Iterations(kSteps)->Unit(benchmark::kMillisecond);

static void BM_BareBullet1000Boxes(benchmark::State& state) {
    BareWorld bare;
    for (auto _ : state)
        bare.world.stepSimulation(kDt, 0, kDt);
}
BENCHMARK(BM_BareBullet1000Boxes)->Iterations(kSteps)->Unit(benchmark::kMillisecond);
