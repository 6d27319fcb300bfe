// The frame-loop side of web requests: one libcurl multi handle per world, polled once per frame.
//
//   WebRequestService             a WorldService; moves every request on at FramePhase::AsyncPoll
//   WebRequestService::Settings   time-outs, certificate bundle, size limits
//
// Reach it as world.Service<WebRequestService>(); WebRequest::Send() uses the current world's. When the
// world ends, requests still under way end as aborted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/web_request.h"
#include "engine/world.h"

namespace engine {

class WebRequestService : public WorldService {
public:
    struct Settings {
        // 0: libcurl's own default for connecting (300 s), and no limit for the whole request.
        double connectTimeoutSeconds = 15.0;
        double timeoutSeconds = 60.0;
        // Certificate authorities to trust instead of the system's; empty: the system's store.
        std::string caBundlePath;
        // A body beyond this many bytes ends the request as a DataProcessingError (package files read
        // through "file://" are the largest: bundles).
        uint64_t maxResponseBytes = uint64_t(256) << 20;
        // The same for the bodies of WebRequest::GetPicture (avatars and other web pictures).
        uint64_t maxPictureBytes = uint64_t(16) << 20;
        // Bytes of "file://" reads per frame across all requests.
        uint64_t fileBytesPerFrame = uint64_t(8) << 20;
        // For worlds on a fixed step (headless runs): each frame waits until the transfers under way have
        // ended (each within its time-outs, the wait within kMaxSettleSeconds), so an answer lands in the
        // same frame on every run, however long the network took. Off: transfers move on between frames.
        bool settleEachFrame = false;
    };
    static constexpr double kMaxSettleSeconds = 30.0;

    explicit WebRequestService(World& world);
    ~WebRequestService() override;
    void OnPhase(FramePhase phase) override;

    // Requests not yet done.
    size_t activeCount() const { return queued_.size() + transfers_.size() + files_.size(); }

    Settings settings;

private:
    friend class WebRequest;
    struct Transfer;
    struct FileRead;

    void Start(std::shared_ptr<WebRequest> request);
    void Abort(WebRequest& request);
    void Begin(std::shared_ptr<WebRequest> request);
    void BeginTransfer(std::shared_ptr<WebRequest> request);
    void BeginFileRead(std::shared_ptr<WebRequest> request);
    void PollTransfers();
    void PollTransfersOnce();
    void PollFiles();
    void CompleteTransfer(Transfer& transfer, int curlCode);
    void Complete(WebRequest& request, WebRequestResult result, std::string error);
    // The most a request's body may hold: the smallest of the limits that apply to it.
    uint64_t MaxBytes(const WebRequest& request) const;
    // Ends a request whose body would pass its cap, letting go of what arrived.
    void CompleteTooLarge(WebRequest& request, uint64_t maxBytes);
    // libcurl's body and header callbacks; `user` is the Transfer.
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);

    World& world_;
    void* multi_ = nullptr;  // CURLM*
    struct Queued {
        std::shared_ptr<WebRequest> request;
        long long frame;
    };
    std::vector<Queued> queued_;  // sent this frame; they start in the next
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<std::unique_ptr<FileRead>> files_;
};

}  // namespace engine
