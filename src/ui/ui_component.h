// UiComponent: a container of UI objects, with controllers and transitions. Panels, buttons, progress bars
// and sliders are components.
//
//   children     kept in drawing order: later ones lie above earlier ones; sorting order comes first
//   lookup       GetChild(name), GetChildAt(index), GetChildByPath("n6.n7") through nested components
//   opaque       an opaque component catches touches on its empty area; otherwise only its children do
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ui_object.h"

namespace ui {

class Controller;
class Transition;

class UiComponent : public UiObject {
public:
    UiComponent();
    ~UiComponent() override;

    ObjectType objectType() const override { return ObjectType::Component; }
    UiComponent* asCom() override { return this; }

    // Adds (or moves) the child to the top of its sorting order; returns it. A child that already has a
    // parent leaves it first. An object cannot hold itself or one of its parents.
    UiObject* AddChild(std::shared_ptr<UiObject> child);
    UiObject* AddChildAt(std::shared_ptr<UiObject> child, int index);
    void RemoveChild(UiObject* child, bool dispose = false);
    void RemoveChildAt(int index, bool dispose = false);
    void RemoveChildren(bool dispose = false);

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<UiObject>>& children() const { return children_; }
    // Null (no log) when the index or name is not there; GetChild gives the first child of that name.
    std::shared_ptr<UiObject> GetChildAt(int index) const;
    std::shared_ptr<UiObject> GetChild(std::string_view name) const;
    // Names separated by '.', each looked up in the component the previous one names.
    std::shared_ptr<UiObject> GetChildByPath(std::string_view path) const;
    int GetChildIndex(const UiObject* child) const;

    bool opaque() const { return opaque_; }
    void set_opaque(bool o) { opaque_ = o; }

    Controller* AddController(std::shared_ptr<Controller> controller);
    Controller* GetController(std::string_view name) const;
    Controller* GetControllerAt(int index) const;
    const std::vector<std::shared_ptr<Controller>>& controllers() const { return controllers_; }

    Transition* AddTransition(std::shared_ptr<Transition> transition);
    Transition* GetTransition(std::string_view name) const;
    const std::vector<std::shared_ptr<Transition>>& transitions() const { return transitions_; }

    UiObject* HitTest(engine::Vector2 localPoint) override;
    void Dispose() override;

    // A controller of this component changed page: buttons bound to it follow. Called by Controller.
    void HandleControllerChanged(Controller* controller);

protected:
    // Buttons and sliders take a touch anywhere on them as their own, not their parts'.
    virtual bool hitAsWhole() const { return false; }

private:
    friend class UiObject;
    void SortChildren();

    std::vector<std::shared_ptr<UiObject>> children_;
    std::vector<std::shared_ptr<Controller>> controllers_;
    std::vector<std::shared_ptr<Transition>> transitions_;
    bool opaque_ = false;
};

// The object as a T (a shared handle), or null.
template <class T>
std::shared_ptr<T> As(const std::shared_ptr<UiObject>& object) {
    return std::dynamic_pointer_cast<T>(object);
}

}  // namespace ui
