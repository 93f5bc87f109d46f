#pragma once
#include <vector>

#include <btBulletDynamicsCommon.h>

struct BodySlot;

// Bullet's world with the game's drag: after the solver, before positions move, each body's
// velocity is divided by (1 + drag * dt) (and its angular velocity likewise).
class DragDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The physics world's bodies, whose drag this world applies.
    void SetBodies(const std::vector<BodySlot>* bodies) { bodies_ = bodies; }

    // The physics world refreshes the boxes of its own objects as it moves them; Bullet's pass
    // is left with the objects it does not know.
    void updateAabbs() override;

protected:
    void integrateTransforms(btScalar timeStep) override;
    // Bullet looks for kinematic bodies among every object of the world, thousands of static ones
    // included; they are all among the non-static bodies.
    void saveKinematicState(btScalar timeStep) override;

private:
    const std::vector<BodySlot>* bodies_ = nullptr;
};
