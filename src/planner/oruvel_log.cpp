/*
 * Passes each line straight to the module logger; Level is not consulted here, so callers filter
 * beforehand through Writes.
 */
#include "planner/oruvel_log.h"

namespace Oruvel {

std::atomic<DebugLevel> OruvelLog::Level{DebugLevel::Full};

OruvelLog& OruvelLog::Inst() {
    // Never deleted, so a thread that still logs during static destruction finds a live object.
    static OruvelLog* instance = new OruvelLog();  // created once, even when workers race to it
    return *instance;
}

void OruvelLog::Log(std::string_view s, const GameMain::ECS::ValueList& a) {
    logger_.Log(s, a);
}
void OruvelLog::Warn(std::string_view s, const GameMain::ECS::ValueList& a) {
    logger_.Warn(s, a);
}
void OruvelLog::Error(std::string_view s, const GameMain::ECS::ValueList& a) {
    logger_.Error(s, a);
}
void OruvelLog::Exception(std::string_view s, const GameMain::ECS::ValueList& a) {
    logger_.Exception(s, a);
}

}  // namespace Oruvel
