#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// Carries the chosen variant across scene loads: the first holder survives every load and keeps
// the number; a second one, loaded again with its scene, removes itself.
class DataHandler : public Behaviour {
public:
    static inline Ref<DataHandler> _instance;
    // The variant handed to the next scene: 1 to 4, 0 before any holder has started.
    static inline int carSel = 0;

    void Awake() override;
    void Start() override;

    void selectCar(int a);
};
