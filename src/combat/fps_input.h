// The player's body: walking, gravity, jumping and pushing bodies (FPSInputComponent), turning with the
// mouse on desktop builds (MouseLookComponent), and the system over the input components.
//
// On phones the HUD's joystick writes Direction and SpeedRate (IJoyStickInput) and its jump button
// IsJump; elsewhere the virtual axes "Horizontal", "Vertical" and the button "Jump" do.
#pragma once

#include "ecs/entity_component.h"
#include "ecs/group.h"
#include "ecs/system.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "services/joystick.h"

namespace engine {
class CharacterController;
}

namespace Scripts {

class FPSInputComponent : public GameMain::ECS::EntityComponent, public IJoyStickInput {
    ENGINE_COMPONENT("Scripts.FPSInputComponent")
public:
    FPSInputComponent() { SetCallbacks(engine::kCallUpdate); }

    float SpeedRate = 1;
    float moveSpeed = 5;
    float rotSpeed = 15;
    float jumpSpeed = 15;
    float gravity = -9.8f;
    float terminalVelocity = -20;
    float DefaultFallDownSpeed = -1.5f;
    float pushForce = 3;
    float _vertSpeed = -0.1f;
    engine::ControllerColliderHit _contact;
    engine::Ref<engine::CharacterController> charController_;
    engine::Vector3 Direction;
    bool IsJump = false;
    bool IsHitGround = true;
    bool IsCrouch = false;

    void SetDirection(engine::Vector3 direction) override { Direction = direction; }
    void SetSpeedRate(float speedRate) override { SpeedRate = speedRate; }
    void UpdateMovement(engine::Vector3 movement);

    void Load() override;
    void Update() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
};

enum class RotationAxes : int32_t { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

class MouseLookComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.MouseLookComponent")
public:
    MouseLookComponent() { SetCallbacks(engine::kCallUpdate); }
    RotationAxes axes = RotationAxes::MouseX;
    float sensitivityHor = 3, sensitivityVert = 3;
    float minimumVert = -45, maximumVert = 45;
    float _rotationX = 0;
    engine::Vector2 Angle;
    int32_t AxesValue() const { return static_cast<int32_t>(axes); }
    void SetAxesValue(int32_t a) {
        axes = a == 0 ? RotationAxes::MouseXAndY : a == 2 ? RotationAxes::MouseY : RotationAxes::MouseX;
    }

    void LookAt(engine::Vector2 angle);
    void Load() override;
    void Update() override;
};

class InputSystem : public GameMain::ECS::EcsSystem {
public:
    std::string_view ClassName() const override { return "Scripts.InputSystem"; }
    void Initialize() override;
    GameMain::ECS::GroupPtr group_;
};

bool IsPhonePlatform();

}  // namespace Scripts
