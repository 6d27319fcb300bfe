/*
 * Makes UI objects by type. Loaders take a path of their own: NewLoader asks the registered
 * extension first and falls back to the toolkit's loader, so a failing extension costs a log entry
 * and not the object.
 */
#include "ui/object_factory.h"

#include "engine/log.h"
#include "ui/ui_button.h"
#include "ui/ui_image.h"
#include "ui/ui_loader.h"
#include "ui/ui_progress.h"
#include "ui/ui_text.h"

namespace ui {
namespace {

// One factory for the process, empty until SetLoaderExtension fills it; no lock guards it.
LoaderFactory& Extension() {
    static LoaderFactory factory;
    return factory;
}

}  // namespace

void UiObjectFactory::SetLoaderExtension(LoaderFactory factory) {
    Extension() = std::move(factory);
}

std::shared_ptr<UiLoader> UiObjectFactory::NewLoader() {
    // An empty std::function tests false, which is how clearing the extension brings the default
    // back.
    if (Extension()) {
        try {
            // A null result is logged and falls through to the default, just as a caught exception
            // does.
            if (std::shared_ptr<UiLoader> loader = Extension()()) return loader;
            engine::Log::Error(
                "UiObjectFactory: the loader extension made no loader; using the default loader");
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("UiObjectFactory: the loader extension failed: ") + e.what());
        }
    }
    return std::make_shared<UiLoader>();
}

std::shared_ptr<UiObject> UiObjectFactory::NewObject(ObjectType type) {
    switch (type) {
        case ObjectType::Component:
            return std::make_shared<UiComponent>();
        case ObjectType::Button:
            return std::make_shared<UiButton>();
        case ObjectType::Text:
            return std::make_shared<UiTextField>();
        case ObjectType::RichText:
            return std::make_shared<UiRichTextField>();
        case ObjectType::Image:
            return std::make_shared<UiImage>();
        case ObjectType::Graph:
            return std::make_shared<UiGraph>();
        case ObjectType::Loader:
            return NewLoader();
        case ObjectType::ProgressBar:
            return std::make_shared<UiProgressBar>();
        case ObjectType::Slider:
            return std::make_shared<UiSlider>();
    }
    // Reached only by a value outside the cases above, such as a number cast to ObjectType.
    return nullptr;
}

}  // namespace ui
