#pragma once

// Shader bodies of the renderer, without the version line (ShaderProgram adds it).
struct RenderShaders {
    static const char* const litVertex;
    static const char* const litFragment;
    static const char* const depthVertex;
    static const char* const depthFragment;
    static const char* const lineVertex;
    static const char* const lineFragment;
};
