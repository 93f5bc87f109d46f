#pragma once
#include <functional>

#include "platform/render/FrameCapture.h"

// Draws a windowed frame: shadows, the world from the current camera, debug lines, then the
// overlays (UI canvas, immediate-mode GUI), and shows it (under a software GL at the start of the
// next render phase: Window::SwapBuffers). Headless runs never call it, so they have no GL at all.
class Renderer {
public:
    using OverlayDrawer = std::function<void(int width, int height)>;

    // The render phase of the frame loop.
    static void RenderFrame();
    // Called after the world, in the order added, with the drawable size in pixels.
    static void AddOverlayDrawer(OverlayDrawer drawer);
    static void ClearOverlayDrawers();

    // Keeps a copy of the next frame, or of every frame (a screenshot of whichever frame is last).
    static void CaptureNextFrame();
    static void SetCaptureEveryFrame(bool every);
    static const FrameCapture& lastCapture();

    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int shadowInstances = 0;
        // Skinned bodies drawn as meshes (in view or casting into it).
        int bodies = 0;
        // Bodies drawn as pictures from the atlas, the pictures redrawn this frame and their triangles.
        int impostors = 0, impostorRefreshes = 0;
        long impostorRefreshTriangles = 0;
        // Triangles submitted: meshes and bodies, in the view and in the shadow map.
        long triangles = 0, bodyTriangles = 0, shadowTriangles = 0, shadowBodyTriangles = 0;
        // The still casters' shadow map was drawn again (it is kept while the light's box and the
        // casters that never moved stay as they were; moving casters are drawn every frame).
        bool stillShadowsDrawn = false;
        // Meshes in the view that the buildings in front hide, left out.
        int occluded = 0;
        // The game thread's own work for the frame's draws: gathering every renderer and body,
        // the bodies' skinning matrices and their upload (the driver's work not included).
        double bodyPrepareMs = 0;
        // Of that, the walk over every renderer and body that picks what is drawn where.
        double gatherMs = 0;
    };
    static const Stats& stats();

    // Frees the GL objects while the context is still there; call before closing the window.
    static void Shutdown();
};
