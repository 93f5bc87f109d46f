/*
 * Stateless float and int helpers. The short ones are inline and serve as building blocks for the
 * longer ones; SmoothDamp and SmoothDampAngle keep their state in the caller's velocity, which
 * must be passed back in on each step.
 */
#pragma once
#include <climits>
#include <limits>

// Scalar helpers with their usual game meaning; angles in degrees.
class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // The smallest normal float, not the gap between 1 and the next float, so it is no use as a
    // general tolerance.
    static constexpr float Epsilon = 1.17549435e-38f;

    // Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    // a + b held at the ends of int's range instead of wrapping (scores and balances).
    static int AddSaturated(int a, int b) {
        // The sum is taken in the wider type, where two ints cannot overflow: INT_MAX + 1 is held
        // at INT_MAX.
        const long long sum = static_cast<long long>(a) + b;
        return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
    }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // Stays between the ends: Lerp(10, 20, 1.5) gives 20, while LerpUnclamped gives 25.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v);
    static float LerpAngle(float a, float b, float t);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float DeltaAngle(float current, float target);
    static float SmoothStep(float from, float to, float t);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float deltaTime);
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // Zero counts as positive, so the result is never 0.
    static float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
    static float Abs(float v) { return v < 0 ? -v : v; }
    // If either argument is NaN the comparison fails and b is returned; the same goes for Max.
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static bool Approximately(float a, float b);
};
