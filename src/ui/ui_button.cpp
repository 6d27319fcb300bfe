/*
 * Keeps a button's state and turns clicks into selection changes and controller page switches,
 * depending on its mode; title and icon are also handed to the children of those names, if
 * present.
 */
#include "ui/ui_button.h"

#include "ui/controller.h"

namespace ui {

void UiButton::set_title(const std::string& title) {
    title_ = title;
    if (auto child = GetChild("title")) child->set_text(title);
}

void UiButton::set_icon(const std::string& url) {
    icon_ = url;
    if (auto child = GetChild("icon")) child->set_icon(url);
}

void UiButton::set_selected(bool selected) {
    // Unlike a click, this neither calls onChanged nor switches the controller's page.
    selected_ = selected;
}

void UiButton::SetRelatedController(std::string controllerName, int page) {
    relatedController_ = std::move(controllerName);
    relatedPage_ = page;
    // Selection is taken from the controller's current page; a negative page means no binding.
    if (parent() && relatedPage_ >= 0)
        if (Controller* c = parent()->GetController(relatedController_))
            selected_ = c->selectedIndex() == page;
}

void UiButton::HandleTouchBegin(const InputInfo&) {
    down_ = true;
}

void UiButton::HandleTouchEnd(const InputInfo&) {
    down_ = false;
}

void UiButton::HandleClick(const InputInfo&) {
    if (mode_ == ButtonMode::Check) {
        // Flipped before the call, so listeners see the new state.
        selected_ = !selected_;
        onChanged.Call(this, selected_ ? 1 : 0);
    } else if (mode_ == ButtonMode::Radio && !selected_) {
        // Clicking a selected radio button neither clears it nor calls onChanged.
        selected_ = true;
        onChanged.Call(this, 1);
    }
    // The bound page follows the click, whatever the mode (a common button can switch pages too).
    if (parent() && relatedPage_ >= 0)
        if (Controller* c = parent()->GetController(relatedController_))
            if (relatedPage_ < c->pageCount()) c->set_selectedIndex(relatedPage_);
}

}  // namespace ui
