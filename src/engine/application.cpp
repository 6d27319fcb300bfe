/*
 * Keeps the process-wide platform, folder paths, frame rate and launcher settings, and answers
 * questions about the machine. Configure derives the folders from one root; the path getters go
 * through EnsureConfigured first, so a path asked for early still has a root. Frame rate changes
 * and quit requests are passed to the current world if there is one. The device queries read the
 * operating system or return fixed headless values, and the device identifier also relies on the
 * persistent folder.
 */
#include "engine/application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {

struct AppState {
    Platform platform = Platform::Linux;
    // An empty root means Configure has not run yet. On Android streaming carries a scheme prefix,
    // while streamingFolder stays a plain path to the same place.
    std::string root, persistent, streaming, streamingFolder, data, cache;
    int targetFrameRate = -1;
};

// Built on first use, so it is ready even for callers that run during static initialisation.
AppState& State() {
    static AppState state;
    return state;
}

// Both directions of the name lookup walk this table, so a new platform needs a row here.
constexpr std::pair<Platform, const char*> kNames[] = {
    {Platform::Linux, "linux"},
    {Platform::Android, "android"},
    {Platform::IPhone, "iphone"},
    {Platform::WindowsEditor, "windows-editor"},
    {Platform::WindowsPlayer, "windows-player"},
    {Platform::MacOS, "macos"},
};

// Keeps the platform already set and places the root under the working directory at the time of
// the first call.
void EnsureConfigured() {
    if (State().root.empty()) Application::Configure(State().platform, std::filesystem::current_path() / "qb-data");
}

}  // namespace

bool Application::runInBackground = false;
int Application::sleepTimeout = -2;
std::string Application::version = "1.0";
std::string Application::productName = "Quillabent";
std::string Application::identifier = "com.zobl.quillabent";

const char* PlatformName(Platform p) {
    for (auto& [platform, name] : kNames)
        if (platform == p) return name;
    // Reached only for a value that has no row in the table.
    return "linux";
}

// The match is exact and case-sensitive; on false, out keeps its previous value.
bool ParsePlatform(std::string_view name, Platform& out) {
    for (auto& [platform, n] : kNames)
        if (name == n) {
            out = platform;
            return true;
        }
    return false;
}

Platform Application::platform() { return State().platform; }
bool Application::isMobilePlatform() { return State().platform == Platform::Android || State().platform == Platform::IPhone; }
bool Application::isEditor() { return State().platform == Platform::WindowsEditor; }

// May be called again: the path getters return references to these same strings, so references
// held from earlier then show the new paths.
void Application::Configure(Platform platform, const std::string& dataRoot) {
    namespace fs = std::filesystem;
    AppState& s = State();
    s.platform = platform;
    std::error_code ec;
    fs::path root = fs::absolute(dataRoot, ec);
    // Normalising leaves a trailing slash in place, so the loop strips it before suffixes are
    // added: "/tmp/a/../run/" becomes "/tmp/run/", then "/tmp/run". A lone "/" is kept.
    s.root = root.lexically_normal().string();
    while (s.root.size() > 1 && s.root.back() == '/') s.root.pop_back();
    s.persistent = s.root + "/persistent";
    s.streamingFolder = s.root + "/package";
    s.streaming = platform == Platform::Android ? "file://" + s.streamingFolder : s.streamingFolder;
    s.data = s.root + "/app/Data";
    s.cache = s.root + "/cache";
    for (const std::string& dir : {s.persistent, s.streamingFolder, s.data, s.cache}) {
        // A folder that already exists is not an error. A failure is logged and the remaining
        // folders are still tried.
        fs::create_directories(dir, ec);
        if (ec) Log::Error("Cannot create the folder '" + dir + "': " + ec.message());
    }
}

const std::string& Application::dataRoot() {
    EnsureConfigured();
    return State().root;
}
const std::string& Application::persistentDataPath() {
    EnsureConfigured();
    return State().persistent;
}
const std::string& Application::streamingAssetsPath() {
    EnsureConfigured();
    return State().streaming;
}
const std::string& Application::streamingAssetsFolder() {
    EnsureConfigured();
    return State().streamingFolder;
}
const std::string& Application::dataPath() {
    EnsureConfigured();
    return State().data;
}
const std::string& Application::temporaryCachePath() {
    EnsureConfigured();
    return State().cache;
}

int Application::targetFrameRate() { return State().targetFrameRate; }

void Application::set_targetFrameRate(int fps) {
    State().targetFrameRate = fps;
    // The value is stored above in any case, so it can be set while no world exists.
    if (World* w = World::Current()) w->targetFrameRate = fps;
}

namespace {
// The transparent comparator lets GetScriptSetting search by string_view without building a
// string.
std::map<std::string, std::string, std::less<>>& ScriptSettings() {
    static std::map<std::string, std::string, std::less<>> settings;
    return settings;
}
}  // namespace

void Application::SetScriptSettings(std::map<std::string, std::string, std::less<>> settings) {
    ScriptSettings() = std::move(settings);
}

std::optional<std::string> Application::GetScriptSetting(std::string_view key) {
    auto it = ScriptSettings().find(key);
    if (it == ScriptSettings().end()) return std::nullopt;
    return it->second;
}

void Application::Quit() {
    if (World* w = World::Current()) w->Quit();
}

std::string SystemInfo::deviceModel() { return "Quillabent Desktop Host"; }

std::string SystemInfo::deviceName() {
    char host[256] = {};
    // The zeroed buffer and the one byte held back keep the name terminated even if it is cut
    // short.
    if (gethostname(host, sizeof host - 1) != 0) return "localhost";
    return host;
}

std::string SystemInfo::deviceUniqueIdentifier() {
    std::string file = Application::persistentDataPath() + "/.device-id";
    std::ifstream in(file);
    std::string id;
    // A missing file, or a first word that is not 32 characters long, leads to a new identifier
    // that replaces the file's content.
    if (in >> id && id.size() == 32) return id;
    std::random_device rd;
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    static const char* hex = "0123456789abcdef";
    id.clear();
    // The low four bits of each draw pick one hex digit.
    for (int i = 0; i < 32; ++i) id += hex[gen() & 15];
    std::ofstream out(file, std::ios::trunc);
    out << id << '\n';
    return id;
}

std::string SystemInfo::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

// The library may report 0 when the count is unknown, hence the floor of 1.
int SystemInfo::processorCount() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

int SystemInfo::systemMemorySize() {
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    // Dividing by 1024 before multiplying keeps the product small. With 4194304 pages of 4096
    // bytes: 4096 * 4096 / 1024 = 16384 MB.
    return pages > 0 && size > 0 ? static_cast<int>(pages / 1024 * size / 1024) : 0;
}

std::string SystemInfo::graphicsDeviceName() { return "Null Device"; }

std::string SystemInfo::processorType() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("model name", 0) == 0) {
            auto colon = line.find(':');
            if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
        }
    // Some processors' cpuinfo has no "model name" line; the machine architecture stands in for
    // it.
    utsname u{};
    return uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
}

int SystemInfo::graphicsMemorySize() { return 0; }
std::string SystemInfo::graphicsDeviceVendor() { return "None"; }
int SystemInfo::graphicsDeviceID() { return 0; }
std::string SystemInfo::graphicsDeviceVersion() { return "Null 1.0"; }
int SystemInfo::graphicsShaderLevel() { return 0; }
bool SystemInfo::supportsShadows() { return false; }
bool SystemInfo::supportsImageEffects() { return false; }

}  // namespace engine
