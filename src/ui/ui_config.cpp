#include "ui/ui_config.h"

namespace ui {

std::string UIConfig::defaultFont;
bool UIConfig::enhancedTextOutlineEffect = false;
std::string UIConfig::buttonSound;
float UIConfig::buttonSoundVolumeScale = 1.0f;

void UIConfig::Reset() {
    defaultFont.clear();
    enhancedTextOutlineEffect = false;
    buttonSound.clear();
    buttonSoundVolumeScale = 1.0f;
}

}  // namespace ui
