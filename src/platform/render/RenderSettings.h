#pragma once
#include "platform/core/Color.h"

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide lighting: ambient light, distance fog, how far shadows reach and the sky.
class RenderSettings {
public:
    static Color ambientLight;
    static bool fog;
    static FogMode fogMode;
    static Color fogColor;
    static float fogDensity;
    static float fogStartDistance;
    static float fogEndDistance;
    // Shadows are drawn this far from the camera.
    static float shadowDistance;
    // A sky behind the world instead of the camera's flat background: zenith colour overhead,
    // horizon colour at eye level (the fog's colour suits it), a glow round the sun.
    static bool sky;
    static Color skyZenith;
    static Color skyHorizon;

    // How far the fog lets anything show: beyond it a surface is within one colour step of the
    // fog's colour, so it need not be drawn. Infinite without fog.
    static float fogOpaqueDistance();

    static void Reset();
};
