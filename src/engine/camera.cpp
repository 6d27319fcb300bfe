/*
 * Keeps the process-wide list of enabled cameras and converts points between world, viewport and
 * screen space. World-to-screen conversions and their reverse pass through viewport space, and
 * picking turns a viewport point into a ray. Results are computed from the transform, the public
 * fields and the world's screen size at call time, with nothing cached.
 */
#include "engine/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {
namespace {

// Indexed by CameraClearFlags and searched to get back to it, so the order must match the enum.
constexpr const char* kClearFlagNames[] = {"Skybox", "SolidColor", "Depth", "Nothing"};

std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

}  // namespace

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() {
    auto& cams = Enabled();
    // Also drops references that have gone null. A camera enabled again goes to the end of the
    // list, which can change the one main() finds first.
    cams.erase(std::remove_if(cams.begin(), cams.end(), [this](const Ref<Camera>& c) { return !c || c.get() == this; }),
               cams.end());
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* w = World::Current();
    for (auto& c : Enabled())
        if (c && c->world() == w) out.push_back(c.get());
    return out;
}

Camera* Camera::main() {
    // Asked for on every pick and every projection: walks the list without copying it.
    World* w = World::Current();
    for (auto& c : Enabled())
        if (c && c->world() == w && c->CompareTag("MainCamera")) return c.get();
    return nullptr;
}

std::string Camera::clearFlagsName() const { return kClearFlagNames[static_cast<int>(clearFlags)]; }

void Camera::set_clearFlagsName(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (name == kClearFlagNames[i]) {
            clearFlags = static_cast<CameraClearFlags>(i);
            return;
        }
    Log::Error("Camera on '" + this->name() + "': unknown clear flags '" + name + "'");
}

float Camera::pixelWidth() const {
    World* w = world();
    // Without a world the screen counts as one pixel, which keeps aspect() and the viewport
    // divisions usable.
    return (w ? w->settings().screenWidth : 1) * rect.width;
}

float Camera::pixelHeight() const {
    World* w = world();
    return (w ? w->settings().screenHeight : 1) * rect.height;
}

// A point ahead has positive z: for an unrotated camera at (0, 0, -10), the world origin lands at
// (0, 0, 10).
Matrix4x4 Camera::worldToCameraMatrix() const {
    Transform* t = transform();
    // Rigid placement only: the camera's scale does not distort its view.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    float w = orthographic ? 1.0f : clip.w;
    // A perspective point in the plane of the eye has w near 0; this avoids dividing by zero.
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    // Maps -1..1 to 0..1, so the centre is 0.5. z stays the view distance, negative behind the
    // camera.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    float ndcX = vp.x * 2.0f - 1.0f, ndcY = vp.y * 2.0f - 1.0f;
    Vector3 view;
    if (orthographic) {
        view = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, vp.z};
    } else {
        float t = std::tan(fieldOfView * mathf::kDeg2Rad * 0.5f);
        // The view widens with distance: at 60 degrees and z 10 the top edge is 5.77 up. With z 0
        // every perspective point collapses onto the camera's position.
        view = {ndcX * vp.z * t * aspect(), ndcY * vp.z * t, vp.z};
    }
    Transform* tr = transform();
    return tr->position() + tr->rotation() * view;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    World* w = world();
    float sx = w ? w->settings().screenWidth : 1, sy = w ? w->settings().screenHeight : 1;
    // On a 1920-pixel screen with rect.x and rect.width 0.5, x 1440 gives (1440 - 960) / 960 =
    // 0.5.
    return {(s.x - rect.x * sx) / pixelWidth(), (s.y - rect.y * sy) / pixelHeight(), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    World* w = world();
    float sx = w ? w->settings().screenWidth : 1, sy = w ? w->settings().screenHeight : 1;
    return {v.x * pixelWidth() + rect.x * sx, v.y * pixelHeight() + rect.y * sy, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 vp) const {
    // One placement of the camera for both ends: a tap's pick asks for a ray every time.
    Transform* t = transform();
    const Vector3 eye = t->position();
    const Quaternion turn = t->rotation();
    const float ndcX = vp.x * 2.0f - 1.0f, ndcY = vp.y * 2.0f - 1.0f;
    if (orthographic) {
        // Orthographic rays are parallel; only their origins differ.
        Vector3 view{ndcX * orthographicSize * aspect(), ndcY * orthographicSize, nearClipPlane};
        return Ray(eye + turn * view, turn * Vector3::forward());
    }
    // Every view point of the pixel lies on the line from the eye through the near point.
    const float tn = std::tan(fieldOfView * mathf::kDeg2Rad * 0.5f);
    const Vector3 direction{ndcX * tn * aspect(), ndcY * tn, 1.0f};
    // direction has z 1, so scaling it by nearClipPlane puts the origin on the near plane; vp.z is
    // not used.
    return Ray(eye + turn * (direction * nearClipPlane), turn * direction);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
