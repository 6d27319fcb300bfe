// The path properties of Scripts.Assist over the path table.
#include "ecs/module_logs.h"
#include "engine/application.h"
#include "engine/file_path.h"
#include "sdk/sdk_listener.h"
#include "settings/app_const.h"
#include "shell/scripts_assist.h"

namespace Scripts {
namespace {

using GameMain::ECS::Value;

const std::string& Property(PathKind kind, const char* logName) {
    std::optional<std::string> path = TablePath(kind, Assist::CurrentPathInputs());
    if (path) {
        Assist::m_strPath = *path;
    } else {
        ScriptLog::Inst().Log("Todo");
    }
    if (logName) ScriptLog::Inst().AssistLog(std::string(logName) + "{0}", {Value(Assist::m_strPath)});
    return Assist::m_strPath;
}

}  // namespace

std::string Assist::m_strPath;

PathInputs Assist::CurrentPathInputs() {
    PathInputs in;
    in.platform = engine::Application::platform();
    in.debug = settings::AppConst::IsDebugMode;
    in.persistent = engine::Application::persistentDataPath();
    in.streaming = engine::Application::streamingAssetsPath();
    in.data = engine::Application::dataPath();
    in.name = engine::AsciiLower(settings::AppConst::AppName);
    in.sdCard = sdk::SDKListener::GetSDCardSandBoxDirPath();
    return in;
}

const std::string& Assist::SandBoxPath() {
    return Property(PathKind::SandBoxPath, nullptr);
}
const std::string& Assist::InPkgPath() {
    return Property(PathKind::InPkgPath, nullptr);
}
const std::string& Assist::LuaPath() {
    return Property(PathKind::LuaPath, "LuaPath=");
}
const std::string& Assist::DataPath() {
    return Property(PathKind::DataPath, "DataPath=");
}
const std::string& Assist::LuaPathOnSandBox() {
    return Property(PathKind::LuaPathOnSandBox, "LuaPathOnSandBox=");
}
const std::string& Assist::LuaPathOnPkg() {
    return Property(PathKind::LuaPathOnPkg, "LuaPathOnPkg=");
}

}  // namespace Scripts
