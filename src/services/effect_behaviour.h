// EffectBehaviour: "Scripts.EffectBehaviour", the component of pooled effect objects. It counts the
// effect's life time and starts the count again each time LIFE_TIME has passed; the effect objects are
// recycled by whoever took them from the pool, so the count decides nothing else.
#pragma once

#include "engine/component.h"
#include "engine/game_time.h"

namespace Scripts {

class EffectBehaviour : public engine::Component {
    ENGINE_COMPONENT("Scripts.EffectBehaviour")

public:
    static constexpr float LIFE_TIME = 2.5f;

    EffectBehaviour() { SetCallbacks(engine::kCallUpdate); }

    void Update() override {
        _timer += engine::Time::deltaTime();
        if (_timer >= LIFE_TIME) _timer = 0.0f;
    }

    // Seconds since the count last started.
    float elapsed() const { return _timer; }

private:
    float _timer = 0.0f;
};

}  // namespace Scripts
