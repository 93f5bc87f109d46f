/*
 * Builds or adopts a shader program, remembers where its lighting uniforms live, and loads a
 * frame's view, light, fog and shadow state into them. Build() compiles into the object's own
 * program and passes it to Locate(), which can equally take a program built elsewhere. Set()
 * relies on the locations found there, so one of the two must have succeeded before it runs.
 */
#include "platform/render/LitProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderShaders.h"

std::string LitProgram::FragmentSource(bool oneShadowTap, const char* defines) {
    // The defines come first because the preprocessor only applies them to the text after them;
    // `defines` may be empty but not null.
    return std::string(oneShadowTap ? "#define ONE_SHADOW_TAP\n" : "") + defines + RenderShaders::litFragment;
}

bool LitProgram::Build(const std::string& name, const char* vertexBody, const char* fragmentBody,
                       std::string& error) {
    if (!own_.Build(name, vertexBody, fragmentBody, error)) return false;
    Locate(own_);
    return true;
}

void LitProgram::Locate(const ShaderProgram& p) {
    // Only the address is kept, so `p` must outlive its use here, and relinking it calls for
    // another Locate() because locations belong to one link.
    program_ = &p;
    viewProj_ = p.Uniform("uViewProj");
    lightViewProj_ = p.Uniform("uLightViewProj");
    lightDir_ = p.Uniform("uLightDir");
    lightColor_ = p.Uniform("uLightColor");
    ambient_ = p.Uniform("uAmbient");
    cameraPos_ = p.Uniform("uCameraPos");
    fogColor_ = p.Uniform("uFogColor");
    fog_ = p.Uniform("uFog");
    shadowMap_ = p.Uniform("uShadowMap");
    shadowStrength_ = p.Uniform("uShadowStrength");
    shadowTexel_ = p.Uniform("uShadowTexel");
    patterns_ = p.Uniform("uPatterns");
}

void LitProgram::Set(const RenderContext& frame) const {
    program_->Use();
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniformMatrix4fv(lightViewProj_, 1, GL_FALSE, glm::value_ptr(frame.lightViewProj));
    const Light* light = frame.light;
    const Vector3 dir = light ? Vector3::Normalize(light->transform()->forward()) : Vector3::down();
    const Color lc = light ? light->color * light->intensity : Color::black();
    const Color& ambient = RenderSettings::ambientLight;
    const Vector3 eye = frame.camera.transform()->position();
    glUniform3f(lightDir_, dir.x, dir.y, dir.z);
    glUniform3f(lightColor_, lc.r, lc.g, lc.b);
    glUniform3f(ambient_, ambient.r, ambient.g, ambient.b);
    glUniform3f(cameraPos_, eye.x, eye.y, eye.z);
    const Color& fc = RenderSettings::fogColor;
    glUniform3f(fogColor_, fc.r, fc.g, fc.b);
    // Shifted by one so that 0 can mean no fog: a fogMode of value 0 is sent as 1.0.
    const float mode = RenderSettings::fog ? 1.0f + static_cast<float>(RenderSettings::fogMode) : 0.0f;
    glUniform4f(fog_, mode, RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                RenderSettings::fogEndDistance);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame.shadowTexture);
    glUniform1i(shadowMap_, 0);
    // The light is read here without a null check, so a frame with shadows on must carry a light.
    glUniform1f(shadowStrength_, frame.shadows ? light->shadowStrength : 0.0f);
    glUniform1f(shadowTexel_, 1.0f / static_cast<float>(frame.shadowSize));
    glActiveTexture(GL_TEXTURE0 + RenderContext::kPatternUnit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, frame.patternTexture);
    glUniform1i(patterns_, RenderContext::kPatternUnit);
    // Leaves unit 0 active, so a later bind that selects no unit does not replace the pattern
    // array.
    glActiveTexture(GL_TEXTURE0);
}

void LitProgram::Release() {
    // Frees only the program built here; one adopted through Locate() stays with its owner.
    own_.Release();
}
