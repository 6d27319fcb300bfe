// Text fields: plain text and rich text (markup kept as written; the drawing side reads it).
#pragma once

#include <string>

#include "engine/math_color.h"
#include "ui/ui_object.h"

namespace ui {

// Where the lines sit in the field's rectangle.
enum class AlignType { Left, Center, Right };
enum class VertAlignType { Top, Middle, Bottom };

class UiTextField : public UiObject {
public:
    ObjectType objectType() const override { return ObjectType::Text; }
    UiTextField* asTextField() override { return this; }

    std::string text() const override { return text_; }
    void set_text(const std::string& text) override { text_ = text; }

    // A font name registered with the FontManager; empty: UiConfig's default font.
    const std::string& font() const { return font_; }
    void set_font(std::string font) { font_ = std::move(font); }
    int fontSize() const { return fontSize_; }
    void set_fontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    engine::Color color() const { return color_; }
    void set_color(engine::Color c) { color_ = c; }
    AlignType align() const { return align_; }
    void set_align(AlignType a) { align_ = a; }
    VertAlignType verticalAlign() const { return verticalAlign_; }
    void set_verticalAlign(VertAlignType a) { verticalAlign_ = a; }

private:
    std::string text_, font_;
    int fontSize_ = 24;
    engine::Color color_ = engine::Color::black();
    AlignType align_ = AlignType::Left;
    VertAlignType verticalAlign_ = VertAlignType::Top;
};

class UiRichTextField : public UiTextField {
public:
    ObjectType objectType() const override { return ObjectType::RichText; }
    UiRichTextField* asRichTextField() override { return this; }
};

}  // namespace ui
