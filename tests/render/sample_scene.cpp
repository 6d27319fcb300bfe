/*
 * Reads the sample game's JSON and rebuilds one of its cameras in a small world, so tests can work
 * out where a scene point lands in a picture. SceneView finds the camera's object by name, then
 * copies its position, rotation and field of view onto a real engine camera.
 */
#include "sample_scene.h"

#include <fstream>
#include <sstream>

#include "engine/camera.h"
#include "engine/transform.h"

namespace rendertest {

using nlohmann::json;

json SampleJson(const std::string& path) {
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

// Depth first, starting with the object itself, so the first of several equal names wins. The
// pointer is into the caller's JSON, which must outlive it.
const json* SceneObject(const json& o, const std::string& name) {
    if (o.value("name", "") == name) return &o;
    auto children = o.find("children");
    if (children == o.end()) return nullptr;
    for (const json& c : *children)
        if (const json* f = SceneObject(c, name)) return f;
    return nullptr;
}

namespace {
engine::Vector3 VectorAt(const json& o, const char* key, engine::Vector3 otherwise) {
    auto v = o.find(key);
    if (v == o.end()) return otherwise;
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}
}  // namespace

// Parents' positions are not added.
engine::Vector3 ObjectPosition(const json& object) {
    return VectorAt(object, "position", {});
}

const json& ComponentFields(const json& object, const std::string& type) {
    // Static because the function returns a reference, which must stay valid after the call.
    static const json none = json::object();
    auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return none;
    for (const json& c : *components)
        if (c.value("type", "") == type) return c.contains("fields") ? c["fields"] : none;
    return none;
}

engine::Color32 HexColour(const std::string& text) {
    // Skips the leading #; A1887F then splits into A1, 88 and 7F, as each cast keeps the low byte.
    const auto v = std::stoul(text.substr(1), nullptr, 16);
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
}

SceneView::SceneView(const json& scene, const std::string& cameraName, int width, int height)
    : world_({1.0 / 60, false, width, height}), height_(height) {
    const json* object = SceneObject(scene, cameraName);
    EXPECT_NE(object, nullptr) << "the scene has no " << cameraName;
    engine::GameObject* go = world_.CreateGameObject(cameraName);
    camera_ = go->AddComponent<engine::Camera>();
    // EXPECT does not stop the constructor; camera_ is already set, so PictureOf still has a
    // camera.
    if (!object) return;
    go->transform()->set_position(ObjectPosition(*object));
    go->transform()->set_eulerAngles(VectorAt(*object, "rotation", {}));
    camera_->fieldOfView = ComponentFields(*object, "Engine.Camera").value("fieldOfView", 60.f);
}

engine::Vector2 SceneView::PictureOf(engine::Vector3 world) const {
    // The camera's y runs upwards: 900 on a 960 high screen becomes 60 from the top.
    const engine::Vector3 s = camera_->WorldToScreenPoint(world);
    return {s.x, static_cast<float>(height_) - s.y};
}

}  // namespace rendertest
