// A linked GLSL program and its uniforms by name.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "render/gl_api.h"

namespace render {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; `attributes` are bound to locations 0, 1, 2 ... in order. False with the
    // compiler's or linker's text in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource,
               std::initializer_list<const char*> attributes, std::string& error);

    void Use() const { gl.UseProgram(program_); }
    // -1 when the program has no such uniform (the compiler may drop unused ones).
    GLint Uniform(const char* name);

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace render
