#pragma once
#include <string>

#include "platform/render/ShaderProgram.h"

struct RenderContext;

// A program lit by the sun, shadowed by the shadow map and fogged: the world's surfaces, the bodies
// and the bodies' pictures. Set() hands it the frame's view and light.
class LitProgram {
public:
    // The lit fragment program with `defines` (the surface it draws) ahead of it; `oneShadowTap`
    // reads the shadow map once, filtered, instead of four times.
    static std::string FragmentSource(bool oneShadowTap, const char* defines);

    bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody, std::string& error);
    // Finds the lit uniforms of a program built elsewhere.
    void Locate(const ShaderProgram& program);
    // Uses the program and sets the frame's lighting.
    void Set(const RenderContext& frame) const;
    const ShaderProgram& program() const { return *program_; }
    void Release();

private:
    ShaderProgram own_;
    const ShaderProgram* program_ = &own_;
    int viewProj_ = -1, lightViewProj_ = -1, lightDir_ = -1, lightColor_ = -1, ambient_ = -1, cameraPos_ = -1,
        fogColor_ = -1, fog_ = -1, shadowMap_ = -1, shadowStrength_ = -1, shadowTexel_ = -1, patterns_ = -1;
};
