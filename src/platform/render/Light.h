#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"

// The directional light (the sun): it shines along its transform's forward axis. The first one
// switched on that is still active and enabled lights the scene.
class Light : public Behaviour {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    bool shadows = true;
    // 0 shadows invisible .. 1 shadowed areas get ambient light only.
    float shadowStrength = 0.8f;

    // The enabled light that came live first, or null.
    static Light* main();

    void Inspect(Inspector& inspector) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class> friend class LiveList;
    int liveSlot_ = -1;
};
