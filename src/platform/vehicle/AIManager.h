#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Transform;

// The traffic's shared view of the player: his transform and a point on him that the drivers
// keep their distance from. One per scene; drivers read it when they are created.
class AIManager : public Behaviour {
public:
    static inline Ref<AIManager> _instance;

    Ref<Transform> player;
    // Defaults to the player's transform.
    Ref<Transform> playerPoint;

    void Awake() override;
    void Inspect(Inspector& in) override;
};
