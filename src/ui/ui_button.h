// UiButton: a component that takes clicks as a whole. Its "title" child shows the title and its "icon"
// child (a loader) the icon; a check button toggles when clicked, a radio button selects its page of a
// controller of its parent.
#pragma once

#include <string>

#include "ui/ui_component.h"

namespace ui {

enum class ButtonMode { Common, Check, Radio };

class UiButton : public UiComponent {
public:
    ObjectType objectType() const override { return ObjectType::Button; }
    UiButton* asButton() override { return this; }

    const std::string& title() const { return title_; }
    void set_title(const std::string& title);
    std::string text() const override { return title_; }
    void set_text(const std::string& text) override { set_title(text); }
    std::string icon() const override { return icon_; }
    void set_icon(const std::string& url) override;

    ButtonMode mode() const { return mode_; }
    void set_mode(ButtonMode mode) { mode_ = mode; }
    bool selected() const { return selected_; }
    // Changing the selection from code does not fire onChanged.
    void set_selected(bool selected);
    // Pressed: a finger began on the button and has not ended.
    bool down() const { return down_; }

    // A radio button's controller (of the parent component) and page; -1 / empty: none.
    void SetRelatedController(std::string controllerName, int page);
    const std::string& relatedController() const { return relatedController_; }
    int relatedPage() const { return relatedPage_; }

    // Fired when a click changes the selection (check and radio buttons).
    EventListener onChanged{"onChanged"};

    void HandleTouchBegin(const InputInfo& input) override;
    void HandleTouchEnd(const InputInfo& input) override;
    void HandleClick(const InputInfo& input) override;

protected:
    bool hitAsWhole() const override { return true; }

private:
    std::string title_, icon_, relatedController_;
    int relatedPage_ = -1;
    ButtonMode mode_ = ButtonMode::Common;
    bool selected_ = false, down_ = false;
};

}  // namespace ui
