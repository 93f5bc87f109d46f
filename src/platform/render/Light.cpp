#include "platform/render/Light.h"

#include "platform/core/Inspector.h"
#include "platform/core/LiveList.h"

void Light::OnEnable() {
    LiveList<Light>::Get().Add(this);
}

void Light::OnDisable() {
    LiveList<Light>::Get().Remove(this);
}

// The live list is in the order the lights were enabled.
Light* Light::main() {
    for (Light* l : LiveList<Light>::Get().items())
        if (l->enabled()) return l;
    return nullptr;
}

void Light::Inspect(Inspector& inspector) {
    inspector.Field("intensity", intensity);
    inspector.Field("shadows", shadows);
}
