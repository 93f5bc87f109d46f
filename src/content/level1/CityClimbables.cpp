/*
 * Turns one face of a box building into climbable pieces appended to the caller's list. FacesOf
 * supplies the faces; ledges, walls and areas then each start from the same invisible piece, set
 * their own collider box, and are pushed together with a visible twin. The twin is computed from
 * the finished piece, so collider and centre must be final before LookOf runs. Heights are
 * measured from the face's foot, not from world zero.
 */
#include "content/level1/CityClimbables.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/LayerMask.h"

namespace {
using Kind = CityDistrict::Kind;
using Piece = CityDistrict::Piece;

constexpr Color kLedge{0.82f, 0.80f, 0.74f};
constexpr Color kClimbWall{0.30f, 0.34f, 0.30f};
constexpr Color kClimbArea{0.46f, 0.38f, 0.26f};
// The ledges of two faces overlap round the corner, so a shimmy finds the next face.
constexpr float kCornerOverlap = CityClimbables::kLedgeDepth;

// Heading of the reversed normal, so local z points into the wall: an east face with normal (1, 0,
// 0) gives -90.
float YawInto(const Vector3& normal) {
    return std::atan2(-normal.x, -normal.z) * Mathf::Rad2Deg;
}

// The visible box of a climb object: its collider in world space.
Piece LookOf(const Piece& climb, Kind kind, const Color& color) {
    // Only x is scaled by the piece's size, because climb objects keep y and z at 1.
    const Vector3 size(climb.size.x * climb.colliderSize.x, climb.colliderSize.y, climb.colliderSize.z);
    const Quaternion turn = Quaternion::Euler(0, climb.yaw, 0);
    // Built afresh rather than copied, so the look stays untagged and off the climb layer.
    Piece look = CityDistrict::Box(
        climb.name + "Look", kind,
        climb.center + turn * Vector3(0, climb.colliderCenter.y, climb.colliderCenter.z), size, color);
    look.yaw = climb.yaw;
    look.solid = false;
    return look;
}
} // namespace

std::array<CityClimbables::Face, 4> CityClimbables::FacesOf(const Piece& b) {
    const float floor = b.center.y - b.size.y * 0.5f;
    const float top = b.center.y + b.size.y * 0.5f;
    const float hx = b.size.x * 0.5f, hz = b.size.z * 0.5f;
    // The order must match FaceIndex, since callers index this array with it.
    return {{
        {Vector3(b.center.x, floor, b.center.z - hz), Vector3(0, 0, -1), b.size.x, top},
        {Vector3(b.center.x + hx, floor, b.center.z), Vector3(1, 0, 0), b.size.z, top},
        {Vector3(b.center.x, floor, b.center.z + hz), Vector3(0, 0, 1), b.size.x, top},
        {Vector3(b.center.x - hx, floor, b.center.z), Vector3(-1, 0, 0), b.size.z, top},
    }};
}

Piece CityClimbables::ClimbObject(const char* name, const Face& face, float height, float length) {
    Piece p;
    p.name = name;
    p.kind = Kind::Ledge;
    p.center = face.foot + Vector3(0, height, 0);
    p.size = Vector3(length, 1, 1);
    p.yaw = YawInto(face.normal);
    p.layer = LayerMask::Climb;
    p.visible = false;
    return p;
}

// A ledge juts out of the face below the hands' line; a roof lip stands on the roof's edge.
void CityClimbables::AddHold(std::vector<Piece>& out, const char* name, const Face& face, float height,
                             bool lip) {
    Piece hold = ClimbObject(name, face, height, face.width + 2 * kCornerOverlap);
    // Local z points into the wall, so the negative offset puts the box outside the face.
    hold.colliderCenter = Vector3(0, kLedgeThickness * 0.5f, -kLedgeDepth * 0.5f);
    hold.colliderSize = Vector3(1, kLedgeThickness, kLedgeDepth);
    if (lip) hold.tag = "Climb";
    out.push_back(hold);
    out.push_back(LookOf(hold, Kind::Ledge, kLedge));
}

void CityClimbables::AddLedges(std::vector<Piece>& out, const Face& face, float firstAt) {
    const float rise = face.top - face.foot.y;
    if (firstAt < rise) {
        AddHold(out, "climbObject", face, firstAt, false);
        const float rest = rise - firstAt;
        // Rounding up keeps the spacing within kHoldSpacing. With rise 14 and firstAt 3, rest 11
        // gives 4 steps of 2.75: ledges at 3, 5.75, 8.5 and 11.25, then the lip at 14. The guard
        // above keeps steps at least 1.
        const int steps = static_cast<int>(std::ceil(rest / kHoldSpacing));
        const float spacing = rest / static_cast<float>(steps);
        for (int k = 1; k < steps; ++k)
            AddHold(out, "climbObject", face, firstAt + spacing * static_cast<float>(k), false);
    }
    AddHold(out, "climbObjectTop", face, rise, true);
}

void CityClimbables::AddWall(std::vector<Piece>& out, const Face& face, float width) {
    const float rise = face.top - face.foot.y;
    Piece wall = ClimbObject("climbWall", face, rise, width);
    wall.kind = Kind::ClimbWall;
    // The origin is at roof height, so the box hangs down from it to the foot.
    wall.colliderCenter = Vector3(0, -rise * 0.5f, kSlabDepth * 0.5f);
    wall.colliderSize = Vector3(1, rise, kSlabDepth);
    // The slab stands in front of the face; its front is the plane the hero keeps his distance to.
    wall.center += face.normal * kSlabDepth;
    out.push_back(wall);
    out.push_back(LookOf(wall, Kind::ClimbWall, kClimbWall));
}

void CityClimbables::AddArea(std::vector<Piece>& out, const Face& face, float width, float areaTop) {
    Piece area = ClimbObject("climbArea", face, areaTop, width);
    area.kind = Kind::ClimbArea;
    // areaTop must exceed kAreaBottom + kAreaReachGap, or the panel has no height. For areaTop 12
    // it spans 3 to 11, centred 5 below the origin.
    const float high = areaTop - kAreaReachGap;
    area.colliderCenter = Vector3(0, -(areaTop - (kAreaBottom + high) * 0.5f), kSlabDepth * 0.5f);
    area.colliderSize = Vector3(1, high - kAreaBottom, kSlabDepth);
    area.center += face.normal * kSlabDepth;
    out.push_back(area);
    out.push_back(LookOf(area, Kind::ClimbArea, kClimbArea));
    // If this start reaches the roof or passes it, only the lip is added.
    AddLedges(out, face, areaTop + kHoldSpacing);
}
