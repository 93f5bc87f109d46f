#include "platform/render/Light.h"

#include "platform/core/Inspector.h"
#include "platform/render/LiveList.h"

namespace {
struct Lights {
    LiveList<Light> list;
    unsigned long enableCount = 0;
};
Lights& L() {
    // Never destroyed: scenes torn down at exit still unregister their lights.
    static Lights* l = new Lights;
    return *l;
}
} // namespace

void Light::OnEnable() {
    enableOrder_ = ++L().enableCount;
    L().list.Add(this);
}

void Light::OnDisable() {
    L().list.Remove(this);
}

Light* Light::main() {
    Light* first = nullptr;
    for (Light* l : L().list.items())
        if (l->enabled() && (!first || l->enableOrder_ < first->enableOrder_)) first = l;
    return first;
}

void Light::Inspect(Inspector& inspector) {
    inspector.Field("intensity", intensity);
    inspector.Field("shadows", shadows);
}
