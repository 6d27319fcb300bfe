// Method containers: the methods of one module by text id.
//
//   IMethodContainer   Module, Dict, Combine, DeclareMethod, UndeclareMethod, AttachMethod, GetMethod,
//                      CallT (typed result) and Call; FindMethod and Call by TextId skip hashing the id
//   MethodContainer    the implementation
//
// As with variables, lookups hand back a reference into the map (valid until that id is undeclared);
// missing ids yield the empty MethodPtr and calls on them yield nothing. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ecs/method.h"
#include "ecs/string_map.h"

namespace GameMain::ECS {

using MethodMap = StringMap<MethodPtr>;
using MethodContainerPtr = std::shared_ptr<IMethodContainer>;

class IMethodContainer : public std::enable_shared_from_this<IMethodContainer> {
public:
    virtual ~IMethodContainer() = default;

    virtual const std::string& Module() const = 0;
    virtual const MethodMap& Dict() const = 0;
    // Adds the other container's methods whose ids are not here yet (shared); nothing without one.
    virtual MethodContainerPtr Combine(const MethodContainerPtr& container) = 0;
    // Creates the method with handler list [m]; an existing id is kept, with an error line.
    virtual const MethodPtr& DeclareMethod(std::string_view mId, const MethodHandler& m) = 0;
    // Clears the handlers and removes the method; m is not used.
    virtual void UndeclareMethod(std::string_view mId, const MethodHandler& m) = 0;
    // Moves m to the end of an existing method's handlers, or declares the method quietly.
    virtual const MethodPtr& AttachMethod(std::string_view mId, const MethodHandler& m) = 0;
    virtual const MethodPtr& GetMethod(std::string_view mId) const = 0;
    // GetMethod by an id that carries its hash.
    virtual const MethodPtr& FindMethod(const TextId& mId) const = 0;
    virtual Value Call(std::string_view mId, const ValueList& arguments) = 0;
    virtual Value Call(const TextId& mId, const ValueList& arguments) = 0;
    // As Call, read as T: an empty result is T's empty value, another kind throws CastError.
    template <class T>
    T CallT(std::string_view mId, const ValueList& arguments) {
        Value r = Call(mId, arguments);
        return r.empty() ? T() : ValueCast<T>(r);
    }
};

class MethodContainer final : public IMethodContainer {
public:
    // Use through std::make_shared: methods keep a weak link to the container that made them.
    explicit MethodContainer(std::string moduleName) : module_(std::move(moduleName)) {}

    const std::string& Module() const override { return module_; }
    const MethodMap& Dict() const override { return dict_; }
    MethodContainerPtr Combine(const MethodContainerPtr& container) override;
    const MethodPtr& DeclareMethod(std::string_view mId, const MethodHandler& m) override;
    void UndeclareMethod(std::string_view mId, const MethodHandler& m) override;
    const MethodPtr& AttachMethod(std::string_view mId, const MethodHandler& m) override;
    const MethodPtr& GetMethod(std::string_view mId) const override;
    const MethodPtr& FindMethod(const TextId& mId) const override;
    Value Call(std::string_view mId, const ValueList& arguments) override;
    Value Call(const TextId& mId, const ValueList& arguments) override;

private:
    const MethodPtr& Create(std::string_view mId, const MethodHandler& m);

    std::string module_;
    MethodMap dict_;
};

}  // namespace GameMain::ECS
