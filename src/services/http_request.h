// Web pictures: the avatars and other images the UI shows from web addresses.
//
//   HttpRequest   "Scripts.HttpRequest", on the start-up object: downloads a picture once per address and
//                 keeps the decoded texture for the rest of the run
//   HttpLoader    the UI toolkit's loader class the game installs: "https" addresses go to HttpRequest,
//                 addresses starting with "Assets" show nothing, every other one loads as the toolkit's
//                 own loader does
//
// A download is a web request polled by the frame loop; its routine runs on the HttpRequest component.
// An address already in the cache is answered at once. Two first requests for one address that overlap
// both download, and the first to finish is cached. Errors, error statuses and bodies that are not
// pictures end in the failure callback. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/texture.h"
#include "ui/ui_loader.h"

namespace Scripts {

class HttpRequest : public engine::Component {
    ENGINE_COMPONENT("Scripts.HttpRequest")

public:
    using Success = std::function<void(std::shared_ptr<engine::Texture2D>)>;
    using Failure = std::function<void()>;

    HttpRequest() { SetCallbacks(0); }

    // A slot the scripts may fill; nothing native sets or reads it.
    static inline engine::Ref<HttpRequest> Inst_;

    // Fetches the picture at `url`: suc(texture) on success, fail() on failure.
    void LoadImgResource(const std::string& url, Success suc, Failure fail);

    // The component created last, which HttpLoader hands its addresses to; null when there is none.
    static HttpRequest* Main();
    bool IsCached(const std::string& url) const { return dic.count(url) > 0; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class HttpLoader;
    engine::Routine LoadHttpImg(std::string url, Success success, Failure faill);

    std::unordered_map<std::string, std::shared_ptr<engine::Texture2D>> dic;
};

class HttpLoader : public ui::UiLoader {
protected:
    void LoadExternal() override;
};

}  // namespace Scripts
