/*
 * Builds web requests, guards their settings and answers questions about their progress and
 * results, while WebRequestService does the transfer. A request is made by a factory, configured,
 * then sent once; settings that come after sending are refused with an error line. The response
 * state, such as the result, body and headers, is only read here.
 */
#include "engine/web_request.h"

#include "engine/file_path.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "engine/web_service.h"

namespace engine {

const char* WebRequestResultName(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress:
            return "InProgress";
        case WebRequestResult::Success:
            return "Success";
        case WebRequestResult::ConnectionError:
            return "ConnectionError";
        case WebRequestResult::ProtocolError:
            return "ProtocolError";
        case WebRequestResult::DataProcessingError:
            return "DataProcessingError";
    }
    // Reached only by a value outside the enumeration. With no default label, a compiler can warn
    // when a new result lacks a case.
    return "?";
}

WebRequest::WebRequest(std::string method, std::string url, std::string body)
    : method_(std::move(method)), url_(std::move(url)), requestBody_(std::move(body)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // Uses new because the constructor is private, out of reach of std::make_shared. The
    // shared_ptr matters: Send() calls shared_from_this(), which needs an owner.
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body) {
    return std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url), std::move(body)));
}

std::shared_ptr<WebRequest> WebRequest::GetPicture(std::string url) {
    std::shared_ptr<WebRequest> request = Get(std::move(url));
    request->picture_ = true;
    return request;
}

void WebRequest::SetMaxResponseBytes(uint64_t bytes) {
    if (sent_) {
        Log::Error("Web request '" + url_ + "': the size limit comes after Send() and is ignored");
        return;
    }
    maxBytes_ = bytes;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    // A line break would end the header's line early and turn the rest into further lines of the
    // request.
    auto breaks = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
    if (name.empty() || name.find(':') != std::string_view::npos || breaks(name) || breaks(value)) {
        Log::Error("Web request '" + url_ + "': refused the header '" + std::string(name) +
                   "': names must be non-empty without ':', and neither part may hold a line break");
        return;
    }
    if (sent_) {
        Log::Error("Web request '" + url_ + "': the header '" + std::string(name) +
                   "' comes after Send() and is ignored");
        return;
    }
    // Appended without looking for an equal name, so setting a header twice keeps both entries.
    requestHeaders_.emplace_back(std::string(name), std::string(value));
}

std::shared_ptr<WebRequest> WebRequest::Send() {
    std::shared_ptr<WebRequest> self = shared_from_this();
    if (sent_) return self;
    // Set before Start() and never cleared here, so a finished request cannot be sent again.
    sent_ = true;
    World::Require().Service<WebRequestService>().Start(self);
    return self;
}

void WebRequest::Abort() {
    if (service_) service_->Abort(*this);
}

float WebRequest::progress() const {
    if (isDone()) return 1.0f;
    if (expectedBytes_ == 0) return 0.0f;
    // 50 of 200 bytes give 0.25. The cap of 0.99 keeps 1 for requests that are done, even when all
    // the bytes are in.
    float p = float(body_.size()) / float(expectedBytes_);
    return p < 0.99f ? p : 0.99f;
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    auto it = responseHeaders_.find(AsciiLower(name));
    return it == responseHeaders_.end() ? std::string() : it->second;
}

std::shared_ptr<Texture2D> WebRequest::texture() {
    // An early call returns null without using up the single decoding attempt.
    if (textureTried_ || result_ != WebRequestResult::Success) return texture_;
    // Marked before decoding, so a body that is not an image is decoded, and warned about, only
    // once.
    textureTried_ = true;
    texture_ = Texture2D::Decode(body_, &textureError_);
    if (texture_) {
        texture_->name = url_;
    } else {
        Log::Warning("Web request '" + url_ + "': the response is not an image: " + textureError_);
    }
    return texture_;
}

}  // namespace engine
