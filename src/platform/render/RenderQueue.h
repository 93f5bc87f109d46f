#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/Material.h"

class Mesh;

// What one instance of a mesh needs in the shader, laid out as its instance attributes.
struct InstanceData {
    glm::mat4 model;
    float color[4];
    float patternColor[4];
    // Pattern, tiling u, tiling v, smoothness.
    float pattern[4];
};

// The draws of one pass, gathered per frame and grouped so that every run of one mesh becomes a
// single instanced call: opaque runs by mesh, then blended ones from far to near. Patterned and
// plain instances of a mesh go in separate runs, drawn by separate programs.
class RenderQueue {
public:
    struct Run {
        const Mesh* mesh;
        int first;
        int count;
        bool blended;
        bool patterned;
        // Of the run's nearest instance.
        float distance;
    };

    void Clear();
    void Add(const Mesh& mesh, const glm::mat4& model, const Material& material, float distance);
    // Sorts the draws; afterwards instances() and runs() are ready.
    void Finish();
    const std::vector<InstanceData>& instances() const { return sorted_; }
    const std::vector<Run>& runs() const { return runs_; }

private:
    struct Entry {
        const Mesh* mesh;
        bool blended;
        bool patterned;
        float distance;
        int index;
    };
    std::vector<InstanceData> added_;
    std::vector<Entry> entries_;
    std::vector<InstanceData> sorted_;
    std::vector<Run> runs_;
};
