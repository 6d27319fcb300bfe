// Relations: an object's size bound to another object's size, so a panel follows the UI root when the
// screen changes. A relation keeps the difference: when the target grows by d, the owner grows by d.
#pragma once

#include <memory>
#include <vector>

namespace ui {

class UiObject;

enum class RelationType { Width, Height, Size };

class Relations {
public:
    explicit Relations(UiObject* owner) : owner_(owner) {}
    Relations(const Relations&) = delete;
    Relations& operator=(const Relations&) = delete;

    // Binds the owner to the target; the same pair and type twice is one relation.
    void Add(UiObject* target, RelationType type);
    void Remove(UiObject* target, RelationType type);
    bool Contains(const UiObject* target) const;
    void ClearAll();
    int count() const { return static_cast<int>(items_.size()); }

    // Called by a target whose size changed by (dw, dh).
    void OnTargetSizeChanged(const UiObject* target, float dw, float dh);

private:
    struct Item {
        std::weak_ptr<UiObject> target;
        RelationType type;
    };
    UiObject* owner_;
    std::vector<Item> items_;
};

}  // namespace ui
