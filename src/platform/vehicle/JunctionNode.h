#pragma once
#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Transform;

// A crossing of the road graph: up to four ways out, each the first or last node of a road, and
// whether each way is a one-way road (mode 0). Way nodes are named by decimal integers: their
// place along their road, 1 at its start.
class JunctionNode : public Behaviour {
public:
    static constexpr int kMaxWays = 4;
    static constexpr int kOneWayMode = 0;
    static constexpr int kTwoWayMode = 1;

    int waysNumber = 0;
    std::array<Ref<Transform>, kMaxWays> ways;
    std::array<int, kMaxWays> wayModes{kTwoWayMode, kTwoWayMode, kTwoWayMode, kTwoWayMode};

    // Way k, 1 to 4; empty outside that range or when unset.
    Transform* way(int k) const;
    int wayMode(int k) const;
    void Inspect(Inspector& in) override;
};
