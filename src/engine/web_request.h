// Web requests: HTTP(S) GET and POST, and reads of "file://" addresses, advanced by the frame loop.
//
//   WebRequest::Get / Post   make a request; SetRequestHeader; Send() starts it in the current world
//   WebRequest::GetPicture   a GET whose body is a picture, capped at the service's picture limit
//   WebRequest               an AsyncOperation: a routine can `co_await request->Send()`
//   WebRequestResult         how it ended: success, connection error, protocol (HTTP status) error ...
//   text / data / texture    the response body as text, as bytes, or decoded as a picture
//
// Nothing here blocks a frame: transfers run on libcurl's multi interface, which WebRequestService polls
// once per frame at FramePhase::AsyncPoll, and "file://" addresses are read a bounded number of bytes per
// frame. A request starts moving in the frame after Send(), so it is never done within the frame that
// sent it. TLS certificates and host names are always verified; redirects are followed for http and
// https only, never into a local file. Time-outs (connect and total) are settings of the service.
//
// An HTTP status of 400 or more is an error: result ProtocolError, error text the status line
// ("HTTP/1.1 404 Not Found"), the body still readable. A transport failure (refused connection, time-out,
// bad certificate) is a ConnectionError with libcurl's description.
//
// Bodies are capped by what they are for: the service's limit for any body, its picture limit for
// GetPicture, and a request's own (SetMaxResponseBytes) below those. A body that would pass its cap,
// or whose announced length does, stops being read there: the request ends as a DataProcessingError and
// keeps no body, so nobody downstream holds what a server chose to send.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine.h"

namespace engine {

class Texture2D;
class WebRequestService;

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// "InProgress", "Success", ... for log lines.
const char* WebRequestResultName(WebRequestResult result);

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    // Without a "Content-Type" header the body goes as application/x-www-form-urlencoded.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body);
    static std::shared_ptr<WebRequest> GetPicture(std::string url);

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    // Adds a header (before Send). An empty value is sent as an empty header, not dropped. A name that
    // is empty or holds ':', or a name or value with a line break, would change the request itself and
    // is refused with an error line.
    void SetRequestHeader(std::string_view name, std::string_view value);
    // This request's own cap on its body, in bytes (before Send); 0: only the service's limits.
    void SetMaxResponseBytes(uint64_t bytes);

    // Starts the request in the current world and returns it, so `co_await WebRequest::Get(u)->Send()`
    // reads in one line. A second Send() is ignored.
    std::shared_ptr<WebRequest> Send();
    // Ends a request under way: result ConnectionError, error "Request aborted".
    void Abort();

    bool isDone() const override { return result_ != WebRequestResult::InProgress; }
    // Downloaded share of the body when its length is known; 1 when done.
    float progress() const override;

    WebRequestResult result() const { return result_; }
    // Empty unless the request failed.
    const std::string& error() const { return error_; }
    // The HTTP status; 0 for "file://" reads and before a response arrived.
    long responseCode() const { return responseCode_; }

    // The response body (for a failed request, whatever arrived).
    const std::string& text() const { return body_; }
    std::span<const uint8_t> data() const {
        return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
    }
    // A response header by name (any case); empty when absent.
    std::string GetResponseHeader(std::string_view name) const;

    // The body decoded as a picture, decoded once on first call. Null while under way, after an error,
    // or when the body is not an image (then textureError() says why and a warning is logged).
    std::shared_ptr<Texture2D> texture();
    const std::string& textureError() const { return textureError_; }

private:
    friend class WebRequestService;
    WebRequest(std::string method, std::string url, std::string body);

    std::string method_;
    std::string url_;
    std::string requestBody_;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    WebRequestService* service_ = nullptr;  // set while under way
    bool picture_ = false;
    uint64_t maxBytes_ = 0;  // 0: none of its own

    WebRequestResult result_ = WebRequestResult::InProgress;
    bool sent_ = false;
    std::string error_;
    long responseCode_ = 0;
    std::string body_;
    uint64_t expectedBytes_ = 0;                          // 0 when unknown
    std::map<std::string, std::string> responseHeaders_;  // lower-case names
    std::string statusLine_;

    bool textureTried_ = false;
    std::shared_ptr<Texture2D> texture_;
    std::string textureError_;
};

}  // namespace engine
