/*
 * Collects draws as instance data plus small sort entries, then orders them and packs neighbours
 * of one kind into runs. Finish appends to its results, so Clear has to come before the next round
 * of Add calls. Meshes are held by pointer and must outlive the queue's use, while the material's
 * values are copied.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>

void RenderQueue::Clear() {
    added_.clear();
    entries_.clear();
    sorted_.clear();
    runs_.clear();
}

void RenderQueue::Add(const Mesh& mesh, const glm::mat4& model, const Material& m, float distance) {
    InstanceData d;
    d.model = model;
    const Color& c = m.color;
    const Color& p = m.patternColor;
    d.color[0] = c.r, d.color[1] = c.g, d.color[2] = c.b, d.color[3] = c.a;
    d.patternColor[0] = p.r, d.patternColor[1] = p.g, d.patternColor[2] = p.b, d.patternColor[3] = p.a;
    d.pattern[0] = static_cast<float>(m.pattern);
    d.pattern[1] = m.tiling.x;
    d.pattern[2] = m.tiling.y;
    d.pattern[3] = m.smoothness;
    // The index ties the entry to its data, so sorting moves entries and leaves added_ in place.
    entries_.push_back(
        {&mesh, c.a < 1.0f, m.pattern != TexturePattern::None, distance, static_cast<int>(added_.size())});
    added_.push_back(d);
}

void RenderQueue::Finish() {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.blended != b.blended) return !a.blended;
        if (a.blended) return a.distance > b.distance;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.patterned != b.patterned) return b.patterned;
        return a.distance < b.distance;
    });
    for (const Entry& e : entries_) {
        const bool sameRun = !runs_.empty() && runs_.back().mesh == e.mesh &&
                             runs_.back().blended == e.blended && runs_.back().patterned == e.patterned;
        // Only neighbours merge: blended A, B, A by distance stays three runs, which keeps the
        // far-to-near order.
        if (!sameRun)
            runs_.push_back(
                {e.mesh, static_cast<int>(sorted_.size()), 0, e.blended, e.patterned, e.distance});
        ++runs_.back().count;
        sorted_.push_back(added_[static_cast<size_t>(e.index)]);
    }
    // Opaque surfaces near to far, so that the depth test spares the shading of what they hide (a
    // software rasteriser pays for every shaded pixel); blended ones keep their far-to-near order.
    const auto firstBlended =
        std::find_if(runs_.begin(), runs_.end(), [](const Run& r) { return r.blended; });
    // Reorders runs only; each `first` still points into sorted_, which stays put.
    std::sort(runs_.begin(), firstBlended,
              [](const Run& a, const Run& b) { return a.distance < b.distance; });
}
