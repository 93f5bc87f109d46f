#include "traffic/Breakaway.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

void Breakaway::OnTriggerEnter(Collider& other) {
    if (knocked_ || !piece || other.gameObject()->layer != LayerMask::Cars) return;
    const Rigidbody* car = other.attachedRigidbody();
    if (!car) return;
    knocked_ = true;
    // The trigger has done its work; it must not ride on the falling piece.
    if (auto* zone = GetComponent<Collider>()) zone->SetEnabled(false);
    piece->layer = LayerMask::Debris;
    auto* body = piece->AddComponent<Rigidbody>();
    body->SetMass(mass);
    Vector3 push = car->velocity();
    push.y = 0;
    body->SetVelocity(push * throwShare + Vector3::up());
    // Tipped about the horizontal axis across the car's path, top first.
    body->SetAngularVelocity(Vector3::Cross(Vector3::up(), push) * 0.4f);
}
