/*
 * Defines the toolkit's shared settings; Reset repeats the start values, so a changed default must
 * be changed in both places.
 */
#include "ui/ui_config.h"

namespace ui {

std::string UiConfig::defaultFont;
bool UiConfig::enhancedTextOutlineEffect = false;
std::string UiConfig::buttonSound;
float UiConfig::buttonSoundVolumeScale = 1.0f;

void UiConfig::Reset() {
    defaultFont.clear();
    enhancedTextOutlineEffect = false;
    buttonSound.clear();
    buttonSoundVolumeScale = 1.0f;
}

}  // namespace ui
