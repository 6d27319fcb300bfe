/*
 * Loads resource bundles for a world, either spread over frames or in one blocking call, and keeps
 * the table of names in use. Both ways reserve the name first and then run the same Advance()
 * steps: read the file in chunks, open the archive, verify it, publish the bundle in names_.
 * OnPhase() drives the queued loads within a per-frame byte budget, while LoadNow() loops until
 * its load ends. A failure gives the name back, so a later attempt can reserve it again.
 */
#include "engine/bundle_service.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/bundle_archive.h"
#include "engine/file_path.h"
#include "engine/log.h"

namespace engine {

namespace {
// 1 GiB. The whole file is held in memory, so Advance() checks this before it reserves the buffer.
constexpr uint64_t kMaxBundleFileBytes = uint64_t(1) << 30;
// Every load moves at least this far in a frame, however the frame's budget was spent.
constexpr uint64_t kMinStepBytes = 64 * 1024;
}  // namespace

struct BundleService::Load {
    std::shared_ptr<AssetBundleCreateRequest> request;  // null for a load finished at once
    std::string path;                                   // as given
    std::string filePath;                               // with any "file://" removed
    std::string name;
    long long startFrame = 0;
    std::FILE* file = nullptr;
    uint64_t fileSize = 0;
    std::string bytes;
    std::unique_ptr<BundleArchive> archive;
    bool finished = false;
    std::string error;
    std::shared_ptr<AssetBundle> bundle;

    // Closes a file left open by a failed or abandoned load.
    ~Load() {
        if (file) std::fclose(file);
    }
    // Stays at or below 0.99, so progress alone does not look complete before done_ is set. Does
    // nothing for LoadNow(), which has no request.
    void SetProgress(float p) {
        if (request) request->progress_ = p < 0.99f ? p : 0.99f;
    }
};

BundleService::BundleService(World& world) : world_(world) {}

// Callers may still hold the requests, so they are ended with an error here rather than left
// waiting.
BundleService::~BundleService() {
    for (std::unique_ptr<Load>& load : loads_) {
        if (!load->request) continue;
        load->request->error_ = "the world ended before the load finished";
        load->request->done_ = true;
    }
    loads_.clear();
    UnloadAll();
}

bool BundleService::Reserve(const std::string& name, const std::string& path) {
    if (names_.count(name)) {
        Log::Error("Bundle '" + path + "' cannot be loaded: a bundle named '" + name +
                   "' is already loaded or loading");
        return false;
    }
    names_.emplace(name, nullptr);
    return true;
}

void BundleService::Release(const std::string& name) {
    auto it = names_.find(name);
    if (it == names_.end()) return;
    // The entry may hold the last reference to the bundle that is asking; let it go after the erase.
    std::shared_ptr<AssetBundle> keep = std::move(it->second);
    names_.erase(it);
}

std::shared_ptr<AssetBundleCreateRequest> BundleService::StartLoad(std::string_view path) {
    auto request = std::make_shared<AssetBundleCreateRequest>(std::string(path));
    auto load = std::make_unique<Load>();
    load->request = request;
    load->path = std::string(path);
    load->filePath = FileUrlToPath(path);
    load->name = AsciiLower(PathFileName(load->filePath));
    load->startFrame = world_.clock().frame;
    // A taken name still yields a request, already done and carrying an error, never null. A load
    // under way counts as taken too.
    if (!Reserve(load->name, load->path)) {
        request->error_ = "a bundle of that name is already loaded";
        request->done_ = true;
        return request;
    }
    loads_.push_back(std::move(load));
    return request;
}

std::shared_ptr<AssetBundle> BundleService::LoadNow(std::string_view path) {
    Load load;
    load.path = std::string(path);
    load.filePath = FileUrlToPath(path);
    load.name = AsciiLower(PathFileName(load.filePath));
    // A name that StartLoad() is still loading is taken as well, so this returns null rather than
    // waiting for that load.
    if (!Reserve(load.name, load.path)) return nullptr;
    uint64_t budget = UINT64_MAX;
    while (!Advance(load, budget, false)) {
    }
    return load.bundle;
}

void BundleService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::AsyncPoll || loads_.empty()) return;
    const long long frame = world_.clock().frame;
    uint64_t budget = settings.bytesPerFrame;
    // A finished load leaves the list before its request reports done, so a callback that starts a new
    // load of the same bundle finds the name free and the list consistent.
    for (size_t i = 0; i < loads_.size();) {
        Load& load = *loads_[i];
        // A load started in this frame waits for the next one.
        if (load.startFrame >= frame) {
            ++i;
            continue;
        }
        uint64_t share = budget > kMinStepBytes ? budget : kMinStepBytes;
        uint64_t before = share;
        bool finished = Advance(load, share, true);
        // With the budget spent, a load still gets 64 KiB. The charge is capped at what is left,
        // since the unsigned budget would wrap: 10 KiB left and 64 KiB used gives 0.
        budget -= std::min(budget, before - share);
        if (!finished) {
            ++i;
            continue;
        }
        std::unique_ptr<Load> done = std::move(loads_[i]);
        // i stays put: the next load has moved into this slot.
        loads_.erase(loads_.begin() + long(i));
        done->request->bundle_ = done->bundle;
        done->request->error_ = done->error;
        done->request->done_ = true;
    }
}

// Must not be called again after it returned true: on success archive and file are both null by
// then, so the file would be opened anew.
bool BundleService::Advance(Load& load, uint64_t& budget, bool oneStep) {
    auto fail = [&](const std::string& why) {
        load.error = why;
        Log::Error("Bundle '" + load.path + "' failed to load: " + why);
        Release(load.name);
        load.finished = true;
        return true;
    };
    if (!load.archive) {
        if (!load.file) {
            load.file = std::fopen(load.filePath.c_str(), "rb");
            if (!load.file) return fail(std::string("cannot open the file: ") + std::strerror(errno));
            struct stat st;
            // fopen can succeed on a directory, hence the check on the opened file itself.
            if (fstat(fileno(load.file), &st) != 0 || !S_ISREG(st.st_mode)) return fail("not a file");
            if (uint64_t(st.st_size) > kMaxBundleFileBytes) return fail("the file is too large");
            load.fileSize = uint64_t(st.st_size);
            load.bytes.reserve(size_t(load.fileSize));
        }
        size_t before = load.bytes.size();
        bool eof = false;
        std::string error;
        if (!ReadFileChunk(load.file, size_t(std::min<uint64_t>(budget, SIZE_MAX)), load.bytes, eof, error))
            return fail("read error: " + error);
        budget -= std::min<uint64_t>(budget, load.bytes.size() - before);
        if (!eof) {
            // Reading fills the first half of the progress: 25 MiB of 100 gives 0.125. An empty
            // file would divide by zero.
            load.SetProgress(load.fileSize ? 0.5f * float(load.bytes.size()) / float(load.fileSize) : 0.0f);
            return false;
        }
        std::fclose(load.file);
        load.file = nullptr;
        load.archive = BundleArchive::Open(std::move(load.bytes), error);
        if (!load.archive) return fail(error);
        load.SetProgress(0.5f);
        // The assets are checked from the next frame on, so a load always shows its progress once.
        if (oneStep) return false;
    }
    std::string error;
    uint64_t before = load.archive->verifiedBytes();
    BundleArchive::VerifyState state = load.archive->VerifyStep(budget, error);
    budget -= std::min<uint64_t>(budget, load.archive->verifiedBytes() - before);
    if (state == BundleArchive::VerifyState::Failed) return fail(error);
    if (state == BundleArchive::VerifyState::More) {
        uint64_t total = load.archive->totalSize();
        load.SetProgress(0.5f + 0.5f * float(load.archive->verifiedBytes()) / float(total ? total : 1));
        return false;
    }
    load.bundle.reset(new AssetBundle(load.name, load.path, std::move(load.archive)));
    load.bundle->service_ = this;
    // Replaces the null placeholder from Reserve(), which is what makes loaded() and Find() see
    // the bundle.
    names_[load.name] = load.bundle;
    load.finished = true;
    return true;
}

std::vector<std::shared_ptr<AssetBundle>> BundleService::loaded() const {
    std::vector<std::shared_ptr<AssetBundle>> out;
    for (const auto& [name, bundle] : names_)
        if (bundle) out.push_back(bundle);
    return out;
}

// Null also for a name whose load is still under way, as its entry holds null.
std::shared_ptr<AssetBundle> BundleService::Find(std::string_view name) const {
    auto it = names_.find(AsciiLower(name));
    return it == names_.end() ? nullptr : it->second;
}

void BundleService::UnloadAll() {
    // loaded() returns a copy that keeps the bundles alive, so names_ may lose entries during the
    // loop.
    for (const std::shared_ptr<AssetBundle>& bundle : loaded()) bundle->Unload();
}

}  // namespace engine
