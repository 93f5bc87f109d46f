/*
 * Steps a display through three items, one visible at a time. Next and previus move count within 0
 * to 2 and swap the active model and panel, stopping at the ends; Update then sets the arrows from
 * count. The first instance to wake becomes _instance, through which Buy reads count.
 */
#include "frontend/CarSelector.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/StaticState.h"

namespace {
// Gives StaticState a way to clear _instance, which Awake fills only while it is empty.
const bool registered = StaticState::Register([] { CarSelector::_instance.reset(); });

void SetActive(const std::vector<Ref<GameObject>>& objects, int index, bool on) {
    if (index < 0 || index >= static_cast<int>(objects.size())) return;
    if (const Ref<GameObject>& go = objects[static_cast<size_t>(index)]) go->SetActive(on);
}
} // namespace

void CarSelector::Awake() {
    if (!_instance) _instance = this;
    RegisterHandler("Next", [this] { Next(); });
    RegisterHandler("previus", [this] { previus(); });
    Show(0, true);
    Show(1, false);
    Show(2, false);
}

void CarSelector::Show(int item, bool on) {
    SetActive(REQUREMENTS, item, on);
    SetActive(BIkes, item, on);
}

void CarSelector::Next() {
    if (count < kItems - 1) {
        ++count;
        Show(count, true);
        Show(count - 1, false);
    } else {
        count = kItems - 1;
    }
    Debug::Log(std::to_string(count));
}

void CarSelector::previus() {
    if (count > 0) {
        --count;
        Show(count, true);
        Show(count + 1, false);
    } else {
        count = 0;
    }
    Debug::Log(std::to_string(count));
}

void CarSelector::Update() {
    // Each end hides only its own arrow; item 1 in the middle turns both back on.
    if (count >= kItems - 1) {
        if (rightbtn) rightbtn->SetActive(false);
    } else if (count == 1) {
        if (rightbtn) rightbtn->SetActive(true);
        if (leftbtn) leftbtn->SetActive(true);
    } else {
        if (leftbtn) leftbtn->SetActive(false);
    }
}

void CarSelector::Inspect(Inspector& out) {
    out.Field("count", count);
}
