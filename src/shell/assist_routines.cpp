// Delayed calls and chained routines of Scripts.Assist.
#include "engine/log.h"
#include "shell/scripts_assist.h"

namespace Scripts {

void Assist::DelayCall(float time, Callback call) {
    StartCoroutine(Delay(time, std::move(call)));
}

engine::Routine Assist::Delay(float time, Callback call) {
    co_await engine::WaitSeconds{time};
    if (call) call();
}

void Assist::Yield(std::shared_ptr<AssistRoutine> cor, Callback callback) {
    StartCoroutine(Cor(std::move(cor), std::move(callback)));
}

void Assist::Yield(float seconds, Callback callback) {
    StartCoroutine(Cor(seconds, std::move(callback)));
}

engine::Routine Assist::Cor(std::shared_ptr<AssistRoutine> cor, Callback callback) {
    if (cor && !cor->taken()) {
        co_await cor->Take();
    } else {
        engine::Log::Warning(
            "Scripts.Assist.Cor: the routine has already been run; only the callback follows");
    }
    if (callback) callback();
}

engine::Routine Assist::Cor(float seconds, Callback callback) {
    co_await engine::WaitSeconds{seconds};
    if (callback) callback();
}

}  // namespace Scripts
