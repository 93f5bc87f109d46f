#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Rect.h"

class Canvas;
class GameObject;
class RectTransform;
class SubmitOnlyButton;

// Keyboard and pad reach for immediate-mode buttons, which answer the pointer only. Each gets a
// twin control on a canvas over the same place, which the arrow keys, the d-pad, Return and the
// pad's A move to and press like any other control. The twin is a rim round its button, lit while
// it is highlighted; the pointer's presses stay the button's own.
class ImmediateButtonFocus : public Behaviour {
public:
    static constexpr float kRim = 4;

    // On the canvas object; the twins are made under it.
    static ImmediateButtonFocus* Build(GameObject* canvas);
    // `rect` is the immediate-mode button's, in screen pixels from the top-left corner.
    SubmitOnlyButton* Add(const std::string& label, const Rect& rect, std::function<void()> press);

    // The window may have been resized: the twins follow their buttons.
    void LateUpdate() override;

private:
    struct Twin {
        Ref<RectTransform> place;
        Rect rect;
    };
    void Place(const Twin& twin, float scale) const;

    Ref<Canvas> canvas_;
    std::vector<Twin> twins_;
    float placedScale_ = 0;
};
