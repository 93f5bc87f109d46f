#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <vector>

#include "platform/render/OcclusionBuffer.h"

namespace {
struct Box {
    glm::vec3 center, size;
};

struct Case {
    const char* what;
    std::vector<Box> boxes;
    glm::vec3 eye;
    glm::vec3 sphere;
    float radius;
    bool hidden;
};

glm::mat4 Placed(const Box& b) {
    return glm::scale(glm::translate(glm::mat4(1.0f), b.center), b.size);
}

// A street-level eye looking north (+z) in the engine's left-handed frame, through a 60 degree lens
// on a 16:9 screen.
bool Hidden(const Case& c) {
    const glm::mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f) *
                               glm::lookAtLH(c.eye, c.eye + glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    OcclusionBuffer buffer;
    buffer.Begin(viewProj, 16.0f / 9.0f);
    for (const Box& b : c.boxes)
        buffer.AddBox(Placed(b), c.eye);
    return buffer.Hides(c.sphere, c.radius);
}

const Box kFrontWall{{0, 5, 20}, {10, 10, 2}};
} // namespace

// Only what lies wholly behind the boxes counts as hidden; the cases are the ways a coarse image
// could hide too much: an edge, a gap finer than its cells, a slant, the near plane, the eye
// inside a wall.
TEST(OcclusionBufferTest, HidesOnlyWhatLiesWhollyBehindTheBoxes) {
    const glm::vec3 eye{0, 1.5f, 0};
    const Case cases[] = {
        {"behind a wall", {kFrontWall}, eye, {0, 3, 30}, 1, true},
        {"in front of the wall", {kFrontWall}, eye, {0, 3, 10}, 1, false},
        {"nothing drawn", {}, eye, {0, 3, 30}, 1, false},
        {"peeking past the wall's edge", {kFrontWall}, eye, {8.5f, 3, 30}, 1, false},
        {"over the wall's top", {kFrontWall}, eye, {0, 19, 40}, 1, false},
        {"through a gap of a few centimetres",
         {{{-2.54f, 5, 20}, {5, 10, 2}}, {{2.54f, 5, 20}, {5, 10, 2}}},
         eye,
         {0, 3, 60},
         0.5f,
         false},
        {"behind a wall that reaches back past the eye",
         {{{-3, 5, 10}, {2, 10, 40}}},
         eye,
         {-10, 2, 12},
         1,
         true},
        {"just in front of a wall seen at a slant",
         {{{6, 5, 50}, {1, 10, 80}}},
         eye,
         {5.1f, 3, 60},
         0.3f,
         false},
        {"reaching through the near plane", {kFrontWall}, eye, {0, 1.5f, 0.2f}, 1, false},
        {"the eye inside a box", {{{0, 1.5f, 0}, {4, 4, 4}}}, eye, {0, 1.5f, 30}, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hidden(c), c.hidden) << c.what;
}
