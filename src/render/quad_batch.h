// Textured, coloured triangles in one vertex stream, drawn in as few calls as the textures allow: the
// UI, the GUI, text, skeletal attachments and lines all go through it.
//
//   Begin(viewProjection)      starts a run under one transform
//   Quad / Triangle            adds geometry with a texture; a change of texture or kind draws what came
//   first End()                      draws the rest
//
// Textures are RGBA pictures, or alpha masks (the glyph atlas: the red channel is the coverage).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "render/gl_api.h"
#include "render/shader_program.h"

namespace render {

struct BatchVertex {
    float x, y, z, u, v;
    uint8_t r, g, b, a;
};

enum class TextureKind { Picture, AlphaMask };

class QuadBatch {
public:
    // False with `error` set when the program does not build.
    bool Init(std::string& error);
    ~QuadBatch();

    // Quads with this texture (the plain white one) are drawn in their colour without sampling it.
    void SetPlainTexture(GLuint texture) { plain_ = texture; }
    void Begin(const engine::Matrix4x4& viewProjection);
    // The state of the 2D passes over the scene: the whole screen in pixels with y downwards, no depth,
    // blending over what is there. Returns that projection, for runs begun again later.
    engine::Matrix4x4 BeginScreen(int width, int height);
    // Corners in order around the quad (either direction); uv per corner; the colour multiplies the texture.
    void Quad(GLuint texture, TextureKind kind, const engine::Vector3 corners[4],
              const engine::Vector2 uvs[4], engine::Color color);
    // An axis-aligned rectangle in the current space, uv (u0, v0) at (x0, y0).
    void Rect(GLuint texture, TextureKind kind, float x0, float y0, float x1, float y1, float u0, float v0,
              float u1, float v1, engine::Color color);
    void End();
    int drawCalls() const { return drawCalls_; }
    void ResetCounters() { drawCalls_ = 0; }

private:
    void Flush();
    void Prepare(GLuint texture, TextureKind kind);

    ShaderProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<BatchVertex> vertices_;
    GLuint texture_ = 0;
    TextureKind kind_ = TextureKind::Picture;
    GLuint plain_ = 0;
    int drawCalls_ = 0;
};

}  // namespace render
