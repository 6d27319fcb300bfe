// First-run extraction: the version and presence checks and the copy of the package into the sandbox,
// one file per frame.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "ecs/app_const.h"
#include "ecs/module_logs.h"
#include "engine/application.h"
#include "engine/file_path.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/web_request.h"
#include "shell/app_version.h"
#include "shell/manifest.h"
#include "shell/scripts_assist.h"

namespace Scripts {
namespace {

namespace fs = std::filesystem;
using GameMain::ECS::Value;

constexpr const char* kAppVersionKey = "AppVersion";

bool OnPhone() {
    return engine::Application::isMobilePlatform();
}
bool OnAndroid() {
    return engine::Application::platform() == engine::Platform::Android;
}

// Web-style requests need an address; the package paths are plain paths everywhere but on Android.
std::string RequestUrl(const std::string& path) {
    return path.find("://") == std::string::npos ? "file://" + path : path;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(engine::FileUrlToPath(path), ec);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(engine::FileUrlToPath(path), std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Every write into the sandbox goes through a neighbouring temporary file renamed over the target, so
// the real name holds the old file or the whole new one: a disk that fills up mid-write, or a folder
// that cannot be written, leaves no half file under it.
bool ReplaceFromPart(const std::string& part, const std::string& target, std::string& error) {
    std::error_code ec;
    fs::rename(part, target, ec);
    if (!ec) return true;
    error = ec.message();
    fs::remove(part, ec);
    return false;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    std::string target = engine::FileUrlToPath(path);
    std::string part = target + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            error = "cannot write " + part;
            std::remove(part.c_str());
            return false;
        }
    }
    return ReplaceFromPart(part, target, error);
}

bool CopyWholeFile(const std::string& from, const std::string& to, std::string& error) {
    std::string target = engine::FileUrlToPath(to);
    std::string part = target + ".part";
    std::error_code ec;
    fs::copy_file(engine::FileUrlToPath(from), part, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = ec.message();
        fs::remove(part, ec);
        return false;
    }
    return ReplaceFromPart(part, target, error);
}

void MakeFolderOf(const std::string& file) {
    std::error_code ec;
    fs::path folder = fs::path(engine::FileUrlToPath(file)).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
}

std::shared_ptr<engine::WebRequest> Fetch(const std::string& path) {
    return engine::WebRequest::Get(RequestUrl(path))->Send();
}

}  // namespace

bool Assist::_CheckIsVersionUpdate() {
    std::string stored = engine::Prefs::GetString(kAppVersionKey);
    if (stored.empty()) return true;
    std::optional<AppVersion> storedVersion = ParseAppVersion(stored);
    std::optional<AppVersion> current = ParseAppVersion(AppConst::AppVersion);
    if (!storedVersion || !current) {
        // A version that cannot be compared cannot vouch for the sandbox either.
        ScriptLog::Inst().Warn(
            "The stored AppVersion '{0}' or AppConst.AppVersion '{1}' is not a version; "
            "extracting again",
            {Value(stored), Value(AppConst::AppVersion)});
        return true;
    }
    return CompareAppVersions(*current, *storedVersion) < 0;
}

bool Assist::_CheckIsNeedExtractResource() {
    std::error_code ec;
    std::string sandbox = SandBoxPath();
    bool ready = fs::is_directory(sandbox, ec) && fs::is_directory(LuaPathOnSandBox(), ec) &&
                 fs::is_regular_file(sandbox + "files.txt", ec);
    return ready || AppConst::IsDebugMode;
}

bool Assist::FileExist(const std::string& path) {
    if (!engine::IsFileUrl(path) && path.find("://") != std::string::npos) return true;
    std::error_code ec;
    return fs::exists(engine::FileUrlToPath(path), ec);
}

void Assist::UncompressedAssetBundleInPkg(Callback callback) {
    if (!Instance) {
        engine::Log::Error(
            "UncompressedAssetBundleInPkg: Scripts.Assist does not exist; the sandbox is not checked");
        return;
    }
    Instance->StartCoroutine(CheckAndExtract(std::move(callback)));
}

engine::Routine Assist::CheckAndExtract(Callback callback) {
    ScriptLog& log = ScriptLog::Inst();
    std::string manifest = InPkgPath() + "files.txt";
    if (OnPhone()) {
        if (_CheckIsVersionUpdate()) {
            log.Log("1 _CheckIsVersionUpdate");
            if (_CheckIsNeedExtractResource()) {
                log.Log("2 _CheckIsNeedExtractResource");
                std::error_code ec;
                fs::remove(SandBoxPath() + "files.txt", ec);
            }
        }
        if (!_CheckIsNeedExtractResource()) {
            log.Log("4 _CheckIsNeedExtractResource");
            auto request = Fetch(manifest);
            co_await request;
            if (request->result() != engine::WebRequestResult::Success) {
                engine::Log::Error("安卓平台:files.txt not exist:" + manifest);
                manifest = InPkgPath() + "empty.txt";
                auto fallback = Fetch(manifest);
                co_await fallback;
                if (fallback->result() != engine::WebRequestResult::Success) {
                    engine::Log::Error("安卓平台:empty.txt not exist:" + manifest);
                    engine::Log::Error("安卓平台:资源文件不存在，无法运行");
                    co_return;
                }
            }
            co_await _OnReadFileInPkg(manifest, std::move(callback));
            co_return;
        }
        log.Log("3 _CheckIsNeedExtractResource");
    } else if (!IsFile(manifest)) {
        engine::Log::Error("files.txt not exist:" + manifest);
        std::string fallback = InPkgPath() + "empty.txt";
        if (!IsFile(fallback)) {
            engine::Log::Error("empty.txt not exist:" + fallback);
            engine::Log::Error("资源文件不存在，无法运行");
            co_return;
        }
    }
    if (callback) callback();
}

engine::Routine Assist::_OnReadFileInPkg(std::string pathInPkg, Callback callback) {
    ScriptLog& log = ScriptLog::Inst();
    log.LuaLog("OnReadFileInPkg path=" + pathInPkg);
    std::string manifest;
    bool read = false;
    if (OnPhone()) {
        auto request = Fetch(pathInPkg);
        co_await request;
        if (request->result() == engine::WebRequestResult::Success) {
            manifest = request->text();
            read = true;
        }
    } else {
        read = ReadWholeFile(pathInPkg, manifest);
    }
    if (!read) {
        engine::Log::Error("读取错误,不存在该路径:" + pathInPkg);
        co_return;
    }

    const std::string inPkg = InPkgPath();
    const std::string sandbox = SandBoxPath();
    std::error_code ec;
    fs::create_directories(engine::FileUrlToPath(sandbox), ec);
    int failed = 0;
    const std::vector<ManifestLine> lines = ReadManifest(manifest);
    for (const ManifestLine& line : lines) {
        if (!line.refusal.empty()) {
            engine::Log::Error("files.txt line " + std::to_string(line.lineNumber) + ": '" +
                               engine::Printable(line.path) + "' is refused (" + line.refusal +
                               "), it would not stay inside the sandbox");
            continue;
        }
        const std::string src = inPkg + line.path;
        const std::string dst = sandbox + line.path;
        log.LuaLog("解压包内资源：" + src);
        log.LuaLog("存入为：" + dst);
        MakeFolderOf(dst);
        std::string error;
        bool written = false;
        if (OnAndroid()) {
            auto request = Fetch(src);
            co_await request;
            // A packaged file that cannot be read is not written: the sandbox keeps the copy it had
            // rather than an empty or cut-off one under the real name.
            if (request->result() != engine::WebRequestResult::Success)
                error = "the packaged file cannot be read (" + request->error() + ")";
            else
                written = WriteWholeFile(dst, request->text(), error);
        } else {
            written = CopyWholeFile(src, dst, error);
        }
        if (written) {
            log.AssistLog("Extracted {0}", {Value(line.path)});
        } else {
            ++failed;
            engine::Log::Error("Cannot write " + dst + ": " + error);
        }
        co_await engine::EndOfFrame{};
    }

    // The sandbox manifest and the stored version vouch for a whole sandbox, so an extraction that left a
    // file unwritten writes neither and takes away the manifest it had: the presence check fails and the
    // next start extracts again. The game goes on with what the sandbox holds.
    const std::string sandboxManifest = sandbox + "files.txt";
    std::string error;
    bool complete = failed == 0;
    if (complete) {
        complete = OnAndroid() ? WriteWholeFile(sandboxManifest, manifest, error)
                               : CopyWholeFile(pathInPkg, sandboxManifest, error);
        if (!complete)
            engine::Log::Error("Cannot write the sandbox manifest " + sandboxManifest + ": " + error);
    }
    if (complete) {
        engine::Prefs::SetString(kAppVersionKey, AppConst::AppVersion);
    } else {
        fs::remove(engine::FileUrlToPath(sandboxManifest), ec);
        engine::Log::Error(
            "The extraction into " + sandbox + " is incomplete" +
            (failed > 0 ? " (" + std::to_string(failed) + " file(s) unwritten)" : std::string()) +
            "; it runs again at the next start");
    }
    if (callback) callback();
}

}  // namespace Scripts
