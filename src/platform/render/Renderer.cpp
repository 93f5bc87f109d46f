#include "platform/render/Renderer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/render/BodyImpostors.h"
#include "platform/render/BodyMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlGeneration.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OcclusionBuffer.h"
#include "platform/render/PatternTextures.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/SkeletonRenderer.h"
#include "platform/render/Window.h"

namespace {
// A software rasteriser fills every texel of the map on the processor: a quarter of them there.
constexpr int kShadowMapSize = 2048;
constexpr int kSoftwareShadowMapSize = 1024;
static_assert(sizeof(InstanceData) == 112, "instance attributes assume a packed layout");
static_assert(SkeletonRenderer::kBoneTexels == 51 && BodyLook::kRegions == 9,
              "the body shader reads the palette at these texels");
constexpr int kPaletteUnit = 1;
constexpr int kPatternUnit = 2;

struct LitUniforms {
    int viewProj, lightViewProj, lightDir, lightColor, ambient, cameraPos, fogColor, fog, shadowMap,
        shadowStrength, shadowTexel, patterns;
};

// The bodies of one frame: grouped by mesh, each group drawn in one instanced call whose
// instances read consecutive rows of the palette texture.
struct BodyDraws {
    struct Entry {
        const BodyMesh* mesh;
        SkeletonRenderer* figure;
    };
    struct Run {
        const BodyMesh* mesh;
        int firstRow;
        int count;
    };
    std::vector<Entry> entries;
    std::vector<Run> runs;
    std::vector<float> palette;
    unsigned texture = 0;
    int capacityRows = 0;
};

// Which casters a shadow map was drawn with, and from where: equal keys draw equal maps.
struct ShadowCasters {
    glm::mat4 lightViewProj{0.0f};
    uint64_t hash = 0;
    int count = 0;

    // Order-blind, so that the same casters listed in another order match.
    void Add(const void* renderer, const glm::vec3& center, float radius) {
        uint64_t h = reinterpret_cast<uintptr_t>(renderer);
        for (float f : {center.x, center.y, center.z, radius})
            h = (h ^ std::bit_cast<uint32_t>(f)) * 0x100000001b3ull;
        hash += h ^ (h >> 29);
        ++count;
    }
    bool operator==(const ShadowCasters&) const = default;
};

struct RendererState {
    uint32_t generation = 0;
    bool broken = false;
    // The world's surfaces: one colour, or a pattern from the mask array.
    ShaderProgram lit, litPattern, depth, lines, body, bodyDepth, sky;
    int skyInverseViewProj = -1, skyCameraPos = -1, skySunDir = -1, skyZenith = -1, skyHorizon = -1;
    LitUniforms u{}, patternU{}, bodyU{};
    int bodyPalette = -1, bodyFirstRow = -1, bodyDepthPalette = -1, bodyDepthFirstRow = -1,
        bodyDepthLightViewProj = -1;
    BodyDraws bodies;
    BodyImpostors impostors;
    LitUniforms impostorU{};
    int depthLightViewProj = -1;
    int linesViewProj = -1;
    unsigned instanceVbo = 0;
    unsigned lineVao = 0, lineVbo = 0;
    // No attributes: the sky's corners come from the vertex index.
    unsigned skyVao = 0;
    unsigned shadowFbo = 0, shadowTexture = 0, patternTexture = 0;
    int shadowSize = kShadowMapSize;
    // The still casters' depth, drawn again only when the light's box or the set of still casters
    // in it changes; each frame starts its shadow map as a copy of it.
    unsigned stillShadowFbo = 0, stillShadowTexture = 0;
    ShadowCasters stillBaked;
    bool stillBakedValid = false;

    // The shadow queue holds the casters that move (drawn every frame), the still one those that
    // never have (drawn into the kept map).
    RenderQueue mainQueue, shadowQueue, stillShadowQueue;
    ShadowCasters stillCasters;
    // What the view may show, before the buildings in front have had their say: it goes into the
    // main queue unless the occlusion buffer hides it.
    struct Candidate {
        const Mesh* mesh;
        glm::mat4 model;
        const Material* material;
        glm::vec3 center;
        float radius, distance;
    };
    std::vector<Candidate> candidates;
    std::vector<glm::mat4> occluders;
    OcclusionBuffer occlusion;
    std::vector<SkeletonRenderer::Limb> limbs;
    std::vector<Renderer::OverlayDrawer> overlays;
    bool captureNext = false;
    bool captureEvery = false;
    FrameCapture capture;
    std::vector<uint8_t> readBack;
    Renderer::Stats stats;
};

RendererState& S() {
    static RendererState s;
    return s;
}

glm::vec3 ToGlm(const Vector3& v) {
    return {v.x, v.y, v.z};
}

glm::vec3 SquaredScales(const glm::mat4& m) {
    return {glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
            glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))};
}

// How much thinner than its bounding sphere a shape's narrowest side is: a post's roundness spans
// its width on screen, not its height.
float Slenderness(const glm::mat4& m) {
    const glm::vec3 s = SquaredScales(m);
    const float largest = std::max(s.x, std::max(s.y, s.z));
    return largest > 0 ? std::sqrt(std::min(s.x, std::min(s.y, s.z)) / largest) : 1.0f;
}

bool CreateShadowMap(int size, unsigned& texture, unsigned& fbo) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

LitUniforms LocateLitUniforms(const ShaderProgram& p) {
    return {p.Uniform("uViewProj"),       p.Uniform("uLightViewProj"), p.Uniform("uLightDir"),
            p.Uniform("uLightColor"),     p.Uniform("uAmbient"),       p.Uniform("uCameraPos"),
            p.Uniform("uFogColor"),       p.Uniform("uFog"),           p.Uniform("uShadowMap"),
            p.Uniform("uShadowStrength"), p.Uniform("uShadowTexel"),   p.Uniform("uPatterns")};
}

// Builds the GL objects once per context; false (logged once) when the driver refuses them.
bool EnsureResources(RendererState& s) {
    if (s.generation == GlGeneration::current()) return !s.broken;
    s.generation = GlGeneration::current();
    s.broken = false;
    const bool software = Window::softwareGl();
    s.shadowSize = software ? kSoftwareShadowMapSize : kShadowMapSize;
    const std::string shadowTaps = software ? "#define ONE_SHADOW_TAP\n" : "";
    const std::string plainFragment =
        shadowTaps + "#define INSTANCE_VARYING flat\n" + RenderShaders::litFragment;
    const std::string patternFragment = "#define SURFACE_PATTERN\n" + plainFragment;
    const std::string bodyFragment = shadowTaps + "#define SURFACE_WEB\n" + RenderShaders::litFragment;
    std::string error;
    if (!s.lit.Build("lit", RenderShaders::litVertex, plainFragment.c_str(), error) ||
        !s.litPattern.Build("lit pattern", RenderShaders::litVertex, patternFragment.c_str(), error) ||
        !s.depth.Build("depth", RenderShaders::depthVertex, RenderShaders::depthFragment, error) ||
        !s.lines.Build("lines", RenderShaders::lineVertex, RenderShaders::lineFragment, error) ||
        !s.body.Build("body", RenderShaders::bodyVertex, bodyFragment.c_str(), error) ||
        !s.bodyDepth.Build("body depth", RenderShaders::bodyDepthVertex, RenderShaders::depthFragment,
                           error) ||
        !s.sky.Build("sky", RenderShaders::skyVertex, RenderShaders::skyFragment, error)) {
        Debug::LogError("renderer: " + error);
        s.broken = true;
        return false;
    }
    // Without impostors every body is drawn as a mesh.
    if (!s.impostors.Build(bodyFragment, error)) Debug::LogError("renderer: " + error);
    s.impostorU = LocateLitUniforms(s.impostors.refreshProgram());
    s.u = LocateLitUniforms(s.lit);
    s.patternU = LocateLitUniforms(s.litPattern);
    s.bodyU = LocateLitUniforms(s.body);
    s.bodyPalette = s.body.Uniform("uPalette");
    s.bodyFirstRow = s.body.Uniform("uFirstRow");
    s.bodyDepthPalette = s.bodyDepth.Uniform("uPalette");
    s.bodyDepthFirstRow = s.bodyDepth.Uniform("uFirstRow");
    s.bodyDepthLightViewProj = s.bodyDepth.Uniform("uLightViewProj");
    s.skyInverseViewProj = s.sky.Uniform("uInverseViewProj");
    s.skyCameraPos = s.sky.Uniform("uCameraPos");
    s.skySunDir = s.sky.Uniform("uSunDir");
    s.skyZenith = s.sky.Uniform("uZenith");
    s.skyHorizon = s.sky.Uniform("uHorizon");
    glGenTextures(1, &s.bodies.texture);
    s.patternTexture = PatternTextures::Create();
    s.bodies.capacityRows = 0;
    s.depthLightViewProj = s.depth.Uniform("uLightViewProj");
    s.linesViewProj = s.lines.Uniform("uViewProj");
    glGenBuffers(1, &s.instanceVbo);
    glGenVertexArrays(1, &s.lineVao);
    glGenVertexArrays(1, &s.skyVao);
    glGenBuffers(1, &s.lineVbo);
    glBindVertexArray(s.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    s.stillBakedValid = false;
    if (!CreateShadowMap(s.shadowSize, s.shadowTexture, s.shadowFbo))
        Debug::LogError("renderer: the shadow map framebuffer is incomplete; no shadows");
    else if (!CreateShadowMap(s.shadowSize, s.stillShadowTexture, s.stillShadowFbo))
        s.stillShadowFbo = 0;
    return true;
}

void PointInstanceAttributes(GLintptr firstByte) {
    const GLsizei stride = sizeof(InstanceData);
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(firstByte + static_cast<GLintptr>(i * 16)));
        glVertexAttribDivisor(3 + i, 1);
    }
}

void UploadInstances(RendererState& s, const RenderQueue& queue) {
    const auto& instances = queue.instances();
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                 instances.data(), GL_STREAM_DRAW);
}

// The programs a pass draws its plain and its patterned runs with; the shadow pass has one for both.
struct RunPrograms {
    const ShaderProgram& plain;
    const ShaderProgram& patterned;
};

// The queue's opaque runs, or its blended ones (without depth writes); instances uploaded first.
void DrawRuns(RendererState& s, const RenderQueue& queue, bool blended, const RunPrograms& programs,
              long& triangles) {
    if (blended) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    }
    const ShaderProgram* current = nullptr;
    for (const RenderQueue::Run& run : queue.runs()) {
        if (run.blended != blended) continue;
        const ShaderProgram& program = run.patterned ? programs.patterned : programs.plain;
        if (&program != current) program.Use();
        current = &program;
        run.mesh->gpu().Bind(*run.mesh);
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        PointInstanceAttributes(static_cast<GLintptr>(run.first) *
                                static_cast<GLintptr>(sizeof(InstanceData)));
        glDrawElementsInstanced(GL_TRIANGLES, run.mesh->gpu().indexCount(), GL_UNSIGNED_INT, nullptr,
                                run.count);
        ++s.stats.drawCalls;
        triangles += static_cast<long>(run.mesh->gpu().indexCount() / 3) * run.count;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// An orthographic box around the part of the view that shadows reach. Its centre keeps to a grid
// of an eighth of its size, so that the box stays put while the camera moves within a step and the
// still casters' map can be kept; the box is a little wider than the reach to make up for it.
glm::mat4 LightViewProjection(const Light& light, const Camera& camera) {
    const glm::vec3 dir = glm::normalize(ToGlm(light.transform()->forward()));
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    const float reach = RenderSettings::shadowDistance;
    const float radius = reach * 0.65f;
    const glm::vec3 focus =
        ToGlm(camera.transform()->position() + camera.transform()->forward() * (reach * 0.5f));
    const float step = radius / 8.0f;
    const glm::vec3 c = glm::round(glm::vec3(view * glm::vec4(focus, 1.0f)) / step) * step;
    // Casters well behind the box (tall buildings, the sun low) still throw their shadow into it.
    return glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius * 4.0f,
                           c.z + radius) *
           view;
}

// What the view can show: within the fog's reach (beyond it the fog hides everything anyway) and
// `pixelsPerUnit`, the pixels one unit spans one unit in front of the camera, to size objects on
// screen.
struct ViewReach {
    const Frustum& frustum;
    glm::vec3 eye;
    float fogReach;
    float pixelsPerUnit;

    // How many pixels the sphere's radius spans on screen, or 0 when it is out of the view.
    float PixelRadius(const glm::vec3& center, float radius, float distance) const {
        if (distance - radius >= fogReach || !frustum.Touches(center, radius)) return 0;
        return radius * pixelsPerUnit / std::max(distance, 1e-3f);
    }
};

// A shape whose radius spans less than this on screen is left out: it would light a pixel or none.
constexpr float kSmallestPixelRadius = 0.6f;
// A shape smaller than this on screen draws its coarse cut, if it has one, and smaller than the
// next its coarse cut's own.
constexpr float kCoarsePixelRadius = 20.0f, kCoarsestPixelRadius = 6.0f;
// A solid box at least this wide on every side and this big on screen hides what is behind it
// in the occlusion buffer: the city's buildings, not its kerbs and slabs.
constexpr float kOccluderSide = 2.0f, kOccluderPixelRadius = 16.0f;

bool Occludes(const Mesh& mesh, const glm::mat4& model, const Material& material, float pixels) {
    if (&mesh != Mesh::Box().get() || material.color.a < 1.0f || pixels < kOccluderPixelRadius) return false;
    const glm::vec3 s = SquaredScales(model);
    return std::min(s.x, std::min(s.y, s.z)) >= kOccluderSide * kOccluderSide;
}

// A caster smaller than this, seen from the camera, is left out of the shadow map: its shadow would
// be a smudge of a few pixels (a bollard down the street) for the full cost of its triangles.
constexpr float kSmallestCasterPixelRadius = 6.0f;

const Mesh& CutFor(const Mesh& mesh, float pixels) {
    const Mesh* cut = &mesh;
    if (pixels < kCoarsePixelRadius && cut->coarse()) cut = cut->coarse();
    if (pixels < kCoarsestPixelRadius && cut->coarse()) cut = cut->coarse();
    return *cut;
}

// What the shadow map can show, and the smallest still caster drawn into it: one whose shadow
// spans a couple of its texels. The still map is kept however the camera moves, so its casters are
// sized by the map, moving ones by the view.
struct ShadowReach {
    const Frustum& frustum;
    float smallestStillRadius;
};

void Gather(RendererState& s, const ViewReach& view, const ShadowReach* shadow) {
    // `still` is the renderer when it has never moved, null otherwise.
    auto add = [&](const Mesh& mesh, const glm::mat4& model, const glm::vec3& center, float radius,
                   const Material& material, bool casts, const MeshRenderer* still) {
        const float distance = glm::length(center - view.eye);
        const float pixels = view.PixelRadius(center, radius, distance);
        if (pixels >= kSmallestPixelRadius) {
            if (Occludes(mesh, model, material, pixels)) s.occluders.push_back(model);
            s.candidates.push_back({mesh.coarse() ? &CutFor(mesh, pixels * Slenderness(model)) : &mesh, model,
                                    &material, center, radius, distance});
        }
        if (!shadow || !casts || material.color.a < 1.0f) return;
        const bool seen = still ? radius >= shadow->smallestStillRadius
                                : radius * view.pixelsPerUnit >= kSmallestCasterPixelRadius * distance;
        if (!seen || !shadow->frustum.Touches(center, radius)) return;
        if (still) {
            s.stillShadowQueue.Add(CutFor(mesh, 0), model, material, 0.0f);
            s.stillCasters.Add(still, center, radius);
        } else {
            s.shadowQueue.Add(CutFor(mesh, 0), model, material, 0.0f);
        }
    };
    // Renderers lie all over memory: fetch the next ones, and their transforms, while this one is
    // worked on.
    const std::vector<MeshRenderer*>& renderers = MeshRenderer::live();
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < renderers.size(); ++i) {
        if (i + 2 * kAhead < renderers.size()) renderers[i + 2 * kAhead]->PrefetchSelf();
        if (i + kAhead < renderers.size()) renderers[i + kAhead]->PrefetchTransform();
        MeshRenderer* r = renderers[i];
        if (r->enabled() && r->mesh) {
            const MeshRenderer::Placement& at = r->placement();
            add(*r->mesh, at.model, at.center, at.radius, r->material(), r->castShadows,
                at.moved ? nullptr : r);
        }
    }
    for (const glm::mat4& box : s.occluders)
        s.occlusion.AddBox(box, view.eye);
    for (SkeletonRenderer* sk : SkeletonRenderer::live()) {
        if (!sk->enabled()) continue;
        if (sk->body()) {
            glm::vec3 centre;
            float radius = 0;
            sk->BodyBounds(centre, radius);
            const float distance = glm::length(centre - view.eye);
            const float pixelsPerMetre = view.pixelsPerUnit / std::max(distance, 1e-3f);
            const BodyMesh* body = sk->body(pixelsPerMetre);
            const bool inView = view.PixelRadius(centre, radius, distance) >= kSmallestPixelRadius &&
                                !s.occlusion.Hides(centre, radius);
            const bool casts = shadow && sk->castShadows && shadow->frustum.Touches(centre, radius);
            if (!inView && !casts) continue;
            const float tall = sk->PixelsTall(pixelsPerMetre);
            if (tall >= BodyImpostors::kPixelsTall ||
                !s.impostors.Add(*sk, *body, centre, tall, inView, casts))
                s.bodies.entries.push_back({body, sk});
            continue;
        }
        s.limbs.clear();
        sk->CollectLimbs(s.limbs);
        for (const SkeletonRenderer::Limb& limb : s.limbs) {
            const glm::vec3 center =
                glm::vec3(limb.model * glm::vec4(ToGlm(limb.mesh->boundsCenter()), 1.0f));
            add(*limb.mesh, limb.model, center,
                limb.mesh->boundsRadius() * MeshRenderer::LargestScale(limb.model), sk->material,
                sk->castShadows, nullptr);
        }
    }
    for (const RendererState::Candidate& c : s.candidates)
        if (!s.occlusion.Hides(c.center, c.radius))
            s.mainQueue.Add(*c.mesh, c.model, *c.material, c.distance);
        else
            ++s.stats.occluded;
}

// Sorts the frame's bodies by mesh and writes their palette rows into the texture.
void UploadBodies(RendererState& s) {
    BodyDraws& b = s.bodies;
    b.runs.clear();
    if (b.entries.empty()) return;
    std::sort(b.entries.begin(), b.entries.end(),
              [](const BodyDraws::Entry& x, const BodyDraws::Entry& y) { return x.mesh < y.mesh; });
    constexpr int rowFloats = SkeletonRenderer::kPaletteTexels * 4;
    const int rows = static_cast<int>(b.entries.size());
    b.palette.resize(static_cast<size_t>(rows) * rowFloats);
    for (int i = 0; i < rows; ++i) {
        const BodyDraws::Entry& e = b.entries[static_cast<size_t>(i)];
        e.figure->WriteBodyPalette(b.palette.data() + static_cast<ptrdiff_t>(i) * rowFloats);
        if (b.runs.empty() || b.runs.back().mesh != e.mesh) b.runs.push_back({e.mesh, i, 0});
        ++b.runs.back().count;
    }
    glActiveTexture(GL_TEXTURE0 + kPaletteUnit);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    if (rows > b.capacityRows) {
        b.capacityRows = std::max(rows, b.capacityRows * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, SkeletonRenderer::kPaletteTexels, b.capacityRows, 0,
                     GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, SkeletonRenderer::kPaletteTexels, rows, GL_RGBA, GL_FLOAT,
                    b.palette.data());
    glActiveTexture(GL_TEXTURE0);
}

// The smallest bodies on screen cast no shadow: it would be a few texels of the map for most of
// their cost.
void DrawBodies(RendererState& s, int firstRowUniform, bool shadowPass, long& triangles) {
    for (const BodyDraws::Run& run : s.bodies.runs) {
        if (shadowPass && run.mesh->detail() == BodyMesh::Detail::Tiny) continue;
        run.mesh->Bind();
        glUniform1i(firstRowUniform, run.firstRow);
        glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount(), GL_UNSIGNED_INT, nullptr, run.count);
        ++s.stats.drawCalls;
        triangles += static_cast<long>(run.mesh->indexCount() / 3) * run.count;
    }
    glBindVertexArray(0);
}

void BeginDepthPass(RendererState& s, unsigned fbo, const glm::mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, s.shadowSize, s.shadowSize);
    s.depth.Use();
    glUniformMatrix4fv(s.depthLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
}

void DrawCasters(RendererState& s, RenderQueue& queue) {
    queue.Finish();
    UploadInstances(s, queue);
    DrawRuns(s, queue, false, {s.depth, s.depth}, s.stats.shadowTriangles);
    s.stats.shadowInstances += static_cast<int>(queue.instances().size());
}

// Draws the still casters into their own map when they or the light's box changed, then starts the
// frame's map as a copy of it and adds what moves. Without a second map everything is drawn.
void DrawShadowPass(RendererState& s, const glm::mat4& lightViewProj) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    s.stillCasters.lightViewProj = lightViewProj;
    const bool keep = s.stillShadowFbo != 0;
    if (keep && !(s.stillBakedValid && s.stillBaked == s.stillCasters)) {
        BeginDepthPass(s, s.stillShadowFbo, lightViewProj);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(s, s.stillShadowQueue);
        s.stillBaked = s.stillCasters;
        s.stillBakedValid = true;
        s.stats.stillShadowsDrawn = true;
    }
    BeginDepthPass(s, s.shadowFbo, lightViewProj);
    if (keep) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.stillShadowFbo);
        glBlitFramebuffer(0, 0, s.shadowSize, s.shadowSize, 0, 0, s.shadowSize, s.shadowSize,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(s, s.stillShadowQueue);
    }
    DrawCasters(s, s.shadowQueue);
    if (!s.bodies.runs.empty()) {
        s.bodyDepth.Use();
        glUniformMatrix4fv(s.bodyDepthLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniform1i(s.bodyDepthPalette, kPaletteUnit);
        DrawBodies(s, s.bodyDepthFirstRow, true, s.stats.shadowBodyTriangles);
    }
    s.impostors.DrawShadows(lightViewProj);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SetLitUniforms(RendererState& s, const ShaderProgram& program, const LitUniforms& u,
                    const Camera& camera, const glm::mat4& viewProj, const glm::mat4& lightViewProj,
                    const Light* light, bool shadows) {
    program.Use();
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    const Vector3 dir = light ? Vector3::Normalize(light->transform()->forward()) : Vector3::down();
    const Color lc = light ? light->color * light->intensity : Color::black();
    const Color& ambient = RenderSettings::ambientLight;
    const Vector3 eye = camera.transform()->position();
    glUniform3f(u.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(u.lightColor, lc.r, lc.g, lc.b);
    glUniform3f(u.ambient, ambient.r, ambient.g, ambient.b);
    glUniform3f(u.cameraPos, eye.x, eye.y, eye.z);
    const Color& fc = RenderSettings::fogColor;
    glUniform3f(u.fogColor, fc.r, fc.g, fc.b);
    const float mode = RenderSettings::fog ? 1.0f + static_cast<float>(RenderSettings::fogMode) : 0.0f;
    glUniform4f(u.fog, mode, RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                RenderSettings::fogEndDistance);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
    glUniform1i(u.shadowMap, 0);
    glUniform1f(u.shadowStrength, shadows ? light->shadowStrength : 0.0f);
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(s.shadowSize));
    glActiveTexture(GL_TEXTURE0 + kPatternUnit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, s.patternTexture);
    glUniform1i(u.patterns, kPatternUnit);
    glActiveTexture(GL_TEXTURE0);
}

// Drawn after the opaque world, at the far plane: the depth test leaves only the pixels nothing
// covers to shade. Blended surfaces come after it, over it.
void DrawSky(RendererState& s, const Camera& camera, const glm::mat4& viewProj, const Light* light) {
    s.sky.Use();
    glUniformMatrix4fv(s.skyInverseViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
    const Vector3 eye = camera.transform()->position();
    glUniform3f(s.skyCameraPos, eye.x, eye.y, eye.z);
    const Vector3 sun = light ? Vector3::Normalize(light->transform()->forward()) : Vector3::down();
    glUniform3f(s.skySunDir, sun.x, sun.y, sun.z);
    const Color &z = RenderSettings::skyZenith, &h = RenderSettings::skyHorizon;
    glUniform3f(s.skyZenith, z.r, z.g, z.b);
    glUniform3f(s.skyHorizon, h.r, h.g, h.b);
    // Its one triangle winds the other way from the world's meshes.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(s.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    ++s.stats.drawCalls;
}

void DrawDebugLines(RendererState& s, const glm::mat4& viewProj) {
    const std::vector<float>& v = DebugLines::vertices();
    if (v.empty()) return;
    s.lines.Use();
    glUniformMatrix4fv(s.linesViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(s.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.lineVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size() / 7));
    glBindVertexArray(0);
    ++s.stats.drawCalls;
}

void DrawWorld(RendererState& s, const Camera& camera, int width, int height) {
    const glm::mat4 viewProj =
        camera.projectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * camera.viewMatrix();
    const Light* light = Light::main();
    const bool shadows = light && light->shadows && light->shadowStrength > 0 && s.shadowFbo;
    const glm::mat4 lightViewProj = shadows ? LightViewProjection(*light, camera) : glm::mat4(1.0f);
    const Frustum shadowFrustum(lightViewProj);
    // Half a texel of the map's world size: two texels across.
    const ShadowReach shadowReach{shadowFrustum, RenderSettings::shadowDistance * 0.65f * 2.0f /
                                                     static_cast<float>(s.shadowSize)};
    s.mainQueue.Clear();
    s.candidates.clear();
    s.occluders.clear();
    s.occlusion.Begin(viewProj, static_cast<float>(width) / static_cast<float>(height));
    s.shadowQueue.Clear();
    s.stillShadowQueue.Clear();
    s.stillCasters = {};
    s.bodies.entries.clear();
    s.impostors.Begin();
    const auto gatherStart = std::chrono::steady_clock::now();
    const Frustum viewFrustum(viewProj);
    const float pixelsPerUnit =
        static_cast<float>(height) * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    Gather(s,
           {viewFrustum, ToGlm(camera.transform()->position()), RenderSettings::fogOpaqueDistance(),
            pixelsPerUnit},
           shadows ? &shadowReach : nullptr);
    s.mainQueue.Finish();
    UploadBodies(s);
    const glm::vec3 eye = ToGlm(camera.transform()->position());
    s.impostors.Prepare(eye, pixelsPerUnit,
                        ToGlm(light ? Vector3::Normalize(light->transform()->forward()) : Vector3::down()));
    s.stats.impostors = s.impostors.count();
    s.stats.impostorRefreshes = s.impostors.refreshed();
    s.stats.impostorRefreshTriangles = s.impostors.refreshTriangles();
    s.stats.bodies = static_cast<int>(s.bodies.entries.size());
    s.stats.bodyPrepareMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gatherStart).count();
    s.stats.instances = static_cast<int>(s.mainQueue.instances().size());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes are wound for the engine's left-handed frame, which the projection keeps.
    glFrontFace(GL_CW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (shadows) DrawShadowPass(s, lightViewProj);
    if (s.impostors.refreshed() > 0) {
        SetLitUniforms(s, s.impostors.refreshProgram(), s.impostorU, camera, viewProj, lightViewProj, light,
                       shadows);
        s.impostors.Refresh();
    }

    glViewport(0, 0, width, height);
    const Color& bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    UploadInstances(s, s.mainQueue);
    SetLitUniforms(s, s.litPattern, s.patternU, camera, viewProj, lightViewProj, light, shadows);
    SetLitUniforms(s, s.lit, s.u, camera, viewProj, lightViewProj, light, shadows);
    const RunPrograms world{s.lit, s.litPattern};
    DrawRuns(s, s.mainQueue, false, world, s.stats.triangles);
    if (!s.bodies.runs.empty()) {
        SetLitUniforms(s, s.body, s.bodyU, camera, viewProj, lightViewProj, light, shadows);
        glUniform1i(s.bodyPalette, kPaletteUnit);
        DrawBodies(s, s.bodyFirstRow, false, s.stats.bodyTriangles);
    }
    s.impostors.Draw(viewProj);
    if (RenderSettings::sky) DrawSky(s, camera, viewProj, light);
    DrawRuns(s, s.mainQueue, true, world, s.stats.triangles);
    DrawDebugLines(s, viewProj);
}

void ReadBack(RendererState& s, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    s.readBack.resize(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, s.readBack.data());
    FrameCapture& c = s.capture;
    c.width = width;
    c.height = height;
    c.rgba.resize(s.readBack.size());
    // GL reads bottom row first; images start at the top.
    for (int y = 0; y < height; ++y)
        std::copy_n(s.readBack.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    c.rgba.data() + static_cast<size_t>(y) * row);
    for (size_t i = 3; i < c.rgba.size(); i += 4)
        c.rgba[i] = 255;
}
} // namespace

void Renderer::RenderFrame() {
    RendererState& s = S();
    s.stats = {};
    const int width = Window::width(), height = Window::height();
    if (!Window::isOpen() || width <= 0 || height <= 0) {
        DebugLines::Clear();
        return;
    }
    if (EnsureResources(s)) {
        if (const Camera* camera = Camera::current()) {
            DrawWorld(s, *camera, width, height);
        } else {
            glViewport(0, 0, width, height);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }
    DebugLines::Clear();
    for (const OverlayDrawer& draw : s.overlays)
        draw(width, height);
    if (s.captureNext || s.captureEvery) ReadBack(s, width, height);
    s.captureNext = false;
    Window::SwapBuffers();
}

void Renderer::AddOverlayDrawer(OverlayDrawer drawer) {
    S().overlays.push_back(std::move(drawer));
}

void Renderer::ClearOverlayDrawers() {
    S().overlays.clear();
}

void Renderer::CaptureNextFrame() {
    S().captureNext = true;
}

void Renderer::SetCaptureEveryFrame(bool every) {
    S().captureEvery = every;
}

const FrameCapture& Renderer::lastCapture() {
    return S().capture;
}

const Renderer::Stats& Renderer::stats() {
    return S().stats;
}

void Renderer::Shutdown() {
    RendererState& s = S();
    if (s.generation != 0 && GlGeneration::IsLive(s.generation)) {
        glDeleteBuffers(1, &s.instanceVbo);
        glDeleteBuffers(1, &s.lineVbo);
        glDeleteVertexArrays(1, &s.lineVao);
        glDeleteVertexArrays(1, &s.skyVao);
        if (s.shadowFbo) glDeleteFramebuffers(1, &s.shadowFbo);
        if (s.shadowTexture) glDeleteTextures(1, &s.shadowTexture);
        if (s.stillShadowFbo) glDeleteFramebuffers(1, &s.stillShadowFbo);
        if (s.stillShadowTexture) glDeleteTextures(1, &s.stillShadowTexture);
        if (s.bodies.texture) glDeleteTextures(1, &s.bodies.texture);
        if (s.patternTexture) glDeleteTextures(1, &s.patternTexture);
    }
    s.lit.Release();
    s.litPattern.Release();
    s.depth.Release();
    s.lines.Release();
    s.body.Release();
    s.sky.Release();
    s.bodyDepth.Release();
    s.impostors.Release();
    s.bodies = {};
    s.instanceVbo = s.lineVbo = s.lineVao = s.skyVao = s.shadowFbo = s.shadowTexture = s.patternTexture = 0;
    s.stillShadowFbo = s.stillShadowTexture = 0;
    s.stillBakedValid = false;
    s.generation = 0;
    s.captureNext = s.captureEvery = false;
    s.capture = {};
}
