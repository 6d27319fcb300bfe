// UpdateCaller: a component that forwards the per-frame calls to callbacks set by native code or scripts.
//   OnTick each frame, OnFixedTick each physics step, OnLateTick after every component's frame call;
//   a callback that is not set is skipped.
#pragma once

#include <functional>

#include "engine/component.h"

namespace GameMain::ECS {

class UpdateCaller final : public engine::Component {
    ENGINE_COMPONENT("GameMain.ECS.UpdateCaller")

public:
    UpdateCaller() { SetCallbacks(engine::kCallUpdate | engine::kCallFixedUpdate | engine::kCallLateUpdate); }

    std::function<void()> OnTick;
    std::function<void()> OnFixedTick;
    std::function<void()> OnLateTick;

    void Update() override {
        if (OnTick) OnTick();
    }
    void FixedUpdate() override {
        if (OnFixedTick) OnFixedTick();
    }
    void LateUpdate() override {
        if (OnLateTick) OnLateTick();
    }
};

}  // namespace GameMain::ECS
