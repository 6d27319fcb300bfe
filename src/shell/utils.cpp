/*
 * Static helpers over the engine, plus one coroutine that polls an animator. The coroutine runs on
 * the Entry component, so AniFinish needs Entry to exist.
 */
#include "shell/utils.h"

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/screen.h"
#include "engine/type_registry.h"
#include "services/tick_clock.h"
#include "shell/entry.h"
#include "ui/stage.h"
#include "ui/ui_root.h"

namespace Scripts {
namespace {

// The name and action are taken by value because the coroutine outlives the call that started it.
// The Ref turns false once the animator is gone, which ends the loop without running the action.
engine::Routine WaitForState(engine::Ref<engine::Animator> ani, std::string aniName,
                             std::function<void()> action) {
    co_await engine::NextFrame{};
    while (ani) {
        engine::AnimatorStateInfo info = ani->GetCurrentAnimatorStateInfo(0);
        // If the animator never enters this state, the wait goes on for as long as the animator
        // lives.
        if (info.IsName(aniName) && info.normalizedTime > 1.0f) {
            if (action) action();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace

int64_t Utils::GetTickCount() {
    return static_cast<int64_t>(TickClock::GetTickCount());
}

engine::Component* Utils::AddMissingComponent(engine::GameObject* obj, const std::string& typeName) {
    if (!obj) return nullptr;
    if (engine::Component* found = obj->GetComponent(typeName)) return found;
    return obj->AddComponent(typeName);
}

void Utils::AniFinish(engine::Animator* ani, const std::string& aniName, std::function<void()> action) {
    if (!Entry::Inst) {
        // The action is dropped here, not called, so nothing that depends on it will happen.
        engine::Log::Error("Utils.AniFinish: there is no Entry to run the wait on");
        return;
    }
    Entry::Inst->StartCoroutine(WaitForState(ani, aniName, std::move(action)));
}

engine::Vector2 Utils::WorldToUIPoint(engine::Vector3 pos) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Warning("Utils.WorldToUIPoint: there is no main camera");
        // The zero vector returned here looks the same as a real point at the origin.
        return {};
    }
    engine::Vector3 screen = camera->WorldToScreenPoint(pos);
    // Screen points count y from the bottom and the UI from the top: at height 1000, y 200 becomes
    // 800.
    engine::Vector2 global{screen.x, static_cast<float>(engine::Screen::height()) - screen.y};
    return ui::Stage::inst().root().GlobalToLocal(global);
}

}  // namespace Scripts
