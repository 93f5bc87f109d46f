#pragma once

// Shader bodies of the renderer, without the version line (ShaderProgram adds it).
struct RenderShaders {
    static const char* const litVertex;
    static const char* const litFragment;
    static const char* const depthVertex;
    static const char* const depthFragment;
    static const char* const lineVertex;
    static const char* const lineFragment;
    // Skinned bodies: bone matrices and clothes from the palette texture, lit by litFragment.
    static const char* const bodyVertex;
    static const char* const bodyDepthVertex;
    // A full-screen triangle behind the world, coloured by the direction it shows.
    static const char* const skyVertex;
    static const char* const skyFragment;
};
