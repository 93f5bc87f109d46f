#pragma once
#include <string>
#include <vector>

#include "content/level1/CityLayout.h"
#include "platform/core/Vector3.h"

// The traffic's road graph, made from the city's layout tables: a chain of nodes along every road
// from its `from` junction to its `to` junction, the ways out of every junction, the stop lines
// before each crossing and which crossings have lights. Pure data; the scene builds objects from it.
class RoadGraph {
public:
    // Nodes keep this far from a crossing's centre: the stop line at its edge.
    static constexpr float kStopLine = CityLayout::kStreetWidth * 0.5f + 1.5f;
    // Spacing of the nodes between the stop lines, at most.
    static constexpr float kNodeSpacing = 12;
    // Half the span of the lane offsets the drivers draw: on two-way roads they keep 3 m to this
    // far right of the centre line, on one-way roads this far either side. Well inside the kerb,
    // so a swerve or a wide turn leaves the car on the street.
    static constexpr float kLaneWidth = 3.5f;

    struct Road {
        int layoutRoad = 0;
        std::string name;
        int from = 0, to = 0;
        bool oneWay = false;
        // Node 1 first, beside `from`; the last beside `to`.
        std::vector<Vector3> nodes;
    };
    // A way out of a junction: the first node of a road starting there, or the last node of a
    // two-way road ending there.
    struct Way {
        int road = 0;
        bool first = true;
    };
    struct Junction {
        int id = 0;
        Vector3 position;
        std::vector<Way> ways;
        // Roads that arrive here, grouped by the axis they come along: the lights' approaches.
        std::vector<int> alongX, alongZ;
        bool lights = false;
    };

    std::vector<Road> roads;
    std::vector<Junction> junctions;

    static RoadGraph From(const CityLayout& city);
    // One-way streets: the outermost street on the west runs north, the outermost on the north
    // runs east; every other street is two-way. (`From` keeps a one-way street two-way where it
    // would leave a crossing without a way on.)
    static bool OneWay(const CityLayout& city, const CityLayout::Road& r);
};
