// UiObjectFactory: makes the UI objects a package names, and holds the game's replacement loader class.
#pragma once

#include <functional>
#include <memory>

#include "ui/ui_object.h"

namespace ui {

using LoaderFactory = std::function<std::shared_ptr<UiLoader>()>;

struct UiObjectFactory {
    static std::shared_ptr<UiObject> NewObject(ObjectType type);
    // Every loader made from now on comes from this factory; an empty factory restores the toolkit's own.
    static void SetLoaderExtension(LoaderFactory factory);
    template <class T>
    static void SetLoaderExtension() {
        SetLoaderExtension([] { return std::static_pointer_cast<UiLoader>(std::make_shared<T>()); });
    }
    static std::shared_ptr<UiLoader> NewLoader();
};

}  // namespace ui
