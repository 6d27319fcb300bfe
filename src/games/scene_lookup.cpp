/*
 * Finds scene nodes and animators for a game and collects the names of those that are absent. Each
 * lookup returns null on a miss and carries on, so a game can make all its lookups first and call
 * Complete once at the end. The returned pointers should be used only after Complete has said
 * true.
 */
#include "games/scene_lookup.h"

#include "ecs/assist/assist.h"
#include "ecs/module_logs.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace games {

// `under` takes precedence over the root. With neither of them the lookup counts as a miss, so a
// null root ends in the same error line.
engine::Transform* SceneLookup::Node(std::string_view name, engine::Transform* under) {
    engine::Transform* found = nullptr;
    if (under)
        found = GameMain::ECS::Assist::FindTransform(under, name);
    else if (root_)
        found = GameMain::ECS::Assist::FindTransform(root_, name);
    if (!found) Missing(name);
    return found;
}

engine::Transform* SceneLookup::Path(std::string_view path) {
    engine::Transform* found = root_ ? root_->transform()->Find(path) : nullptr;
    if (!found) Missing(path);
    return found;
}

engine::Animator* SceneLookup::AnimatorIn(engine::Transform* node, std::string_view what) {
    engine::Animator* a = node ? node->gameObject()->GetComponentInChildren<engine::Animator>(true) : nullptr;
    // A null node adds nothing here: when it came from Node or Path, its own name is already in
    // the list.
    if (!a && node) Missing(std::string("an animator in ") + std::string(what));
    return a;
}

void SceneLookup::Missing(std::string_view name) {
    if (!missing_.empty()) missing_ += ", ";
    missing_ += "'" + std::string(name) + "'";
}

// Leaves the list as it is, so a second call on an incomplete scene logs the line again.
bool SceneLookup::Complete() const {
    if (missing_.empty()) return true;
    Scripts::ScriptLog::Inst().Error("{0}: the scene has no {1}; the game does not start",
                                     {GameMain::ECS::Value(game_), GameMain::ECS::Value(missing_)});
    return false;
}

}  // namespace games
