#pragma once
#include <btBulletDynamicsCommon.h>

// Decides which Bullet objects may form pairs: never two parts of one body, never two colliders
// without a body, never two objects that neither move of themselves nor sense (a body moved by its
// transform against a static collider or another such body), never layers the collision matrix keeps apart.
// Objects the physics components did not create pair as Bullet would pair them.
class LayerFilter : public btOverlapFilterCallback {
public:
    // What an object's user index says it stands for.
    enum Kind { Foreign = 0, ColliderObject = 1, BodyObject = 2 };

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    static bool ShouldPair(const btCollisionObject& a, const btCollisionObject& b);
    // Per child shape of a compound: the two colliders' layers must collide.
    static bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b);
    // Stores the layer bits and the bits they collide with on the object.
    static void SetLayers(btCollisionObject& obj, int layerBits);
};
