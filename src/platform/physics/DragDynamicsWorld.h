#pragma once
#include <btBulletDynamicsCommon.h>

// Bullet's world with the game's drag: after the solver, before positions move, each body's
// velocity is divided by (1 + drag * dt) (and its angular velocity likewise).
class DragDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void integrateTransforms(btScalar timeStep) override;
};
