/*
 * Gathers line vertices in one shared list that grows until Clear empties it, which is also
 * registered with StaticState.
 */
#include "platform/render/DebugLines.h"

#include "platform/core/Application.h"
#include "platform/core/StaticState.h"

namespace {
std::vector<float>& Vertices() {
    // Built on first use, so it doesn't depend on the order of static initialisation.
    static std::vector<float> v;
    return v;
}
const bool registered = StaticState::Register([] { DebugLines::Clear(); });
} // namespace

void DebugLines::Add(const Vector3& from, const Vector3& to, const Color& c) {
    // Nothing would ever draw and clear them.
    if (Application::isHeadless()) return;
    Vertices().insert(Vertices().end(),
                      {from.x, from.y, from.z, c.r, c.g, c.b, c.a, to.x, to.y, to.z, c.r, c.g, c.b, c.a});
}

const std::vector<float>& DebugLines::vertices() {
    return Vertices();
}

void DebugLines::Clear() {
    Vertices().clear();
}
