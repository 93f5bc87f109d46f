/*
 * Draws a built UI mesh with one shader program, one vertex buffer and a cached texture for each
 * sheet. Init must succeed first: it builds the program, the vertex layout and a white texture of
 * one pixel. Draw uploads all the vertices together, makes one draw call for each batch that has
 * any, then frees textures whose sheets have no other holder. Sheets are cached by pointer and
 * uploaded once, so changing the pixels of a sheet already drawn has no effect on screen.
 */
#include "platform/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace {
// Maps pixels to clip space from -1 to 1: on a screen 800 wide, x 200 becomes -0.5.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

GLuint Upload(int width, int height, const void* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // No mipmaps are uploaded, and the default minifying filter would need them for the texture to
    // be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops filtering at one edge from blending in pixels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}
} // namespace

UiRenderer::~UiRenderer() {
    for (auto& [key, t] : textures_)
        glDeleteTextures(1, &t.id);
    // These names stay zero until Init creates the objects, so a failed Init leaves nothing here
    // to delete.
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init(std::string& error) {
    if (!program_.Build("UI", kVertex, kFragment, error)) return false;
    screenUniform_ = program_.Uniform("uScreen");
    program_.Use();
    // Unit 0 matches the texture unit that Draw makes active.
    glUniform1i(program_.Uniform("uTexture"), 0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer must be bound before the attribute pointers are set, since each pointer records
    // the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalising turns the colour bytes 0 to 255 into 0 to 1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
    glBindVertexArray(0);

    const uint32_t white = 0xFFFFFFFFu;
    white_ = Upload(1, 1, &white);
    return true;
}

unsigned UiRenderer::TextureFor(const std::shared_ptr<const SpriteSheet>& sheet) {
    // White times the vertex colour leaves that colour, so plain shapes use the same shader as
    // textured ones.
    if (!sheet) return white_;
    auto it = textures_.find(sheet.get());
    if (it != textures_.end()) return it->second.id;
    const GLuint id = Upload(sheet->width, sheet->height, sheet->rgba.data());
    textures_.emplace(sheet.get(), Uploaded{sheet, id});
    return id;
}

void UiRenderer::Draw(const UiMeshBuilder& mesh, int width, int height) {
    const auto& vertices = mesh.vertices();
    if (!program_.valid() || vertices.empty()) return;
    glViewport(0, 0, width, height);
    // Triangles all have the same depth, so their order in the mesh decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices.size() * sizeof(UiVertex);
    // Twice the need is reserved so that small growth does not reallocate: 20000 bytes reserve
    // 40000.
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawBatch& batch : mesh.batches()) {
        if (batch.vertexCount == 0) continue;
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
        glDrawArrays(GL_TRIANGLES, batch.firstVertex, batch.vertexCount);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    ReleaseUnused();
}

void UiRenderer::ReleaseUnused() {
    // A sheet only this cache still holds can never be drawn again.
    std::erase_if(textures_, [](auto& entry) {
        // The mesh's batches hold their sheets too, so a texture stays until a later build leaves
        // its sheet out.
        if (entry.second.sheet.use_count() > 1) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}
