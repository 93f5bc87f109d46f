/*
 * Turns Bullet's debug callbacks into calls on the game's own line drawing and log.
 */
#include "platform/physics/DebugDrawer.h"

#include "platform/core/Debug.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsDebugDraw.h"

void DebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
    PhysicsDebugDraw::Line(BulletConvert::FromBt(from), BulletConvert::FromBt(to),
                           BulletConvert::FromBt(color));
}

void DebugDrawer::drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                                   const btVector3& color) {
    // With a unit normal the mark is 0.1 long: from (0, 1, 0) along +y it ends at (0, 1.1, 0).
    drawLine(point, point + normal * 0.1f, color);
}

void DebugDrawer::reportErrorWarning(const char* warning) {
    Debug::LogWarning(warning);
}
