/*
 * Passes debug lines to one process-wide sink and drops them while none is set. The setters, the
 * drawing calls and Reset share the DrawState behind S(), which is built on first use, so static
 * initialisers elsewhere can already reach it.
 */
#include "platform/physics/PhysicsDebugDraw.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/StaticState.h"
#include "platform/physics/DebugDrawer.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
struct DrawState {
    PhysicsDebugDraw::LineSink sink;
    bool drawCasts = false;
};

DrawState& S() {
    static DrawState s;
    return s;
}

const bool registered = StaticState::Register([] { PhysicsDebugDraw::Reset(); });
} // namespace

void PhysicsDebugDraw::SetSink(LineSink sink) {
    S().sink = std::move(sink);
}

bool PhysicsDebugDraw::active() {
    return static_cast<bool>(S().sink);
}

void PhysicsDebugDraw::DrawColliders() {
    if (!active()) return;
    btDiscreteDynamicsWorld& world = PhysicsWorld::Active().dynamicsWorld();
    DebugDrawer drawer;
    // Bullet keeps the bare pointer and the drawer lives on this stack frame, so it is cleared
    // again before returning.
    world.setDebugDrawer(&drawer);
    world.debugDrawWorld();
    world.setDebugDrawer(nullptr);
}

void PhysicsDebugDraw::SetDrawCasts(bool on) {
    S().drawCasts = on;
}

bool PhysicsDebugDraw::drawCasts() {
    return S().drawCasts && active();
}

void PhysicsDebugDraw::Line(const Vector3& from, const Vector3& to, const Vector3& color) {
    if (S().sink) S().sink(from, to, color);
}

void PhysicsDebugDraw::Reset() {
    S() = DrawState();
}
