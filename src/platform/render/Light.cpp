#include "platform/render/Light.h"

#include "platform/core/Inspector.h"
#include "platform/core/LiveList.h"

namespace {
unsigned long enableCount = 0;
} // namespace

void Light::OnEnable() {
    enableOrder_ = ++enableCount;
    LiveList<Light>::Get().Add(this);
}

void Light::OnDisable() {
    LiveList<Light>::Get().Remove(this);
}

Light* Light::main() {
    Light* first = nullptr;
    for (Light* l : LiveList<Light>::Get().items())
        if (l->enabled() && (!first || l->enableOrder_ < first->enableOrder_)) first = l;
    return first;
}

void Light::Inspect(Inspector& inspector) {
    inspector.Field("intensity", intensity);
    inspector.Field("shadows", shadows);
}
