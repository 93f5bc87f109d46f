#pragma once
#include <cstdint>
#include <vector>

class Collider;
class GameObject;

// The colliders with a Bullet object of their own (static, trigger and mesh colliders), in two
// lists: the awake ones (riding on a body, or static but moved once), looked at every step, and the
// resting static ones, thousands in a city, looked through only when something says they may have
// changed. Their transforms are watched (Transform::Watch), so a move shows in one counter; a
// change of their object's layer is read from a compact list of objects and built layers.
class StandaloneColliders {
public:
    void Add(Collider& c);
    void Remove(Collider& c);

    const std::vector<Collider*>& awake() const { return awake_; }
    const std::vector<Collider*>& resting() const { return resting_; }
    template <class Visit> void ForEach(Visit&& visit) const {
        for (Collider* c : awake_)
            visit(*c);
        for (Collider* c : resting_)
            visit(*c);
    }

    // The collider's object changed layer or parent since it was built.
    static bool NeedsRebuild(const Collider& c);
    // Adds the colliders whose object changed layer or parent since they were built.
    void GatherRebuilds(std::vector<Collider*>& out) const;
    // True when a resting collider's transform or a parent of it changed since MarkRestingSynced.
    bool RestingMayHaveMoved() const;
    void MarkRestingSynced();

private:
    // A resting collider's object and the layer it was built for, read without a look at the
    // collider.
    struct Resting {
        const GameObject* object;
        int builtLayer;
    };
    static bool Awake(const Collider& c);

    std::vector<Collider*> awake_;
    std::vector<Collider*> resting_;
    // Beside resting_, one entry for each.
    std::vector<Resting> restingLayers_;
    uint64_t restingSyncedAt_ = 0;
};
