#include "hero/RopeThrow.h"

#include "platform/core/Inspector.h"
#include "platform/core/StaticState.h"

Ref<RopeThrow> RopeThrow::_instance;

const bool RopeThrow::sharedReset = StaticState::Register([] { _instance.reset(); });

void RopeThrow::Awake() {
    if (!_instance) _instance = this;
    wallroop = true;
}

void RopeThrow::Inspect(Inspector& in) {
    in.Field("wallroop", wallroop);
}
