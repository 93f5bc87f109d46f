#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

// Writes down every contact message its object receives, as "enter Other", "exit Other" and
// "hit Other", and keeps the last collision.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> lines;
    Collision last;

    void OnTriggerEnter(Collider& other) override { lines.push_back("enter " + other.gameObject()->name); }
    void OnTriggerExit(Collider& other) override { lines.push_back("exit " + other.gameObject()->name); }
    void OnCollisionEnter(const Collision& c) override {
        lines.push_back("hit " + c.collider->gameObject()->name);
        last = c;
    }
};
