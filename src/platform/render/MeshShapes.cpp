// The primitive shapes of Mesh.
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/render/Mesh.h"

namespace {
struct ShapeBuilder {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> triangles;

    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    // Orders the corners so the face points the way its vertex normals do.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        const Vector3 facing = normals[a] + normals[b] + normals[c];
        if (Vector3::Dot(face, facing) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<const Mesh> Build() {
        return Mesh::FromArrays(std::move(vertices), std::move(triangles), std::move(normals), std::move(uv));
    }

    // A rectangle centred at `center` spanning `halfU` and `halfV`.
    void Face(const Vector3& center, const Vector3& halfU, const Vector3& halfV, const Vector3& normal) {
        const uint32_t a = Vertex(center - halfU - halfV, normal, {0, 0});
        const uint32_t b = Vertex(center + halfU - halfV, normal, {1, 0});
        const uint32_t c = Vertex(center + halfU + halfV, normal, {1, 1});
        const uint32_t d = Vertex(center - halfU + halfV, normal, {0, 1});
        Quad(a, b, c, d);
    }

    // Rings of a sphere of radius 0.5; the upper half is raised and the lower lowered by `stretch`
    // (a capsule), with the equator doubled so both halves have their own ring.
    void RoundBody(float stretch, int slices, int stacks) {
        const uint32_t first = static_cast<uint32_t>(vertices.size());
        int rings = 0;
        for (int i = 0; i <= stacks; ++i) {
            const float lat = -90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(stacks);
            const bool equator = stretch > 0 && i == stacks / 2;
            for (int copy = 0; copy < (equator ? 2 : 1); ++copy) {
                const float lift = lat < 0 || (equator && copy == 0) ? -stretch : stretch;
                Ring(lat, lift, slices, static_cast<float>(i) / static_cast<float>(stacks));
                ++rings;
            }
        }
        const uint32_t perRing = static_cast<uint32_t>(slices + 1);
        for (int r = 0; r + 1 < rings; ++r)
            for (int s = 0; s < slices; ++s) {
                const uint32_t a = first + static_cast<uint32_t>(r) * perRing + static_cast<uint32_t>(s);
                Quad(a, a + 1, a + perRing + 1, a + perRing);
            }
    }
    void Ring(float latDegrees, float lift, int slices, float v) {
        const float lat = latDegrees * Mathf::Deg2Rad;
        for (int s = 0; s <= slices; ++s) {
            const float lon = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(slices);
            const Vector3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            Vertex(n * 0.5f + Vector3{0, lift, 0}, n,
                   {static_cast<float>(s) / static_cast<float>(slices), v});
        }
    }
};

std::shared_ptr<const Mesh> BuildBox() {
    ShapeBuilder b;
    const Vector3 axes[] = {Vector3::right(), Vector3::left(), Vector3::forward(), Vector3::back()};
    for (const Vector3& n : axes)
        b.Face(n * 0.5f, Vector3::Cross(Vector3::up(), n) * 0.5f, Vector3::up() * 0.5f, n);
    b.Face(Vector3::up() * 0.5f, Vector3::right() * 0.5f, Vector3::forward() * 0.5f, Vector3::up());
    b.Face(Vector3::down() * 0.5f, Vector3::right() * 0.5f, Vector3::forward() * 0.5f, Vector3::down());
    return b.Build();
}

std::shared_ptr<const Mesh> BuildCylinder(uint32_t slices) {
    ShapeBuilder b;
    const auto steps = static_cast<float>(slices);
    for (uint32_t s = 0; s <= slices; ++s) {
        const float lon = 2.0f * Mathf::PI * static_cast<float>(s) / steps;
        const Vector3 n{std::cos(lon), 0, std::sin(lon)};
        const float u = static_cast<float>(s) / steps;
        b.Vertex(n * 0.5f + Vector3{0, -1, 0}, n, {u, 0});
        b.Vertex(n * 0.5f + Vector3{0, 1, 0}, n, {u, 1});
    }
    for (uint32_t s = 0; s < slices; ++s)
        b.Quad(2 * s, 2 * s + 2, 2 * s + 3, 2 * s + 1);
    for (float y : {-1.0f, 1.0f}) {
        const Vector3 n{0, y, 0};
        const uint32_t center = b.Vertex(n, n, {0.5f, 0.5f});
        for (uint32_t s = 0; s <= slices; ++s) {
            const float lon = 2.0f * Mathf::PI * static_cast<float>(s) / steps;
            const float c = std::cos(lon), sn = std::sin(lon);
            b.Vertex({c * 0.5f, y, sn * 0.5f}, n, {0.5f + c * 0.5f, 0.5f + sn * 0.5f});
        }
        for (uint32_t s = 0; s < slices; ++s)
            b.Triangle(center, center + 1 + s, center + 2 + s);
    }
    return b.Build();
}

std::shared_ptr<const Mesh> BuildRound(float stretch, int slices, int stacks) {
    ShapeBuilder b;
    b.RoundBody(stretch, slices, stacks);
    return b.Build();
}

// A shape smaller than this on screen (pixels of radius) draws its coarse cut, and smaller than the
// next its coarse cut's own.
constexpr float kCoarsePixels = 20.0f, kCoarsestPixels = 6.0f;
// Round shapes are most of the street's triangles (tree crowns, lamp globes, posts). Across the
// street (under 50 pixels of radius) a cut of 16 sides keeps its outline within a pixel of the round
// one; farther away a cut of a sixth of the triangles looks the same, and a few pixels across or in
// the shadow map a cut of a sixteenth.
std::shared_ptr<const Mesh> BuildRoundWithCoarse(float stretch) {
    constexpr float kMiddlePixels = 50.0f;
    const auto coarse =
        Mesh::WithCoarse(*BuildRound(stretch, 10, 6), BuildRound(stretch, 8, 4), kCoarsestPixels);
    return Mesh::WithCoarse(*BuildRound(stretch, 24, 16),
                            Mesh::WithCoarse(*BuildRound(stretch, 16, 10), coarse, kCoarsePixels),
                            kMiddlePixels);
}
} // namespace

std::shared_ptr<const Mesh> Mesh::Box() {
    static const auto mesh = BuildBox();
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Sphere() {
    static const auto mesh = BuildRoundWithCoarse(0);
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Capsule() {
    static const auto mesh = BuildRoundWithCoarse(0.5f);
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Cylinder() {
    static const auto mesh = Mesh::WithCoarse(
        *BuildCylinder(24), Mesh::WithCoarse(*BuildCylinder(8), BuildCylinder(4), kCoarsestPixels),
        kCoarsePixels);
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Plane() {
    static const auto mesh = [] {
        ShapeBuilder b;
        b.Face(Vector3::zero(), Vector3::right() * 5.0f, Vector3::forward() * 5.0f, Vector3::up());
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Quad() {
    static const auto mesh = [] {
        ShapeBuilder b;
        b.Face(Vector3::zero(), Vector3::right() * 0.5f, Vector3::up() * 0.5f, Vector3::back());
        return b.Build();
    }();
    return mesh;
}
