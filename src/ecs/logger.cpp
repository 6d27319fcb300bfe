/*
 * Turns a format text and its arguments into one log line. Both writing loggers go through
 * WriteLine and differ only in the prefix they pass, while each method picks the level.
 */
#include "ecs/logger.h"

#include "engine/log.h"

namespace GameMain::ECS {

void WriteLine(engine::LogLevel level, std::string_view prefix, std::string_view format, const ValueList& arguments) {
    if (!engine::Log::HasListeners()) return;  // formatting a line nobody reads is most of its cost
    std::string line;
    line.reserve(prefix.size() + format.size() + 16);
    // The prefix is appended as it is and only the text after it is formatted, so braces in a
    // module name stay literal.
    line.append(prefix);
    FormatTo(line, format, arguments);
    engine::Log::Write(level, line);
}

namespace {
using engine::LogLevel;
constexpr LogLevel kInfo = LogLevel::Info, kWarning = LogLevel::Warning, kError = LogLevel::Error,
                   kException = LogLevel::Exception;
}  // namespace

ModuleLogger::ModuleLogger(std::string_view moduleName) : moduleName_("[" + std::string(moduleName) + "]") {
    // moduleName_ is already set here, so for the name "Ai" the line reads
    // "[Ai]this.ModuleName=[Ai]".
    Log("this.ModuleName=" + moduleName_);
}

void ModuleLogger::Log(std::string_view s, const ValueList& a) { WriteLine(kInfo, moduleName_, s, a); }
void ModuleLogger::Warn(std::string_view s, const ValueList& a) { WriteLine(kWarning, moduleName_, s, a); }
void ModuleLogger::Error(std::string_view s, const ValueList& a) { WriteLine(kError, moduleName_, s, a); }
void ModuleLogger::Exception(std::string_view s, const ValueList& a) { WriteLine(kException, moduleName_, s, a); }

void Logger::Log(std::string_view s, const ValueList& a) { WriteLine(kInfo, {}, s, a); }
void Logger::Warn(std::string_view s, const ValueList& a) { WriteLine(kWarning, {}, s, a); }
void Logger::Error(std::string_view s, const ValueList& a) { WriteLine(kError, {}, s, a); }
void Logger::Exception(std::string_view s, const ValueList& a) { WriteLine(kException, {}, s, a); }

}  // namespace GameMain::ECS
