/*
 * Fills the type registry with the engine's components, so that they can be added by type name and
 * their listed values reached by key. Some types are described here in place; the others are left
 * to registration functions of their own. GameObject::AddComponent with a name finds only what has
 * been registered.
 */
#include <nlohmann/json.hpp>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/light.h"
#include "engine/line_renderer.h"
#include "engine/mesh.h"
#include "engine/navigation.h"
#include "engine/text_mesh.h"
#include "engine/transform.h"
#include "engine/type_registry.h"

namespace engine {

void RegisterEngineTypes() {
    // Every object has exactly one Transform; files set it through "position", "rotation" and "scale".
    TypeRegistry::Register(Transform::kTypeName, nullptr);

    // Field ties a key to a data member, while Property goes through a getter and a setter.
    RegisterComponent<Camera>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Property("clearFlags", &Camera::clearFlagsName, &Camera::set_clearFlagsName)
        .Property("rect", &Camera::rectValues, &Camera::set_rectValues);

    RegisterComponent<Animator>()
        .Property<nlohmann::json>("controller", &Animator::ControllerDescription, &Animator::SetControllerDescription)
        .Field("speed", &Animator::speed);

    RegisterComponent<TextMesh>()
        .Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("characterSize", &TextMesh::characterSize);

    RegisterMeshTypes();
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterLineRendererType();
    RegisterLightType();
}

}  // namespace engine
