// UiObject: the base of everything the UI shows — placement, size, visibility, touch events, relations.
//
// Coordinates are logical UI units with the origin at the top-left and y downwards. An object's
// position is the top-left of its unscaled rectangle in its parent; scale turns about the pivot (given as
// fractions of the size). "Global" coordinates are the stage's: screen pixels, origin top-left, y down;
// the root's scale is the content scale factor, so logical units become pixels there.
//
//   UiObject          placement, visibility, alpha, touchable, sorting order, events, relations, casts
//   ObjectType       the kinds a package may name
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math_rect.h"
#include "engine/math_vector.h"
#include "ui/event.h"
#include "ui/relations.h"

namespace ui {

class UiComponent;
class UiButton;
class UiTextField;
class UiRichTextField;
class UiImage;
class UiGraph;
class UiLoader;
class UiProgressBar;
class UiSlider;

enum class ObjectType { Component, Button, Text, RichText, Image, Graph, Loader, ProgressBar, Slider };

// "component", "button", "text", "richtext", "image", "graph", "loader", "progress", "slider".
const char* ObjectTypeName(ObjectType type);
bool ParseObjectType(const std::string& name, ObjectType& out);

class UiObject : public std::enable_shared_from_this<UiObject> {
public:
    UiObject();
    virtual ~UiObject();
    UiObject(const UiObject&) = delete;
    UiObject& operator=(const UiObject&) = delete;

    virtual ObjectType objectType() const = 0;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    // Placement in the parent, logical units.
    float x() const { return x_; }
    float y() const { return y_; }
    void set_x(float v) { SetXY(v, y_); }
    void set_y(float v) { SetXY(x_, v); }
    void SetXY(float x, float y);
    engine::Vector2 xy() const { return {x_, y_}; }

    float width() const { return width_; }
    float height() const { return height_; }
    void set_width(float v) { SetSize(v, height_); }
    void set_height(float v) { SetSize(width_, v); }
    engine::Vector2 size() const { return {width_, height_}; }
    // Negative sizes become 0. Objects bound to this one by relations follow.
    void SetSize(float width, float height);

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void SetScale(float sx, float sy);
    float pivotX() const { return pivotX_; }
    float pivotY() const { return pivotY_; }
    void SetPivot(float px, float py);

    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    float alpha() const { return alpha_; }
    void set_alpha(float a);
    // A non-touchable object, and everything inside it, lets touches through to what lies under it.
    bool touchable() const { return touchable_; }
    void set_touchable(bool t) { touchable_ = t; }
    // Children with a higher sorting order lie above their siblings, whatever the order they were added.
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order);

    // Shown text and icon; what they mean depends on the kind (a button's title, a loader's url ...).
    virtual std::string text() const { return {}; }
    virtual void set_text(const std::string& text) {}
    virtual std::string icon() const { return {}; }
    virtual void set_icon(const std::string& url) {}

    UiComponent* parent() const { return parent_; }
    void RemoveFromParent();
    // True when the object is visible and every parent up to the root is too.
    bool onStage() const;
    // Removes the object from its parent and lets go of its relations and, for components, children.
    virtual void Dispose();
    bool isDisposed() const { return disposed_; }

    // Full size of the UI root, placed at the root's origin.
    void MakeFullScreen();
    Relations& relations() { return relations_; }
    void AddRelation(UiObject* target, RelationType type) { relations_.Add(target, type); }
    void RemoveRelation(UiObject* target, RelationType type) { relations_.Remove(target, type); }

    // Coordinate conversions between this object's local space, its parent's and the stage's.
    engine::Vector2 LocalToParent(engine::Vector2 p) const;
    engine::Vector2 ParentToLocal(engine::Vector2 p) const;
    engine::Vector2 LocalToGlobal(engine::Vector2 p) const;
    engine::Vector2 GlobalToLocal(engine::Vector2 p) const;
    // The object's rectangle in stage coordinates (its scaled bounds).
    engine::Rect globalRect() const;

    // The topmost touchable, visible object under a point of this object's local space, or null.
    virtual UiObject* HitTest(engine::Vector2 localPoint);

    // Casts; null when the object is not of that kind.
    virtual UiComponent* asCom() { return nullptr; }
    virtual UiButton* asButton() { return nullptr; }
    virtual UiTextField* asTextField() { return nullptr; }
    virtual UiRichTextField* asRichTextField() { return nullptr; }
    virtual UiImage* asImage() { return nullptr; }
    virtual UiGraph* asGraph() { return nullptr; }
    virtual UiLoader* asLoader() { return nullptr; }
    virtual UiProgressBar* asProgress() { return nullptr; }
    virtual UiSlider* asSlider() { return nullptr; }

    // Touch events; begin, move and end go to the object the finger first hit, and bubble up to the root
    // (a handler may stop that). A click is an end over the same object the finger began on.
    EventListener onClick{"onClick"};
    EventListener onTouchBegin{"onTouchBegin"};
    EventListener onTouchMove{"onTouchMove"};
    EventListener onTouchEnd{"onTouchEnd"};

    // The object's own response to the pointer, before its listeners run (a button presses, a slider
    // follows the finger). Called by the stage.
    virtual void HandleTouchBegin(const InputInfo& input) {}
    virtual void HandleTouchMove(const InputInfo& input) {}
    virtual void HandleTouchEnd(const InputInfo& input) {}
    virtual void HandleClick(const InputInfo& input) {}

protected:
    virtual void HandleSizeChanged() {}

private:
    friend class UiComponent;
    friend class Relations;
    void NotifySizeDependents(float dw, float dh);

    std::string name_;
    float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    float scaleX_ = 1, scaleY_ = 1, pivotX_ = 0, pivotY_ = 0;
    float alpha_ = 1;
    bool visible_ = true, touchable_ = true, disposed_ = false;
    bool notifyingDependents_ = false;
    int sortingOrder_ = 0;
    UiComponent* parent_ = nullptr;
    Relations relations_{this};
    std::vector<std::weak_ptr<UiObject>> sizeDependents_;  // owners of relations that target this object
};

}  // namespace ui
