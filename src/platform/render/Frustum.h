/*
 * Extracts six inward-facing planes from a view-projection matrix and tests spheres against them.
 */
#pragma once
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

// The six planes of a view-projection, for culling bounding spheres.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::mat4& m = viewProjection;
        // glm indexes columns first, so a row takes one element from each column.
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        const glm::vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        // Unit normals make the dot product a true distance, comparable with the radius.
        for (int i = 0; i < 6; ++i)
            planes_[i] = planes[i] / glm::length(glm::vec3(planes[i]));
    }

    bool Touches(const glm::vec3& center, float radius) const {
        for (const glm::vec4& p : planes_)
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
        return true;
    }

private:
    glm::vec4 planes_[6];
};
