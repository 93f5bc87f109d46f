#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameObject;

// In the scene after a selection: shows the one of four variant objects that the holder's number
// names, before anything else of the scene starts.
class DataImplementation : public Behaviour {
public:
    int carSelected = 0;
    // The four variants.
    std::vector<Ref<GameObject>> Bikes;

    void Awake() override;
    void Inspect(Inspector& out) override;
};
