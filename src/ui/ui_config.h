// UiConfig: process-wide settings of the UI toolkit, set once at start-up.
#pragma once

#include <string>

namespace ui {

struct UiConfig {
    // The font of text fields that name none (a FontManager name).
    static std::string defaultFont;
    // Outlines drawn with more samples so thick outlines stay closed.
    static bool enhancedTextOutlineEffect;
    // The sound a button click plays (an audio asset name; empty: none) and its volume factor.
    static std::string buttonSound;
    static float buttonSoundVolumeScale;
    // Back to the values at start.
    static void Reset();
};

}  // namespace ui
