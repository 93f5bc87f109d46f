// One physics step of 250 to 10,000 dynamic boxes dropped in columns of ten onto a static ground:
// the engine's world against the same scene in bare Bullet, built the same way and stepped the same
// number of times from the same start.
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
constexpr int kHeight = 10; // boxes a column
constexpr int kSteps = 300; // six seconds: the fall, the piles toppling, most of the settling
constexpr float kDt = 0.02f;

// Columns on a square grid, as many as `count` boxes need.
int Side(int count) {
    int side = 1;
    while (side * side * kHeight < count)
        ++side;
    return side;
}

Vector3 BoxStart(int i, int side) {
    const int x = i % side, z = (i / side) % side, y = i / (side * side);
    return {x * 1.6f - side * 0.8f, 1 + y * 1.2f, z * 1.6f - side * 0.8f};
}

void BuildEngineScene(int count) {
    StaticState::ResetAll();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    for (int i = 0; i < count; ++i) {
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetPosition(BoxStart(i, Side(count)));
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
    btBoxShape groundShape{btVector3(200, 0.5f, 200)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit BareWorld(int count) {
        world.setGravity(btVector3(0, -9.81f, 0));
        Add(groundShape, 0, btVector3(0, -0.5f, 0));
        for (int i = 0; i < count; ++i) {
            const Vector3 p = BoxStart(i, Side(count));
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

// Each world is run once through unmeasured before its measured run, so that neither the
// program's first run nor the first of a size pays for cold caches and a fresh heap.
static void BM_EngineWorldBoxes(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    auto step = [](PhysicsWorld& world) {
        world.Step(kDt);
        world.SendContacts();
    };
    BuildEngineScene(bodies);
    for (int i = 0; i < kSteps; ++i)
        step(PhysicsWorld::Active());
    BuildEngineScene(bodies);
    PhysicsWorld& world = PhysicsWorld::Active();
    for (auto _ : state)
        step(world);
    StaticState::ResetAll();
}

static void BM_BareBulletBoxes(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    {
        BareWorld warm(bodies);
        for (int i = 0; i < kSteps; ++i)
            warm.world.stepSimulation(kDt, 0, kDt);
    }
    BareWorld bare(bodies);
    for (auto _ : state)
        bare.world.stepSimulation(kDt, 0, kDt);
}

// Both worlds at every size, the same steps: size by size, ours then Bullet's, so that the two of a
// pair run close together on a shared machine.
const bool registered = [] {
    for (const int bodies : {250, 1000, 4000, 10000}) {
        benchmark::RegisterBenchmark("BM_EngineWorldBoxes", BM_EngineWorldBoxes)
            ->Arg(bodies)
            ->Iterations(kSteps)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_BareBulletBoxes", BM_BareBulletBoxes)
            ->Arg(bodies)
            ->Iterations(kSteps)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();
