#include "ecs/method.h"

namespace GameMain::ECS {

Method::Method(const std::shared_ptr<IMethodContainer>& owner, std::string mId, const MethodHandler& m)
    : owner_(owner), mId_(std::move(mId)) {
    handlers_.Add(m);
}

Value Method::Invoke(const ValueList& arguments) const {
    Value result;
    const auto& current = handlers_.snapshot();
    if (!current) return result;
    auto snapshot = current;  // keeps this call's handlers alive whatever they change
    for (const MethodHandler& h : *snapshot) result = (*h)(arguments);
    return result;
}

void Method::AttachHandler(const MethodHandler& m) {
    if (!m) return;
    handlers_.Remove(m);
    handlers_.Add(m);
}

}  // namespace GameMain::ECS
