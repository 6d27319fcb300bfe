// Camera: perspective or orthographic projection between world space and screen pixels.
//
// Screen points are in pixels with (0, 0) at the bottom-left corner; their z is the distance in front of
// the camera along its forward axis. Viewport points run 0..1 over the camera's rect.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// What a camera does to its viewport before drawing: fill it with the background colour (a sky is drawn
// as that colour), clear only the depth so it draws over the cameras before it, or leave it as it is.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Component {
    ENGINE_COMPONENT("Engine.Camera")

public:
    Camera() { SetCallbacks(0); }

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float depth = 0;
    Rect rect{0, 0, 1, 1};  // normalised viewport on the screen
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;

    // Scene files name the clear flags ("Skybox", "SolidColor", "Depth", "Nothing"); an unknown name is
    // an error line and keeps the flags.
    std::string clearFlagsName() const;
    void set_clearFlagsName(const std::string& name);
    // The viewport as (x, y, width, height) for scene files.
    Vector4 rectValues() const { return {rect.x, rect.y, rect.width, rect.height}; }
    void set_rectValues(Vector4 v) { rect = {v.x, v.y, v.z, v.w}; }

    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const { return pixelWidth() / pixelHeight(); }

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
