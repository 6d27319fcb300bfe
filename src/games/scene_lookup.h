// The named objects a game looks up below its scene object when it starts (the framework's depth-first
// lookup by exact name, or a '/' path), keeping the names it did not find: a scene that lacks one
// refuses that game with one error line naming them all.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace games {

class SceneLookup {
public:
    SceneLookup(engine::GameObject* root, std::string game) : root_(root), game_(std::move(game)) {}

    // Below the root (or below `under` when given), by exact name.
    engine::Transform* Node(std::string_view name, engine::Transform* under = nullptr);
    // A '/' path of child names from the root.
    engine::Transform* Path(std::string_view path);
    // The first animator on the node or below it, inactive objects included; `what` names it when missing.
    engine::Animator* AnimatorIn(engine::Transform* node, std::string_view what);
    // Notes `what` as missing unless `present`.
    void Expect(bool present, std::string_view what) {
        if (!present) Missing(what);
    }

    // True when everything was found; otherwise the error line "<game>: the scene has no 'A', 'B'; the
    // game does not start".
    bool Complete() const;

private:
    void Missing(std::string_view name);

    engine::GameObject* root_;
    std::string game_;
    std::string missing_;
};

}  // namespace games
