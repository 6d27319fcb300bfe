#include "ui/object_factory.h"

#include "engine/log.h"
#include "ui/gbutton.h"
#include "ui/gimage.h"
#include "ui/gloader.h"
#include "ui/gprogress.h"
#include "ui/gtext.h"

namespace ui {
namespace {

LoaderFactory& Extension() {
    static LoaderFactory factory;
    return factory;
}

}  // namespace

void UIObjectFactory::SetLoaderExtension(LoaderFactory factory) {
    Extension() = std::move(factory);
}

std::shared_ptr<GLoader> UIObjectFactory::NewLoader() {
    if (Extension()) {
        try {
            if (std::shared_ptr<GLoader> loader = Extension()()) return loader;
            engine::Log::Error(
                "UIObjectFactory: the loader extension made no loader; using the default loader");
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("UIObjectFactory: the loader extension failed: ") + e.what());
        }
    }
    return std::make_shared<GLoader>();
}

std::shared_ptr<GObject> UIObjectFactory::NewObject(ObjectType type) {
    switch (type) {
        case ObjectType::Component:
            return std::make_shared<GComponent>();
        case ObjectType::Button:
            return std::make_shared<GButton>();
        case ObjectType::Text:
            return std::make_shared<GTextField>();
        case ObjectType::RichText:
            return std::make_shared<GRichTextField>();
        case ObjectType::Image:
            return std::make_shared<GImage>();
        case ObjectType::Graph:
            return std::make_shared<GGraph>();
        case ObjectType::Loader:
            return NewLoader();
        case ObjectType::ProgressBar:
            return std::make_shared<GProgressBar>();
        case ObjectType::Slider:
            return std::make_shared<GSlider>();
    }
    return nullptr;
}

}  // namespace ui
