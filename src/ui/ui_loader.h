// UiLoader: shows a picture (or a package component) named by an address.
//
//   "ui://<package>/<item>"        a component of an added package (made when the address is set), or a
//                                  picture of the bundle the package came from
//   anything else                  an external picture: LoadExternal(), which a game may replace by
//                                  installing its own loader class (UiObjectFactory::SetLoaderExtension)
//
// The default external loading reads an image file (PNG, JPEG ...) over the frames that follow: a
// "file://" address, an absolute path, or a path in the package's streaming folder; an address of any
// other scheme fails. A replacement reports the end of its
// (possibly asynchronous) work with onExternalLoadSuccess or onExternalLoadFailed; since the address may
// change while that work runs, it should check url() is still the one it loaded.
#pragma once

#include <memory>
#include <string>

#include "ui/ui_object.h"
#include "ui/ui_texture.h"

namespace ui {

enum class LoaderStatus { Empty, Loading, Loaded, Failed };

class UiLoader : public UiObject {
public:
    ObjectType objectType() const override { return ObjectType::Loader; }
    UiLoader* asLoader() override { return this; }

    const std::string& url() const { return url_; }
    // A new address drops the current content and loads the new one; the same address does nothing.
    void set_url(const std::string& url);
    std::string icon() const override { return url_; }
    void set_icon(const std::string& url) override { set_url(url); }

    LoaderStatus status() const { return status_; }
    const NTexturePtr& texture() const { return texture_; }
    // Shows a picture directly (the address is cleared).
    void set_texture(NTexturePtr texture);
    // The component shown for a "ui://" address, or null.
    const std::shared_ptr<UiObject>& component() const { return component_; }

    void Dispose() override;

protected:
    // Loads a picture that is not a package item; must end in onExternalLoadSuccess or
    // onExternalLoadFailed, now or later.
    virtual void LoadExternal();
    void onExternalLoadSuccess(NTexturePtr texture);
    void onExternalLoadFailed();

private:
    void ClearContent();
    void LoadFromPackage();

    std::string url_;
    LoaderStatus status_ = LoaderStatus::Empty;
    NTexturePtr texture_;
    std::shared_ptr<UiObject> component_;
};

}  // namespace ui
