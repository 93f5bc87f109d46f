#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <epoxy/gl.h>
#include <glm/trigonometric.hpp>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/render/BodyBatch.h"
#include "platform/render/BodyImpostors.h"
#include "platform/render/BodyMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlGeneration.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/Light.h"
#include "platform/render/LitProgram.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OcclusionPass.h"
#include "platform/render/PatternTextures.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShadowPass.h"
#include "platform/render/SkeletonRenderer.h"
#include "platform/render/TransformMatrix.h"
#include "platform/render/Window.h"
#include "platform/render/WorldPass.h"

namespace {
struct RendererState {
    uint32_t generation = 0;
    bool broken = false;
    WorldPass world;
    ShadowPass shadow;
    OcclusionPass occlusion;
    BodyBatch bodies;
    BodyImpostors impostors;
    LitProgram impostorLighting;
    // The light's box of the shadow map the last frame drew, if it drew one: the pictures are
    // redrawn ahead of this frame's map, lit by that one.
    glm::mat4 drawnLightViewProj{1.0f};
    bool shadowMapDrawn = false;
    InstanceBuffer instances;
    unsigned patternTexture = 0;
    RenderQueue mainQueue;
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

// How much thinner than its bounding sphere a shape's narrowest side is: a post's roundness spans
// its width on screen, not its height.
float Slenderness(const glm::mat4& m) {
    const glm::vec3 s = SquaredAxisScales(m);
    const float largest = std::max(s.x, std::max(s.y, s.z));
    return largest > 0 ? std::sqrt(std::min(s.x, std::min(s.y, s.z)) / largest) : 1.0f;
}

// Builds the GL objects once per context; false (logged once) when the driver refuses them.
bool EnsureResources(RendererState& s) {
    if (s.generation == GlGeneration::current()) return !s.broken;
    s.generation = GlGeneration::current();
    s.broken = false;
    const bool software = Window::softwareGl();
    const std::string bodyFragment = LitProgram::FragmentSource(software, "#define SURFACE_WEB\n");
    std::string error;
    if (!s.world.Build(software, error) || !s.shadow.Build(software, error) ||
        !s.bodies.Build(bodyFragment, error)) {
        Debug::LogError("renderer: " + error);
        s.broken = true;
        return false;
    }
    // Without impostors every body is drawn as a mesh.
    if (!s.impostors.Build(bodyFragment, error)) Debug::LogError("renderer: " + error);
    s.impostorLighting.Locate(s.impostors.refreshProgram());
    s.shadowMapDrawn = false;
    s.patternTexture = PatternTextures::Create();
    s.instances.Create();
    return true;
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
// A caster smaller than this, seen from the camera, is left out of the shadow map: its shadow would
// be a smudge of a few pixels (a bollard down the street) for the full cost of its triangles.
constexpr float kSmallestCasterPixelRadius = 6.0f;

// The cut of a mesh whose radius spans `pixels` on screen: each stand-in under its own size.
const Mesh& CutFor(const Mesh& mesh, float pixels) {
    const Mesh* cut = &mesh;
    while (cut->coarse() && pixels < cut->coarsePixels())
        cut = cut->coarse();
    return *cut;
}

// What the shadow map can show, and the smallest still caster drawn into it. The still map is kept
// however the camera moves, so its casters are sized by the map, moving ones by the view.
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
        if (pixels >= kSmallestPixelRadius)
            s.occlusion.Offer(mesh, mesh.coarse() ? CutFor(mesh, pixels * Slenderness(model)) : mesh, model,
                              material, center, radius, distance, pixels);
        if (!shadow || !casts || material.color.a < 1.0f) return;
        const bool seen = still ? radius >= shadow->smallestStillRadius
                                : radius * view.pixelsPerUnit >= kSmallestCasterPixelRadius * distance;
        if (!seen || !shadow->frustum.Touches(center, radius)) return;
        if (still)
            s.shadow.AddStill(CutFor(mesh, 0), model, material, still, center, radius);
        else
            s.shadow.AddMoving(CutFor(mesh, 0), model, material);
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
    s.occlusion.DrawOccluders(view.eye);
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
                s.bodies.Add(*body, *sk);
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
    s.stats.occluded += s.occlusion.Fill(s.mainQueue);
}

// Gathers what the frame draws and gets the bodies ready: the game thread's own share of the frame.
void Prepare(RendererState& s, const RenderContext& frame, int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    s.mainQueue.Clear();
    s.occlusion.Begin(frame.viewProj, aspect);
    s.shadow.Begin();
    s.bodies.Begin();
    s.impostors.Begin();
    const auto gatherStart = std::chrono::steady_clock::now();
    const Frustum viewFrustum(frame.viewProj);
    const Frustum shadowFrustum(frame.lightViewProj);
    const ShadowReach shadowReach{shadowFrustum, s.shadow.smallestStillRadius()};
    const float pixelsPerUnit =
        static_cast<float>(height) * 0.5f / std::tan(glm::radians(frame.camera.fieldOfView) * 0.5f);
    const glm::vec3 eye = ToGlm(frame.camera.transform()->position());
    Gather(s, {viewFrustum, eye, RenderSettings::fogOpaqueDistance(), pixelsPerUnit},
           frame.shadows ? &shadowReach : nullptr);
    s.stats.gatherMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gatherStart).count();
    s.mainQueue.Finish();
    s.bodies.Upload();
    const Light* light = frame.light;
    s.impostors.Prepare(eye, pixelsPerUnit,
                        ToGlm(light ? Vector3::Normalize(light->transform()->forward()) : Vector3::down()));
    s.stats.impostors = s.impostors.count();
    s.stats.impostorRefreshes = s.impostors.refreshed();
    s.stats.impostorRefreshTriangles = s.impostors.refreshTriangles();
    s.stats.bodies = s.bodies.count();
    s.stats.bodyPrepareMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gatherStart).count();
    s.stats.instances = static_cast<int>(s.mainQueue.instances().size());
}

void DrawWorld(RendererState& s, const Camera& camera, int width, int height) {
    const glm::mat4 viewProj =
        camera.projectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * camera.viewMatrix();
    const Light* light = Light::main();
    const bool shadows = light && light->shadows && light->shadowStrength > 0 && s.shadow.available();
    const RenderContext frame{
        camera,          light,
        viewProj,        shadows ? ShadowPass::LightViewProjection(*light, camera) : glm::mat4(1.0f),
        shadows,         s.shadow.texture(),
        s.shadow.size(), s.patternTexture,
        s.stats};
    Prepare(s, frame, width, height);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes are wound for the engine's left-handed frame, which the projection keeps.
    glFrontFace(GL_CW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The pictures first, so that the frame's shadows already have them.
    if (s.impostors.refreshed() > 0) {
        RenderContext lastShadows = frame;
        lastShadows.lightViewProj = s.drawnLightViewProj;
        lastShadows.shadows = shadows && s.shadowMapDrawn;
        s.impostorLighting.Set(lastShadows);
        s.impostors.Refresh(s.stats);
    }
    if (shadows) s.shadow.Draw(frame.lightViewProj, s.instances, s.bodies, s.impostors, s.stats);
    s.shadowMapDrawn = shadows;
    s.drawnLightViewProj = frame.lightViewProj;

    glViewport(0, 0, width, height);
    const Color& bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.world.DrawOpaque(frame, s.mainQueue, s.instances);
    s.bodies.DrawLit(frame);
    s.impostors.Draw(viewProj, s.stats);
    if (RenderSettings::sky) s.world.DrawSky(frame);
    s.world.DrawBlended(frame, s.mainQueue, s.instances);
    s.world.DrawDebugLines(frame);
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
    Window::ShowPendingFrame();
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
    const bool live = s.generation != 0 && GlGeneration::IsLive(s.generation);
    if (live && s.patternTexture) glDeleteTextures(1, &s.patternTexture);
    s.world.Release(live);
    s.shadow.Release(live);
    s.bodies.Release(live);
    s.instances.Release(live);
    s.impostors.Release();
    s.patternTexture = 0;
    s.shadowMapDrawn = false;
    s.generation = 0;
    s.captureNext = s.captureEvery = false;
    s.capture = {};
}
