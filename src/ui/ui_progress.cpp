/*
 * Turns a range and a value into what the user sees: a fraction in 0..1 sets the width of the
 * "bar" child, and text made from the same numbers goes to the "title" child. Setters that change
 * what is shown store their value and lay the children out again at once, through one layout
 * function that both widgets share. The slider also works backwards, from a touch position to a
 * value, which goes through its ordinary setter before listeners hear of it.
 */
#include "ui/ui_progress.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ui {
namespace {

const char* const kTitleTypeNames[] = {"Percent", "ValueAndMax", "Value", "Max"};

// Without a precision, to_chars writes the shortest text that reads back as the same double,
// whatever the locale: 33.0 gives "33" and 2.5 gives "2.5".
std::string NumberText(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string TitleText(ProgressTitleType type, double min, double max, double value) {
    switch (type) {
        case ProgressTitleType::Percent:
            // The small bias keeps 0.29 * 100 (28.999...) from showing as 28.
            return NumberText(std::floor(RangePercent(min, max, value) * 100 + 1e-9)) + "%";
        case ProgressTitleType::ValueAndMax:
            return NumberText(value) + "/" + NumberText(max);
        case ProgressTitleType::Value:
            return NumberText(value);
        case ProgressTitleType::Max:
            return NumberText(max);
    }
    return {};
}

// Stretches "bar" to the filled part and writes "title"; the bar's width when first seen is its full width.
void LayOut(UiComponent& range, float& barFullWidth, ProgressTitleType type, double min, double max,
            double value) {
    if (auto bar = range.GetChild("bar")) {
        // A negative width means not measured yet. It must be read once, before the first
        // set_width: measured on each call, a 200 wide bar at half would shrink to 100, then 50.
        if (barFullWidth < 0) barFullWidth = bar->width();
        bar->set_width(barFullWidth * static_cast<float>(RangePercent(min, max, value)));
    }
    if (auto title = range.GetChild("title")) title->set_text(TitleText(type, min, max, value));
}

}  // namespace

// The index becomes the enum value, so the name table must keep the enum's order. An unknown name
// leaves "out" untouched.
bool ParseProgressTitleType(const std::string& name, ProgressTitleType& out) {
    for (int i = 0; i < static_cast<int>(std::size(kTitleTypeNames)); ++i)
        if (name == kTitleTypeNames[i]) {
            out = static_cast<ProgressTitleType>(i);
            return true;
        }
    return false;
}

double RangePercent(double min, double max, double value) {
    // Written as a negation so that a NaN end also counts as an empty range; this also keeps the
    // division below from dividing by zero.
    if (!(max > min) || std::isnan(value)) return 0;
    return std::clamp((value - min) / (max - min), 0.0, 1.0);
}

void UiProgressBar::set_min(double v) {
    min_ = v;
    Refresh();
}
void UiProgressBar::set_max(double v) {
    max_ = v;
    Refresh();
}
void UiProgressBar::set_value(double v) {
    value_ = v;
    Refresh();
}
void UiProgressBar::set_titleType(ProgressTitleType t) {
    titleType_ = t;
    Refresh();
}
void UiProgressBar::Refresh() {
    LayOut(*this, barFullWidth_, titleType_, min_, max_, value_);
}

void UiSlider::set_min(double v) {
    min_ = v;
    Refresh();
}
void UiSlider::set_max(double v) {
    max_ = v;
    Refresh();
}
void UiSlider::set_value(double v) {
    // std::clamp needs its low end no higher than its high end, so an empty or reversed range
    // takes min_ instead.
    value_ = max_ > min_ ? std::clamp(v, min_, max_) : min_;
    Refresh();
}
void UiSlider::set_wholeNumbers(bool w) {
    wholeNumbers_ = w;
}
void UiSlider::set_titleType(ProgressTitleType t) {
    titleType_ = t;
    Refresh();
}

void UiSlider::Refresh() {
    LayOut(*this, barFullWidth_, titleType_, min_, max_, value_);
    // The grip sits at the end of the filled part.
    if (auto grip = GetChild("grip"))
        grip->set_x(static_cast<float>(percent()) * width() - grip->width() * 0.5f);
}

void UiSlider::HandleTouchBegin(const InputInfo& input) {
    if (changeOnClick_) SetByPointer(input);
}

void UiSlider::HandleTouchMove(const InputInfo& input) {
    SetByPointer(input);
}

void UiSlider::SetByPointer(const InputInfo& input) {
    if (width() <= 0 || !(max_ > min_)) return;
    float local = GlobalToLocal(input.position).x;
    double v = min_ + (max_ - min_) * std::clamp(local / width(), 0.0f, 1.0f);
    if (wholeNumbers_) v = std::round(v);
    // A finger resting on the same value, or dragged on past an end already reached, fires no
    // event.
    if (v == value_) return;
    set_value(v);
    onChanged.Call(this, value_);
}

}  // namespace ui
