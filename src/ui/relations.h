// Relations: an object's size bound to another object's size, so a panel follows the UI root when the
// screen changes. A relation keeps the difference: when the target grows by d, the owner grows by d.
#pragma once

#include <memory>
#include <vector>

namespace ui {

class GObject;

enum class RelationType { Width, Height, Size };

class Relations {
public:
    explicit Relations(GObject* owner) : owner_(owner) {}
    Relations(const Relations&) = delete;
    Relations& operator=(const Relations&) = delete;

    // Binds the owner to the target; the same pair and type twice is one relation.
    void Add(GObject* target, RelationType type);
    void Remove(GObject* target, RelationType type);
    bool Contains(const GObject* target) const;
    void ClearAll();
    int count() const { return static_cast<int>(items_.size()); }

    // Called by a target whose size changed by (dw, dh).
    void OnTargetSizeChanged(const GObject* target, float dw, float dh);

private:
    struct Item {
        std::weak_ptr<GObject> target;
        RelationType type;
    };
    GObject* owner_;
    std::vector<Item> items_;
};

}  // namespace ui
