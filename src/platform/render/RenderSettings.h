#pragma once
#include "platform/core/Color.h"

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide lighting: ambient light, distance fog and how far shadows reach.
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

    static void Reset();
};
