/*
 * Holds the scene's lighting settings as static values that start from one table of defaults and
 * return to it on Reset. The reset is also registered with StaticState, and fogOpaqueDistance
 * turns the current fog settings into a drawing limit.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>
#include <limits>

#include "platform/core/StaticState.h"

namespace {
// A new setting needs its default here, its definition below and a line in Reset, or it keeps its
// old value after a reset.
struct Defaults {
    Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.62f, 0.70f, 0.80f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float shadowDistance = 80.0f;
    bool sky = false;
    Color skyZenith{0.22f, 0.42f, 0.78f, 1.0f};
    Color skyHorizon{0.66f, 0.76f, 0.88f, 1.0f};
};
constexpr Defaults kDefaults;

// The variable exists only so that its initialiser makes the registration at start-up.
const bool registered = StaticState::Register([] { RenderSettings::Reset(); });
} // namespace

Color RenderSettings::ambientLight = kDefaults.ambientLight;
bool RenderSettings::fog = kDefaults.fog;
FogMode RenderSettings::fogMode = kDefaults.fogMode;
Color RenderSettings::fogColor = kDefaults.fogColor;
float RenderSettings::fogDensity = kDefaults.fogDensity;
float RenderSettings::fogStartDistance = kDefaults.fogStartDistance;
float RenderSettings::fogEndDistance = kDefaults.fogEndDistance;
float RenderSettings::shadowDistance = kDefaults.shadowDistance;
bool RenderSettings::sky = kDefaults.sky;
Color RenderSettings::skyZenith = kDefaults.skyZenith;
Color RenderSettings::skyHorizon = kDefaults.skyHorizon;

// Solves the shader's fog formulas for a remaining share of 1/255: exp(-d) gives d = 5.5413,
// exp(-d * d) gives its root, 2.354. At density 0.01 that is about 554 units for exponential and
// 235 for exponential squared. A density of zero or less counts as no limit, which also avoids
// dividing by zero.
float RenderSettings::fogOpaqueDistance() {
    // ln 255: the fog's share of the colour at which the rest rounds to nothing.
    constexpr float kOpaque = 5.5413f;
    if (!fog) return std::numeric_limits<float>::infinity();
    switch (fogMode) {
    case FogMode::Linear:
        return fogEndDistance;
    case FogMode::Exponential:
        return fogDensity > 0 ? kOpaque / fogDensity : std::numeric_limits<float>::infinity();
    case FogMode::ExponentialSquared:
        return fogDensity > 0 ? std::sqrt(kOpaque) / fogDensity : std::numeric_limits<float>::infinity();
    }
    return std::numeric_limits<float>::infinity();
}

void RenderSettings::Reset() {
    ambientLight = kDefaults.ambientLight;
    fog = kDefaults.fog;
    fogMode = kDefaults.fogMode;
    fogColor = kDefaults.fogColor;
    fogDensity = kDefaults.fogDensity;
    fogStartDistance = kDefaults.fogStartDistance;
    fogEndDistance = kDefaults.fogEndDistance;
    shadowDistance = kDefaults.shadowDistance;
    sky = kDefaults.sky;
    skyZenith = kDefaults.skyZenith;
    skyHorizon = kDefaults.skyHorizon;
}
