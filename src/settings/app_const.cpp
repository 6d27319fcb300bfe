/*
 * Holds the storage and starting values of the settings, and a reset that assigns them again. The
 * values are written twice, so a changed default must be changed in both places.
 */
#include "settings/app_const.h"

#include "engine/application.h"

namespace settings {

bool AppConst::IsResourceEditorMode = false;
bool AppConst::IsStandaloneMode = true;
bool AppConst::IsDebugMode = true;
std::string AppConst::AppVersion = "1.0.0";
float AppConst::ScreenWidth = 750;
float AppConst::ScreenHeight = 1334;
bool AppConst::isAdvertising = false;
std::string AppConst::PlayerInfo;
std::string AppConst::AvatarUrl;
int64_t AppConst::ServerTime = 0;
bool AppConst::isWhite = true;

void AppConst::ResetForPlatform() {
    IsResourceEditorMode = false;
    IsStandaloneMode = true;
    // The one value that depends on the platform; until this runs, IsDebugMode is true on Android
    // too.
    IsDebugMode = engine::Application::platform() != engine::Platform::Android;
    AppVersion = "1.0.0";
    ScreenWidth = 750;
    ScreenHeight = 1334;
    isAdvertising = false;
    PlayerInfo.clear();
    AvatarUrl.clear();
    ServerTime = 0;
    isWhite = true;
}

}  // namespace settings
