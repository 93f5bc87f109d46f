#include "platform/core/ConstructionScope.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/StaticState.h"

namespace {
int depth = 0;
std::vector<Ref<GameObject>>& deferred() {
    static std::vector<Ref<GameObject>> d;
    return d;
}
const bool registered = StaticState::Register([] {
    depth = 0;
    deferred().clear();
});
} // namespace

ConstructionScope::ConstructionScope() {
    ++depth;
}

ConstructionScope::~ConstructionScope() {
    if (--depth > 0) return;
    // Awake runs in creation order; a handler may create more objects, which join the end.
    auto& d = deferred();
    for (size_t i = 0; i < d.size(); ++i)
        if (GameObject* g = d[i].get()) g->AwakeAndEnable();
    d.clear();
}

bool ConstructionScope::open() {
    return depth > 0;
}

void ConstructionScope::Defer(GameObject* obj) {
    deferred().emplace_back(obj);
}
