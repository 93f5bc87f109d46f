#pragma once
#include <array>
#include <vector>

#include "content/level1/CityDistrict.h"

// Climb objects on the faces of buildings: ledges to hang from and shimmy along, a roof lip to pull
// up over, climb walls from the pavement to the roof, and climb areas up a face. Each is an object on
// the climb layer named as the hero's climbing expects, with a scale of one across and up so that its
// local coordinates are metres: its origin is on the line the hands hold, its forward points into the
// wall and local x runs -0.5..0.5 along the object's length. A visible box of the same place goes
// with each.
class CityClimbables {
public:
    using Piece = CityDistrict::Piece;

    // One vertical face of a box building.
    struct Face {
        // The middle of the face at its foot, on the face's plane.
        Vector3 foot;
        // Outward and level.
        Vector3 normal;
        float width = 0;
        float top = 0;
    };
    enum FaceIndex { South, East, North, West };

    static constexpr float kLedgeDepth = 0.3f;
    static constexpr float kLedgeThickness = 0.2f;
    static constexpr float kSlabDepth = 0.3f;
    // Highest first hold from the pavement, and the most between two holds (the hero reaches 3.4 m).
    static constexpr float kFirstHold = 3;
    static constexpr float kHoldSpacing = 3;
    // A climb area starts this high and its surface ends this far below its top hold, so that the
    // hero hanging there can reach for the next hold above.
    static constexpr float kAreaBottom = 3;
    static constexpr float kAreaReachGap = 1;

    static std::array<Face, 4> FacesOf(const Piece& building);
    // Ledges from `firstAt` (above the face's foot) evenly up to a roof lip.
    static void AddLedges(std::vector<Piece>& out, const Face& face, float firstAt = kFirstHold);
    // A climbable slab of `width` from the pavement to the roof.
    static void AddWall(std::vector<Piece>& out, const Face& face, float width);
    // A climbable panel from kAreaBottom up to `areaTop`, then ledges on to the roof.
    static void AddArea(std::vector<Piece>& out, const Face& face, float width, float areaTop);

private:
    static Piece ClimbObject(const char* name, const Face& face, float height, float length);
    static void AddHold(std::vector<Piece>& out, const char* name, const Face& face, float height, bool lip);
};
