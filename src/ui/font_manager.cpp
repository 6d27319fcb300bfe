/*
 * Keeps one map from alias to shared font for the whole process, which the FontManager calls read
 * and change with no lock. A font handed out stays alive with its holder after it is unregistered
 * or replaced.
 */
#include "ui/font_manager.h"

#include <map>

#include "engine/log.h"

namespace ui {
namespace {

// Built on first use, so a font can be registered during static initialisation.
std::map<std::string, std::shared_ptr<BaseFont>, std::less<>>& Fonts() {
    static std::map<std::string, std::shared_ptr<BaseFont>, std::less<>> fonts;
    return fonts;
}

}  // namespace

void FontManager::RegisterFont(std::shared_ptr<BaseFont> font, std::string_view alias) {
    if (!font) {
        engine::Log::Error("FontManager.RegisterFont: no font given for '" + std::string(alias) + "'");
        return;
    }
    // The key is copied out before the move below empties the pointer.
    std::string key(alias.empty() ? std::string_view(font->name()) : alias);
    Fonts()[key] = std::move(font);
}

void FontManager::UnregisterFont(std::string_view alias) {
    auto it = Fonts().find(alias);
    if (it != Fonts().end()) Fonts().erase(it);
}

std::shared_ptr<BaseFont> FontManager::GetFont(std::string_view alias) {
    auto it = Fonts().find(alias);
    return it == Fonts().end() ? nullptr : it->second;
}

void FontManager::Clear() {
    Fonts().clear();
}

}  // namespace ui
