#pragma once
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

// A coloured rectangle, optionally textured with a sprite, optionally only partly filled (bars,
// radial timers).
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where the fill starts, per fill method (the value of fillOrigin).
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin360 { Bottom, Right, Top, Left };

    // May be empty: the image is then a plain coloured rectangle.
    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // One of the origin enums above, as the fill method reads it.
    int fillOrigin = 0;
    // Radial fills only.
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1 on every write, so bars can be driven by plain sums.
    void SetFillAmount(float amount);

    void Inspect(Inspector& out) override;

private:
    float fillAmount_ = 1.0f;
};
