// Range widgets: the progress bar and the slider. Both are components whose "bar" child is stretched to
// the filled part (the bar's width as built is the full width) and whose "title" child shows the value.
//
//   UiProgressBar   value in [min, max], set by code
//   UiSlider        the same, also dragged by a finger; a change made by the finger fires onChanged
#pragma once

#include <string>

#include "ui/ui_component.h"

namespace ui {

// How the "title" child shows the value: "33%", "33/100", "33", "100".
enum class ProgressTitleType { Percent, ValueAndMax, Value, Max };
bool ParseProgressTitleType(const std::string& name, ProgressTitleType& out);

// The part of [min, max] that value fills, in 0..1 (0 when the range is empty).
double RangePercent(double min, double max, double value);

class UiProgressBar : public UiComponent {
public:
    ObjectType objectType() const override { return ObjectType::ProgressBar; }
    UiProgressBar* asProgress() override { return this; }

    double min() const { return min_; }
    double max() const { return max_; }
    // The value is kept as given; only what is shown is held to the range.
    double value() const { return value_; }
    void set_min(double v);
    void set_max(double v);
    void set_value(double v);
    ProgressTitleType titleType() const { return titleType_; }
    void set_titleType(ProgressTitleType t);
    double percent() const { return RangePercent(min_, max_, value_); }

private:
    void Refresh();
    double min_ = 0, max_ = 100, value_ = 0;
    ProgressTitleType titleType_ = ProgressTitleType::Percent;
    float barFullWidth_ = -1;
};

class UiSlider : public UiComponent {
public:
    ObjectType objectType() const override { return ObjectType::Slider; }
    UiSlider* asSlider() override { return this; }

    double min() const { return min_; }
    double max() const { return max_; }
    double value() const { return value_; }
    void set_min(double v);
    void set_max(double v);
    // Setting the value from code is held to the range and does not fire onChanged.
    void set_value(double v);
    // Values chosen by the finger are rounded to whole numbers.
    bool wholeNumbers() const { return wholeNumbers_; }
    void set_wholeNumbers(bool w);
    // A touch anywhere on the slider moves the value there (otherwise only dragging does).
    bool changeOnClick() const { return changeOnClick_; }
    void set_changeOnClick(bool c) { changeOnClick_ = c; }
    ProgressTitleType titleType() const { return titleType_; }
    void set_titleType(ProgressTitleType t);
    double percent() const { return RangePercent(min_, max_, value_); }

    // Fired when the finger changed the value; the context's data is the new value.
    EventListener onChanged{"onChanged"};

    void HandleTouchBegin(const InputInfo& input) override;
    void HandleTouchMove(const InputInfo& input) override;

protected:
    bool hitAsWhole() const override { return true; }

private:
    void SetByPointer(const InputInfo& input);
    void Refresh();
    double min_ = 0, max_ = 100, value_ = 0;
    bool wholeNumbers_ = false, changeOnClick_ = true;
    ProgressTitleType titleType_ = ProgressTitleType::Percent;
    float barFullWidth_ = -1;
};

}  // namespace ui
