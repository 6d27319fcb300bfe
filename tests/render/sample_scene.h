// The sample game's own files, read by the tests that look at its pictures: where the scene puts its
// objects and how its cameras show them, the colours its content gives them.
//
//   SampleJson(path)             a JSON file of the source tree (game/...)
//   SceneObject(root, name)      an object of a scene or template tree by name (depth first); null if none
//   ObjectPosition, ComponentFields, HexColour
//   SceneView(scene, camera, w, h)  the named camera as the scene places it, on a w × h screen:
//                                   PictureOf(world point) in picture pixels (y down)
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/math.h"
#include "support/test_world.h"

namespace engine {
class Camera;
}

namespace rendertest {

nlohmann::json SampleJson(const std::string& path);
const nlohmann::json* SceneObject(const nlohmann::json& root, const std::string& name);
engine::Vector3 ObjectPosition(const nlohmann::json& object);
// The fields of the object's first component of this type; an empty object when it has none.
const nlohmann::json& ComponentFields(const nlohmann::json& object, const std::string& type);
engine::Color32 HexColour(const std::string& text);

class SceneView {
public:
    SceneView(const nlohmann::json& scene, const std::string& cameraName, int width, int height);
    engine::Vector2 PictureOf(engine::Vector3 world) const;

private:
    qbtest::HeadlessWorld world_;
    engine::Camera* camera_ = nullptr;
    int height_;
};

}  // namespace rendertest
