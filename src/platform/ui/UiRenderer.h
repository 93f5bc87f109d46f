#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/ShaderProgram.h"
#include "platform/ui/UiMeshBuilder.h"

// Draws the UI's triangles over the frame with OpenGL (the subset GL 3.3 core and GLES 3.0
// share). Needs a current context from construction to destruction.
class UiRenderer {
public:
    UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    // False with the reason in `error` when the shaders do not build.
    bool Init(std::string& error);
    void Draw(const UiMeshBuilder& mesh, int width, int height);

private:
    unsigned TextureFor(const std::shared_ptr<const SpriteSheet>& sheet);
    void ReleaseUnused();

    struct Uploaded {
        // Held so the pointer key stays valid while the texture lives.
        std::shared_ptr<const SpriteSheet> sheet;
        unsigned id;
    };
    ShaderProgram program_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned white_ = 0;
    int screenUniform_ = -1;
    size_t capacity_ = 0;
    std::unordered_map<const SpriteSheet*, Uploaded> textures_;
};
