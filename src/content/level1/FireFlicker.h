#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class Transform;

// A burning wreck's flames lick up and down, each at its own pace, and its smoke puffs rise,
// swell and start again low: still boxes and balls read as a fire once they move.
class FireFlicker : public Behaviour {
public:
    std::vector<Ref<Transform>> flames;
    std::vector<Ref<Transform>> puffs;
    // Metres a puff rises before it starts again at its base.
    float smokeRise = 2.5f;
    float smokeSpeed = 1.4f;

    void Start() override;
    void Update() override;

private:
    struct Rest {
        Vector3 position;
        Vector3 scale;
    };
    static std::vector<Rest> RestOf(const std::vector<Ref<Transform>>& parts);
    std::vector<Rest> flameRest_;
    std::vector<Rest> puffRest_;
    float time_ = 0;
};
