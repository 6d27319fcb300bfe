// Controller: a named set of pages of a component, one of them selected. Buttons of the component can be
// bound to a page (a radio button selects it when clicked and shows whether it is selected).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/event.h"

namespace ui {

class UiComponent;

class Controller {
public:
    // Starts on page `selected` (held to the pages; -1 when there are none), without an onChanged.
    Controller(std::string name, std::vector<std::string> pageNames, int selected = 0);

    const std::string& name() const { return name_; }
    UiComponent* parent() const { return parent_; }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Empty when the index is out of range.
    std::string GetPageName(int index) const;
    // -1 when there is no page of that name.
    int GetPageIndex(std::string_view pageName) const;
    void AddPage(std::string pageName);

    // -1 only while the controller has no pages.
    int selectedIndex() const { return selected_; }
    int previousIndex() const { return previous_; }
    // A change of page fires onChanged; the same page again does nothing; an index outside the pages is
    // refused with an error line.
    void set_selectedIndex(int index);
    std::string selectedPage() const { return GetPageName(selected_); }
    void set_selectedPage(std::string_view pageName);

    // Fired after the selected page changed; the context's data is the new index.
    EventListener onChanged{"onChanged"};

private:
    friend class UiComponent;
    std::string name_;
    std::vector<std::string> pages_;
    int selected_ = -1, previous_ = -1;
    UiComponent* parent_ = nullptr;
};

}  // namespace ui
