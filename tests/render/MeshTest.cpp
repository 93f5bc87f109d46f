/*
 * Checks the built-in meshes and those made from arrays on their vertex and index data alone,
 * without drawing. Winding is judged by the cross product of two triangle edges: closed shapes and
 * their coarser cuts must face away from the centre, flat ones toward a fixed direction. Bad
 * arrays must be refused with an exact reason.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/Mesh.h"

namespace {
// Counts the triangles that face the origin: the dot product of the face direction and the
// centroid is positive when the face points away. This works for convex shapes centred on the
// origin.
int InwardTriangles(const Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    int inward = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
        const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        const Vector3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
        // Triangles of almost no area have no reliable direction and are left out.
        if (face.sqrMagnitude() > 1e-12f && Vector3::Dot(face, centroid) <= 0) ++inward;
    }
    return inward;
}

// Every triangle of a closed primitive must face away from its centre, or the renderer culls it. A
// coarse cut, and each coarser one after it, stands in for its shape far away: the same size, fewer
// triangles, wound the same way.
TEST(MeshTest, PrimitivesAreClosedAndWoundOutward) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<const Mesh>()> make;
        // Exact for the full mesh; coarser cuts may be off by less than 0.06.
        Vector3 size;
        bool coarse;
    };
    const Case cases[] = {{"box", Mesh::Box, {1, 1, 1}, false},
                          {"sphere", Mesh::Sphere, {1, 1, 1}, true},
                          {"capsule", Mesh::Capsule, {1, 2, 1}, true},
                          {"cylinder", Mesh::Cylinder, {1, 2, 1}, true}};
    for (const Case& c : cases) {
        const auto mesh = c.make();
        ASSERT_FALSE(mesh->triangles().empty()) << c.name;
        EXPECT_EQ(mesh->boundsMax() - mesh->boundsMin(), c.size) << c.name;
        EXPECT_EQ(InwardTriangles(*mesh), 0) << c.name;
        ASSERT_EQ(mesh->coarse() != nullptr, c.coarse) << c.name;
        for (const Mesh *finer = mesh.get(), *coarse = mesh->coarse(); coarse;
             finer = coarse, coarse = coarse->coarse()) {
            // Both sides count indices, three to a triangle, so a cut may keep at most two thirds
            // of the one before it: 600 indices allow 400.
            EXPECT_LE(coarse->triangles().size() * 3, finer->triangles().size() * 2) << c.name;
            EXPECT_LT((coarse->boundsMax() - coarse->boundsMin() - c.size).magnitude(), 0.06f) << c.name;
            EXPECT_EQ(InwardTriangles(*coarse), 0) << c.name;
        }
    }
}

TEST(MeshTest, FlatPrimitivesFaceTheirDocumentedSide) {
    for (const auto& [mesh, facing] :
         {std::pair{Mesh::Plane(), Vector3::up()}, std::pair{Mesh::Quad(), Vector3::back()}}) {
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        // Requiring more than 0 also rules out triangles without area, whose cross product is
        // zero.
        for (size_t i = 0; i < t.size(); i += 3)
            EXPECT_GT(Vector3::Dot(Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]), facing), 0);
    }
}

TEST(MeshTest, GeneratedMeshGetsNormalsFromItsWinding) {
    // The order 0, 2, 1 gives the edges (0,0,1) and (1,0,0), whose cross product is (0,1,0), up;
    // 0, 1, 2 would point down. The texture coordinates left out are filled in, one per vertex.
    const auto mesh = Mesh::FromArrays({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1}, {}, {});
    ASSERT_TRUE(mesh);
    for (const Vector3& n : mesh->normals())
        EXPECT_EQ(n, Vector3::up());
    EXPECT_EQ(mesh->uv().size(), 3u);
}

TEST(MeshTest, BadVertexArraysAreRefusedWithTheReason) {
    struct Case {
        std::vector<uint32_t> triangles;
        std::vector<Vector3> normals;
        std::vector<Vector2> uv;
        std::string reason;
    };
    // Each row spoils one input and leaves the rest valid, so the reason can only come from that
    // input. Empty normals or coordinates count as not given.
    const Case cases[] = {
        {{0, 1, 3}, {}, {}, "triangle index 3 is past the 3 vertices"},
        {{0, 1}, {}, {}, "triangle list has 2 indices, not a multiple of 3"},
        {{0, 1, 2}, {Vector3::up()}, {}, "1 normals for 3 vertices"},
        {{0, 1, 2}, {}, {Vector2::zero(), Vector2::one()}, "2 texture coordinates for 3 vertices"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(
            Mesh::FromArrays({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, c.triangles, c.normals, c.uv, &error));
        EXPECT_EQ(error, c.reason);
    }
}
} // namespace
