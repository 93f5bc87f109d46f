#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Inspector.h"

void Image::SetFillAmount(float amount) {
    // NaN would poison every later sum; treat it as empty.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Inspect(Inspector& out) {
    out.Field("fillAmount", fillAmount_);
    out.Field("sprite", sprite ? std::string_view(sprite->name()) : std::string_view());
}
