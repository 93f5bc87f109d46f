#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Collider;
class GameObject;

// A piece of street furniture that a car knocks over instead of stopping against. Cars' bodies pass
// standing furniture by; this trigger round the piece feels a car come through and turns the piece
// into a falling body on the debris layer, which cars and people pass through, tipped over the way
// the car was going. A car that strays onto the pavement is never wedged on a lamp post.
class Breakaway : public Behaviour {
public:
    // What falls: the piece's solid object, with its shapes under it.
    Ref<GameObject> piece;
    // Of the loose piece, in kilograms.
    float mass = 60;
    // Share of the car's speed the piece is thrown with.
    float throwShare = 0.5f;

    void OnTriggerEnter(Collider& other) override;

    bool knocked() const { return knocked_; }

private:
    bool knocked_ = false;
};
