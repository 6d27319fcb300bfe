// UI packages travel in bundles ("<Name>.uipkg.json"). Adds the package from its bytes, builds every
// component it holds (by name and by "ui://" address), puts each on the UI root, switches its
// controllers' pages, plays its transitions and runs frames, then hit-tests it and lets it go.
//
// Promises checked: a package that is added is found by its name and lists its components; each of
// them can be made, by name and (when its name holds no '/') by address, and its named children are found
// again by name; a refused package leaves no package behind under that name.
#include <string>

#include "engine/world.h"
#include "fuzz_support.h"
#include "ui/controller.h"
#include "ui/transition.h"
#include "ui/ui_component.h"
#include "ui/ui_package.h"
#include "ui/ui_root.h"

namespace {

using namespace ui;
using qbfuzz::Check;

void Walk(UiObject& object, int depth) {
    (void)object.globalRect();
    (void)object.onStage();
    UiComponent* com = object.asCom();
    if (!com) return;
    for (int i = 0; i < com->numChildren(); ++i) {
        std::shared_ptr<UiObject> child = com->GetChildAt(i);
        Check(child != nullptr);
        if (!child->name().empty()) Check(com->GetChild(child->name()) != nullptr);
        Walk(*child, depth + 1);
    }
    for (const auto& controller : com->controllers()) {
        Check(controller->pageCount() > 0);
        for (int p = 0; p < controller->pageCount(); ++p) controller->set_selectedIndex(p);
        Check(com->GetController(controller->name()) != nullptr);
    }
    for (const auto& transition : com->transitions()) transition->Play({}, 1, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::World world;
    UiRoot& root = UiRoot::inst();
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    UiPackage* package = UiPackage::AddPackage("Fuzz", bytes);
    if (!package) {
        Check(UiPackage::GetByName("Fuzz") == nullptr);
        return 0;
    }
    Check(UiPackage::GetByName("Fuzz") == package);
    Check(package->name() == "Fuzz");
    std::vector<std::shared_ptr<UiObject>> shown;
    for (const std::string& component : package->componentNames()) {
        Check(package->HasComponent(component));
        std::shared_ptr<UiObject> object = UiPackage::CreateObject("Fuzz", component);
        Check(object != nullptr);
        // An address ends at its last '/', so a component whose name holds one has no address.
        if (component.find('/') == std::string::npos)
            Check(UiPackage::CreateObjectFromURL("ui://Fuzz/" + component) != nullptr);
        root.AddChild(object);
        Walk(*object, 0);
        shown.push_back(object);
    }
    Check(!package->HasComponent("\x01no such component"));
    world.RunFrames(3);
    for (const auto& object : shown) {
        (void)root.HitTest({10, 10});
        object->Dispose();
    }
    UiPackage::RemoveAllPackages();
    return 0;
}
