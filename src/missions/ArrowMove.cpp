/*
 * Derives the position from the clock alone and keeps no state: at speed 0.5, time 3 gives
 * PingPong(1.5, 1) = 0.5, the midpoint.
 */
#include "missions/ArrowMove.h"

#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void ArrowMove::Update() {
    const float p = Mathf::PingPong(Time::time() * speed, 1.0f);
    transform()->SetPosition(minpos + (maxpos - minpos) * p);
}

void ArrowMove::Inspect(Inspector& out) {
    out.Field("maxpos", maxpos);
    out.Field("minpos", minpos);
    out.Field("speed", speed);
}
