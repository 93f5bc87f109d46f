#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/minimap/MiniMapMarker.h"
#include "platform/ui/Rect.h"

class GameObject;
class Image;
class RectTransform;
class Scene;
class Sprite;
class Transform;

// A map of the city from above in a corner of the screen, north up, centred on `center`, with an
// icon for every live marker. The map picture is painted once from the scene's static boxes; the
// zoom is the height of the camera looking down (metres of city across the map) and is kept in the
// preferences under kZoomKey. A click on the map steps the zoom.
class MiniMap : public Behaviour {
public:
    // Dotted, so it cannot meet the game's own keys.
    static constexpr const char* kZoomKey = "minimap.cameraHeight";
    static constexpr float kZoomSteps[] = {40, 80, 160};

    Ref<Transform> center;
    float cameraHeight = 80;

    // Builds the panel (map picture, frame, icon layer) under `parent`, a canvas or one of its
    // elements, in its top-right corner, `offset` canvas units in from the corner.
    static MiniMap* Build(GameObject* parent, float sizeOnCanvas = 230, Vector2 offset = {16, 16});

    // Paints the picture from the scene's static boxes with renderers, lowest first, so roofs
    // cover sidewalks and sidewalks roads.
    void PaintCity(const Scene& scene);
    // The next zoom step (wrapping round), remembered in the preferences.
    void StepZoom();
    void SetCameraHeight(float metres);

    // Where a world point falls on the panel, in canvas units from the panel's centre.
    Vector2 MapPoint(const Vector3& world) const;
    // The icon that stands for `marker`, or null.
    const Image* IconOf(const MiniMapMarker& marker) const;
    int iconCount() const { return static_cast<int>(icons_.size()); }
    const Rect& worldRect() const { return world_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Inspect(Inspector& in) override;

    // Marker side: the marker is going and leaves its death icon behind.
    void ShowDeath(const MiniMapMarker& marker);

    static const std::vector<MiniMap*>& live();

private:
    template <class> friend class LiveList;
    struct Icon {
        Ref<MiniMapMarker> marker;
        Ref<GameObject> object;
        Image* image = nullptr;
        RectTransform* rect = nullptr;
        Vector3 lastSeen;
        bool clampToEdge = false;
        // Game time the death icon goes; negative while the marker lives.
        double dieAt = -1;
    };

    void SyncIcons();
    void PlaceIcons();
    void PanPicture();
    Icon MakeIcon(MiniMapMarker& marker);
    void DropIcon(Icon& icon);
    float halfSize() const;

    Ref<RectTransform> panel_;
    Ref<GameObject> iconLayer_;
    Image* picture_ = nullptr;
    std::shared_ptr<Sprite> city_;
    // The world's x/z area the picture covers.
    Rect world_;
    std::vector<Icon> icons_;
    int liveSlot_ = -1;
};
