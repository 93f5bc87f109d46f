#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameObject;

// The shop's carousel: which of the three items (sword, pistol, rifle) is on display, with its
// requirement panel, and the arrows that step between them.
class CarSelector : public Behaviour {
public:
    static constexpr int kItems = 3;

    // One requirement panel per item.
    std::vector<Ref<GameObject>> REQUREMENTS;
    Ref<GameObject> leftbtn;
    Ref<GameObject> rightbtn;
    static inline Ref<CarSelector> _instance;
    // The item models, one per item.
    std::vector<Ref<GameObject>> BIkes;
    // The item on display, 0 to 2.
    int count = 0;

    void Awake() override;
    void Update() override;
    void Inspect(Inspector& out) override;

    void Next();
    void previus();

private:
    void Show(int item, bool on);
};
