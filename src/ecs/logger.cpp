#include "ecs/logger.h"

#include "engine/log.h"

namespace GameMain::ECS {

void WriteLine(int level, std::string_view prefix, std::string_view format, const ValueList& arguments) {
    std::string line;
    line.reserve(prefix.size() + format.size() + 16);
    line.append(prefix);
    FormatTo(line, format, arguments);
    engine::Log::Write(static_cast<engine::LogLevel>(level), line);
}

namespace {
constexpr int kInfo = static_cast<int>(engine::LogLevel::Info);
constexpr int kWarning = static_cast<int>(engine::LogLevel::Warning);
constexpr int kError = static_cast<int>(engine::LogLevel::Error);
constexpr int kException = static_cast<int>(engine::LogLevel::Exception);
}  // namespace

ModuleLogger::ModuleLogger(std::string_view moduleName) : moduleName_("[" + std::string(moduleName) + "]") {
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
