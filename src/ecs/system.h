// Systems: the per-frame game logic, a tree run depth-first in the order systems were added.
//
//   IInitializeSystem, IExecuteSystem, ICleanupSystem, ITearDownSystem   the four phases
//   ISystem           Feature (write, read) and InitContext(context)
//   IReactiveSystem   Activate, Deactivate, Clear
//   EcsSystem         a system that is also a container of systems; its ICommonVarMethod surface is
//                     its context's
//
// A phase walks its list by index and re-reads the length at every step, so a system added during a
// pass runs in that same pass. Derived systems override a phase and call the base one to run their
// children. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "ecs/common_var_method.h"
#include "ecs/context.h"

namespace GameMain::ECS {

class IFeature;

class IInitializeSystem {
public:
    virtual ~IInitializeSystem() = default;
    virtual void Initialize() = 0;
};
class IExecuteSystem {
public:
    virtual ~IExecuteSystem() = default;
    virtual void Execute() = 0;
};
class ICleanupSystem {
public:
    virtual ~ICleanupSystem() = default;
    virtual void Cleanup() = 0;
};
class ITearDownSystem {
public:
    virtual ~ITearDownSystem() = default;
    virtual void TearDown() = 0;
};

class ISystem {
public:
    virtual ~ISystem() = default;
    // The scripts' `Feature` property.
    virtual void SetFeature(const std::shared_ptr<IFeature>& feature) = 0;
    virtual std::shared_ptr<IFeature> GetFeature() const = 0;
    virtual void InitContext(const ContextPtr& context) = 0;
};

class IReactiveSystem {
public:
    virtual ~IReactiveSystem() = default;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void Clear() = 0;
};

using SystemPtr = std::shared_ptr<ISystem>;

class EcsSystem : public ICommonVarMethod,
                  public ISystem,
                  public IInitializeSystem,
                  public IExecuteSystem,
                  public ICleanupSystem,
                  public ITearDownSystem,
                  public std::enable_shared_from_this<EcsSystem> {
public:
    static constexpr const char* kTypeName = "GameMain.ECS.EcsSystem";

    EcsSystem() = default;

    // The class name with namespace, for Call's missing-method line; derived systems name themselves.
    virtual std::string_view ClassName() const { return kTypeName; }

    // The context's properties and methods. Without a context (or after it is gone) every operation
    // yields nothing, with an error line.
    const MethodPtr& DeclareMethod(std::string_view mId, const MethodHandler& m) override;
    const MethodPtr& GetMethod(std::string_view mId) const override;
    const MethodPtr& FindMethod(const TextId& mId) const override;
    void UndeclareMehtod(std::string_view mId, const MethodHandler& m) override;
    const MethodPtr& AttachMethod(std::string_view mId, const MethodHandler& m) override;
    Value Call(std::string_view mId, const ValueList& arguments) override;
    Value Call(const TextId& mId, const ValueList& arguments) override;
    bool IsHasProperty(std::string_view vId) const override;
    const VariablePtr& AP(std::string_view vId, const Value& value) override;
    const VariablePtr& AttatchP(std::string_view vId, const Value& value) override;
    const VariablePtr& SP(std::string_view vId, const Value& value) override;
    const VariablePtr& GP(std::string_view vId) const override;
    Value GetPropertyValue(std::string_view vId, const Value& defaultValue) const override;
    Value GetValue(std::string_view vId, const Value& defaultValue) const override;
    void SetPropertyValue(std::string_view vId, const Value& value) override;
    void SetValueT(std::string_view vId, const Value& value) override;
    void BindProperty(std::string_view vId, const VariableOnValueChanged& evt) override;
    void UnbindProperty(std::string_view vId, const VariableOnValueChanged& evt) override;

    void SetFeature(const std::shared_ptr<IFeature>& feature) override { feature_ = feature; }
    std::shared_ptr<IFeature> GetFeature() const override { return feature_.lock(); }
    void InitContext(const ContextPtr& context) override;
    // The scripts' `Context` property.
    ContextPtr GetContext() const { return context_.lock(); }

    // Gives sys this system's feature and the context, and appends it to the lists of the phases it
    // takes part in (no check for duplicates). Yields sys.
    virtual SystemPtr Add(const SystemPtr& sys, const ContextPtr& context);
    void Initialize() override;
    void Execute() override;
    void Cleanup() override;
    void TearDown() override;

    // Depth-first over the execute list: the reactive systems found, and the children of each system.
    void ActivateAllSystem();
    void DeactiveAllSystems();
    void ClearSystem();

protected:
    // The feature the children of this system belong to: this system's own feature.
    virtual std::shared_ptr<IFeature> FeatureForChildren() const { return GetFeature(); }

private:
    ICommonVarMethod* Target() const;
    Value CallFound(const MethodPtr& m, std::string_view mId, const ValueList& arguments);
    template <class Fn>
    void WalkReactive(Fn fn);

    std::weak_ptr<IFeature> feature_;
    std::weak_ptr<IContext> context_;
    ICommonVarMethod* contextSurface_ = nullptr;  // the context's surface, valid while context_ lives
    std::vector<std::shared_ptr<IInitializeSystem>> initializeSystems_;
    std::vector<std::shared_ptr<IExecuteSystem>> executeSystems_;
    std::vector<std::shared_ptr<ICleanupSystem>> cleanupSystems_;
    std::vector<std::shared_ptr<ITearDownSystem>> tearDownSystems_;
};

}  // namespace GameMain::ECS
