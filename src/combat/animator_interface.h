// IAnimatorComponent: what the combat animators share, in slot order — the gun holder, the dead flag,
// the force of the fatal shot, and a cross-fade by state name.
#pragma once

#include <string>

#include "engine/math.h"

namespace engine {
class GameObject;
}

namespace Scripts {

class IAnimatorComponent {
public:
    virtual ~IAnimatorComponent() = default;
    virtual void SetGunObject(engine::GameObject* go) = 0;
    virtual engine::GameObject* GunObject() const = 0;
    virtual void SetIsDead(bool dead) = 0;
    virtual bool IsDead() const = 0;
    virtual void SetForceDirection(engine::Vector3 direction) = 0;
    virtual engine::Vector3 GetForceDirection() const = 0;
    virtual void CrossFade(const std::string& name) = 0;
};

}  // namespace Scripts
