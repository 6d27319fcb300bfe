/*
 * Downloads pictures by address and shows them in UI loaders. HttpLoader::LoadExternal starts
 * LoadHttpImg as a coroutine on the main HttpRequest; that answers from `dic` when it holds the
 * address, and otherwise waits for the download and stores the texture. An HttpRequest must have
 * had its Awake before an https address can load, and the latest one to awake is the main one.
 */
#include "services/http_request.h"

#include "ecs/module_logs.h"
#include "engine/web_request.h"
#include "ui/ui_texture.h"

namespace Scripts {
namespace {

engine::Ref<HttpRequest> gMain;

// Searching backwards from position 0 tests only the start of the text and does not scan the rest.
bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// ---- HttpRequest ------------------------------------------------------------------------------------

HttpRequest* HttpRequest::Main() {
    return gMain.get();
}

void HttpRequest::Awake() {
    gMain = this;
}

void HttpRequest::OnDestroy() {
    // An older component destroyed after a newer one took over must not clear the newer one.
    if (gMain.get() == this) gMain = nullptr;
}

void HttpRequest::LoadImgResource(const std::string& url, Success suc, Failure fail) {
    StartCoroutine(LoadHttpImg(url, std::move(suc), std::move(fail)));
}

// Takes its arguments by value because the coroutine uses them after it has been suspended, when a
// caller's references could be dangling.
engine::Routine HttpRequest::LoadHttpImg(std::string url, Success success, Failure faill) {
    auto cached = dic.find(url);
    if (cached != dic.end()) {
        // Called before the wait, while the iterator is certain to be valid; other downloads may
        // add to `dic` during the next frame.
        if (success) success(cached->second);
        co_await engine::NextFrame{};
        co_return;
    }
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::GetPicture(url)->Send();
    co_await request;
    if (request->result() != engine::WebRequestResult::Success) {
        ScriptLog::Inst().Warn("HttpRequest: {0} failed: {1}", {url, request->error()});
        if (faill) faill();
        co_return;
    }
    std::shared_ptr<engine::Texture2D> texture = request->texture();
    // A request can succeed without yielding a texture. That counts as a failure and stores
    // nothing, so a later call downloads again.
    if (!texture) {
        if (faill) faill();
        co_return;
    }
    dic.emplace(url, texture);  // keeps the texture of an earlier download of the same address
    if (success) success(texture);
}

// ---- HttpLoader -------------------------------------------------------------------------------------

void HttpLoader::LoadExternal() {
    const std::string& address = url();
    if (StartsWith(address, "https")) {
        HttpRequest* http = HttpRequest::Main();
        if (!http) {
            ScriptLog::Inst().Error("HttpLoader: no HttpRequest component to load {0}", {address});
            onExternalLoadFailed();
            return;
        }
        // The loader may show another address, or be gone, by the time the picture arrives.
        std::weak_ptr<ui::UiObject> self = weak_from_this();
        std::string wanted = address;
        // Gives the loader only while it is alive and still wants the same address. If it moved
        // from one picture to another, the first one's result is dropped, failure included, and
        // cannot disturb the second.
        auto still = [self, wanted]() -> std::shared_ptr<HttpLoader> {
            auto loader = std::static_pointer_cast<HttpLoader>(self.lock());
            return loader && loader->url() == wanted ? loader : nullptr;
        };
        http->StartCoroutine(http->LoadHttpImg(
            wanted,
            [still](std::shared_ptr<engine::Texture2D> texture) {
                if (auto loader = still())
                    loader->onExternalLoadSuccess(std::make_shared<ui::UiTexture>(texture));
            },
            [still] {
                if (auto loader = still()) loader->onExternalLoadFailed();
            }));
    } else if (!StartsWith(address, "Assets")) {
        // Addresses starting with neither "https" nor "Assets", plain "http:" ones among them, go
        // to the base class; "Assets" ones are left alone here.
        ui::UiLoader::LoadExternal();
    }
}

}  // namespace Scripts
