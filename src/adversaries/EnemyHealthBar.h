#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

class Image;
class Transform;

// Keeps an enemy's health bar over its head on screen. The bar hides while the enemy is behind
// the camera, farther than `showWithin`, out of the camera's sight behind static scenery, gone, or
// its health is spent.
class EnemyHealthBar : public Behaviour {
public:
    // Tag of scenery triggers that hide what is behind them without being solid (tree crowns).
    static constexpr const char* kSightBlockerTag = "SightBlocker";

    Ref<Transform> target;
    // The fill the enemy's health sets; this object's own image is the bar's frame.
    Ref<Image> fill;
    // Over the enemy's feet, in metres.
    float height = 2.2f;
    float showWithin = 45;
    // Canvas units.
    Vector2 size{70, 9};
    // Layers whose static colliders (and tagged sight-blocking triggers) hide the bar.
    int sightLayers = ~LayerMask::Of(
        {LayerMask::Ragdoll, LayerMask::Water, LayerMask::Cars, LayerMask::Pedestrians, LayerMask::Debris});
    // Frames between two sight checks of one bar: the bars take turns, so a crowd of enemies costs
    // a few rays a frame. A bar coming into view is checked at once.
    int sightCheckEvery = 6;

    void Awake() override;
    void LateUpdate() override;

    bool shown() const { return shown_; }

private:
    bool Visible(Vector2& canvasPoint);
    bool InSight(const Vector3& eye, const Vector3& head);
    static bool HidesSight(const RaycastHit& hit);
    void Show(bool shown);

    Ref<Image> frame_;
    bool shown_ = true;
    // Whether the enemy was on screen within range last frame, and then whether in sight.
    bool inView_ = false;
    bool inSight_ = true;
    int phase_ = 0;
    std::vector<RaycastHit> hits_;
};
