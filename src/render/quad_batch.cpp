/*
 * Collects quads as loose triangles on the CPU and sends them to GL in one draw call per run of
 * equal texture and kind. Begin empties the list and sets the transform, Quad and Rect append six
 * vertices each, and Prepare flushes first when the texture or kind changes. Flush uploads and
 * draws what is waiting, so End has to come before the next Begin or the waiting vertices are
 * dropped. Depth, culling and blending are left to the caller, except in BeginScreen, which sets
 * them itself.
 */
#include "render/quad_batch.h"

#include <algorithm>
#include <cstddef>

namespace render {
namespace {

const char* kVertexShader = R"(#version 330 core
uniform mat4 uViewProjection;
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
uniform sampler2D uTexture;
uniform int uMode;  // 0: picture, 1: alpha mask, 2: plain colour (sampling a white texture costs)
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    if (uMode == 2) {
        fragColor = vColor;
    } else {
        vec4 t = texture(uTexture, vUv);
        fragColor = uMode == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
    }
}
)";

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

bool QuadBatch::Init(std::string& error) {
    // The shader gives no locations, so the indices 0, 1 and 2 below count on the order of these
    // names.
    if (!program_.Build(kVertexShader, kFragmentShader, {"aPosition", "aUv", "aColor"}, error)) return false;
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                           reinterpret_cast<void*>(offsetof(BatchVertex, x)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                           reinterpret_cast<void*>(offsetof(BatchVertex, u)));
    gl.EnableVertexAttribArray(2);
    // GL_TRUE maps the bytes 0..255 back to 0..1 for the shader.
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex),
                           reinterpret_cast<void*>(offsetof(BatchVertex, r)));
    gl.BindVertexArray(0);
    program_.Use();
    // Needs the program in use. Unit 0 matches the ActiveTexture call in Flush.
    gl.Uniform1i(program_.Uniform("uTexture"), 0);
    return true;
}

QuadBatch::~QuadBatch() {
    if (vbo_) gl.DeleteBuffers(1, &vbo_);
    if (vao_) gl.DeleteVertexArrays(1, &vao_);
}

void QuadBatch::Begin(const engine::Matrix4x4& viewProjection) {
    vertices_.clear();
    texture_ = 0;
    program_.Use();
    gl.UniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
}

engine::Matrix4x4 QuadBatch::BeginScreen(int width, int height) {
    // Bottom is the height and top is 0, which turns y downwards.
    const engine::Matrix4x4 pixels =
        engine::Matrix4x4::Ortho(0, static_cast<float>(width), static_cast<float>(height), 0, -1, 1);
    gl.Viewport(0, 0, width, height);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Begin(pixels);
    return pixels;
}

void QuadBatch::Prepare(GLuint texture, TextureKind kind) {
    // Must flush before the fields change, because Flush draws with texture_ and kind_.
    if (!vertices_.empty() && (texture != texture_ || kind != kind_)) Flush();
    texture_ = texture;
    kind_ = kind;
}

void QuadBatch::Quad(GLuint texture, TextureKind kind, const engine::Vector3 corners[4],
                     const engine::Vector2 uvs[4], engine::Color color) {
    Prepare(texture, kind);
    const uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    auto vertex = [&](int i) {
        vertices_.push_back({corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y, r, g, b, a});
    };
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    for (int i : {0, 1, 2, 0, 2, 3}) vertex(i);
}

void QuadBatch::Rect(GLuint texture, TextureKind kind, float x0, float y0, float x1, float y1, float u0,
                     float v0, float u1, float v1, engine::Color color) {
    const engine::Vector3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    const engine::Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Quad(texture, kind, corners, uvs, color);
}

void QuadBatch::Flush() {
    if (vertices_.empty()) return;
    program_.Use();  // the passes use other programs between runs
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    // The plain texture wins over the kind, so an alpha mask drawn with it is also mode 2.
    const int mode = texture_ == plain_ ? 2 : kind_ == TextureKind::AlphaMask ? 1 : 0;
    gl.Uniform1i(program_.Uniform("uMode"), mode);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Gives the buffer a new store each time, so the driver need not wait for earlier draws that
    // still read the old one.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(BatchVertex)),
                  vertices_.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    gl.BindVertexArray(0);
    // Keeps the capacity, so later runs seldom allocate.
    vertices_.clear();
    ++drawCalls_;
}

void QuadBatch::End() {
    Flush();
}

}  // namespace render
