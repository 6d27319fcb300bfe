/*
 * Passes log calls of the framework and of the scripts to two process-wide log objects. Inst
 * creates each object on first use, and the logging methods hand their format text and arguments
 * to logger_ at the severity they stand for. Some put a channel tag in front of the text first;
 * the arguments go through untouched.
 */
#include "ecs/module_logs.h"

namespace GameMain::ECS {
namespace {

// The prefix goes in front of the format text before formatting, so braces in it would count; the
// prefixes used here have none.
std::string Prefixed(std::string_view prefix, std::string_view text) {
    // No space is added: "[Lua]" and "x={0}" make "[Lua]x={0}", and {0} still takes the first
    // argument.
    std::string s;
    s.reserve(prefix.size() + text.size());
    s.append(prefix).append(text);
    return s;
}

}  // namespace

std::atomic<DebugLevel> ECSLog::Level{DebugLevel::Full};

ECSLog& ECSLog::Inst() {
    static ECSLog* instance = new ECSLog();  // thread-safe first use; lives to the end of the process
    return *instance;
}

void ECSLog::Log(std::string_view s, const ValueList& a) { logger_.Log(s, a); }
void ECSLog::Warn(std::string_view s, const ValueList& a) { logger_.Warn(s, a); }
void ECSLog::Error(std::string_view s, const ValueList& a) { logger_.Error(s, a); }
void ECSLog::Exception(std::string_view s, const ValueList& a) { logger_.Exception(s, a); }
// The tag does not change the severity: this goes out through logger_.Log like an untagged line.
void ECSLog::LuaLog(std::string_view s, const ValueList& a) { logger_.Log(Prefixed("[Lua]", s), a); }
void ECSLog::AssistLog(std::string_view s, const ValueList& a) { logger_.Log(Prefixed("[Assist]", s), a); }

}  // namespace GameMain::ECS

namespace Scripts {

using GameMain::ECS::Prefixed;
using GameMain::ECS::ValueList;

ScriptLog& ScriptLog::Inst() {
    // Never deleted, so it is still there for code that runs while the process exits.
    static ScriptLog* instance = new ScriptLog();
    return *instance;
}

void ScriptLog::Log(std::string_view s, const ValueList& a) { logger_.Log(s, a); }
void ScriptLog::Warn(std::string_view s, const ValueList& a) { logger_.Warn(s, a); }
void ScriptLog::Error(std::string_view s, const ValueList& a) { logger_.Error(s, a); }
void ScriptLog::Exception(std::string_view s, const ValueList& a) { logger_.Exception(s, a); }
void ScriptLog::AssistLog(std::string_view s, const ValueList& a) { logger_.Log(Prefixed("[Assist]", s), a); }
void ScriptLog::StateLog(std::string_view s, const ValueList& a) { logger_.Log(Prefixed("[GameState]", s), a); }
// The three Lua methods share one tag and differ just in severity.
void ScriptLog::LuaWarn(std::string_view s, const ValueList& a) { logger_.Warn(Prefixed("[Lua]", s), a); }
void ScriptLog::LuaError(std::string_view s, const ValueList& a) { logger_.Error(Prefixed("[Lua]", s), a); }
void ScriptLog::LuaException(std::string_view s, const ValueList& a) { logger_.Exception(Prefixed("[Lua]", s), a); }

}  // namespace Scripts
