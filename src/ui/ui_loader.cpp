/*
 * Turns an address into shown content, either a component or picture of a package, made at once,
 * or an external picture that arrives some frames later. Each change of content first goes through
 * ClearContent, so a loader holds a texture or a component but not both. A late result is matched
 * against the current address and dropped when the loader has moved on.
 */
#include "ui/ui_loader.h"

#include "engine/application.h"
#include "engine/file_path.h"
#include "engine/log.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "ui/stage.h"
#include "ui/ui_package.h"

namespace ui {

void UiLoader::set_url(const std::string& url) {
    // This also holds after a failure: to try the same address again, set an empty one first.
    if (url == url_) return;
    ClearContent();
    url_ = url;
    if (url_.empty()) return;
    if (url_.rfind("ui://", 0) == 0) {
        LoadFromPackage();
        return;
    }
    // Set before the call, because LoadExternal may fail at once and its Failed status must
    // remain.
    status_ = LoaderStatus::Loading;
    LoadExternal();
}

void UiLoader::set_texture(NTexturePtr texture) {
    ClearContent();
    // With the address empty, a request still under way no longer matches and cannot replace this
    // picture.
    url_.clear();
    texture_ = std::move(texture);
    status_ = texture_ ? LoaderStatus::Loaded : LoaderStatus::Empty;
}

void UiLoader::ClearContent() {
    texture_.reset();
    if (component_) component_->Dispose();
    component_.reset();
    status_ = LoaderStatus::Empty;
}

void UiLoader::LoadFromPackage() {
    constexpr std::string_view kScheme = "ui://";
    std::string_view rest = std::string_view(url_).substr(kScheme.size());
    size_t slash = rest.rfind('/');
    UiPackage* pkg = slash == rest.npos ? nullptr : UiPackage::GetByName(rest.substr(0, slash));
    std::string_view item = slash == rest.npos ? std::string_view() : rest.substr(slash + 1);
    // A component wins over a picture of the same name.
    if (pkg && pkg->HasComponent(item)) {
        component_ = pkg->CreateObject(item);
    } else if (pkg) {
        if (auto picture = pkg->GetTexture(item)) texture_ = std::make_shared<UiTexture>(std::move(picture));
    }
    status_ = component_ || texture_ ? LoaderStatus::Loaded : LoaderStatus::Failed;
    if (status_ == LoaderStatus::Failed)
        engine::Log::Error("UiLoader '" + name() + "': no package item '" + url_ + "'");
}

void UiLoader::LoadExternal() {
    std::string address = url_;
    if (!engine::IsFileUrl(address)) {
        if (address.find("://") != std::string::npos) {
            engine::Log::Warning("UiLoader '" + name() + "': no loader for the address '" + url_ + "'");
            onExternalLoadFailed();
            return;
        }
        if (address.empty() || address[0] != '/')
            address = engine::Application::streamingAssetsFolder() + "/" + address;
        address = "file://" + address;
    }
    if (!engine::World::Current()) {
        engine::Log::Error("UiLoader '" + name() + "' cannot load '" + url_ + "': no world is running");
        onExternalLoadFailed();
        return;
    }
    // Read over the coming frames; the address may change (or the loader go) before the bytes arrive.
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::GetPicture(address)->Send();
    // A weak handle, so that a pending request does not keep the loader alive.
    std::weak_ptr<UiObject> self = weak_from_this();
    std::string wanted = url_;
    Stage::inst().WhenDone(request, [self, request, wanted] {
        auto loader = std::static_pointer_cast<UiLoader>(self.lock());
        if (!loader || loader->url() != wanted) return;
        std::shared_ptr<engine::Texture2D> picture =
            request->result() == engine::WebRequestResult::Success ? request->texture() : nullptr;
        if (!picture) {
            engine::Log::Warning("UiLoader '" + loader->name() + "': no picture at '" + wanted + "'" +
                                 (request->error().empty() ? "" : " (" + request->error() + ")"));
            loader->onExternalLoadFailed();
            return;
        }
        loader->onExternalLoadSuccess(std::make_shared<UiTexture>(std::move(picture)));
    });
}

void UiLoader::onExternalLoadSuccess(NTexturePtr texture) {
    // Dispose leaves the address as it is, so a late result can pass the address check and is
    // stopped here.
    if (isDisposed()) return;
    texture_ = std::move(texture);
    status_ = texture_ ? LoaderStatus::Loaded : LoaderStatus::Failed;
}

void UiLoader::onExternalLoadFailed() {
    if (isDisposed()) return;
    texture_.reset();
    status_ = LoaderStatus::Failed;
}

void UiLoader::Dispose() {
    if (isDisposed()) return;
    ClearContent();
    UiObject::Dispose();
}

}  // namespace ui
