/*
 * Receives Bullet's debug drawing; the mode bits held here tell Bullet which kinds of things to
 * send.
 */
#pragma once
#include <btBulletDynamicsCommon.h>

// Hands Bullet's wireframe lines to the physics debug line sink.
class DebugDrawer : public btIDebugDraw {
public:
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int lifeTime,
                          const btVector3& color) override;
    void reportErrorWarning(const char* warning) override;
    // Pure virtual in Bullet, so it needs a body even though text is dropped.
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    // Contact points arrive only once DBG_DrawContactPoints is added through setDebugMode.
    int mode_ = DBG_DrawWireframe | DBG_DrawConstraints;
};
