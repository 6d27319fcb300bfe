/*
 * Keeps the loaded UI packages by name and builds object trees from their definitions. AddPackage
 * parses the text into a PackageDef and stores it; CreateObject finds a component in it and hands
 * its node to Build, which calls itself for children and for instances of other components.
 * Placement is applied before the children exist and content after them. Setting a loader's icon
 * during that last step can lead back into CreateObject, so building may nest across packages.
 */
#include "ui/ui_package.h"

#include <algorithm>
#include <map>

#include "engine/bundle.h"
#include "engine/file_path.h"
#include "engine/log.h"
#include "ui/controller.h"
#include "ui/object_factory.h"
#include "ui/package_def.h"
#include "ui/transition.h"
#include "ui/ui_button.h"
#include "ui/ui_image.h"
#include "ui/ui_progress.h"
#include "ui/ui_text.h"

namespace ui {
namespace {

// The map is made at the first call. Its transparent std::less<> lets find take a string_view
// without building a string.
std::map<std::string, std::unique_ptr<UiPackage>, std::less<>>& Packages() {
    static std::map<std::string, std::unique_ptr<UiPackage>, std::less<>> packages;
    return packages;
}

// Only a view: the bytes must outlive its use.
std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Placement and flags: set before the children come, so children bound to this object's size start from
// its real size.
void ApplyPlacement(const NodeDef& n, UiObject& o) {
    // A field the definition does not give leaves the object's value alone. This is what lets
    // Build apply a child's settings over those of its component; a node with only y keeps the
    // present x.
    if (n.name) o.set_name(*n.name);
    if (n.x || n.y) o.SetXY(n.x.value_or(o.x()), n.y.value_or(o.y()));
    if (n.width || n.height) o.SetSize(n.width.value_or(o.width()), n.height.value_or(o.height()));
    if (n.scale) o.SetScale(n.scale->x, n.scale->y);
    if (n.pivot) o.SetPivot(n.pivot->x, n.pivot->y);
    if (n.visible) o.set_visible(*n.visible);
    if (n.alpha) o.set_alpha(*n.alpha);
    if (n.touchable) o.set_touchable(*n.touchable);
    // The object has no parent yet at this point, so nothing is sorted now; AddChild sorts it in
    // later.
    if (n.sortingOrder) o.set_sortingOrder(*n.sortingOrder);
    if (n.opaque)
        if (UiComponent* c = o.asCom()) c->set_opaque(*n.opaque);
}

// What the object shows: set once its children ("title", "bar" ...) are there.
void ApplyContent(const NodeDef& n, UiObject& o) {
    if (UiTextField* t = o.asTextField()) {
        if (n.font) t->set_font(*n.font);
        if (n.fontSize) t->set_fontSize(*n.fontSize);
        if (n.color) t->set_color(*n.color);
        if (n.align) t->set_align(*n.align);
        if (n.verticalAlign) t->set_verticalAlign(*n.verticalAlign);
    }
    if (UiImage* i = o.asImage()) {
        if (n.texture) i->set_source(*n.texture);
        if (n.color) i->set_color(*n.color);
    }
    if (UiGraph* g = o.asGraph())
        if (n.color) g->set_color(*n.color);
    if (UiButton* b = o.asButton()) {
        if (n.mode) b->set_mode(*n.mode);
        if (n.selected) b->set_selected(*n.selected);
    }
    if (n.text) o.set_text(*n.text);
    if (n.icon) o.set_icon(*n.icon);
    // The range goes in before the value, so that the value meets its final minimum and maximum.
    if (UiProgressBar* p = o.asProgress()) {
        if (n.titleType) p->set_titleType(*n.titleType);
        if (n.min) p->set_min(*n.min);
        if (n.max) p->set_max(*n.max);
        if (n.value) p->set_value(*n.value);
    }
    if (UiSlider* s = o.asSlider()) {
        if (n.titleType) s->set_titleType(*n.titleType);
        if (n.wholeNumbers) s->set_wholeNumbers(*n.wholeNumbers);
        if (n.changeOnClick) s->set_changeOnClick(*n.changeOnClick);
        if (n.min) s->set_min(*n.min);
        if (n.max) s->set_max(*n.max);
        if (n.value) s->set_value(*n.value);
    }
}

}  // namespace

UiPackage::UiPackage(std::unique_ptr<PackageDef> def) : def_(std::move(def)) {}
UiPackage::~UiPackage() = default;

UiPackage* UiPackage::AddPackage(std::string_view jsonText) {
    return AddPackage({}, jsonText);
}

UiPackage* UiPackage::AddPackage(const std::vector<uint8_t>& bytes) {
    return AddPackage({}, AsText(bytes));
}

UiPackage* UiPackage::AddPackage(std::string_view name, const std::vector<uint8_t>& bytes) {
    return AddPackage(name, AsText(bytes));
}

UiPackage* UiPackage::AddPackage(std::string_view name, std::string_view bytes) {
    auto def = std::make_unique<PackageDef>();
    std::string fault;
    // A refused package changes nothing: one already stored under the same name stays in use.
    if (!ParsePackage(bytes, name, *def, fault)) {
        // The name shown is the one given by the caller, else the one the parser left in def, else
        // "(unnamed)".
        std::string shown = !name.empty() ? std::string(name) : def->name.empty() ? "(unnamed)" : def->name;
        engine::Log::Error("UiPackage '" + shown + "' refused: " + fault);
        return nullptr;
    }
    // The key is copied out because def is moved away below.
    std::string key = def->name;
    auto& slot = Packages()[key];
    // A package of the same name is replaced and destroyed here, so a UiPackage pointer is good
    // only until its name is added again or removed.
    slot.reset(new UiPackage(std::move(def)));
    return slot.get();
}

// Adds every package file of the bundle and returns the last one that was accepted, or null. A
// file that cannot be read or parsed is passed over and the others still load.
UiPackage* UiPackage::AddPackage(const std::shared_ptr<engine::AssetBundle>& bundle) {
    if (!bundle || !bundle->isLoaded()) {
        engine::Log::Error("UiPackage.AddPackage: no loaded bundle given");
        return nullptr;
    }
    constexpr std::string_view kSuffix = ".uipkg.json";
    UiPackage* last = nullptr;
    bool any = false;
    for (const std::string& asset : bundle->GetAllAssetNames()) {
        std::string_view file = engine::PathFileName(asset);
        // The comparison is "not longer", so a file called just ".uipkg.json", which would leave
        // an empty package name, is skipped too. "Main.uipkg.json" has 15 characters, the suffix
        // 11, and the remaining 4 give the name "Main".
        if (file.size() <= kSuffix.size() ||
            engine::AsciiLower(file.substr(file.size() - kSuffix.size())) != kSuffix)
            continue;
        // Set once a name fits, even if loading then fails, so the error below means that no asset
        // had the suffix.
        any = true;
        std::optional<std::string> bytes = bundle->LoadBytes(asset);
        if (!bytes) continue;
        if (UiPackage* pkg = AddPackage(file.substr(0, file.size() - kSuffix.size()), *bytes)) {
            // The package shares the bundle, because GetTexture reads pictures from it later, when
            // components are built.
            pkg->bundle_ = bundle;
            last = pkg;
        }
    }
    if (!any)
        engine::Log::Error("UiPackage.AddPackage: bundle '" + bundle->name() +
                           "' holds no UI package (*.uipkg.json)");
    return last;
}

// An unknown name gives null without a log entry; callers such as CreateObject and UiLoader report
// it in their own words.
UiPackage* UiPackage::GetByName(std::string_view name) {
    auto it = Packages().find(name);
    return it == Packages().end() ? nullptr : it->second.get();
}

void UiPackage::RemovePackage(std::string_view name) {
    auto it = Packages().find(name);
    if (it != Packages().end()) Packages().erase(it);
}

void UiPackage::RemoveAllPackages() {
    Packages().clear();
}

std::shared_ptr<UiObject> UiPackage::CreateObject(std::string_view packageName,
                                                  std::string_view componentName) {
    UiPackage* pkg = GetByName(packageName);
    if (!pkg) {
        engine::Log::Error("UiPackage.CreateObject: no package '" + std::string(packageName) + "' (for '" +
                           std::string(componentName) + "')");
        return nullptr;
    }
    return pkg->CreateObject(componentName);
}

std::shared_ptr<UiObject> UiPackage::CreateObjectFromURL(std::string_view url) {
    constexpr std::string_view kScheme = "ui://";
    size_t slash = url.rfind('/');
    if (url.substr(0, kScheme.size()) != kScheme || slash < kScheme.size()) {
        engine::Log::Error("UiPackage.CreateObjectFromURL: '" + std::string(url) +
                           "' is not ui://package/component");
        return nullptr;
    }
    return CreateObject(url.substr(kScheme.size(), slash - kScheme.size()), url.substr(slash + 1));
}

const std::string& UiPackage::name() const {
    return def_->name;
}

std::vector<std::string> UiPackage::componentNames() const {
    std::vector<std::string> names;
    for (const auto& [name, node] : def_->components) names.push_back(name);
    return names;
}

bool UiPackage::HasComponent(std::string_view componentName) const {
    return def_->components.find(componentName) != def_->components.end();
}

std::shared_ptr<UiObject> UiPackage::CreateObject(std::string_view componentName) const {
    auto it = def_->components.find(componentName);
    if (it == def_->components.end()) {
        engine::Log::Error("UiPackage.CreateObject: package '" + def_->name + "' has no component '" +
                           std::string(componentName) + "'");
        return nullptr;
    }
    // A loader inside a component may show a component, which may hold a loader showing the first one:
    // the components being made, so that such a ring ends with one error instead of the stack.
    thread_local std::vector<const NodeDef*> making;
    // Nodes are compared by their address in the definition, so components of the same name in two
    // packages are not confused.
    if (std::find(making.begin(), making.end(), &it->second) != making.end()) {
        engine::Log::Error("UiPackage.CreateObject: component '" + std::string(componentName) +
                           "' of package '" + def_->name + "' would contain itself (through a loader)");
        return nullptr;
    }
    // The node is listed just while Build runs. If A holds a loader showing B and B one showing A,
    // the list is A, B when A is asked for again; that call returns null and the inner loader ends
    // as Failed.
    making.push_back(&it->second);
    std::shared_ptr<UiObject> made = Build(it->second);
    making.pop_back();
    return made;
}

std::shared_ptr<engine::Texture2D> UiPackage::GetTexture(std::string_view assetName) const {
    // A package added from text or bytes has no bundle and therefore no pictures.
    if (!bundle_ || !bundle_->isLoaded() || !bundle_->Contains(assetName)) return nullptr;
    return bundle_->LoadTexture(assetName);
}

std::shared_ptr<UiObject> UiPackage::Build(const NodeDef& node) const {
    if (!node.src.empty()) {
        // An instance: the component as its package says, then this child's own settings over it.
        std::shared_ptr<UiObject> o = Build(def_->components.find(node.src)->second);
        ApplyPlacement(node, *o);
        ApplyContent(node, *o);
        return o;
    }
    std::shared_ptr<UiObject> o = UiObjectFactory::NewObject(*node.type);
    ApplyPlacement(node, *o);
    if (UiComponent* com = o->asCom()) {
        for (const ControllerDef& c : node.controllers)
            com->AddController(std::make_shared<Controller>(c.name, c.pages, c.selected));
        // Keeps the children in the order of the definition. The component's own list may differ,
        // since AddChild sorts by sorting order, so GetChildAt(i) would not do below.
        std::vector<UiObject*> made;
        for (const NodeDef& c : node.children) made.push_back(com->AddChild(Build(c)));
        // A second pass, because a relation may name a sibling that comes later in the definition;
        // by now all of them exist.
        for (size_t i = 0; i < node.children.size(); ++i) {
            const NodeDef& c = node.children[i];
            for (const RelationDef& r : c.relations) {
                // An empty target means the component itself; a name that several children share
                // means the lowest of them.
                UiObject* target = r.target.empty() ? com : com->GetChild(r.target).get();
                made[i]->AddRelation(target, r.type);
            }
            if (!c.controller.empty())
                if (UiButton* b = made[i]->asButton()) b->SetRelatedController(c.controller, c.page);
        }
        for (const TransitionDef& t : node.transitions)
            com->AddTransition(std::make_shared<Transition>(t.name, t.items));
    }
    // Comes after the children, so a button's title and icon or a progress bar's value find the
    // parts that show them.
    ApplyContent(node, *o);
    // When the bundle has no such picture, the image still keeps the name in source() and its
    // texture stays null.
    if (UiImage* image = o->asImage(); image && node.texture)
        if (auto picture = GetTexture(*node.texture))
            image->set_texture(std::make_shared<UiTexture>(std::move(picture)));
    return o;
}

}  // namespace ui
