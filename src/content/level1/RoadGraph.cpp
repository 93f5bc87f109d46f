#include "content/level1/RoadGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"

namespace {
bool AlongX(const CityLayout::Road& r) {
    return Mathf::Abs(r.end.x - r.start.x) > Mathf::Abs(r.end.z - r.start.z);
}

// Whether a car arriving at `junction` along road `from` has a way on other than back: a road
// leaving there (one starting there, or a two-way road ending there).
bool WayOn(const CityLayout& city, const std::vector<bool>& oneWay, int junction, size_t from) {
    for (size_t i = 0; i < city.roads.size(); ++i) {
        const CityLayout::Road& r = city.roads[i];
        if (i != from && (r.from == junction || (r.to == junction && !oneWay[i]))) return true;
    }
    return false;
}

// One-way streets as the rule gives them, except that a one-way street ending where a car arriving
// on another road could only turn back is two-way: no crossing is a dead end.
std::vector<bool> OneWayRoads(const CityLayout& city) {
    std::vector<bool> oneWay;
    for (const CityLayout::Road& r : city.roads)
        oneWay.push_back(RoadGraph::OneWay(city, r));
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < city.roads.size(); ++i) {
            const CityLayout::Road& r = city.roads[i];
            for (const int end : {r.from, r.to}) {
                const bool arrives = end == r.to || !oneWay[i];
                if (!arrives || WayOn(city, oneWay, end, i)) continue;
                for (size_t k = 0; k < city.roads.size(); ++k)
                    if (oneWay[k] && city.roads[k].to == end) {
                        oneWay[k] = false;
                        changed = true;
                    }
            }
        }
    }
    return oneWay;
}
} // namespace

bool RoadGraph::OneWay(const CityLayout& city, const CityLayout::Road& r) {
    float west = 1e9f, north = -1e9f;
    for (const CityLayout::Junction& j : city.junctions) {
        west = std::min(west, j.position.x);
        north = std::max(north, j.position.z);
    }
    const bool westEdge = !AlongX(r) && Mathf::Abs(r.start.x - west) < 0.5f && r.end.z > r.start.z;
    const bool northEdge = AlongX(r) && Mathf::Abs(r.start.z - north) < 0.5f && r.end.x > r.start.x;
    return westEdge || northEdge;
}

RoadGraph RoadGraph::From(const CityLayout& city) {
    RoadGraph g;
    for (const CityLayout::Junction& j : city.junctions)
        g.junctions.push_back(Junction{j.id, j.position, {}, {}, {}, false});
    auto junction = [&](int id) -> Junction& {
        return *std::find_if(g.junctions.begin(), g.junctions.end(),
                             [&](const Junction& j) { return j.id == id; });
    };
    const std::vector<bool> oneWay = OneWayRoads(city);
    for (size_t i = 0; i < city.roads.size(); ++i) {
        const CityLayout::Road& lr = city.roads[i];
        Road r;
        r.layoutRoad = static_cast<int>(i);
        r.name = lr.name;
        r.from = lr.from;
        r.to = lr.to;
        r.oneWay = oneWay[i];
        const Vector3 along = lr.end - lr.start;
        const float length = along.magnitude();
        const Vector3 dir = along / std::max(length, 1e-3f);
        // Two nodes at least, one at each stop line; more between them so the cars follow the road.
        const float span = std::max(length - 2 * kStopLine, 0.0f);
        const int gaps = std::max(1, static_cast<int>(std::ceil(span / kNodeSpacing)));
        const float first = length > 2 * kStopLine ? kStopLine : length / 3;
        const float step = (length - 2 * first) / static_cast<float>(gaps);
        for (int k = 0; k <= gaps; ++k)
            r.nodes.push_back(lr.start + dir * (first + step * static_cast<float>(k)));
        const int index = static_cast<int>(g.roads.size());
        Junction& from = junction(r.from);
        Junction& to = junction(r.to);
        from.ways.push_back({index, true});
        if (!r.oneWay) to.ways.push_back({index, false});
        // Arrivals: at `to` along the road, and at `from` against it on two-way roads.
        auto& arriveTo = AlongX(lr) ? to.alongX : to.alongZ;
        arriveTo.push_back(index);
        if (!r.oneWay) (AlongX(lr) ? from.alongX : from.alongZ).push_back(index);
        g.roads.push_back(std::move(r));
    }
    for (Junction& j : g.junctions)
        j.lights = !j.alongX.empty() && !j.alongZ.empty() && j.alongX.size() + j.alongZ.size() >= 3;
    return g;
}
