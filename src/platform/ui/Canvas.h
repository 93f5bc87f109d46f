#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Rect.h"

// The root of a retained UI tree. Layout happens in canvas units, which equal the reference
// resolution's pixels whatever the screen size; the canvas scales them to the screen.
// Screen coordinates are pixels with the origin at the bottom-left corner, y up.
class Canvas : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    // 0 follows the screen's width, 1 its height, values between blend the two (logarithmically).
    float matchWidthOrHeight = 0.5f;
    // Screen pixels per canvas unit in ConstantPixelSize mode.
    float constantScale = 1.0f;
    // Higher orders draw on top and receive the pointer first.
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The whole canvas in canvas units: origin (0, 0), the screen's size divided by the scale.
    Rect rect() const;
    Vector2 ScreenToCanvas(const Vector2& screen) const { return screen / scaleFactor(); }

    // Enabled canvases on active objects, in drawing order (lowest sortingOrder first, then by age).
    static const std::vector<Canvas*>& all();

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class> friend class LiveList;
    int liveSlot_ = -1;
};
