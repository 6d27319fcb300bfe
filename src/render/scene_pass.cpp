/*
 * Draws the 3D scene once for each active camera, lowest depth first. Collect walks the world once
 * per frame and fills lists of drawables with their world matrices, which all cameras then share.
 * For each camera, Draw sets and clears its part of the screen, draws opaque meshes, then
 * see-through meshes, then skeletons and lines through the batch, and last the text meshes. The
 * later groups are tested against the depth of the opaque meshes but write none, so this order
 * decides what covers what. The lists hold plain pointers into the world, so it must not change
 * while a frame is drawn.
 */
#include "render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/light.h"
#include "engine/line_renderer.h"
#include "engine/mesh.h"
#include "engine/text_mesh.h"
#include "engine/transform.h"
#include "render/text_layout.h"
#include "skeletal/skeleton_animation.h"

namespace render {
namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;

// The normal leaves here without unit length; the fragment shader normalises it after
// interpolation.
const char* kMeshVertexShader = R"(#version 330 core
uniform mat4 uModelViewProjection;
uniform mat3 uNormalMatrix;
in vec3 aPosition;
in vec3 aNormal;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

// One light with no falloff, and both sides of the sum may add up to more than 1, which the
// framebuffer clamps. Alpha is not lit.
const char* kMeshFragmentShader = R"(#version 330 core
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
in vec3 vNormal;
out vec4 fragColor;
void main() {
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    fragColor = vec4(uColor.rgb * (uAmbient + uLightColor * diffuse), uColor.a);
}
)";

// What a face turned away from the light still gets: 45% of its red and green and 50% of its blue.
constexpr Color kAmbient{0.45f, 0.45f, 0.5f, 1};
// With no light in the scene: from above, behind and left of a viewer looking along +z.
const Vector3 kDefaultToLight = Vector3(-0.3f, 0.8f, -0.5f).normalized();

struct MeshItem {
    Matrix4x4 model;
    std::shared_ptr<const engine::Mesh> mesh;
    Color color;
    int layer;
};
struct SkeletonItem {
    Matrix4x4 model;
    const skeletal::SkeletonAnimation* animation;
    int layer;
};
struct LineItem {
    Matrix4x4 model;
    const engine::LineRenderer* line;
    int layer;
};
struct TextItem {
    Matrix4x4 model;
    const engine::TextMesh* text;
    int layer;
};
// Filled once by Collect and only read after that. toLight points from the surface towards the
// light, as the shader's dot product needs.
struct SceneItems {
    std::vector<MeshItem> meshes;
    std::vector<SkeletonItem> skeletons;
    std::vector<LineItem> lines;
    std::vector<TextItem> texts;
    Vector3 toLight = kDefaultToLight;
    Color lightColor = Color::white();
    bool lightFound = false;
};

// Every drawable of the active objects, with its world matrix, in scene order.
void Collect(const engine::World& world, SceneItems& out) {
    struct Visit {
        const engine::Transform* transform;
        Matrix4x4 parent;
    };
    std::vector<Visit> stack;
    // Pushed last to first, so the first root is popped first. The empty parent matrix has to be
    // the identity for a root's own transform to hold.
    for (auto it = world.roots().rbegin(); it != world.roots().rend(); ++it) stack.push_back({*it, {}});
    while (!stack.empty()) {
        Visit v = stack.back();
        stack.pop_back();
        const engine::GameObject* go = v.transform->gameObject();
        // Children are pushed further down, so an inactive object leaves out its whole subtree.
        // That is why activeSelf is enough here.
        if (!go || !go->activeSelf()) continue;
        const engine::Transform* t = v.transform;
        const Matrix4x4 model =
            v.parent * Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
        // Remembered until the loop ends, since the filter and the renderer may come in either
        // order. With several enabled ones the last counts.
        engine::MeshFilter* filter = nullptr;
        engine::MeshRenderer* renderer = nullptr;
        for (size_t i = 0; i < go->componentCount(); ++i) {
            engine::Component* c = go->componentAt(i);
            if (!c->enabled()) continue;
            // By name, not by the address of the name: the same literal may sit at two addresses.
            const std::string_view type = c->TypeName();
            if (type == engine::MeshFilter::kTypeName) {
                filter = static_cast<engine::MeshFilter*>(c);
            } else if (type == engine::MeshRenderer::kTypeName) {
                renderer = static_cast<engine::MeshRenderer*>(c);
            } else if (type == engine::LineRenderer::kTypeName) {
                out.lines.push_back({model, static_cast<engine::LineRenderer*>(c), go->layer()});
            } else if (type == engine::TextMesh::kTypeName) {
                const auto* text = static_cast<engine::TextMesh*>(c);
                if (!text->text.empty()) out.texts.push_back({model, text, go->layer()});
            } else if (type == skeletal::SkeletonAnimation::kTypeName) {
                out.skeletons.push_back({model, static_cast<skeletal::SkeletonAnimation*>(c), go->layer()});
            } else if (type == engine::Light::kTypeName && !out.lightFound) {
                const auto* light = static_cast<engine::Light*>(c);
                // A light shines along its forward axis, so the way back to it is the opposite:
                // one facing +z gives (0, 0, -1). The first enabled light in scene order is used
                // and later ones are passed over.
                out.toLight = -(t->rotation() * Vector3::forward());
                out.lightColor = light->color * light->intensity;
                out.lightFound = true;
            }
        }
        if (filter && renderer && filter->mesh())
            out.meshes.push_back({model, filter->mesh(), renderer->color, go->layer()});
        const auto& children = t->children();
        // Reversed like the roots, so siblings come off the stack in their own order, each with
        // its subtree before the next.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, model});
    }
}

// Layer 5 tests bit 32 of the mask. Layers outside 0..31 are culled for every camera, which also
// keeps the shift within the width of the type.
bool Culled(const engine::Camera& camera, int layer) {
    return layer < 0 || layer > 31 || !(static_cast<unsigned>(camera.cullingMask) & (1u << layer));
}

// The determinant of the upper left 3 x 3 part; its sign tells whether the matrix mirrors. A scale
// of (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1 because two mirrorings cancel out.
float Determinant3(const Matrix4x4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// The region's picture coordinates at the quad's corners (bottom-left, bottom-right, top-right,
// top-left of the attachment); texture rows run from the top of the page.
void RegionUvs(const skeletal::AtlasRegion& r, float pageW, float pageH, Vector2 uv[4]) {
    const bool turned = r.rotate == 90 || r.rotate == -270;
    // A turned region takes up its height across the page and its width down it: 30 x 10 covers 10
    // x 30 texels. With x = 20 on a page 100 wide, u runs from 0.2 to 0.3.
    const float w = turned ? r.height : r.width, h = turned ? r.width : r.height;
    const float u0 = r.x / pageW, v0 = r.y / pageH, u1 = (r.x + w) / pageW, v1 = (r.y + h) / pageH;
    if (turned) {  // stored a quarter turn clockwise: the picture's top edge runs down the right side
        uv[0] = {u0, v0}, uv[1] = {u0, v1}, uv[2] = {u1, v1}, uv[3] = {u1, v0};
    } else {
        uv[0] = {u0, v1}, uv[1] = {u1, v1}, uv[2] = {u1, v0}, uv[3] = {u0, v0};
    }
}

void DrawSkeleton(const SkeletonItem& item, GpuResources& gpu) {
    const skeletal::Skeleton* skeleton = item.animation->skeleton();
    if (!skeleton) return;
    const skeletal::SkeletonData& data = skeleton->data();
    if (!data.atlas) return;
    const auto& slots = skeleton->slots();
    // Slots are drawn in list order, and as depth is not written, later ones cover earlier ones.
    for (size_t s = 0; s < slots.size(); ++s) {
        const skeletal::Attachment* a = skeleton->SlotAttachment(static_cast<int>(s));
        if (!a || !a->region) continue;
        const skeletal::AtlasRegion& region = *a->region;
        if (region.page < 0 || region.page >= static_cast<int>(data.atlas->pages.size())) continue;
        const skeletal::AtlasPage& page = data.atlas->pages[region.page];
        const std::shared_ptr<const engine::Texture2D>& picture = page.material.texture;
        // The size given by the atlas comes before that of the texture, because the region is
        // measured in it. The coordinates become fractions of the page, so a texture loaded at
        // another resolution still fits.
        const float pageW = page.width > 0 ? page.width : picture ? picture->width() : 0;
        const float pageH = page.height > 0 ? page.height : picture ? picture->height() : 0;
        if (pageW <= 0 || pageH <= 0) continue;
        // The region's place in the attachment's box (whitespace stripped from the original picture).
        const float ow = region.originalWidth > 0 ? region.originalWidth : region.width;
        const float oh = region.originalHeight > 0 ? region.originalHeight : region.height;
        // Scales from the original picture to the attachment's size. With an original width of
        // 100, an attachment width of 50, offset 10 and region width 60, sx is 0.5, left is -25 +
        // 5 = -20 and right is -20 + 30 = 10. The box is centred, the visible part need not be.
        const float sx = (a->width > 0 ? a->width : ow) / ow, sy = (a->height > 0 ? a->height : oh) / oh;
        const float left = -ow * sx * 0.5f + region.offsetX * sx,
                    bottom = -oh * sy * 0.5f + region.offsetY * sy;
        const float right = left + region.width * sx, top = bottom + region.height * sy;
        const Vector2 local[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        const float angle = a->rotation * engine::mathf::kDeg2Rad;
        const float cs = std::cos(angle), sn = std::sin(angle);
        const skeletal::Bone& bone = skeleton->bones()[slots[s].data->bone];
        Vector3 corners[4];
        for (int k = 0; k < 4; ++k) {
            // Attachment space → bone space → skeleton space → world.
            const float ax = local[k].x * a->scaleX, ay = local[k].y * a->scaleY;
            // Scale comes first, then rotation, then the attachment's offset; another order would
            // skew or misplace the picture.
            const float bx = a->x + ax * cs - ay * sn, by = a->y + ax * sn + ay * cs;
            const float kx = bone.a * bx + bone.b * by + bone.worldX,
                        ky = bone.c * bx + bone.d * by + bone.worldY;
            // The skeleton lies flat in its object's x-y plane.
            corners[k] = item.model.MultiplyPoint3x4({kx, ky, 0});
        }
        Vector2 uv[4];
        RegionUvs(region, pageW, pageH, uv);
        // Neighbouring slots on the same page share a draw call, since the batch flushes when the
        // texture changes.
        gpu.batch.Quad(gpu.textures.Get(picture), TextureKind::Picture, corners, uv, slots[s].color);
    }
}

void DrawLine(const LineItem& item, const Vector3& eye, bool orthographic, const Vector3& viewForward,
              GpuResources& gpu) {
    const engine::LineRenderer& line = *item.line;
    const std::vector<Vector3>& positions = line.positions();
    const size_t n = positions.size();
    if (n < 2) return;
    // Brought to world space first, so that lengths and widths are measured in world units for
    // both kinds of line.
    std::vector<Vector3> points(n);
    for (size_t i = 0; i < n; ++i)
        points[i] = line.useWorldSpace ? positions[i] : item.model.MultiplyPoint3x4(positions[i]);
    // Width and colour follow the distance along the line, not the point's index. For points at 0,
    // 1 and 4 the middle one has t = 0.25, so a width going from 1 to 3 is 1.5 there.
    float total = 0;
    for (size_t i = 1; i < n; ++i) total += Vector3::Distance(points[i - 1], points[i]);
    auto at = [&](float along) {
        const float t = total > 0 ? along / total : 0;
        const float width = line.startWidth + (line.endWidth - line.startWidth) * t;
        return std::pair{width, Color::Lerp(line.startColor, line.endColor, t)};
    };
    float along = 0;
    for (size_t i = 1; i < n; ++i) {
        const Vector3 a = points[i - 1], b = points[i];
        const float length = Vector3::Distance(a, b);
        // Repeated points give no direction to build a side from, and add nothing to the distance.
        if (length <= 0) continue;
        // Across the segment, square to the view, so the strip shows its full width.
        const Vector3 view = orthographic ? viewForward : (a + b) * 0.5f - eye;
        Vector3 side = Vector3::Cross(b - a, view).normalized();
        if (side.sqrMagnitude() == 0) continue;
        // Both ends take their width from the distance, so neighbouring segments agree where they
        // meet.
        auto [w0, c0] = at(along);
        auto [w1, c1] = at(along + length);
        along += length;
        const Vector3 corners[4] = {a - side * (w0 * 0.5f), a + side * (w0 * 0.5f), b + side * (w1 * 0.5f),
                                    b - side * (w1 * 0.5f)};
        const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        // One colour per quad: the middle of the segment.
        gpu.batch.Quad(gpu.textures.white(), TextureKind::Picture, corners, uv, Color::Lerp(c0, c1, 0.5f));
    }
}

// A text mesh: its lines centred on the object's origin in the object's x-y plane, read from its -z side,
// each line characterSize scene units high. The glyphs are rasterised at the size the line has on the
// screen, so near text is sharp and far text costs few atlas pixels.
void DrawTextMesh(const TextItem& item, const engine::Camera& camera, const Matrix4x4& viewProjection,
                  float viewportHeight, GpuResources& gpu) {
    const engine::TextMesh& mesh = *item.text;
    const Vector3 origin = item.model.MultiplyPoint3x4(Vector3::zero());
    const Vector3 up = item.model.MultiplyVector(Vector3::up());
    const float lineUnits = mesh.characterSize * up.magnitude();
    // Written as a negation so that a NaN is turned away too.
    if (!(lineUnits > 0)) return;
    // orthographicSize is half the visible height, so 5 means 10 units from bottom to top.
    float unitsOnScreen = 2 * camera.orthographicSize;
    if (!camera.orthographic) {
        const float ahead =
            Vector3::Dot(origin - camera.transform()->position(), camera.transform()->forward());
        // Text whose origin is at or behind the near plane is left out, which also keeps the
        // distance used below from being zero or negative for a positive near plane.
        if (ahead <= camera.nearClipPlane) return;
        // The height visible at the text's distance. With a 60 degree field of view, 10 units
        // ahead, it is about 11.55 units, so a 1 unit line in a viewport 1080 high asks for 94
        // pixels.
        unitsOnScreen = 2 * ahead * std::tan(camera.fieldOfView * 0.5f * engine::mathf::kDeg2Rad);
    }
    // The clamp affects sharpness, not size: the scale below divides by the line height of the
    // glyphs actually chosen.
    const int pixels = std::clamp(static_cast<int>(std::lround(lineUnits / unitsOnScreen * viewportHeight)),
                                  GlyphAtlas::kMinPixels, GlyphAtlas::kMaxPixels);
    const float line = gpu.glyphs.Metrics(0, pixels).lineHeight;
    if (!(line > 0)) return;
    // Layout pixels (y downwards) to the object's units: one line is characterSize high.
    const float unit = mesh.characterSize / line;
    // The negative y turns the layout's downward axis up again.
    const Matrix4x4 toObject =
        Matrix4x4::TRS(Vector3::zero(), engine::Quaternion::identity(), Vector3(unit, -unit, unit));
    // Read from right to left: layout pixels to object, to world, to clip space. The transform is
    // a uniform, so each text mesh needs a run of its own.
    gpu.batch.Begin(viewProjection * item.model * toObject);
    TextStyle style;
    style.pixels = static_cast<float>(pixels);
    style.color = mesh.color;
    constexpr float kAnywhere = 1e6f;  // a box so wide the centred lines never wrap
    // The box is centred on zero, so the centred text has its middle on the object's origin.
    DrawText(gpu.batch, gpu.glyphs, mesh.text, style,
             {{-kAnywhere / 2, -kAnywhere / 2, kAnywhere, kAnywhere}, HAlign::Center, VAlign::Middle, false});
    gpu.batch.End();
}

}  // namespace

bool ScenePass::Init(std::string& error) {
    return meshProgram_.Build(kMeshVertexShader, kMeshFragmentShader, {"aPosition", "aNormal"}, error);
}

void ScenePass::Draw(engine::World& world, GpuResources& gpu, int width, int height) {
    std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    if (cameras.empty()) return;
    // Cameras with a higher depth come later and draw over the earlier ones. The stable sort keeps
    // equal depths in list order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
    SceneItems items;
    Collect(world, items);

    for (engine::Camera* camera : cameras) {
        if (!camera->gameObject()->activeInHierarchy()) continue;
        const engine::Rect r = camera->rect;
        const float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
        const float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f), y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
        // Both edges are rounded and the size is their difference, so cameras side by side neither
        // overlap nor leave a gap. Two halves of a width of 1001 meet at 501 and are 501 and 500
        // wide.
        const GLint vx = static_cast<GLint>(std::lround(x0 * width)),
                    vy = static_cast<GLint>(std::lround(y0 * height));
        const GLsizei vw = static_cast<GLsizei>(std::lround(x1 * width)) - vx;
        const GLsizei vh = static_cast<GLsizei>(std::lround(y1 * height)) - vy;
        if (vw <= 0 || vh <= 0) continue;
        gl.Viewport(vx, vy, vw, vh);
        // A clear ignores the viewport but obeys the scissor; without it this camera would wipe
        // the others' parts of the screen.
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(vx, vy, vw, vh);
        // Clearing depth needs depth writes on.
        gl.DepthMask(GL_TRUE);
        switch (camera->clearFlags) {
            // No sky is drawn: this case clears to the background colour like the next one.
            case engine::CameraClearFlags::Skybox:
            case engine::CameraClearFlags::SolidColor: {
                const Color c = camera->backgroundColor;
                gl.ClearColor(c.r, c.g, c.b, c.a);
                gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            // Keeps the colours already there, so this camera's objects appear on top of what
            // earlier cameras drew.
            case engine::CameraClearFlags::Depth:
                gl.Clear(GL_DEPTH_BUFFER_BIT);
                break;
            case engine::CameraClearFlags::Nothing:
                break;
        }

        const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        const Vector3 eye = camera->transform()->position();
        const Vector3 forward = camera->transform()->forward();

        // Meshes: the opaque ones nearest first (what they hide is then never shaded), then the
        // see-through ones from the farthest.
        std::vector<const MeshItem*> opaque, clear;
        for (const MeshItem& m : items.meshes) {
            if (Culled(*camera, m.layer)) continue;
            (m.color.a < 1 ? clear : opaque).push_back(&m);
        }
        auto distance = [&](const MeshItem* m) {
            return Vector3::Distance(eye, m->model.MultiplyPoint3x4(m->mesh->Centre()));
        };
        // The distances are worked out once per mesh here, not again in each comparison. The
        // sorted order is then written back into the opaque list.
        std::vector<std::pair<float, const MeshItem*>> near;
        for (const MeshItem* m : opaque) near.emplace_back(distance(m), m);
        std::stable_sort(near.begin(), near.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < near.size(); ++i) opaque[i] = near[i].second;
        // Blending mixes with what is already in the framebuffer, so what lies behind has to be
        // drawn first.
        std::stable_sort(clear.begin(), clear.end(),
                         [&](const MeshItem* a, const MeshItem* b) { return distance(a) > distance(b); });

        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LEQUAL);
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
        // Set again for each camera, because the batch puts its own program in use, and the
        // uniform calls act on the current one.
        meshProgram_.Use();
        gl.Uniform3f(meshProgram_.Uniform("uToLight"), items.toLight.x, items.toLight.y, items.toLight.z);
        gl.Uniform3f(meshProgram_.Uniform("uLightColor"), items.lightColor.r, items.lightColor.g,
                     items.lightColor.b);
        gl.Uniform3f(meshProgram_.Uniform("uAmbient"), kAmbient.r, kAmbient.g, kAmbient.b);
        auto drawMesh = [&](const MeshItem& m) {
            GpuMesh gpuMesh = gpu.meshes.Get(m.mesh);
            if (!gpuMesh.vao) return;
            const Matrix4x4 mvp = viewProjection * m.model;
            // The inverse transpose keeps normals square to their surface under an uneven scale:
            // stretching x by 2 halves the normal's x. The model matrix itself would tilt them.
            const Matrix4x4 normal = m.model.inverse().transpose();
            // Column by column, as GL expects when its transpose flag is false.
            const float normal3[9] = {normal.at(0, 0), normal.at(1, 0), normal.at(2, 0),
                                      normal.at(0, 1), normal.at(1, 1), normal.at(2, 1),
                                      normal.at(0, 2), normal.at(1, 2), normal.at(2, 2)};
            const Color c = m.color;
            gl.UniformMatrix4fv(meshProgram_.Uniform("uModelViewProjection"), 1, GL_FALSE, mvp.m);
            gl.UniformMatrix3fv(meshProgram_.Uniform("uNormalMatrix"), 1, GL_FALSE, normal3);
            gl.Uniform4f(meshProgram_.Uniform("uColor"), c.r, c.g, c.b, c.a);
            // Front faces wind clockwise; a mirroring scale turns them round.
            gl.FrontFace(Determinant3(m.model) < 0 ? GL_CCW : GL_CW);
            gl.BindVertexArray(gpuMesh.vao);
            gl.DrawArrays(GL_TRIANGLES, 0, gpuMesh.vertexCount);
        };
        gl.Disable(GL_BLEND);
        for (const MeshItem* m : opaque) drawMesh(*m);
        gl.Enable(GL_BLEND);
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through surfaces are still hidden by opaque ones, but do not hide each other or the
        // quads drawn after them.
        gl.DepthMask(GL_FALSE);
        for (const MeshItem* m : clear) drawMesh(*m);
        gl.BindVertexArray(0);

        // Skeletons and lines: see-through quads over the meshes, both sides shown.
        gl.Disable(GL_CULL_FACE);
        // Relies on the blending, depth test and switched-off depth writes left from the
        // see-through meshes.
        gpu.batch.Begin(viewProjection);
        for (const SkeletonItem& s : items.skeletons)
            if (!Culled(*camera, s.layer)) DrawSkeleton(s, gpu);
        for (const LineItem& l : items.lines)
            if (!Culled(*camera, l.layer)) DrawLine(l, eye, camera->orthographic, forward, gpu);
        // Has to end before the text meshes, whose own Begin would drop the vertices still
        // waiting.
        gpu.batch.End();
        // The viewport's height is passed, not the screen's, so a camera with a small rectangle
        // gets smaller glyphs.
        for (const TextItem& t : items.texts)
            if (!Culled(*camera, t.layer))
                DrawTextMesh(t, *camera, viewProjection, static_cast<float>(vh), gpu);
        // Depth writes go back on for whatever clears or draws next, and the depth test is
        // switched on anew by each camera.
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_DEPTH_TEST);
    }
    // The passes after this one cover the whole screen, so the last camera's rectangle must not
    // stay in force.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, width, height);
}

}  // namespace render
