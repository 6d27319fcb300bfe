/*
 * Keeps page names and the index of the selected one. Selecting by name looks up the index and
 * goes through set_selectedIndex, which tells the parent component first and the onChanged
 * handlers second.
 */
#include "ui/controller.h"

#include <algorithm>

#include "engine/log.h"
#include "ui/ui_component.h"

namespace ui {

Controller::Controller(std::string name, std::vector<std::string> pageNames, int selected)
    : name_(std::move(name)), pages_(std::move(pageNames)) {
    // With no pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. With three pages, 7 becomes 2.
    if (!pages_.empty()) selected_ = std::clamp(selected, 0, pageCount() - 1);
}

std::string Controller::GetPageName(int index) const {
    return index >= 0 && index < pageCount() ? pages_[index] : std::string();
}

// Among pages of the same name the first one wins.
int Controller::GetPageIndex(std::string_view pageName) const {
    for (int i = 0; i < pageCount(); ++i)
        if (pages_[i] == pageName) return i;
    return -1;
}

void Controller::AddPage(std::string pageName) {
    pages_.push_back(std::move(pageName));
    if (selected_ < 0) selected_ = 0;
}

void Controller::set_selectedIndex(int index) {
    if (index < 0 || index >= pageCount()) {
        engine::Log::Error("Controller '" + name_ + "': page index " + std::to_string(index) +
                           " is not among its " + std::to_string(pageCount()) + " pages");
        return;
    }
    if (index == selected_) return;
    // Both indices are stored before anyone is told, so handlers read the new state, and one that
    // selects the same page again ends at the check above.
    previous_ = selected_;
    selected_ = index;
    if (parent_) parent_->HandleControllerChanged(this);
    EventContext context;
    context.data = index;
    onChanged.Call(context);
}

void Controller::set_selectedPage(std::string_view pageName) {
    int index = GetPageIndex(pageName);
    if (index < 0) {
        engine::Log::Error("Controller '" + name_ + "' has no page '" + std::string(pageName) + "'");
        return;
    }
    set_selectedIndex(index);
}

}  // namespace ui
