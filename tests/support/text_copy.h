// The reference for copies of live objects: the original described as a template file, written out as
// text, read back and built. engine::Instantiate makes its copies directly and must give what this
// gives; the object copy tests and the copy benchmark measure it against this.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace qbtest {

engine::GameObject* CopyThroughText(const engine::GameObject* original, engine::Transform* parent = nullptr);

}  // namespace qbtest
