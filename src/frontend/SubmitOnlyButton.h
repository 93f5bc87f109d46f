#pragma once
#include <functional>

#include "platform/ui/Selectable.h"

// A control that acts on the submit key (Return, the pad's A) only: the pointer's press belongs to
// the immediate-mode button under it, which would otherwise act twice.
class SubmitOnlyButton : public Selectable {
public:
    std::function<void()> onSubmit;

    void OnSubmit() override;
};
