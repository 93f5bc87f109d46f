/*
 * Animates a fire by rewriting each part's local scale and position every frame from one running
 * clock. Start stores the rest poses, and Update computes from those rather than from the last
 * frame, so nothing drifts. Poses are matched to parts by index, so the part lists must keep their
 * order and length after Start.
 */
#include "content/level1/FireFlicker.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

std::vector<FireFlicker::Rest> FireFlicker::RestOf(const std::vector<Ref<Transform>>& parts) {
    std::vector<Rest> rest;
    rest.reserve(parts.size());
    for (const Ref<Transform>& t : parts)
        rest.push_back(t ? Rest{t->localPosition(), t->localScale()} : Rest{});
    return rest;
}

void FireFlicker::Start() {
    flameRest_ = RestOf(flames);
    puffRest_ = RestOf(puffs);
}

void FireFlicker::Update() {
    time_ += Time::deltaTime();
    for (size_t i = 0; i < flames.size(); ++i) {
        Transform* flame = flames[i].get();
        if (!flame) continue;
        const float k = static_cast<float>(i);
        const float lick = 0.75f + 0.45f * std::fabs(std::sin(time_ * (7.0f + 1.3f * k) + k * 1.7f));
        const float sway = 0.9f + 0.15f * std::sin(time_ * (5.0f + k) + k);
        const Rest& rest = flameRest_[i];
        flame->SetLocalScale({rest.scale.x * sway, rest.scale.y * lick, rest.scale.z * sway});
        // Lifting by half the added height keeps the base still: height 2 at lick 1.2 rises 0.2.
        flame->SetLocalPosition(rest.position + Vector3(0, rest.scale.y * (lick - 1) * 0.5f, 0));
    }
    for (size_t i = 0; i < puffs.size(); ++i) {
        Transform* puff = puffs[i].get();
        if (!puff) continue;
        // Phases are spread evenly: four puffs start at 0, 0.25, 0.5 and 0.75 of the climb.
        const float share = std::fmod(
            time_ * smokeSpeed / smokeRise + static_cast<float>(i) / static_cast<float>(puffs.size()), 1.0f);
        const Rest& rest = puffRest_[i];
        puff->SetLocalPosition(rest.position + Vector3(0, share * smokeRise, 0));
        puff->SetLocalScale(rest.scale * (0.6f + 0.9f * share));
    }
}
