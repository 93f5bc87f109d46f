#pragma once
#include <cmath>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Physics.h"

// The casts the game makes in its streets, for the ray benchmarks: camera shots along the streets,
// short car sensors and ground probes straight down, in turn, from seeded points on the ground.
class BenchRays {
public:
    struct Ray {
        Vector3 origin, direction;
        float length;
    };

    // `count` rays from between `min` and `max` (x and z), drawn from the current random state; the
    // camera shots climb by `cameraRise` per metre and reach `cameraLength`.
    static std::vector<Ray> StreetMix(int count, const Vector3& min, const Vector3& max, float cameraRise,
                                      float cameraLength) {
        std::vector<Ray> rays;
        rays.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const Vector3 at{Random::Range(min.x, max.x), 1.5f, Random::Range(min.z, max.z)};
            const float yaw = Random::Range(0.0f, 360.0f) * Mathf::Deg2Rad;
            const Vector3 flat{std::sin(yaw), 0, std::cos(yaw)};
            switch (i % 3) {
            case 0:
                rays.push_back({at + Vector3(0, 2, 0), Vector3::Normalize(flat + Vector3(0, cameraRise, 0)),
                                cameraLength});
                break;
            case 1:
                rays.push_back({at, flat, 10});
                break;
            default:
                rays.push_back({at + Vector3(0, 0.9f, 0), Vector3::down(), 1.5f});
                break;
            }
        }
        return rays;
    }

    // How many of `rays` hit something.
    static int CastAll(const std::vector<Ray>& rays) {
        int hits = 0;
        RaycastHit hit;
        for (const Ray& r : rays)
            hits += Physics::Raycast(r.origin, r.direction, hit, r.length);
        return hits;
    }
};
