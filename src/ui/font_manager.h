// Fonts by name: text fields name a font, the game registers the fonts it ships under those names.
//
//   BaseFont      a font known to the toolkit by name
//   DynamicFont   a font drawn from an outline font asset at any size
//   FontManager   the process-wide registry of fonts by alias
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ui {

class BaseFont {
public:
    explicit BaseFont(std::string name) : name_(std::move(name)) {}
    virtual ~BaseFont() = default;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

class DynamicFont : public BaseFont {
public:
    // source: the font asset (a bundle asset or file name) the glyphs come from.
    DynamicFont(std::string name, std::string source)
        : BaseFont(std::move(name)), source_(std::move(source)) {}
    const std::string& source() const { return source_; }

private:
    std::string source_;
};

struct FontManager {
    // Registers the font under the alias (the font's own name when the alias is empty); a font already
    // under that alias is replaced.
    static void RegisterFont(std::shared_ptr<BaseFont> font, std::string_view alias = {});
    static void UnregisterFont(std::string_view alias);
    // The font under that alias, or null.
    static std::shared_ptr<BaseFont> GetFont(std::string_view alias);
    static void Clear();
};

}  // namespace ui
