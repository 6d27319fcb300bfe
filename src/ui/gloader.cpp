#include "ui/gloader.h"

#include <fstream>
#include <sstream>

#include "engine/application.h"
#include "engine/log.h"
#include "ui/image_decode.h"
#include "ui/ui_package.h"

namespace ui {

void GLoader::set_url(const std::string& url) {
    if (url == url_) return;
    ClearContent();
    url_ = url;
    if (url_.empty()) return;
    if (url_.rfind("ui://", 0) == 0) {
        LoadFromPackage();
        return;
    }
    status_ = LoaderStatus::Loading;
    LoadExternal();
}

void GLoader::set_texture(NTexturePtr texture) {
    ClearContent();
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
    component_ = UIPackage::CreateObjectFromURL(url_);
    status_ = component_ ? LoaderStatus::Loaded : LoaderStatus::Failed;
}

void GLoader::LoadExternal() {
    std::string path = url_;
    if (path.rfind("file://", 0) == 0) {
        path = path.substr(7);
    } else if (path.find("://") != std::string::npos) {
        engine::Log::Warning("GLoader '" + name() + "': no loader for the address '" + url_ + "'");
        onExternalLoadFailed();
        return;
    }
    if (path.empty() || path[0] != '/') path = engine::Application::streamingAssetsFolder() + "/" + path;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    if (in) bytes << in.rdbuf();
    NTexturePtr texture = in ? DecodeImage(bytes.str(), url_) : nullptr;
    if (!texture) {
        engine::Log::Warning("GLoader '" + name() + "': no picture at '" + url_ + "'");
        onExternalLoadFailed();
        return;
    }
    onExternalLoadSuccess(std::move(texture));
}

void GLoader::onExternalLoadSuccess(NTexturePtr texture) {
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
