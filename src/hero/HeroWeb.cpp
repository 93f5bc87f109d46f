#include "hero/HeroCtrl.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

// Root motion stays off while the throw plays.
Coroutine HeroCtrl::SpiderThrowOff() {
    co_await WaitForSeconds(1.5f);
    spiderThrow = true;
}

// The throw clip's event: a web ball from the spawn point, flung along its own forward; enemies and
// people it touches are wrapped, and it is gone after 10 s either way.
void HeroCtrl::Throw() {
    if (!ThrowObject || !Throwspawnpoint) return;
    const Transform* spawn = Throwspawnpoint->transform();
    GameObject* ball = Instantiate(ThrowObject, spawn->position(), spawn->rotation());
    throwing = ball;
    auto* body = ball->AddComponent<Rigidbody>();
    body->AddRelativeForce(Vector3(0, 0, Time::deltaTime() * 90000));
    Object::Destroy(ball, 10);
}

void HeroCtrl::Ropes() {
    canRoop = false;
}

void HeroCtrl::DontRopeMove() {
    canRoop = true;
    Debug::Log("RopeStop");
}
