// Features: named systems that own a property container and a method container of their own.
//
//   IFeature   the feature-wide properties and methods, reached by every system below the feature
//              through GetFeature()
//   Feature    the system; its children refer to it as their feature
//
// A Feature is an EcsSystem, so its own ICommonVarMethod operations reach the context, like every
// system's; the feature's containers are reached through its IFeature (AsFeature(), or GetFeature() of
// any system below it). The two surfaces share operation names, so they are two objects.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ecs/system.h"

namespace GameMain::ECS {

class IFeature {
public:
    virtual ~IFeature() = default;
    virtual void SetVariableContainer(VariableContainerPtr container) = 0;
    virtual const VariableContainerPtr& GetVariableContainer() const = 0;
    virtual void SetMethodContainer(MethodContainerPtr container) = 0;
    virtual const MethodContainerPtr& GetMethodContainer() const = 0;

    virtual const VariablePtr& GetVariable(std::string_view vId) const = 0;
    virtual const VariablePtr& ModifyVariable(std::string_view vId, const Value& value) = 0;
    virtual const VariablePtr& DeclareVariable(std::string_view vId, const Value& value) = 0;
    virtual VariablePtr RemoveVariable(std::string_view vId) = 0;
    virtual const Value& GetVariableValue(std::string_view vId) const = 0;
    template <class T>
    T GetValueT(std::string_view vId, T defaultValue) const {
        return GetVariableContainer()->GetValueT<T>(vId, defaultValue);
    }
    virtual void SetValueT(std::string_view vId, const Value& value) = 0;
    virtual void Bind(std::string_view vId, const VariableOnValueChanged& conn) = 0;
    virtual void Unbind(std::string_view vId, const VariableOnValueChanged& conn) = 0;

    virtual const MethodPtr& DeclareMethod(std::string_view mId, const MethodHandler& m) = 0;
    virtual void UndeclareMethod(std::string_view mId, const MethodHandler& m) = 0;
    virtual const MethodPtr& AttachMethod(std::string_view mId, const MethodHandler& m) = 0;
    virtual const MethodPtr& GetMethod(std::string_view mId) const = 0;
    // The typed Invoke yields the container's CallT; the untyped one drops the result.
    template <class T>
    T Invoke(std::string_view mId, const ValueList& arguments) {
        return GetMethodContainer()->CallT<T>(mId, arguments);
    }
    virtual void Invoke(std::string_view mId, const ValueList& arguments) = 0;
};

using FeaturePtr = std::shared_ptr<IFeature>;

class Feature : public EcsSystem {
public:
    // Both containers are named after the feature.
    explicit Feature(std::string featureName);

    const std::string& Name() const { return name_; }
    std::string_view ClassName() const override { return "GameMain.ECS.Feature"; }
    // This feature's IFeature; it lives as long as the feature does.
    FeaturePtr AsFeature();
    // The feature this one belongs to: itself until a parent system adds it.
    FeaturePtr GetFeature() const override;

protected:
    FeaturePtr FeatureForChildren() const override;

private:
    class Surface final : public IFeature {
    public:
        explicit Surface(const std::string& name);
        void SetVariableContainer(VariableContainerPtr c) override { variables_ = std::move(c); }
        const VariableContainerPtr& GetVariableContainer() const override { return variables_; }
        void SetMethodContainer(MethodContainerPtr c) override { methods_ = std::move(c); }
        const MethodContainerPtr& GetMethodContainer() const override { return methods_; }
        const VariablePtr& GetVariable(std::string_view vId) const override {
            return variables_->GetVariable(vId);
        }
        const VariablePtr& ModifyVariable(std::string_view vId, const Value& value) override {
            return variables_->ModifyVariable(vId, value);
        }
        const VariablePtr& DeclareVariable(std::string_view vId, const Value& value) override {
            return variables_->DeclareVariable(vId, value);
        }
        VariablePtr RemoveVariable(std::string_view vId) override { return variables_->RemoveVariable(vId); }
        const Value& GetVariableValue(std::string_view vId) const override {
            return variables_->GetVariableValue(vId);
        }
        void SetValueT(std::string_view vId, const Value& value) override {
            variables_->SetValueT(vId, value);
        }
        void Bind(std::string_view vId, const VariableOnValueChanged& conn) override {
            variables_->Bind(vId, conn);
        }
        void Unbind(std::string_view vId, const VariableOnValueChanged& conn) override {
            variables_->Unbind(vId, conn);
        }
        const MethodPtr& DeclareMethod(std::string_view mId, const MethodHandler& m) override {
            return methods_->DeclareMethod(mId, m);
        }
        void UndeclareMethod(std::string_view mId, const MethodHandler& m) override {
            methods_->UndeclareMethod(mId, m);
        }
        const MethodPtr& AttachMethod(std::string_view mId, const MethodHandler& m) override {
            return methods_->AttachMethod(mId, m);
        }
        const MethodPtr& GetMethod(std::string_view mId) const override { return methods_->GetMethod(mId); }
        void Invoke(std::string_view mId, const ValueList& arguments) override {
            methods_->Call(mId, arguments);
        }
        using IFeature::Invoke;

    private:
        VariableContainerPtr variables_;
        MethodContainerPtr methods_;
    };

    std::string name_;
    Surface surface_;
};

}  // namespace GameMain::ECS
