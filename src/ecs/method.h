// Methods: named events or commands, each an ordered list of handlers called with one argument list.
//
//   MethodHandler   handler (arguments) -> value (may be empty), a shared callback compared by identity
//   IMethod         Handler (read, write), ClearAllHanlder, and the call itself (Invoke)
//   Method          the implementation, a framework node created by a MethodContainer
//
// A call walks the handler list as it was when the call began; a handler that attaches or removes
// handlers changes the next call, not this one. Handler failures reach the caller.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ecs/callback.h"
#include "ecs/node.h"
#include "ecs/value.h"

namespace GameMain::ECS {

class IMethodContainer;
using MethodHandler = CallbackPtr<Value(const ValueList& arguments)>;

// Wraps a callable as a method handler.
template <class F>
MethodHandler MakeHandler(F&& fn, uintptr_t identity = 0) {
    return MakeCallback<Value(const ValueList&)>(std::forward<F>(fn), identity);
}

class IMethod {
public:
    virtual ~IMethod() = default;
    virtual void SetHandler(std::vector<MethodHandler> handlers) = 0;
    virtual std::vector<MethodHandler> Handler() const = 0;
    virtual void ClearAllHanlder() = 0;
    // Every handler in order with the same arguments; the last handler's result, empty with none.
    virtual Value Invoke(const ValueList& arguments) const = 0;
    // Moves m to the end of the list: its last occurrence goes, and m is appended.
    virtual void AttachHandler(const MethodHandler& m) = 0;
};

using MethodPtr = std::shared_ptr<IMethod>;

class Method final : public IMethod, public Node {
public:
    // A null handler starts the method with no handlers.
    Method(const std::shared_ptr<IMethodContainer>& owner, std::string mId, const MethodHandler& m);

    std::shared_ptr<IMethodContainer> Owner() const { return owner_.lock(); }
    const std::string& MId() const { return mId_; }

    void SetHandler(std::vector<MethodHandler> handlers) override { handlers_.Assign(std::move(handlers)); }
    std::vector<MethodHandler> Handler() const override { return handlers_.items(); }
    void ClearAllHanlder() override { handlers_.Clear(); }
    Value Invoke(const ValueList& arguments) const override;
    void AttachHandler(const MethodHandler& m) override;

private:
    std::weak_ptr<IMethodContainer> owner_;
    std::string mId_;
    HandlerList<Value(const ValueList&)> handlers_;
};

}  // namespace GameMain::ECS
