#pragma once
#include <string>

// A linked GL program. Sources are written in the subset that GLSL 3.30 core and GLSL ES 3.00
// share; only the version line differs, so the same shaders serve desktops and phones.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // False with the compiler's log, prefixed by `name`, in `error`.
    bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody, std::string& error);
    void Use() const;
    int Uniform(const char* name) const;
    bool valid() const;
    void Release();

private:
    unsigned program_ = 0;
    unsigned generation_ = 0;
};
