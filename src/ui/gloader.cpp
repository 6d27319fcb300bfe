#include "ui/gloader.h"

#include "engine/application.h"
#include "engine/file_path.h"
#include "engine/log.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "ui/stage.h"
#include "ui/ui_package.h"

namespace ui {

void GLoader::set_url(const std::string& url) {
    // Setting the address it already has does nothing, even after a failure; to try again, set an
    // empty address first.
    if (url == url_) return;
    ClearContent();
    url_ = url;
    if (url_.empty()) return;
    if (url_.rfind("ui://", 0) == 0) {
        LoadFromPackage();
        return;
    }
    // Set before the call, because LoadExternal can fail at once and its Failed must not be
    // overwritten.
    status_ = LoaderStatus::Loading;
    LoadExternal();
}

void GLoader::set_texture(NTexturePtr texture) {
    ClearContent();
    // With the address gone, a request still under way no longer matches and cannot replace this
    // picture.
    url_.clear();
    texture_ = std::move(texture);
    status_ = texture_ ? LoaderStatus::Loaded : LoaderStatus::Empty;
}

void GLoader::ClearContent() {
    texture_.reset();
    if (component_) component_->Dispose();
    component_.reset();
    status_ = LoaderStatus::Empty;
}

void GLoader::LoadFromPackage() {
    constexpr std::string_view kScheme = "ui://";
    std::string_view rest = std::string_view(url_).substr(kScheme.size());
    size_t slash = rest.rfind('/');
    UIPackage* pkg = slash == rest.npos ? nullptr : UIPackage::GetByName(rest.substr(0, slash));
    std::string_view item = slash == rest.npos ? std::string_view() : rest.substr(slash + 1);
    if (pkg && pkg->HasComponent(item)) {
        component_ = pkg->CreateObject(item);
    } else if (pkg) {
        if (auto picture = pkg->GetTexture(item)) texture_ = std::make_shared<NTexture>(std::move(picture));
    }
    status_ = component_ || texture_ ? LoaderStatus::Loaded : LoaderStatus::Failed;
    if (status_ == LoaderStatus::Failed)
        engine::Log::Error("GLoader '" + name() + "': no package item '" + url_ + "'");
}

void GLoader::LoadExternal() {
    std::string address = url_;
    if (!engine::IsFileUrl(address)) {
        if (address.find("://") != std::string::npos) {
            engine::Log::Warning("GLoader '" + name() + "': no loader for the address '" + url_ + "'");
            onExternalLoadFailed();
            return;
        }
        if (address.empty() || address[0] != '/')
            address = engine::Application::streamingAssetsFolder() + "/" + address;
        address = "file://" + address;
    }
    if (!engine::World::Current()) {
        engine::Log::Error("GLoader '" + name() + "' cannot load '" + url_ + "': no world is running");
        onExternalLoadFailed();
        return;
    }
    // Read over the coming frames; the address may change (or the loader go) before the bytes arrive.
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(address)->Send();
    // Held weakly, so a pending request does not keep the loader alive.
    std::weak_ptr<GObject> self = weak_from_this();
    std::string wanted = url_;
    Stage::inst().WhenDone(request, [self, request, wanted] {
        auto loader = std::static_pointer_cast<GLoader>(self.lock());
        if (!loader || loader->url() != wanted) return;
        std::shared_ptr<engine::Texture2D> picture =
            request->result() == engine::WebRequestResult::Success ? request->texture() : nullptr;
        if (!picture) {
            engine::Log::Warning("GLoader '" + loader->name() + "': no picture at '" + wanted + "'" +
                                 (request->error().empty() ? "" : " (" + request->error() + ")"));
            loader->onExternalLoadFailed();
            return;
        }
        loader->onExternalLoadSuccess(std::make_shared<NTexture>(std::move(picture)));
    });
}

void GLoader::onExternalLoadSuccess(NTexturePtr texture) {
    // Dispose leaves url_ as it is, so a late answer can still pass the address check; this stops
    // it from refilling a disposed loader.
    if (isDisposed()) return;
    texture_ = std::move(texture);
    status_ = texture_ ? LoaderStatus::Loaded : LoaderStatus::Failed;
}

void GLoader::onExternalLoadFailed() {
    if (isDisposed()) return;
    texture_.reset();
    status_ = LoaderStatus::Failed;
}

void GLoader::Dispose() {
    if (isDisposed()) return;
    ClearContent();
    GObject::Dispose();
}

}  // namespace ui
