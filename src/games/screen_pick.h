// Picking and reporting positions as the games do: a ray from a camera through the pointer against the
// scene's colliders, and world points in the UI toolkit's logical units for the scripts.
//
//   PointerPosition   the pointer's screen position in pixels (touch 0, or the mouse)
//   PickAt            the object whose collider a ray from the camera through a screen point hits first
//                     (unlimited length), or null
//   UiPosition        a world point through the main camera: (x ÷ s, H − y ÷ s, depth), s the UI's content
//                     scale factor and H its design height (so y grows downwards)
//   RewardReport      the compact {"rewardType", "count", "pos": {"x", "y", "z"}} the scripts are sent
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace games {

engine::Vector3 PointerPosition();
engine::GameObject* PickAt(const engine::Camera* camera, engine::Vector3 screenPoint);
engine::Vector3 UiPosition(engine::Vector3 world);
// `count` is written as given: an integer for a Translate pick, a number for a museum reward.
std::string RewardReport(int rewardType, const nlohmann::ordered_json& count, engine::Vector3 world);

}  // namespace games
