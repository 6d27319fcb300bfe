// The module loggers of the framework and the game code: ECSLog ("[ECS]") and ScriptLog ("[Scripts]").
// Each is created on first use of Inst(), once, whichever thread gets there first.
#pragma once

#include <atomic>

#include "ecs/logger.h"

namespace GameMain::ECS {

class ECSLog : public ILogger {
public:
    static ECSLog& Inst();
    // A process-wide setting for callers; the logger itself writes every call.
    static std::atomic<DebugLevel> Level;

    void Log(std::string_view sLog, const ValueList& arguments = {}) override;
    void Warn(std::string_view sWarn, const ValueList& arguments = {}) override;
    void Error(std::string_view sError, const ValueList& arguments = {}) override;
    void Exception(std::string_view sException, const ValueList& arguments = {}) override;
    void LuaLog(std::string_view sLog, const ValueList& arguments = {});     // "[Lua]" + text, information
    void AssistLog(std::string_view sLog, const ValueList& arguments = {});  // "[Assist]" + text, information

    ModuleLogger& logger() { return logger_; }

private:
    ECSLog() : logger_("ECS") {}
    ModuleLogger logger_;
};

}  // namespace GameMain::ECS

namespace Scripts {

class ScriptLog {
public:
    static ScriptLog& Inst();

    void Log(std::string_view sLog, const GameMain::ECS::ValueList& arguments = {});
    void Warn(std::string_view sWarn, const GameMain::ECS::ValueList& arguments = {});
    void Error(std::string_view sError, const GameMain::ECS::ValueList& arguments = {});
    void Exception(std::string_view sException, const GameMain::ECS::ValueList& arguments = {});
    void AssistLog(std::string_view sLog, const GameMain::ECS::ValueList& arguments = {});  // "[Assist]"
    void StateLog(std::string_view sLog, const GameMain::ECS::ValueList& arguments = {});   // "[GameState]"
    // The scripts' information lines are dropped; their warnings and errors go out with "[Lua]".
    void LuaLog(std::string_view sLog, const GameMain::ECS::ValueList& arguments = {}) {}
    void LuaWarn(std::string_view sWarn, const GameMain::ECS::ValueList& arguments = {});
    void LuaError(std::string_view sError, const GameMain::ECS::ValueList& arguments = {});
    void LuaException(std::string_view sException, const GameMain::ECS::ValueList& arguments = {});

    GameMain::ECS::ModuleLogger& logger() { return logger_; }

private:
    ScriptLog() : logger_("Scripts") {}
    GameMain::ECS::ModuleLogger logger_;
};

}  // namespace Scripts
