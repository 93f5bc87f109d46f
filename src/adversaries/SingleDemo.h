#pragma once
#include <span>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/ui/Rect.h"

class Animation;
class Camera;
class SkeletonRenderer;
class Transform;

// The creature viewer's panel: immediate-mode buttons play the creature's clips, spin it and
// swap its material; dragging with the primary pointer button turns it.
class SingleDemo : public Behaviour {
public:
    // One of the panel's buttons: where it is drawn (screen pixels from the top-left corner), its
    // label and what it does.
    struct PanelButton {
        Rect rect;
        const char* label;
        void (*press)(SingleDemo&);
    };
    static std::span<const PanelButton> PanelButtons();

    // Turned by spinning and dragging.
    Ref<Transform> T;
    // Degrees per second.
    float speed = 10;
    // Index into Mat of the material shown.
    int curmat = 0;
    Ref<Animation> anim;
    // Uniform scale given to this object at creation.
    float size = 1;
    std::vector<Material> Mat;
    Ref<SkeletonRenderer> mesh;

    void Awake() override;
    void Update() override;
    void OnGUI() override;
    void Inspect(Inspector& out) override;

    // The buttons' actions, by their labels.
    void Spin();
    void ChangeMat();
    void CrossFadeTo(const char* clip);
    // Cross-fades to a one-shot and queues the return to "idle" after it.
    void PlayThenIdle(const char* clip, float fade);
    void ActivateThenIdle();

    bool spinning() const { return spin; }

private:
    bool spin = false;
    Ref<Camera> cam;
};
