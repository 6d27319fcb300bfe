// OruvelLog: the planning library's module logger ("[Oruvel]"), safe from the planner's worker threads.
#pragma once

#include <atomic>

#include "ecs/logger.h"

namespace Oruvel {

using GameMain::ECS::DebugLevel;

class OruvelLog : public GameMain::ECS::ILogger {
public:
    static OruvelLog& Inst();
    // The plan search and the planner threads write their detailed listings only at Full.
    static std::atomic<DebugLevel> Level;
    // Whether the library writes lines of this weight now: information needs Full, warnings Warn,
    // errors Error. Checked before a line is built, so a quiet planner formats nothing.
    static bool Writes(DebugLevel weight) { return Level.load(std::memory_order_relaxed) >= weight; }

    void Log(std::string_view sLog, const GameMain::ECS::ValueList& arguments = {}) override;
    void Warn(std::string_view sWarn, const GameMain::ECS::ValueList& arguments = {}) override;
    void Error(std::string_view sError, const GameMain::ECS::ValueList& arguments = {}) override;
    void Exception(std::string_view sException, const GameMain::ECS::ValueList& arguments = {}) override;

private:
    OruvelLog() : logger_("Oruvel") {}
    GameMain::ECS::ModuleLogger logger_;
};

}  // namespace Oruvel
