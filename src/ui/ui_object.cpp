/*
 * Implements placement, size changes, disposal and coordinate conversion for UI objects. A size
 * change is stored first, then told to the object itself and then to the owners of relations that
 * target it. Conversions between an object and the stage chain one step per parent, and the hit
 * tests depend on ParentToLocal being the exact reverse of LocalToParent.
 */
#include "ui/ui_object.h"

#include <algorithm>

#include "ui/ui_component.h"
#include "ui/ui_root.h"

namespace ui {
namespace {

// The order must match ObjectType, since the enum value is the index here and ParseObjectType
// casts the index back.
const char* const kTypeNames[] = {"component", "button", "text",     "richtext", "image",
                                  "graph",     "loader", "progress", "slider"};

}  // namespace

const char* ObjectTypeName(ObjectType type) {
    return kTypeNames[static_cast<int>(type)];
}

bool ParseObjectType(const std::string& name, ObjectType& out) {
    for (int i = 0; i < static_cast<int>(std::size(kTypeNames)); ++i)
        if (name == kTypeNames[i]) {
            out = static_cast<ObjectType>(i);
            return true;
        }
    // An unknown name leaves out untouched.
    return false;
}

UiObject::UiObject() = default;
UiObject::~UiObject() = default;

void UiObject::SetXY(float x, float y) {
    x_ = x;
    y_ = y;
}

void UiObject::SetSize(float width, float height) {
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    if (width == width_ && height == height_) return;
    // Dependents receive the difference, not the new size: going from width 100 to 120 passes dw =
    // 20. It must be taken before the fields are overwritten.
    float dw = width - width_, dh = height - height_;
    width_ = width;
    height_ = height;
    HandleSizeChanged();
    NotifySizeDependents(dw, dh);
}

void UiObject::NotifySizeDependents(float dw, float dh) {
    // A relation cycle (a follows b, b follows a) would otherwise bounce the change back for ever.
    if (notifyingDependents_) return;
    notifyingDependents_ = true;
    // The loop runs over a copy, so a dependent that adds or drops relations meanwhile cannot
    // invalidate it.
    std::vector<std::weak_ptr<UiObject>> dependents = sizeDependents_;
    for (auto& weak : dependents)
        if (std::shared_ptr<UiObject> owner = weak.lock()) owner->relations_.OnTargetSizeChanged(this, dw, dh);
    std::erase_if(sizeDependents_, [](const std::weak_ptr<UiObject>& w) { return w.expired(); });
    notifyingDependents_ = false;
}

void UiObject::SetScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}

void UiObject::SetPivot(float px, float py) {
    pivotX_ = px;
    pivotY_ = py;
}

void UiObject::set_alpha(float a) {
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

void UiObject::set_sortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    if (parent_) parent_->SortChildren();
}

void UiObject::RemoveFromParent() {
    if (parent_) parent_->RemoveChild(this);
}

// The loop checks every object below the top one; the last line checks the top itself, which must
// be a UiRoot, so a detached tree is not on stage.
bool UiObject::onStage() const {
    const UiObject* o = this;
    for (; o->parent_; o = o->parent_)
        if (!o->visible_) return false;
    return o->visible_ && dynamic_cast<const UiRoot*>(o) != nullptr;
}

void UiObject::Dispose() {
    if (disposed_) return;
    // Set first, so a nested call returns at once.
    disposed_ = true;
    RemoveFromParent();
    relations_.ClearAll();
    sizeDependents_.clear();
}

void UiObject::MakeFullScreen() {
    UiRoot& root = UiRoot::inst();
    SetSize(root.width(), root.height());
}

engine::Vector2 UiObject::LocalToParent(engine::Vector2 p) const {
    float px = pivotX_ * width_, py = pivotY_ * height_;
    // The pivot is the point that scaling leaves in place. With x 10, width 100, pivot 0.5 and
    // scale 2, local 0 goes to 10 + 50 - 100 = -40, local 50 to 60 and local 100 to 160.
    return {x_ + px + (p.x - px) * scaleX_, y_ + py + (p.y - py) * scaleY_};
}

engine::Vector2 UiObject::ParentToLocal(engine::Vector2 p) const {
    float px = pivotX_ * width_, py = pivotY_ * height_;
    // A zero scale folds the object to a point; nothing inside it can be reached.
    if (scaleX_ == 0 || scaleY_ == 0) return {-1e30f, -1e30f};
    return {px + (p.x - x_ - px) / scaleX_, py + (p.y - y_ - py) / scaleY_};
}

engine::Vector2 UiObject::LocalToGlobal(engine::Vector2 p) const {
    for (const UiObject* o = this; o; o = o->parent_) p = o->LocalToParent(p);
    return p;
}

engine::Vector2 UiObject::GlobalToLocal(engine::Vector2 p) const {
    // The parents convert first, from the top object down, which reverses the order of
    // LocalToGlobal.
    if (parent_) p = parent_->GlobalToLocal(p);
    return ParentToLocal(p);
}

engine::Rect UiObject::globalRect() const {
    engine::Vector2 a = LocalToGlobal({0, 0}), b = LocalToGlobal({width_, height_});
    // A negative scale swaps the corners: at x 0, width 100 and scale -1 about pivot 0 they are 0
    // and -100, giving left -100 and width 100.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

UiObject* UiObject::HitTest(engine::Vector2 p) {
    if (!visible_ || !touchable_) return nullptr;
    return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_ ? this : nullptr;
}

}  // namespace ui
