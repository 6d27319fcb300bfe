/*
 * Converts between the pointer, the 3D scene and the UI's coordinates, and packs a reward with its
 * UI position into JSON text. RewardReport goes through UiPosition, so its "pos" follows the same
 * rules.
 */
#include "games/screen_pick.h"

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "ui/ui_root.h"

namespace games {

engine::Vector3 PointerPosition() {
    return engine::Input::mousePosition();
}

// A missing camera and a ray that hits nothing both give null, so the caller has one case to test.
engine::GameObject* PickAt(const engine::Camera* camera, engine::Vector3 screenPoint) {
    if (!camera) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit)) return nullptr;
    return hit.gameObject();
}

engine::Vector3 UiPosition(engine::Vector3 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    engine::Vector3 screen = camera->WorldToScreenPoint(world);
    const ui::UiRoot& root = ui::UiRoot::inst();
    const float s = root.contentScaleFactor();
    // With s = 2 and a design height of 720, the screen point (400, 300) becomes (200, 720 - 150)
    // = (200, 570). The depth is not scaled.
    return {screen.x / s, root.designResolution().y - screen.y / s, screen.z};
}

std::string RewardReport(int rewardType, const nlohmann::ordered_json& count, engine::Vector3 world) {
    engine::Vector3 p = UiPosition(world);
    nlohmann::ordered_json report;
    report["rewardType"] = rewardType;
    report["count"] = count;
    // The list of key and value pairs becomes a JSON object. The ordered type writes the keys in
    // the order they are set here.
    report["pos"] = {{"x", p.x}, {"y", p.y}, {"z", p.z}};
    return report.dump();
}

}  // namespace games
