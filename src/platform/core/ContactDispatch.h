#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

// Contact messages go to every behaviour of the collider's object and, when different, of the
// object of the body the collider belongs to: disabled behaviours are told too, inactive objects not.
class ContactDispatch {
public:
    template <class F> static void ToReceivers(GameObject& colliderObject, GameObject* bodyObject, F&& send) {
        ToObject(colliderObject, send);
        if (bodyObject && bodyObject != &colliderObject) ToObject(*bodyObject, send);
    }

private:
    template <class F> static void ToObject(GameObject& obj, F& send) {
        if (!obj.activeInHierarchy()) return;
        const auto& comps = obj.components();
        // A handler may add components; visit the ones present when the message arrived.
        const size_t n = comps.size();
        for (size_t i = 0; i < n && i < comps.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(comps[i].get()); b && b->alive()) send(*b);
    }
};
