#include "ecs/method.h"

namespace GameMain::ECS {

Method::Method(const std::shared_ptr<IMethodContainer>& owner, std::string mId, const MethodHandler& m)
    : owner_(owner), mId_(std::move(mId)) {
    handlers_.Add(m);
}

// The last handler's result is returned as it is made; the others' results are dropped.
Value Method::Invoke(const ValueList& arguments) const {
    auto snapshot = handlers_.snapshot();  // keeps this call's handlers alive whatever they change
    if (!snapshot) return Value();
    const auto& list = *snapshot;
    const size_t last = list.size() - 1;
    for (size_t i = 0; i < last; ++i) (*list[i])(arguments);
    return (*list[last])(arguments);
}

void Method::AttachHandler(const MethodHandler& m) {
    if (!m) return;
    handlers_.Remove(m);
    handlers_.Add(m);
}

}  // namespace GameMain::ECS
