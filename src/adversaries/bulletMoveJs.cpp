/*
 * Moves the projectile along its own forward axis, with speed gain and distance both scaled by
 * FrameSteps so they follow the time passed.
 */
#include "adversaries/bulletMoveJs.h"

#include "adversaries/EnemyKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

void bulletMoveJs::Start() {
    Object::Destroy(gameObject(), lifetime);
}

void bulletMoveJs::Update() {
    const float steps = EnemyKit::FrameSteps();
    // The limit is tested before adding, so the last increase can pass it: 9500 becomes 10500 in
    // one full step.
    if (speed < speedMax) speed += speedMulti * steps;
    transform()->Translate(transform()->forward() * (speed * steps), Space::World);
}

void bulletMoveJs::Inspect(Inspector& out) {
    out.Field("lifetime", lifetime);
    out.Field("speedMax", speedMax);
    out.Field("speed", speed);
    out.Field("speedMulti", speedMulti);
}
