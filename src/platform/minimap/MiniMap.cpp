/*
 * Draws a city map in a corner of the canvas, with icons that follow the live markers. Build makes
 * the panel and PaintCity paints one picture of the whole city, which is then only panned and
 * zoomed by moving the part of it that shows. On each LateUpdate the icon list is matched to the
 * live markers, the icons are placed and the picture is panned. Picture and icons both work from
 * `center` and `cameraHeight`, which keeps them in step.
 */
#include "platform/minimap/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/LiveList.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace {
constexpr int kMaxPicturePixels = 1024;
constexpr float kFinestMetresPerPixel = 0.5f;
constexpr int kIconPixels = 32;
const Color kBackground{0.10f, 0.12f, 0.10f, 1};
const Color kFrame{0.03f, 0.03f, 0.05f, 0.85f};

// Icon sprites, painted once per run.
std::shared_ptr<const Sprite> IconSprite(MiniMapMarker::Shape shape) {
    // Function statics, so the sprites are painted on the first call and shared by all icons after
    // that. Distances are fractions of the sprite: the dot is white out to 0.36 * 32 = 11.5 pixels
    // from the middle, with a dark rim out to about 15.4.
    static const auto dot = Sprite::Procedural("MiniMapDot", kIconPixels, kIconPixels, [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        return r < 0.36f ? Color::white() : r < 0.48f ? Color{0.05f, 0.05f, 0.05f, 1} : Color::clear();
    });
    static const auto ring =
        Sprite::Procedural("MiniMapRing", kIconPixels, kIconPixels, [](float u, float v) {
            const float r = std::hypot(u - 0.5f, v - 0.5f);
            return r > 0.3f && r < 0.48f ? Color::white() : Color::clear();
        });
    static const auto square =
        Sprite::Procedural("MiniMapSquare", kIconPixels, kIconPixels, [](float u, float v) {
            const float d = std::max(std::abs(u - 0.5f), std::abs(v - 0.5f));
            return d < 0.34f ? Color::white() : d < 0.46f ? Color{0.05f, 0.05f, 0.05f, 1} : Color::clear();
        });
    switch (shape) {
    case MiniMapMarker::Shape::Ring:
        return ring;
    case MiniMapMarker::Shape::Square:
        return square;
    default:
        return dot;
    }
}

// The death icon: a cross.
std::shared_ptr<const Sprite> CrossSprite() {
    static const auto cross =
        Sprite::Procedural("MiniMapCross", kIconPixels, kIconPixels, [](float u, float v) {
            // `a` and `b` are zero on the two diagonals and grow away from them, so the smaller
            // one tells how near the closest arm is. At (0.7, 0.7) `a` is 0 and the pixel is
            // white; at (0.7, 0.5) both are 0.2 and it stays clear.
            const float a = std::abs((u - 0.5f) - (v - 0.5f)), b = std::abs((u - 0.5f) + (v - 0.5f));
            const bool inside = std::max(std::abs(u - 0.5f), std::abs(v - 0.5f)) < 0.42f;
            return inside && std::min(a, b) < 0.12f ? Color::white() : Color::clear();
        });
    return cross;
}

struct Footprint {
    float minX, minZ, maxX, maxZ, top;
    Color color;
};

// The footprint of a static box with a renderer, or false for anything else.
bool FootprintOf(const GameObject& object, Footprint& out) {
    const auto* box = object.GetComponent<BoxCollider>();
    const auto* renderer = object.GetComponent<MeshRenderer>();
    // The picture is not repainted as objects move, so a box attached to a rigidbody is left out,
    // as are triggers and disabled colliders.
    if (!box || !renderer || !box->enabled() || box->isTrigger() || box->attachedRigidbody()) return false;
    const Transform& t = *object.transform();
    out = {INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY, renderer->material().color};
    // The three low bits of `i` pick the corner: 5 is binary 101, so +x, -y, +z. All eight are
    // needed because on a rotated box any corner may be the outermost. The result is aligned to
    // the axes, so a box turned by 45 degrees covers more ground than its real outline.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local(box->center().x + box->size().x * ((i & 1) ? 0.5f : -0.5f),
                            box->center().y + box->size().y * ((i & 2) ? 0.5f : -0.5f),
                            box->center().z + box->size().z * ((i & 4) ? 0.5f : -0.5f));
        const Vector3 w = t.TransformPoint(local);
        out.minX = std::min(out.minX, w.x);
        out.maxX = std::max(out.maxX, w.x);
        out.minZ = std::min(out.minZ, w.z);
        out.maxZ = std::max(out.maxZ, w.z);
        out.top = std::max(out.top, w.y);
    }
    return true;
}

// Tall things read lighter, so blocks stand out from the streets.
Color Shade(const Footprint& f) {
    // A top at 0 gives a factor of 0.75, at 20 m 0.925, and from 40 m up 1.1.
    const float lift = std::clamp(f.top / 40.0f, 0.0f, 1.0f);
    Color c = f.color * (0.75f + 0.35f * lift);
    c.a = 1;
    return c;
}
} // namespace

const std::vector<MiniMap*>& MiniMap::live() {
    return LiveList<MiniMap>::Get().items();
}

MiniMap* MiniMap::Build(GameObject* parent, float sizeOnCanvas, Vector2 offset) {
    GameObject* panel = GameObject::Create("MiniMap", parent);
    auto* rect = panel->AddComponent<RectTransform>();
    // Anchor and pivot are both the top-right corner, so the offset is negated to move the panel
    // left and down into the canvas.
    rect->Place({1, 1}, {-offset.x, -offset.y}, {sizeOnCanvas, sizeOnCanvas});
    rect->pivot = {1, 1};
    panel->AddComponent<Image>()->color = kFrame;
    auto* button = panel->AddComponent<Button>();
    button->navigable = false;

    GameObject* picture = GameObject::Create("MapPicture", panel);
    // The icon layer below is stretched by the same amount, so both cover the same area and an
    // icon falls on its spot in the picture.
    picture->AddComponent<RectTransform>()->Stretch(4);
    auto* image = picture->AddComponent<Image>();
    image->color = Color::white();
    // Lets a click pass through the picture to the button on the panel; the icons do the same.
    image->raycastTarget = false;

    GameObject* icons = GameObject::Create("MapIcons", panel);
    icons->AddComponent<RectTransform>()->Stretch(4);

    auto* map = panel->AddComponent<MiniMap>();
    // This is the icon layer's rectangle, not the outer frame's, so halfSize() measures the area
    // the icons are placed in.
    map->panel_ = icons->GetComponent<RectTransform>();
    map->iconLayer_ = icons;
    map->picture_ = image;
    button->onClick.AddListener([map] { map->StepZoom(); });
    return map;
}

void MiniMap::Awake() {
    // Going through SetCameraHeight clamps a stored value that is out of range and drops one that
    // is not finite, which leaves the default.
    if (PlayerPrefs::HasKey(kZoomKey)) SetCameraHeight(PlayerPrefs::GetFloat(kZoomKey, cameraHeight));
    RegisterHandler("MiniMapZoom", [this] { StepZoom(); });
}

void MiniMap::OnEnable() {
    LiveList<MiniMap>::Get().Add(this);
}

void MiniMap::OnDisable() {
    LiveList<MiniMap>::Get().Remove(this);
}

void MiniMap::SetCameraHeight(float metres) {
    // Clamping would let a NaN through, and MapPoint divides by this height. Heights between the
    // steps are allowed: 100 stays 100, while 500 becomes 160.
    if (!std::isfinite(metres)) return;
    cameraHeight = std::clamp(metres, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
}

void MiniMap::StepZoom() {
    // The first step stands unless a higher one is found, which makes the wrap: 40, 80, 160, then
    // 40 again. From an in-between 100 the next is 160. The half metre keeps a height a hair below
    // a step from stepping onto that same step.
    float next = kZoomSteps[0];
    for (float step : kZoomSteps)
        if (step > cameraHeight + 0.5f) {
            next = step;
            break;
        }
    cameraHeight = next;
    PlayerPrefs::SetFloat(kZoomKey, cameraHeight);
}

void MiniMap::PaintCity(const Scene& scene) {
    std::vector<Footprint> pieces;
    Footprint f;
    for (const auto& object : scene.objects())
        if (object->activeInHierarchy() && FootprintOf(*object, f)) pieces.push_back(f);
    // With nothing to paint, any earlier picture and its world area stay as they were.
    if (pieces.empty()) return;
    float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
    for (const Footprint& p : pieces) {
        minX = std::min(minX, p.minX);
        minZ = std::min(minZ, p.minZ);
        maxX = std::max(maxX, p.maxX);
        maxZ = std::max(maxZ, p.maxZ);
    }
    // A margin of half the widest view, so the picture never runs out at the city's edge.
    const float margin = kZoomSteps[std::size(kZoomSteps) - 1] * 0.5f;
    world_ = Rect::MinMax(minX - margin, minZ - margin, maxX + margin, maxZ + margin);
    // The longer side sets the scale for both axes. A city 200 m long is 360 m with its margins
    // and would need 0.35 m per pixel, so the 0.5 limit holds and gives 720 pixels; an area 2048 m
    // long gets 2 m per pixel and 1024 pixels.
    const float metresPerPixel =
        std::max(kFinestMetresPerPixel, std::max(world_.width, world_.height) / kMaxPicturePixels);
    const int w = std::max(1, static_cast<int>(std::ceil(world_.width / metresPerPixel)));
    const int h = std::max(1, static_cast<int>(std::ceil(world_.height / metresPerPixel)));
    // The pixel counts were rounded up, so the area is widened to match. Otherwise the picture
    // would be slightly squeezed against the icons.
    world_.width = static_cast<float>(w) * metresPerPixel;
    world_.height = static_cast<float>(h) * metresPerPixel;

    // Later pieces overwrite earlier ones, so the highest must come last. The stable sort keeps
    // scene order among equal heights, and the picture comes out the same every time.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Footprint& a, const Footprint& b) { return a.top < b.top; });
    std::vector<Color> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), kBackground);
    for (const Footprint& p : pieces) {
        // Both ends are inclusive, so even a piece thinner than a pixel paints one. With the area
        // starting at -80 and 0.5 m per pixel, an edge at 0 falls on pixel 160.
        const int x0 = std::max(0, static_cast<int>((p.minX - world_.x) / metresPerPixel));
        const int x1 = std::min(w - 1, static_cast<int>((p.maxX - world_.x) / metresPerPixel));
        const int z0 = std::max(0, static_cast<int>((p.minZ - world_.y) / metresPerPixel));
        const int z1 = std::min(h - 1, static_cast<int>((p.maxZ - world_.y) / metresPerPixel));
        const Color fill = Shade(p);
        // Anything a person cannot step onto gets a dark edge, so blocks read as blocks.
        const bool outlined = p.top > 1;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const bool edge = outlined && (x == x0 || x == x1 || z == z0 || z == z1);
                pixels[static_cast<size_t>(z * w + x)] = edge ? fill * 0.45f : fill;
            }
    }
    // The painter reads the local `pixels` by reference, so it must not be called after this
    // function returns. The `min` below covers u or v of exactly 1, which would index one past the
    // last column or row.
    city_ = Sprite::Procedural("MiniMapCity", w, h, [&](float u, float v) {
        const int x = std::min(w - 1, static_cast<int>(u * static_cast<float>(w)));
        const int z = std::min(h - 1, static_cast<int>(v * static_cast<float>(h)));
        Color c = pixels[static_cast<size_t>(z * w + x)];
        c.a = 1;
        return c;
    });
    if (picture_) picture_->sprite = city_;
    PanPicture();
}

float MiniMap::halfSize() const {
    return panel_ ? panel_->rect().width * 0.5f : 0;
}

Vector2 MiniMap::MapPoint(const Vector3& world) const {
    // Without a center the map stays on the world origin. World z becomes map y: with a half size
    // of 100 and a height of 80 the scale is 2.5, so a point 10 m east lands at x = 25. The result
    // may lie outside the panel.
    const Vector3 c = center ? center->position() : Vector3::zero();
    const float scale = 2 * halfSize() / cameraHeight;
    return Vector2((world.x - c.x) * scale, (world.z - c.z) * scale);
}

void MiniMap::PanPicture() {
    if (!city_ || world_.width <= 0) return;
    const Vector3 c = center ? center->position() : Vector3::zero();
    const float half = cameraHeight * 0.5f;
    // The shown window is a fraction of the painted area. For an area 360 m wide starting at -80,
    // a center at x = 100 and a height of 80 it starts at (100 - 40 + 80) / 360 = 0.39 and is 0.22
    // wide.
    city_->SetUvRect(Rect((c.x - half - world_.x) / world_.width, (c.z - half - world_.y) / world_.height,
                          cameraHeight / world_.width, cameraHeight / world_.height));
}

MiniMap::Icon MiniMap::MakeIcon(MiniMapMarker& marker) {
    Icon icon;
    GameObject* g = GameObject::Create("MapIcon", iconLayer_.get());
    icon.rect = g->AddComponent<RectTransform>();
    // Size, shape, color and edge clamping are read from the marker only here, so changing them
    // later does not alter an icon that already exists.
    icon.rect->sizeDelta = {marker.size, marker.size};
    icon.image = g->AddComponent<Image>();
    icon.image->sprite = IconSprite(marker.shape);
    icon.image->color = marker.color;
    icon.image->raycastTarget = false;
    icon.marker = &marker;
    icon.object = g;
    icon.clampToEdge = marker.clampToEdge;
    icon.lastSeen = marker.transform()->position();
    return icon;
}

void MiniMap::DropIcon(Icon& icon) {
    if (icon.object) Object::Destroy(icon.object.get());
    // Only the object reference is cleared, and SyncIcons erases the entry afterwards. That way
    // icons can be dropped while the list is being walked.
    icon.object = nullptr;
}

void MiniMap::ShowDeath(const MiniMapMarker& marker) {
    for (Icon& icon : icons_)
        if (icon.marker.get() == &marker && icon.dieAt < 0) {
            // The icon is cut loose from its marker: the position is saved, the reference cleared
            // and `dieAt` takes over its lifetime, so at game time 10 with 3 seconds it goes at
            // 13. A marker that has no icon yet leaves none behind.
            icon.dieAt = Time::timeAsDouble() + marker.deathIconSeconds;
            icon.lastSeen = marker.transform()->position();
            icon.marker = nullptr;
            icon.clampToEdge = false;
            icon.image->sprite = CrossSprite();
            icon.image->color = marker.deathColor;
        }
}

// Markers that came live get an icon; icons of markers gone (and death icons whose time is up) go.
void MiniMap::SyncIcons() {
    const double now = Time::timeAsDouble();
    for (Icon& icon : icons_) {
        const bool dying = icon.dieAt >= 0;
        const bool gone = dying ? now >= icon.dieAt : !icon.marker || !icon.marker->onMap();
        if (gone || !icon.object) DropIcon(icon);
    }
    std::erase_if(icons_, [](const Icon& icon) { return !icon.object; });
    for (MiniMapMarker* marker : MiniMapMarker::live()) {
        // Death icons hold no marker, so they never count as the icon of a live one.
        const bool shown = std::any_of(icons_.begin(), icons_.end(),
                                       [marker](const Icon& icon) { return icon.marker.get() == marker; });
        if (!shown) icons_.push_back(MakeIcon(*marker));
    }
}

void MiniMap::PlaceIcons() {
    const float half = halfSize();
    for (Icon& icon : icons_) {
        if (icon.marker) icon.lastSeen = icon.marker->transform()->position();
        Vector2 at = MapPoint(icon.lastSeen);
        // Half the icon's width is taken off so that the whole icon stays on the map. Scaling both
        // coordinates alike keeps the direction: with a reach of 95, (190, 50) is halved to (95,
        // 25).
        const float reach = half - icon.rect->sizeDelta.x * 0.5f;
        const bool inside = std::abs(at.x) <= reach && std::abs(at.y) <= reach;
        if (!inside && icon.clampToEdge) {
            const float scale = reach / std::max(std::abs(at.x), std::abs(at.y));
            at = Vector2(at.x * scale, at.y * scale);
        }
        icon.image->SetEnabled(inside || icon.clampToEdge);
        icon.rect->anchoredPosition = at;
    }
}

// Syncing comes first, because it removes entries whose object is gone before PlaceIcons uses
// their rectangle and image.
void MiniMap::LateUpdate() {
    if (!iconLayer_) return;
    SyncIcons();
    PlaceIcons();
    PanPicture();
}

// A death icon is not found here, since ShowDeath has cleared its marker.
const Image* MiniMap::IconOf(const MiniMapMarker& marker) const {
    for (const Icon& icon : icons_)
        if (icon.marker.get() == &marker) return icon.image;
    return nullptr;
}

void MiniMap::Inspect(Inspector& in) {
    in.Field("cameraHeight", cameraHeight);
    in.Field("icons", iconCount());
}
