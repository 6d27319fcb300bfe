/*
 * Backs the scene-file properties of the rendering components with their live mesh and material
 * objects, and registers those properties by name. The getters read through the shared mesh or
 * material and fall back to a default when it is null. Unknown names are logged and leave the
 * component unchanged.
 */
#include "engine/renderers.h"

#include "engine/log.h"
#include "engine/type_registry.h"

namespace engine {

std::string MeshFilter::primitive() const {
    PrimitiveType type;
    // The shape is recognised by the mesh's name alone; the parsed type is not used further.
    return sharedMesh && ParsePrimitiveType(sharedMesh->name, type) ? sharedMesh->name : std::string();
}

void MeshFilter::set_primitive(const std::string& name) {
    PrimitiveType type;
    if (!ParsePrimitiveType(name, type)) {
        Log::Error("MeshFilter on '" + this->name() + "': unknown primitive '" + name + "'");
        return;
    }
    sharedMesh = Mesh::Primitive(type);
}

MeshRenderer::MeshRenderer() : sharedMaterial(std::make_shared<Material>(Shader::Find("Standard"))) {
    SetCallbacks(0);
}

Color MeshRenderer::color() const {
    return sharedMaterial ? sharedMaterial->GetColor("_Color") : Color::white();
}

void MeshRenderer::set_color(Color c) {
    // This writes to the shared material, so every renderer holding it changes colour, unlike
    // set_shader, which replaces the material for this renderer only.
    if (sharedMaterial) sharedMaterial->SetColor("_Color", c);
}

std::string MeshRenderer::shader() const {
    return sharedMaterial && sharedMaterial->shader() ? sharedMaterial->shader()->name() : std::string();
}

void MeshRenderer::set_shader(const std::string& name) {
    std::shared_ptr<const Shader> found = Shader::Find(name);
    if (!found) {
        Log::Error("MeshRenderer on '" + this->name() + "': unknown shader '" + name + "'");
        return;
    }
    // A new material, so that objects sharing the old one keep their shader; colour and texture follow.
    auto material = std::make_shared<Material>(found);
    // Only these two values are carried over; anything else set on the old material stays behind.
    // With no old material the new one keeps its defaults.
    if (sharedMaterial) {
        material->SetColor("_Color", sharedMaterial->GetColor("_Color"));
        material->set_mainTexture(sharedMaterial->mainTexture());
    }
    sharedMaterial = std::move(material);
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions[index] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[index] : Vector3();
}

void RegisterRenderingTypes() {
    RegisterComponent<MeshFilter>().Property("primitive", &MeshFilter::primitive, &MeshFilter::set_primitive);
    // Because set_shader carries the colour over, shader and color can be applied in either order
    // with the same result.
    RegisterComponent<MeshRenderer>()
        .Property("shader", &MeshRenderer::shader, &MeshRenderer::set_shader)
        .Property("color", &MeshRenderer::color, &MeshRenderer::set_color);
    RegisterComponent<LineRenderer>()
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
    RegisterComponent<Light>().Field("color", &Light::color).Field("intensity", &Light::intensity);
}

}  // namespace engine
