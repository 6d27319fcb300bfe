/*
 * Moves a character from the input and turns an object with the mouse. FPSInputComponent::Update
 * picks the source of the movement by platform; UpdateMovement then limits it, probes the ground
 * with a ray, changes the vertical speed and moves the controller, or the transform when there is
 * none. The vertical speed carries over from one update to the next. MouseLookComponent adds the
 * mouse steps to the local Euler angles.
 */
#include "combat/fps_input.h"

#include <algorithm>

#include "combat/body_components.h"
#include "combat/camp.h"
#include "engine/application.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/input.h"
#include "engine/transform.h"

namespace Scripts {

using namespace GameMain::ECS;

bool IsPhonePlatform() {
    auto p = engine::Application::platform();
    return p == engine::Platform::Android || p == engine::Platform::IPhone;
}

void FPSInputComponent::Load() {
    _vertSpeed = -0.1f;
    charController_ = gameObject()->GetComponent<engine::CharacterController>();
    if (auto* c = charController_.get()) {
        c->slopeLimit = 45;
        c->stepOffset = 0.3f;
        c->skinWidth = 0.08f;
        c->set_center({0, 0.9f, 0});
        c->radius = 0.5f;
        c->height = 1.8f;
    }
}

void FPSInputComponent::Update() {
    if (!Property().IsRunning) return;
    engine::Vector3 movement;
    if (IsPhonePlatform()) {
        movement = Direction * moveSpeed * SpeedRate;
    } else {
        IsJump = engine::Input::GetButtonDown("Jump");
        // The axes are scaled by moveSpeed right here, and SpeedRate has no part in this branch.
        Direction = {engine::Input::GetAxis("Horizontal") * moveSpeed, 0,
                     engine::Input::GetAxis("Vertical") * moveSpeed};
        movement = Direction;
    }
    UpdateMovement(movement);
}

void FPSInputComponent::UpdateMovement(engine::Vector3 movement) {
    // Keeps diagonals from being faster: with both axes at 1 and moveSpeed 5 the vector (5, 0, 5)
    // is about 7.07 long and is cut to 5.
    movement = engine::Vector3::ClampMagnitude(movement, moveSpeed);
    IsHitGround = false;
    engine::Transform* t = transform();
    // While the body rises the ray is skipped and IsHitGround stays false, so a jump can't start
    // again on the way up.
    if (_vertSpeed < 0) {
        // The player's own capsule is on the actors' layer, which the ground test leaves out.
        int humans = engine::LayerMask::NameToLayer("Humans");
        // An unknown layer gives a negative index, which must not be used as a shift count; the
        // default mask then stays whole.
        int mask = engine::Physics::kDefaultRaycastLayers & (humans >= 0 ? ~(1 << humans) : ~0);
        engine::RaycastHit hit;
        // The ray starts 0.05 above the position, and that much is taken off again: a hit at
        // distance 0.9 lies 0.85 below the position and counts as ground.
        if (engine::Physics::Raycast(
                engine::Ray(t->position() + engine::Vector3(0, 0.05f, 0), engine::Vector3::down()), hit,
                1.05f, mask))
            IsHitGround = hit.distance - 0.05f <= 1.0f;
    }
    float dt = engine::Time::deltaTime();
    if (IsHitGround) {
        if (IsJump) {
            _vertSpeed = jumpSpeed;
            IsJump = false;
        } else {
            _vertSpeed += gravity * 5 * dt;
        }
    } else {
        // With the default gravity this is -49 per second, so a fall from rest reaches the limit
        // of -20 after about 0.41 seconds.
        _vertSpeed += gravity * 5 * dt;
        if (_vertSpeed < terminalVelocity) _vertSpeed = terminalVelocity;
    }
    // Scaling by dt makes this a displacement for one frame; the turn to world axes makes forward
    // follow the way the object faces.
    engine::Vector3 motion = t->TransformDirection(engine::Vector3(movement.x, _vertSpeed, movement.z) * dt);
    if (auto* c = charController_.get())
        c->Move(motion);
    else
        t->set_position(t->position() + motion);
}

void FPSInputComponent::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    engine::Rigidbody* body = hit.rigidbody();
    // The push replaces the velocity the body had, so repeated contacts don't add up.
    if (body && !body->isKinematic()) body->set_velocity(hit.moveDirection * pushForce);
    _contact = hit;
}

void MouseLookComponent::Load() {
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) body->freezeRotation = true;
}

void MouseLookComponent::Update() {
    if (IsPhonePlatform()) return;
    LookAt({engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y")});
}

void MouseLookComponent::LookAt(engine::Vector2 angle) {
    engine::Transform* t = transform();
    switch (axes) {
        case RotationAxes::MouseX: {
            engine::Vector3 e = t->localEulerAngles();
            t->set_localEulerAngles({e.x, e.y + angle.x * sensitivityHor, e.z});
            break;
        }
        case RotationAxes::MouseY:
            // The pitch is summed and limited in _rotationX: from 44, a mouse step of 1 at
            // sensitivity 3 gives 47, which is held at 45.
            _rotationX = std::clamp(_rotationX + angle.y * sensitivityVert, minimumVert, maximumVert);
            t->set_localEulerAngles({_rotationX, t->localEulerAngles().y, 0});
            break;
        case RotationAxes::MouseXAndY: {
            float y = t->localEulerAngles().y + angle.x * sensitivityHor;
            _rotationX = std::clamp(_rotationX + angle.y * sensitivityVert, minimumVert, maximumVert);
            t->set_localEulerAngles({_rotationX, y, 0});
            break;
        }
    }
}

void InputSystem::Initialize() {
    EcsSystem::Initialize();
    group_ = GroupOf(GetContext(), FPSInputComponent::kTypeName);
    AddQuietHandler(group_);
}

}  // namespace Scripts
