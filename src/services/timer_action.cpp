/*
 * Wraps native functions as timer callbacks. Both MakeTimerAction overloads end in a
 * FunctionTimerAction, which reports the argument count it was given and does nothing when its
 * function is empty.
 */
#include "services/timer_action.h"

namespace Scripts {

namespace {

class FunctionTimerAction : public TimerAction {
public:
    FunctionTimerAction(int argCount, std::function<void(const GameMain::ECS::ValueList&)> fn)
        : argCount_(argCount), fn_(std::move(fn)) {}
    int ArgCount() const override { return argCount_; }
    void Invoke(const GameMain::ECS::ValueList& args) override {
        if (fn_) fn_(args);
    }

private:
    int argCount_;
    std::function<void(const GameMain::ECS::ValueList&)> fn_;
};

}  // namespace

TimerHandler MakeTimerAction(std::function<void()> fn) {
    // The lambda itself is never empty, so Invoke's test always passes here and fn needs its own.
    return MakeTimerAction(0, [fn = std::move(fn)](const GameMain::ECS::ValueList&) {
        if (fn) fn();
    });
}

TimerHandler MakeTimerAction(int argCount, std::function<void(const GameMain::ECS::ValueList&)> fn) {
    return std::make_shared<FunctionTimerAction>(argCount, std::move(fn));
}

}  // namespace Scripts
