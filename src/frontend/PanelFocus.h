#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Selectable;

// Keyboard and pad focus for a panel: when the panel comes up its first control is highlighted,
// so Return or the pad's A acts at once; when it goes the highlight returns to where it was.
class PanelFocus : public Behaviour {
public:
    Ref<Selectable> first;

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Selectable> previous_;
};
