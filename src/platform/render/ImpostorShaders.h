#pragma once

// Shader bodies of the crowd's impostors, without the version line (ShaderProgram adds it). Bodies
// redrawn into the atlas come skinned, placed in their cells and dressed by the processor, so the
// vertex work left to the GL is the least a software rasteriser can do.
struct ImpostorShaders {
    // A body vertex already in its cell: clip position, world position and normal, the web
    // pattern's grid, its region's colour (alpha 1 for web lines) and the lines' colour with the
    // smoothness. Feeds the body's lit fragment program.
    static const char* const cellVertex;
    // Wipes cells: colour and alpha 0, depth at the far plane.
    static const char* const clearVertex;
    static const char* const clearFragment;
    // Pictures on quads placed by the processor: in the view and in the shadow map.
    static const char* const quadVertex;
    static const char* const quadFragment;
    static const char* const quadDepthFragment;
};
