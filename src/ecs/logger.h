// Loggers: format a "{0}" text with its arguments and write one line to the engine's log.
//
//   ILogger          Log / Warn / Error / Exception (information, warning, error, exception entries)
//   ModuleLogger     puts "[Module]" in front of every line
//   Logger           writes the formatted text as it is
//   EmptyLogger      writes nothing, keeps an unbracketed module name
//   FrameworkLogger  writes nothing
//   DebugLevel       None < Error < Warn < Full, the detail setting of ECSLog and OruvelLog
//
// Safe from any thread: each line is built in storage local to the call.
#pragma once

#include <string>
#include <string_view>

#include "ecs/value.h"
#include "engine/log.h"

namespace GameMain::ECS {

enum class DebugLevel { None = 0, Error = 1, Warn = 2, Full = 3 };

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Log(std::string_view sLog, const ValueList& arguments = {}) = 0;
    virtual void Warn(std::string_view sWarn, const ValueList& arguments = {}) = 0;
    virtual void Error(std::string_view sError, const ValueList& arguments = {}) = 0;
    virtual void Exception(std::string_view sException, const ValueList& arguments = {}) = 0;
};

class ModuleLogger : public ILogger {
public:
    // Stores "[" + moduleName + "]" and writes "this.ModuleName=[moduleName]" as its first line.
    explicit ModuleLogger(std::string_view moduleName);
    void Log(std::string_view sLog, const ValueList& arguments = {}) override;
    void Warn(std::string_view sWarn, const ValueList& arguments = {}) override;
    void Error(std::string_view sError, const ValueList& arguments = {}) override;
    void Exception(std::string_view sException, const ValueList& arguments = {}) override;

    const std::string& ModuleName() const { return moduleName_; }
    void SetModuleName(std::string name) { moduleName_ = std::move(name); }

private:
    std::string moduleName_;
};

class Logger : public ILogger {
public:
    void Log(std::string_view sLog, const ValueList& arguments = {}) override;
    void Warn(std::string_view sWarn, const ValueList& arguments = {}) override;
    void Error(std::string_view sError, const ValueList& arguments = {}) override;
    void Exception(std::string_view sException, const ValueList& arguments = {}) override;
};

class EmptyLogger : public ILogger {
public:
    explicit EmptyLogger(std::string moduleName = {}) : moduleName_(std::move(moduleName)) {}
    void Log(std::string_view, const ValueList& = {}) override {}
    void Warn(std::string_view, const ValueList& = {}) override {}
    void Error(std::string_view, const ValueList& = {}) override {}
    void Exception(std::string_view, const ValueList& = {}) override {}

    const std::string& ModuleName() const { return moduleName_; }
    void SetModuleName(std::string name) { moduleName_ = std::move(name); }

private:
    std::string moduleName_;
};

class FrameworkLogger : public ILogger {
public:
    void Log(std::string_view, const ValueList& = {}) override {}
    void Warn(std::string_view, const ValueList& = {}) override {}
    void Error(std::string_view, const ValueList& = {}) override {}
    void Exception(std::string_view, const ValueList& = {}) override {}
};

// Writes prefix + the formatted text at a level; the shared step of every writing logger.
void WriteLine(engine::LogLevel level, std::string_view prefix, std::string_view format, const ValueList& arguments);

}  // namespace GameMain::ECS
