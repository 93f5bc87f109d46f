/*
 * Builds a GL program from a vertex and a fragment body, putting the prelude for the running GL
 * flavour in front of each. Build drops the earlier program first and notes the context generation
 * the new one belongs to. Release and valid compare that generation with the live one, so a name
 * left from a lost context is neither reported as usable nor deleted in its successor.
 */
#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>
#include <vector>

#include "platform/render/GlGeneration.h"

namespace {
const char* const kDesktopPrelude =
    "#version 330 core\nprecision highp float;\nprecision highp sampler2DShadow;\n";
const char* const kEsPrelude = "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";

// The reported length includes the closing zero and is 0 for an empty log, so the buffer keeps at
// least one zero byte and the result is then an empty string.
std::string InfoLog(unsigned object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

unsigned Compile(GLenum type, const char* body, std::string& error) {
    const unsigned shader = glCreateShader(type);
    const char* parts[] = {epoxy_is_desktop_gl() ? kDesktopPrelude : kEsPrelude, body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

ShaderProgram::~ShaderProgram() {
    Release();
}

void ShaderProgram::Release() {
    if (program_ && GlGeneration::IsLive(generation_)) glDeleteProgram(program_);
    program_ = 0;
}

bool ShaderProgram::valid() const {
    return program_ != 0 && GlGeneration::IsLive(generation_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexBody, const char* fragmentBody,
                          std::string& error) {
    Release();
    std::string why;
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertexBody, why);
    // Skipped when the vertex shader failed, so `why` keeps the first failure.
    const unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentBody, why) : 0;
    if (vs && fs) {
        program_ = glCreateProgram();
        generation_ = GlGeneration::current();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            // The log has to be read before Release deletes the program; the zero it leaves in
            // program_ makes Build return false.
            why = "link: " + InfoLog(program_, true);
            Release();
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program_) error = name + " " + why;
    return program_ != 0;
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) const {
    // GL gives -1 for a name that is not an active uniform, and glUniform calls ignore that
    // location.
    return glGetUniformLocation(program_, name);
}
