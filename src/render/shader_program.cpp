/*
 * Compiles a vertex and a fragment shader, links them into one GL program and remembers its
 * uniform locations. Build runs Compile for each stage and passes the driver's log out through
 * error on failure; Uniform asks the linked program, so Build must have succeeded first. The work
 * goes through the gl function table and needs a current context.
 */
#include "render/shader_program.h"

#include <vector>

namespace render {
namespace {

// The compiler's or linker's text about a shader or program.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
    GLint length = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length can be 0 when there is no log; one zeroed byte still makes log.data() a
    // valid empty string.
    std::vector<char> log(length > 1 ? length : 1);
    getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader: " + InfoLog(shader, gl.GetShaderiv, gl.GetShaderInfoLog);
    gl.DeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ && gl.DeleteProgram) gl.DeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource,
                          std::initializer_list<const char*> attributes, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return false;
    }
    program_ = gl.CreateProgram();
    gl.AttachShader(program_, vs);
    gl.AttachShader(program_, fs);
    GLuint location = 0;
    // Attribute locations take effect at link time, so they are bound before LinkProgram.
    for (const char* name : attributes) gl.BindAttribLocation(program_, location++, name);
    gl.LinkProgram(program_);
    // An attached shader is only marked for deletion here and goes away with the program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    error = "link: " + InfoLog(program_, gl.GetProgramiv, gl.GetProgramInfoLog);
    return false;
}

GLint ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint location = gl.GetUniformLocation(program_, name);
    // A -1 is stored too, so an absent uniform costs one driver query, not one per call.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace render
