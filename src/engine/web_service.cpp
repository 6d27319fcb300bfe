/*
 * Carries web requests from sending to their result on the frame loop's thread, without blocking
 * unless settleEachFrame is set. Start queues a request; in a later frame's AsyncPoll phase
 * OnPhase hands it to Begin, which opens either a file read or a libcurl transfer. From then on
 * PollFiles and PollTransfers move it forward frame by frame, filling the request's body directly,
 * until one of the Complete functions records the result. A request sits in one of queued_,
 * transfers_ or files_ at a time, and that container's shared_ptr keeps it alive meanwhile.
 */
#include "engine/web_service.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>

#include "engine/file_path.h"
#include "engine/log.h"

namespace engine {

namespace {

// libcurl's milliseconds. Time-outs come from settings files: one beyond what a long holds is no
// practical limit, and converting it as it is would be undefined.
long TimeoutMillis(double seconds) {
    const double ms = seconds * 1000.0;
    // Written as a negation so that NaN lands here too, along with zero and negative values. An
    // ordinary 15.0 seconds goes on to become 15000.
    if (!(ms > 0)) return 0;
    return ms >= static_cast<double>(std::numeric_limits<long>::max()) ? std::numeric_limits<long>::max()
                                                                       : static_cast<long>(ms);
}

// The least a file is offered per poll, even once the frame's byte budget is spent, so a large
// read at the front cannot hold up those behind it.
constexpr uint64_t kMinFileStep = 64 * 1024;

// libcurl's global set-up has to come before its other calls, and several worlds may each build a
// service, so the first constructor does it for the whole process.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
    return std::string(s.substr(a, b - a));
}
}  // namespace

// One HTTP request under way. libcurl holds this object's address as callback data and writes into
// errorText, so it must not move in memory: transfers_ holds pointers, and erasing from that
// vector shifts the pointers alone.
struct WebRequestService::Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // Starts out empty, which is how CompleteTransfer tells whether libcurl had anything specific
    // to say.
    char errorText[CURL_ERROR_SIZE] = {};
    uint64_t maxBytes = 0;
    bool tooLarge = false;

    // The easy handle must already be out of the multi handle when this runs. The header list goes
    // after the handle, because libcurl uses the list without copying it.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

struct WebRequestService::FileRead {
    std::shared_ptr<WebRequest> request;
    std::FILE* file = nullptr;
    uint64_t maxBytes = 0;
    ~FileRead() {
        if (file) std::fclose(file);
    }
};

size_t WebRequestService::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string& body = transfer->request->body_;
    // Checked before appending, so the body never passes the cap: with a cap of 100 bytes, 90 held
    // and 20 arriving, none of the 20 are stored. A body of exactly 100 is accepted.
    if (body.size() + n > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    body.append(data, n);
    return n;
}

// libcurl calls this once per header line, status lines included. Returning anything but the
// line's full size ends the transfer, so lines of no interest still return n.
size_t WebRequestService::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    WebRequest& request = *transfer->request;
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response (after a redirect or an interim 100): forget the previous one's headers.
        request.statusLine_ = Trim(line);
        request.responseHeaders_.clear();
        return n;
    }
    size_t colon = line.find(':');
    // The blank line that closes a header block ends up here.
    if (colon == std::string_view::npos) return n;
    std::string name = AsciiLower(Trim(line.substr(0, colon)));
    std::string value = Trim(line.substr(colon + 1));
    if (name == "content-length") {
        // Announced beyond the cap: stop before the first byte of it arrives.
        uint64_t length = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
        // The length counts only if the whole value is a number. One too big for 64 bits fails to
        // parse but is certainly beyond the cap, so it is refused as well; other malformed values
        // are left to the check in OnBody.
        if ((ec == std::errc() && end == value.data() + value.size() && length > transfer->maxBytes) ||
            ec == std::errc::result_out_of_range) {
            transfer->tooLarge = true;
            return 0;
        }
    }
    // Names are stored in lower case, so lookups need lower case too. When a name is repeated, the
    // last value replaces the earlier ones.
    request.responseHeaders_[std::move(name)] = std::move(value);
    return n;
}

WebRequestService::WebRequestService(World& world) : world_(world) {
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) Log::Error("Web requests: cannot create the transfer handle; every request will fail");
}

// Ends what is still waiting or running, so that no request is left pointing at a service that is
// gone. Transfers leave the multi handle before their easy handles are cleaned up, and the multi
// handle itself goes last.
WebRequestService::~WebRequestService() {
    for (Queued& q : queued_) Complete(*q.request, WebRequestResult::ConnectionError, "Request aborted");
    queued_.clear();
    for (std::unique_ptr<Transfer>& t : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        Complete(*t->request, WebRequestResult::ConnectionError, "Request aborted");
    }
    transfers_.clear();
    for (std::unique_ptr<FileRead>& f : files_)
        Complete(*f->request, WebRequestResult::ConnectionError, "Request aborted");
    files_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// The frame number stored here is what makes the request wait: OnPhase takes it only once the
// clock has moved past that frame.
void WebRequestService::Start(std::shared_ptr<WebRequest> request) {
    request->service_ = this;
    queued_.push_back({std::move(request), world_.clock().frame});
}

// The single place where a request ends. Clearing service_ cuts its link back here, so the caller
// must have taken it out of the containers, or be about to, and must hold a reference during the
// call.
void WebRequestService::Complete(WebRequest& request, WebRequestResult result, std::string error) {
    request.service_ = nullptr;
    request.error_ = std::move(error);
    request.result_ = result;
}

// A picture request with its own limit of 1 MiB gets min(256, 16, 1) = 1 MiB under the default
// settings. A request limit of 0 means it has none of its own. The result is fixed when the
// request begins, so later changes to the settings leave running requests alone.
uint64_t WebRequestService::MaxBytes(const WebRequest& request) const {
    uint64_t most = settings.maxResponseBytes;
    if (request.picture_) most = std::min(most, settings.maxPictureBytes);
    if (request.maxBytes_ > 0) most = std::min(most, request.maxBytes_);
    return most;
}

void WebRequestService::CompleteTooLarge(WebRequest& request, uint64_t maxBytes) {
    // Swapping with a temporary gives the memory back at once; clear() would keep the capacity.
    std::string().swap(request.body_);
    Complete(request, WebRequestResult::DataProcessingError,
             "The response is larger than " + std::to_string(maxBytes) + " bytes");
}

// Looks for the request by address in the three containers and does nothing if it is in none of
// them.
void WebRequestService::Abort(WebRequest& request) {
    for (size_t i = 0; i < queued_.size(); ++i) {
        if (queued_[i].request.get() != &request) continue;
        // The queue may hold the last reference, and Complete still writes to the request after
        // the erase.
        std::shared_ptr<WebRequest> keep = queued_[i].request;
        queued_.erase(queued_.begin() + long(i));
        Complete(request, WebRequestResult::ConnectionError, "Request aborted");
        return;
    }
    for (size_t i = 0; i < transfers_.size(); ++i) {
        if (transfers_[i]->request.get() != &request) continue;
        std::unique_ptr<Transfer> t = std::move(transfers_[i]);
        transfers_.erase(transfers_.begin() + long(i));
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        Complete(request, WebRequestResult::ConnectionError, "Request aborted");
        return;
    }
    for (size_t i = 0; i < files_.size(); ++i) {
        if (files_[i]->request.get() != &request) continue;
        std::unique_ptr<FileRead> f = std::move(files_[i]);
        files_.erase(files_.begin() + long(i));
        Complete(request, WebRequestResult::ConnectionError, "Request aborted");
        return;
    }
}

void WebRequestService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::AsyncPoll) return;
    const long long frame = world_.clock().frame;
    // Due requests are moved out first and begun in the order they were sent. One sent during
    // frame 10 is stamped 10, stays queued through that frame's poll and begins in frame 11.
    std::vector<Queued> starting;
    for (size_t i = 0; i < queued_.size();) {
        if (queued_[i].frame < frame) {
            starting.push_back(std::move(queued_[i]));
            queued_.erase(queued_.begin() + long(i));
        } else {
            ++i;
        }
    }
    for (Queued& q : starting) Begin(std::move(q.request));
    PollFiles();
    PollTransfers();
}

void WebRequestService::Begin(std::shared_ptr<WebRequest> request) {
    if (IsFileUrl(request->url_)) {
        BeginFileRead(std::move(request));
    } else {
        BeginTransfer(std::move(request));
    }
}

void WebRequestService::BeginFileRead(std::shared_ptr<WebRequest> request) {
    const std::string path = FileUrlToPath(request->url_);
    if (request->method_ != "GET") {
        Complete(*request, WebRequestResult::ConnectionError, "A file:// address can only be read with GET");
        return;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        Complete(*request, WebRequestResult::ConnectionError,
                 "Cannot read the file '" + path + "': " + std::strerror(errno));
        return;
    }
    // Asked of the open file rather than the path, so the answer is about the very file that will
    // be read. The type check is needed because opening a directory for reading can succeed.
    struct stat st;
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(file);
        Complete(*request, WebRequestResult::ConnectionError,
                 "Cannot read the file '" + path + "': not a file");
        return;
    }
    const uint64_t maxBytes = MaxBytes(*request);
    if (uint64_t(st.st_size) > maxBytes) {
        std::fclose(file);
        Complete(*request, WebRequestResult::DataProcessingError,
                 "The file '" + path + "' is larger than " + std::to_string(maxBytes) + " bytes");
        return;
    }
    request->expectedBytes_ = uint64_t(st.st_size);
    auto read = std::make_unique<FileRead>();
    read->request = std::move(request);
    // The FileRead closes the file from here on; the early returns above have to do it themselves.
    read->file = file;
    read->maxBytes = maxBytes;
    files_.push_back(std::move(read));
}

// Shares the frame's byte budget among the open files in order. With 100 KiB left, the first file
// is offered all of it; if it takes that much, the following ones are offered kMinFileStep each.
void WebRequestService::PollFiles() {
    uint64_t budget = settings.fileBytesPerFrame;
    for (size_t i = 0; i < files_.size();) {
        FileRead& f = *files_[i];
        uint64_t share = std::max(budget, kMinFileStep);
        size_t before = f.request->body_.size();
        bool eof = false;
        std::string error;
        bool ok = ReadFileChunk(f.file, size_t(share), f.request->body_, eof, error);
        // Clamped because a file may read more than the budget still held, and an unsigned
        // subtraction would wrap round to a huge number.
        budget -= std::min<uint64_t>(budget, f.request->body_.size() - before);
        const bool tooLarge = f.request->body_.size() > f.maxBytes;  // the file grew while it was read
        if (ok && !eof && !tooLarge) {
            ++i;
            continue;
        }
        // The erase brings the next file to position i, so the index stays where it is.
        std::unique_ptr<FileRead> done = std::move(files_[i]);
        files_.erase(files_.begin() + long(i));
        if (tooLarge) {
            CompleteTooLarge(*done->request, done->maxBytes);
        } else if (ok) {
            Complete(*done->request, WebRequestResult::Success, {});
        } else {
            Complete(*done->request, WebRequestResult::ConnectionError,
                     "Cannot read the file '" + FileUrlToPath(done->request->url_) + "': " + error);
        }
    }
}

void WebRequestService::BeginTransfer(std::shared_ptr<WebRequest> request) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->maxBytes = MaxBytes(*t->request);
    WebRequest& r = *t->request;
    // Without a multi handle nothing could drive the transfer, so it fails the same way as a
    // missing easy handle.
    t->easy = multi_ ? curl_easy_init() : nullptr;
    if (!t->easy) {
        Complete(r, WebRequestResult::ConnectionError, "Cannot create a transfer");
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url_.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caBundlePath.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings.caBundlePath.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, TimeoutMillis(settings.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, TimeoutMillis(settings.timeoutSeconds));
    // Keeps libcurl from using signals for its time-outs, which would disturb a process with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (r.method_ == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl sends the body from the request's own memory without copying it, so requestBody_
        // must stay unchanged until the transfer ends. The explicit size lets the body contain
        // zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.requestBody_.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.requestBody_.data());
        // The body goes at once rather than after a wait for the server's "100 Continue".
        t->headers = curl_slist_append(t->headers, "Expect:");
    }
    for (const auto& [name, value] : r.requestHeaders_) {
        // "Name:" alone would tell libcurl to drop the header; "Name;" sends it empty.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
    // The transfer was never added, so letting it go out of scope here frees the handle and the
    // headers.
    if (added != CURLM_OK) {
        Complete(r, WebRequestResult::ConnectionError, curl_multi_strerror(added));
        return;
    }
    transfers_.push_back(std::move(t));
}

void WebRequestService::PollTransfers() {
    if (transfers_.empty()) return;
    if (!settings.settleEachFrame) {
        PollTransfersOnce();
        return;
    }
    CURLM* multi = static_cast<CURLM*>(multi_);
    // Once this passes, unfinished transfers stay in the list and are taken up again next frame.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(kMaxSettleSeconds);
    PollTransfersOnce();
    while (!transfers_.empty() && std::chrono::steady_clock::now() < giveUp) {
        // Sleeps until there is network activity, but for 50 ms at most, so the deadline is looked
        // at regularly.
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
        PollTransfersOnce();
    }
}

void WebRequestService::PollTransfersOnce() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    for (std::unique_ptr<Transfer>& t : transfers_) {
        curl_off_t length = -1;
        // The length is -1 while the server has not announced one; expectedBytes_ then keeps its
        // earlier value.
        if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
            t->request->expectedBytes_ = uint64_t(length);
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Handle and result are copied out now, because the message is no longer valid once the
        // handle is removed from the multi handle.
        CURL* easy = msg->easy_handle;
        int code = int(msg->data.result);
        for (size_t i = 0; i < transfers_.size(); ++i) {
            if (transfers_[i]->easy != easy) continue;
            std::unique_ptr<Transfer> done = std::move(transfers_[i]);
            transfers_.erase(transfers_.begin() + long(i));
            curl_multi_remove_handle(multi, easy);
            CompleteTransfer(*done, code);
            break;
        }
    }
}

void WebRequestService::CompleteTransfer(Transfer& t, int curlCode) {
    WebRequest& r = *t.request;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.responseCode_ = status;
    CURLcode code = CURLcode(curlCode);
    if (code == CURLE_OK) {
        // libcurl counts a finished exchange as a success whatever the status, so error statuses
        // are sorted out here: 404 becomes a ProtocolError carrying the server's status line,
        // while 204 is a Success. The body is kept either way.
        if (status >= 400) {
            std::string line = r.statusLine_.empty() ? "HTTP " + std::to_string(status) : r.statusLine_;
            Complete(r, WebRequestResult::ProtocolError, line);
        } else {
            Complete(r, WebRequestResult::Success, {});
        }
        return;
    }
    // Both callbacks refuse data by returning 0, which libcurl reports as a write error; the flag
    // says that the size cap was the reason.
    if (code == CURLE_WRITE_ERROR && t.tooLarge) {
        CompleteTooLarge(r, t.maxBytes);
        return;
    }
    std::string text = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
    Complete(r, WebRequestResult::ConnectionError, Trim(text));
}

}  // namespace engine
