/*
 * Keeps a count of contacts for each touching object and drops entries whose object is gone or
 * whose count is used up.
 */
#include "adversaries/TouchSet.h"

#include <algorithm>

#include "platform/core/GameObject.h"

bool TouchSet::Enter(GameObject& other) {
    std::erase_if(touching_, [](const auto& t) { return !t.first; });
    // Entering the capsule and then the hit trigger gives true, then false with a count of 2; two
    // exits clear it.
    for (auto& [obj, count] : touching_)
        if (obj.get() == &other) return count++ == 0;
    touching_.emplace_back(&other, 1);
    return true;
}

void TouchSet::Exit(const GameObject& other) {
    for (auto& [obj, count] : touching_)
        if (obj.get() == &other) --count;
    std::erase_if(touching_, [](const auto& t) { return !t.first || t.second <= 0; });
}

bool TouchSet::Touches(const GameObject& other) const {
    return std::any_of(touching_.begin(), touching_.end(),
                       [&](const auto& t) { return t.first.get() == &other && t.second > 0; });
}
