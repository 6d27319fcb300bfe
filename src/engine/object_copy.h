// Copies of live objects, made directly: the tree with names, tags, layers, active flags and local
// transforms, and every component the type registry can create, with its registered fields.
//
//   CopyObject(original, parent)   the copy (named "<name>(Clone)") under parent, or null
//
// A copy is what describing the original as a template file and building that file would give, without
// the text: the same objects in the same order, fields applied in name order, a quaternion field
// normalised, an object reference found again by its path. Where a file could not hold the original —
// a number that is NaN or infinite, a layer outside 0..31, objects nested deeper than 64 levels — the
// copy is refused with the error line the file would have got, and nothing stays behind. Components
// that are not registered (or cannot be created by name) are left out with a warning.
#pragma once

namespace engine {

class GameObject;
class Transform;

GameObject* CopyObject(const GameObject* original, Transform* parent);

}  // namespace engine
