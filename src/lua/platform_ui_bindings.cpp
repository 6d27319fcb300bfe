/*
 * Exposes the UI toolkit to Lua as the classes and constants of the ui table. Many entries go
 * straight to the toolkit; small adapters sit where a raw pointer must become a shared handle,
 * where optional arguments need one function per count, or where an object may be gone when a
 * script uses it. UI objects enter Lua through one Converter that picks the bound class by object
 * kind. Script functions become native callbacks, and a table keyed by listener remembers their
 * identities so that they can be removed again.
 */
#include "lua/platform_ui_bindings.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/bundle.h"
#include "luabind/luabind.h"
#include "ui/controller.h"
#include "ui/event.h"
#include "ui/object_factory.h"
#include "ui/stage.h"
#include "ui/transition.h"
#include "ui/ui_button.h"
#include "ui/ui_component.h"
#include "ui/ui_image.h"
#include "ui/ui_loader.h"
#include "ui/ui_package.h"
#include "ui/ui_progress.h"
#include "ui/ui_root.h"
#include "ui/ui_text.h"

namespace luabind {

// A UI object is pushed as its kind, also when its class is the game's own (a loader extension).
template <>
struct Converter<std::shared_ptr<ui::UiObject>> {
    using Pointee = ui::UiObject;
    // The script gets the members of the real kind without a cast: an object whose objectType is
    // Slider is pushed as UiSlider, so value and percent are there at once. Each
    // static_pointer_cast is unchecked and relies on objectType telling the truth. The cast handle
    // shares ownership with the original.
    static void Push(lua_State* L, const std::shared_ptr<ui::UiObject>& o) {
        using ui::ObjectType;
        if (!o) return lua_pushnil(L);
        switch (o->objectType()) {
            case ObjectType::Component:
                return PushShared(L, std::static_pointer_cast<ui::UiComponent>(o));
            case ObjectType::Button:
                return PushShared(L, std::static_pointer_cast<ui::UiButton>(o));
            case ObjectType::Text:
                return PushShared(L, std::static_pointer_cast<ui::UiTextField>(o));
            case ObjectType::RichText:
                return PushShared(L, std::static_pointer_cast<ui::UiRichTextField>(o));
            case ObjectType::Image:
                return PushShared(L, std::static_pointer_cast<ui::UiImage>(o));
            case ObjectType::Graph:
                return PushShared(L, std::static_pointer_cast<ui::UiGraph>(o));
            case ObjectType::Loader:
                return PushShared(L, std::static_pointer_cast<ui::UiLoader>(o));
            case ObjectType::ProgressBar:
                return PushShared(L, std::static_pointer_cast<ui::UiProgressBar>(o));
            case ObjectType::Slider:
                return PushShared(L, std::static_pointer_cast<ui::UiSlider>(o));
        }
        // A kind without a case above reaches Lua as a plain UiObject, with none of the derived
        // members. A new ObjectType therefore needs a case here as well as a constant in
        // BindEnums.
        PushShared(L, o);
    }
    static bool Is(lua_State* L, int index) {
        std::shared_ptr<ui::UiObject> unused;
        // Runs the full conversion and drops the result, so this test and To cannot disagree. An
        // absent argument matches as well as nil, because To turns both into an empty handle.
        return lua_isnil(L, index) || To(L, index, unused);
    }
    static bool To(lua_State* L, int index, std::shared_ptr<ui::UiObject>& out) {
        if (lua_isnoneornil(L, index)) {
            out.reset();
            return true;
        }
        const ClassInfo* cls = nullptr;
        Box* box = ToBox(L, index, &cls);
        // Ownership can be shared only from a SharedBox, so other kinds of box are refused. The
        // check must come before the static_cast below, which verifies nothing itself.
        if (!box || box->kind != BoxKind::Shared) return false;
        ui::UiObject* object = ToObject<ui::UiObject>(L, index);
        if (!object) return false;
        // The aliasing constructor joins the count of the box's owner but points at the UiObject
        // that ToObject found, so the handle keeps the object alive whichever bound class it was
        // pushed as.
        out = std::shared_ptr<ui::UiObject>(static_cast<SharedBox*>(box)->owner, object);
        return true;
    }
};

}  // namespace luabind

namespace lua {
namespace {

using namespace ui;
using engine::Vector2;
using luabind::LuaFunction;

// Turns a raw pointer from the toolkit into an owning handle. The result is null for a null
// pointer, and also for an object that no shared_ptr owns or whose last owner is gone, since
// lock() does not throw.
std::shared_ptr<UiObject> SharedOf(UiObject* o) {
    return o ? o->weak_from_this().lock() : nullptr;
}
// The same lookup as SharedOf. The downcast needs no check, because the argument is already a
// UiComponent.
std::shared_ptr<UiComponent> ComponentOf(UiComponent* c) {
    return c ? std::static_pointer_cast<UiComponent>(c->weak_from_this().lock()) : nullptr;
}

// ---- events ------------------------------------------------------------------------------------------

// What a handler receives: the context of the event, usable during the call only (it lives on the
// stage's stack), read as nothing afterwards.
struct EventContextRef {
    // Read it through get(), because the pointer dangles once the event call is over.
    EventContext* context = nullptr;
    // Copies of this struct share the flag, so one write in ScriptHandler switches off each copy a
    // script has kept. A default-made ref has no flag and reads as ended.
    std::shared_ptr<bool> live;
    EventContext* get() const { return live && *live ? context : nullptr; }
};

// Like the readers below, it falls back to an empty value once the event is over: an empty string
// here, nil for sender and initiator, a default InputInfo, 0 for data. A handler that stores the
// context and reads it later gets these instead of an error.
std::string ContextType(const EventContextRef& c) {
    return c.get() ? c.get()->type : "";
}
std::shared_ptr<UiObject> ContextSender(const EventContextRef& c) {
    return c.get() ? SharedOf(c.get()->sender) : nullptr;
}
std::shared_ptr<UiObject> ContextInitiator(const EventContextRef& c) {
    return c.get() ? SharedOf(c.get()->initiator) : nullptr;
}
// The input is returned as a copy, so unlike the context it came from, an InputInfo that a script
// keeps goes on giving the values of its event.
InputInfo ContextInput(const EventContextRef& c) {
    return c.get() ? c.get()->inputEvent : InputInfo();
}
double ContextData(const EventContextRef& c) {
    return c.get() ? c.get()->data : 0.0;
}
void StopPropagation(const EventContextRef& c) {
    if (auto* e = c.get()) e->StopPropagation();
}
bool IsPropagationStopped(const EventContextRef& c) {
    return c.get() && c.get()->isPropagationStopped();
}
float InputX(const InputInfo& i) {
    return i.x();
}
float InputY(const InputInfo& i) {
    return i.y();
}

EventCallback ScriptHandler(LuaFunction f) {
    // The callback holds its own reference to the script function, so the function stays alive as
    // long as the listener keeps the callback. Each event makes a new flag, so when handlers nest,
    // the inner context can end while the outer one is still readable.
    return [f](EventContext& context) {
        auto live = std::make_shared<bool>(true);
        f.Call(EventContextRef{&context, live});
        *live = false;
    };
}

// The address of the function inside Lua serves as its identity. The function is pushed only for
// the lookup and popped again, which leaves the stack as it was. A script must pass Remove the
// same function value it added; a closure written anew generally has another address. A
// LuaFunction without a state gives null.
const void* FunctionIdentity(const LuaFunction& f) {
    lua_State* L = f.state();
    if (!L) return nullptr;
    f.Push(L);
    const void* p = lua_topointer(L, -1);
    lua_pop(L, 1);
    return p;
}

// Which script function went in under which handler id, per listener, so Remove(fn) finds it. An
// entry whose listener is gone is dropped when its address comes back.
struct Tracked {
    // Weak, so that tracking keeps no UI object alive. It expires with the owner whose count the
    // listener handle shares.
    std::weak_ptr<EventListener> self;
    // Pairs of function address and the id the listener returned for it. The address is only
    // compared, never dereferenced.
    std::vector<std::pair<const void*, int>> handlers;
};

// One static table serves all listeners and has no lock, so its users must stay on one thread.
Tracked& TrackOf(const std::shared_ptr<EventListener>& l) {
    static std::unordered_map<const EventListener*, Tracked> tracking;
    // Past 256 entries, each call sweeps out listeners whose owner has died. Live ones stay: 300
    // live listeners keep 300 entries, and the sweep repeats on each call. The number starts the
    // cleanup and does not cap the table.
    if (tracking.size() > 256) std::erase_if(tracking, [](const auto& e) { return e.second.self.expired(); });
    Tracked& t = tracking[l.get()];
    // Catches a reused address. If a button dies and a new one has its listener at the same place,
    // the old weak reference locks to null, which differs from l, and the old ids are cleared
    // before they can be taken for the new listener's. A fresh entry starts with an empty weak
    // reference and takes the same path.
    if (t.self.lock().get() != l.get()) {
        t.self = l;
        t.handlers.clear();
    }
    return t;
}

// Adding a function that is already there does nothing, as the toolkit's own listeners behave.
void ListenerAdd(const std::shared_ptr<EventListener>& l, LuaFunction f) {
    const void* id = FunctionIdentity(f);
    if (!id) return;
    Tracked& t = TrackOf(l);
    for (const auto& [fn, handler] : t.handlers)
        if (fn == id) return;
    // The identity has to be taken before this line, because f is moved from here. The id that Add
    // returns is filed beside it for a later Remove.
    t.handlers.emplace_back(id, l->Add(ScriptHandler(std::move(f))));
}
void ListenerRemove(const std::shared_ptr<EventListener>& l, LuaFunction f) {
    const void* id = FunctionIdentity(f);
    Tracked& t = TrackOf(l);
    for (auto it = t.handlers.begin(); it != t.handlers.end(); ++it) {
        // A function appears at most once in the list, because ListenerAdd skips a known one and
        // ListenerSet starts from an empty list, so the search can stop at the first match. A null
        // or unknown function finds no entry and changes nothing.
        if (it->first != id) continue;
        l->Remove(it->second);
        t.handlers.erase(it);
        return;
    }
}
void ListenerSet(const std::shared_ptr<EventListener>& l, LuaFunction f) {
    Tracked& t = TrackOf(l);
    // The remembered ids go first, whether or not a function follows. Without one the listener is
    // cleared as in ListenerClear; with one, it becomes the only tracked handler.
    t.handlers.clear();
    const void* id = FunctionIdentity(f);
    if (!id) return l->Clear();
    t.handlers.emplace_back(id, l->Set(ScriptHandler(std::move(f))));
}
void ListenerClear(const std::shared_ptr<EventListener>& l) {
    // Tracking and listener must be emptied together. If the ids stayed, a later Add of the same
    // function would be taken for a duplicate and skipped.
    TrackOf(l).handlers.clear();
    l->Clear();
}
bool ListenerEmpty(const EventListener& l) {
    return l.isEmpty();
}

// The listeners of an object, kept alive with it while a script holds one.
template <class T, EventListener T::*Member>
std::shared_ptr<EventListener> ListenerOf(T& owner) {
    // The returned handle points at the listener member but counts as an owner of the whole
    // object, so a script that keeps only button.onClick keeps the button too. The object must
    // already be held by a shared_ptr; otherwise lock() gives null and the call throws.
    std::shared_ptr<UiObject> shared = owner.weak_from_this().lock();
    if (!shared) throw std::runtime_error("the UI object is not part of a tree");
    return std::shared_ptr<EventListener>(shared, &(owner.*Member));
}

// The bridge hands bound methods the object; the listener's shared handle is found again from the
// userdata, which always holds one (listeners reach scripts only through ListenerOf).
std::shared_ptr<EventListener> SharedListener(lua_State* L) {
    std::shared_ptr<EventListener> l;
    // Index 1 is the userdata the method was called on. A conversion that succeeds may still yield
    // an empty handle, so that is tested as well.
    if (!luabind::Converter<std::shared_ptr<EventListener>>::To(L, 1, l) || !l)
        luabind::RaiseError(L, "an event listener is needed");
    return l;
}
// Listener and function are read from the Lua stack first, then the C++ work runs inside
// GuardNative. The 0 is the number of results for Lua, so Add returns nothing to the script. The
// Remove and Set thunks have the same shape.
int ListenerAddThunk(lua_State* L) {
    auto l = SharedListener(L);
    LuaFunction f = luabind::Arg<LuaFunction>::Get(L, 2);
    return luabind::GuardNative(L, [&] {
        ListenerAdd(l, std::move(f));
        return 0;
    });
}
int ListenerRemoveThunk(lua_State* L) {
    auto l = SharedListener(L);
    LuaFunction f = luabind::Arg<LuaFunction>::Get(L, 2);
    return luabind::GuardNative(L, [&] {
        ListenerRemove(l, std::move(f));
        return 0;
    });
}
int ListenerSetThunk(lua_State* L) {
    auto l = SharedListener(L);
    LuaFunction f = luabind::Arg<LuaFunction>::Get(L, 2);
    return luabind::GuardNative(L, [&] {
        ListenerSet(l, std::move(f));
        return 0;
    });
}
int ListenerClearThunk(lua_State* L) {
    auto l = SharedListener(L);
    return luabind::GuardNative(L, [&] {
        ListenerClear(l);
        return 0;
    });
}

void BindEvents(lua_State* L) {
    luabind::Class<InputInfo>(L, "ui.InputInfo")
        .CopiedByValue()
        .Field<&InputInfo::touchId>("touchId")
        .Field<&InputInfo::position>("position")
        .Property<&InputX>("x")
        .Property<&InputY>("y");
    luabind::Class<EventContextRef>(L, "ui.EventContext")
        .Property<&ContextType>("type")
        .Property<&ContextSender>("sender")
        .Property<&ContextInitiator>("initiator")
        .Property<&ContextInput>("inputEvent")
        .Property<&ContextData>("data")
        .Property<&IsPropagationStopped>("isPropagationStopped")
        .Method<&StopPropagation>("StopPropagation");
    // The four raw methods bypass the usual method binding because their thunks need the userdata
    // itself, not just the listener behind it. isEmpty needs only the listener and is bound the
    // ordinary way.
    luabind::Class<EventListener>(L, "ui.EventListener")
        .RawMethod("Add", &ListenerAddThunk)
        .RawMethod("Remove", &ListenerRemoveThunk)
        .RawMethod("Set", &ListenerSetThunk)
        .RawMethod("Clear", &ListenerClearThunk)
        .Property<&ListenerEmpty>("isEmpty");
}

// ---- objects -----------------------------------------------------------------------------------------

std::shared_ptr<UiComponent> ParentOf(const UiObject& o) {
    return ComponentOf(o.parent());
}
template <class T, T* (UiObject::*Cast)()>
std::shared_ptr<T> CastOf(UiObject& o) {
    // The cast function is only asked whether the kind fits. Its raw pointer is dropped and the
    // handle is built from the object's own shared count. A failed cast gives nil, so a script can
    // test o.asButton directly.
    return (o.*Cast)() ? std::static_pointer_cast<T>(o.shared_from_this()) : nullptr;
}
void AddRelationTo(UiObject& o, UiObject* target, RelationType type) {
    o.AddRelation(target, type);
}
void RemoveRelationTo(UiObject& o, UiObject* target, RelationType type) {
    o.RemoveRelation(target, type);
}

// An entry with a getter and a setter is writable, one with a getter alone is not. Position and
// size can be set one by one or through SetXY and SetSize, but scale and pivot change only through
// SetScale and SetPivot. The listeners have no setter either: scripts write o.onClick:Add(fn).
void BindObject(lua_State* L) {
    luabind::Class<UiObject>(L, "ui.UiObject")
        .Property<&UiObject::objectType>("objectType")
        .Property<&UiObject::name, &UiObject::set_name>("name")
        .Property<&UiObject::x, &UiObject::set_x>("x")
        .Property<&UiObject::y, &UiObject::set_y>("y")
        .Property<&UiObject::width, &UiObject::set_width>("width")
        .Property<&UiObject::height, &UiObject::set_height>("height")
        .Property<&UiObject::xy>("xy")
        .Property<&UiObject::size>("size")
        .Property<&UiObject::scaleX>("scaleX")
        .Property<&UiObject::scaleY>("scaleY")
        .Property<&UiObject::pivotX>("pivotX")
        .Property<&UiObject::pivotY>("pivotY")
        .Property<&UiObject::visible, &UiObject::set_visible>("visible")
        .Property<&UiObject::alpha, &UiObject::set_alpha>("alpha")
        .Property<&UiObject::touchable, &UiObject::set_touchable>("touchable")
        .Property<&UiObject::sortingOrder, &UiObject::set_sortingOrder>("sortingOrder")
        .Property<&UiObject::text, &UiObject::set_text>("text")
        .Property<&UiObject::icon, &UiObject::set_icon>("icon")
        .Property<&ParentOf>("parent")
        .Property<&UiObject::onStage>("onStage")
        .Property<&UiObject::isDisposed>("isDisposed")
        .Property<&ListenerOf<UiObject, &UiObject::onClick>>("onClick")
        .Property<&ListenerOf<UiObject, &UiObject::onTouchBegin>>("onTouchBegin")
        .Property<&ListenerOf<UiObject, &UiObject::onTouchMove>>("onTouchMove")
        .Property<&ListenerOf<UiObject, &UiObject::onTouchEnd>>("onTouchEnd")
        .Property<&CastOf<UiComponent, &UiObject::asCom>>("asCom")
        .Property<&CastOf<UiButton, &UiObject::asButton>>("asButton")
        .Property<&CastOf<UiTextField, &UiObject::asTextField>>("asTextField")
        .Property<&CastOf<UiRichTextField, &UiObject::asRichTextField>>("asRichTextField")
        .Property<&CastOf<UiImage, &UiObject::asImage>>("asImage")
        .Property<&CastOf<UiGraph, &UiObject::asGraph>>("asGraph")
        .Property<&CastOf<UiLoader, &UiObject::asLoader>>("asLoader")
        .Property<&CastOf<UiProgressBar, &UiObject::asProgress>>("asProgress")
        .Property<&CastOf<UiSlider, &UiObject::asSlider>>("asSlider")
        .Method<&UiObject::SetXY>("SetXY")
        .Method<&UiObject::SetSize>("SetSize")
        .Method<&UiObject::SetScale>("SetScale")
        .Method<&UiObject::SetPivot>("SetPivot")
        .Method<&UiObject::RemoveFromParent>("RemoveFromParent")
        .Method<&UiObject::Dispose>("Dispose")
        .Method<&UiObject::MakeFullScreen>("MakeFullScreen")
        .Method<&AddRelationTo>("AddRelation")
        .Method<&RemoveRelationTo>("RemoveRelation")
        .Method<&UiObject::LocalToParent>("LocalToParent")
        .Method<&UiObject::ParentToLocal>("ParentToLocal")
        .Method<&UiObject::LocalToGlobal>("LocalToGlobal")
        .Method<&UiObject::GlobalToLocal>("GlobalToLocal");
}

// ---- components, controllers, transitions ------------------------------------------------------------

std::shared_ptr<UiObject> AddChildOf(UiComponent& c, std::shared_ptr<UiObject> child) {
    // The toolkit's raw result is turned back into a shared handle, so a null result reaches the
    // script as nil.
    return SharedOf(c.AddChild(std::move(child)));
}
std::shared_ptr<UiObject> AddChildAtOf(UiComponent& c, std::shared_ptr<UiObject> child, int index) {
    return SharedOf(c.AddChildAt(std::move(child), index));
}
// Default arguments are lost when a function's address is taken, so each accepted argument count
// has its own wrapper. RemoveChild(child) leaves dispose at the toolkit's default, while
// RemoveChild(child, true) passes it on. The wrappers for RemoveChildAt, RemoveChildren, Play and
// Stop exist for the same reason.
void RemoveChild1(UiComponent& c, UiObject* child) {
    c.RemoveChild(child);
}
void RemoveChild2(UiComponent& c, UiObject* child, bool dispose) {
    c.RemoveChild(child, dispose);
}
void RemoveChildAt1(UiComponent& c, int index) {
    c.RemoveChildAt(index);
}
void RemoveChildAt2(UiComponent& c, int index, bool dispose) {
    c.RemoveChildAt(index, dispose);
}
void RemoveChildren0(UiComponent& c) {
    c.RemoveChildren();
}
void RemoveChildren1(UiComponent& c, bool dispose) {
    c.RemoveChildren(dispose);
}
// Returns a copy of the list, so a script can remove children while walking it without disturbing
// its own loop.
std::vector<std::shared_ptr<UiObject>> ChildrenOf(const UiComponent& c) {
    return c.children();
}
int ChildIndexOf(const UiComponent& c, const UiObject* child) {
    return c.GetChildIndex(child);
}

// Finds the shared handle behind a raw pointer by comparing addresses in the owner's list. The
// scan is linear. A null or unlisted pointer gives null, which is how a failed lookup by name
// reaches the script as nil.
template <class T>
std::shared_ptr<T> Held(const std::vector<std::shared_ptr<T>>& list, const T* item) {
    for (const auto& p : list)
        if (p.get() == item) return p;
    return nullptr;
}
std::shared_ptr<Controller> ControllerNamed(const UiComponent& c, std::string_view name) {
    return Held(c.controllers(), c.GetController(name));
}
std::shared_ptr<Controller> ControllerAt(const UiComponent& c, int index) {
    return Held(c.controllers(), c.GetControllerAt(index));
}
std::shared_ptr<Transition> TransitionNamed(const UiComponent& c, std::string_view name) {
    return Held(c.transitions(), c.GetTransition(name));
}
int ControllerCount(const UiComponent& c) {
    return static_cast<int>(c.controllers().size());
}

std::shared_ptr<UiComponent> ControllerParent(const Controller& c) {
    return ComponentOf(c.parent());
}
std::shared_ptr<EventListener> ControllerChanged(Controller& c) {
    // The owning handle is found through the parent's list, so a controller without a parent has
    // none to share and the call throws. The result counts as an owner of the controller, not of
    // the component.
    std::shared_ptr<Controller> shared = c.parent() ? Held(c.parent()->controllers(), &c) : nullptr;
    if (!shared) throw std::runtime_error("the controller belongs to no component");
    return std::shared_ptr<EventListener>(shared, &c.onChanged);
}
void SetSelectedPage(Controller& c, const std::string& page) {
    c.set_selectedPage(page);
}

std::shared_ptr<UiComponent> TransitionOwner(const Transition& t) {
    return ComponentOf(t.owner());
}
// An empty script function must become an empty std::function, not a lambda around nothing, so
// that the transition can tell there is no callback. Play(nil, 3) thus passes times 3 and no
// completion callback.
std::function<void()> CompletionOf(LuaFunction f) {
    if (!f) return {};
    return [f] { f.Call(); };
}
void Play0(Transition& t) {
    t.Play();
}
void Play1(Transition& t, LuaFunction onComplete) {
    t.Play(CompletionOf(std::move(onComplete)));
}
void Play2(Transition& t, LuaFunction onComplete, int times) {
    t.Play(CompletionOf(std::move(onComplete)), times);
}
void Play3(Transition& t, LuaFunction onComplete, int times, float delay) {
    t.Play(CompletionOf(std::move(onComplete)), times, delay);
}
void Stop0(Transition& t) {
    t.Stop();
}
void Stop1(Transition& t, bool setToComplete) {
    t.Stop(setToComplete);
}
void Stop2(Transition& t, bool setToComplete, bool processCallback) {
    t.Stop(setToComplete, processCallback);
}

void BindContainers(lua_State* L) {
    luabind::Class<UiComponent>(L, "ui.UiComponent")
        .Base<UiObject>()
        .Property<&UiComponent::numChildren>("numChildren")
        .Property<&UiComponent::opaque, &UiComponent::set_opaque>("opaque")
        .Property<&ControllerCount>("numControllers")
        .Method<&AddChildOf>("AddChild")
        .Method<&AddChildAtOf>("AddChildAt")
        .Overloaded<&RemoveChild1, &RemoveChild2>("RemoveChild")
        .Overloaded<&RemoveChildAt1, &RemoveChildAt2>("RemoveChildAt")
        .Overloaded<&RemoveChildren0, &RemoveChildren1>("RemoveChildren")
        .Method<&ChildrenOf>("GetChildren")
        .Method<&UiComponent::GetChildAt>("GetChildAt")
        .Method<&UiComponent::GetChild>("GetChild")
        .Method<&UiComponent::GetChildByPath>("GetChildByPath")
        .Method<&ChildIndexOf>("GetChildIndex")
        .Method<&ControllerNamed>("GetController")
        .Method<&ControllerAt>("GetControllerAt")
        .Method<&TransitionNamed>("GetTransition");
    // Neither Controller nor Transition gets a constructor here; scripts reach them through the
    // lookups of UiComponent above.
    luabind::Class<Controller>(L, "ui.Controller")
        .Property<&Controller::name>("name")
        .Property<&ControllerParent>("parent")
        .Property<&Controller::pageCount>("pageCount")
        .Property<&Controller::selectedIndex, &Controller::set_selectedIndex>("selectedIndex")
        .Property<&Controller::previousIndex>("previousIndex")
        .Property<&Controller::selectedPage, &SetSelectedPage>("selectedPage")
        .Property<&ControllerChanged>("onChanged")
        .Method<&Controller::GetPageName>("GetPageName")
        .Method<&Controller::GetPageIndex>("GetPageIndex")
        .Method<&Controller::AddPage>("AddPage");
    luabind::Class<Transition>(L, "ui.Transition")
        .Property<&Transition::name>("name")
        .Property<&TransitionOwner>("owner")
        .Property<&Transition::totalDuration>("totalDuration")
        .Property<&Transition::playing>("playing")
        .Overloaded<&Play0, &Play1, &Play2, &Play3>("Play")
        .Overloaded<&Stop0, &Stop1, &Stop2>("Stop");
}

// ---- widgets -----------------------------------------------------------------------------------------

void BindWidgets(lua_State* L) {
    // relatedController and relatedPage are read-only as properties and are changed through
    // SetRelatedController. onChanged is a member of the button itself, so ListenerOf is
    // instantiated with UiButton and not with UiObject.
    luabind::Class<UiButton>(L, "ui.UiButton")
        .Base<UiComponent>()
        .Property<&UiButton::title, &UiButton::set_title>("title")
        .Property<&UiButton::mode, &UiButton::set_mode>("mode")
        .Property<&UiButton::selected, &UiButton::set_selected>("selected")
        .Property<&UiButton::down>("down")
        .Property<&UiButton::relatedController>("relatedController")
        .Property<&UiButton::relatedPage>("relatedPage")
        .Property<&ListenerOf<UiButton, &UiButton::onChanged>>("onChanged")
        .Method<&UiButton::SetRelatedController>("SetRelatedController");
    luabind::Class<UiTextField>(L, "ui.UiTextField")
        .Base<UiObject>()
        .Property<&UiTextField::font, &UiTextField::set_font>("font")
        .Property<&UiTextField::fontSize, &UiTextField::set_fontSize>("fontSize")
        .Property<&UiTextField::color, &UiTextField::set_color>("color");
    luabind::Class<UiRichTextField>(L, "ui.UiRichTextField").Base<UiTextField>();
    luabind::Class<UiImage>(L, "ui.UiImage")
        .Base<UiObject>()
        .Property<&UiImage::source, &UiImage::set_source>("source")
        .Property<&UiImage::color, &UiImage::set_color>("color");
    luabind::Class<UiGraph>(L, "ui.UiGraph")
        .Base<UiObject>()
        .Property<&UiGraph::color, &UiGraph::set_color>("color");
    luabind::Class<UiLoader>(L, "ui.UiLoader")
        .Base<UiObject>()
        .Property<&UiLoader::url, &UiLoader::set_url>("url")
        .Property<&UiLoader::status>("status")
        .Property<&UiLoader::component>("component");
    luabind::Class<UiProgressBar>(L, "ui.UiProgressBar")
        .Base<UiComponent>()
        .Property<&UiProgressBar::min, &UiProgressBar::set_min>("min")
        .Property<&UiProgressBar::max, &UiProgressBar::set_max>("max")
        .Property<&UiProgressBar::value, &UiProgressBar::set_value>("value")
        .Property<&UiProgressBar::titleType, &UiProgressBar::set_titleType>("titleType")
        .Property<&UiProgressBar::percent>("percent");
    // UiSlider names UiComponent as its base, not UiProgressBar, so min, max, value, titleType and
    // percent are listed again. A property added to one class does not reach the other.
    luabind::Class<UiSlider>(L, "ui.UiSlider")
        .Base<UiComponent>()
        .Property<&UiSlider::min, &UiSlider::set_min>("min")
        .Property<&UiSlider::max, &UiSlider::set_max>("max")
        .Property<&UiSlider::value, &UiSlider::set_value>("value")
        .Property<&UiSlider::wholeNumbers, &UiSlider::set_wholeNumbers>("wholeNumbers")
        .Property<&UiSlider::changeOnClick, &UiSlider::set_changeOnClick>("changeOnClick")
        .Property<&UiSlider::titleType, &UiSlider::set_titleType>("titleType")
        .Property<&UiSlider::percent>("percent")
        .Property<&ListenerOf<UiSlider, &UiSlider::onChanged>>("onChanged");
}

// ---- the root, packages, the stage -------------------------------------------------------------------

std::shared_ptr<UiRoot> RootInst() {
    // inst() gives a reference, and shared_from_this turns it into a handle that shares ownership.
    // It throws std::bad_weak_ptr if no shared_ptr owns the root.
    return std::static_pointer_cast<UiRoot>(UiRoot::inst().shared_from_this());
}
void ContentScale2(UiRoot& r, int w, int h) {
    r.SetContentScaleFactor(w, h);
}
void ContentScale3(UiRoot& r, int w, int h, ScreenMatchMode mode) {
    r.SetContentScaleFactor(w, h, mode);
}

// A package by name: a script keeps the name, never the package, which may be removed or replaced.
struct PackageRef {
    // Looked up again on each use, so a kept ref can go from loaded to not loaded, and back if a
    // package of that name is added again.
    std::string name;
};
// A null package becomes nullopt, so a script sees nil where the toolkit gave no package.
std::optional<PackageRef> RefOf(const UiPackage* p) {
    if (!p) return std::nullopt;
    return PackageRef{p->name()};
}
std::optional<PackageRef> AddFromText(std::string_view json) {
    return RefOf(UiPackage::AddPackage(json));
}
std::optional<PackageRef> AddNamed(std::string_view name, std::string_view bytes) {
    return RefOf(UiPackage::AddPackage(name, bytes));
}
std::optional<PackageRef> AddFromBundle(std::shared_ptr<engine::AssetBundle> bundle) {
    // A null bundle is stopped here instead of being passed to the toolkit. The message names both
    // forms because scripts see a single AddPackage for text, name with bytes, and bundle.
    if (!bundle) throw std::invalid_argument("AddPackage needs a bundle or a package text");
    return RefOf(UiPackage::AddPackage(bundle));
}
std::optional<PackageRef> PackageNamed(std::string_view name) {
    return RefOf(UiPackage::GetByName(name));
}
std::shared_ptr<UiObject> CreateFromPackage(std::string_view package, std::string_view component) {
    return UiPackage::CreateObject(package, component);
}
bool PackageLoaded(const PackageRef& p) {
    return UiPackage::GetByName(p.name) != nullptr;
}
// A package that is gone gives an empty list, the same as one without components; the loaded
// property tells the two apart.
std::vector<std::string> PackageComponents(const PackageRef& p) {
    const UiPackage* pkg = UiPackage::GetByName(p.name);
    return pkg ? pkg->componentNames() : std::vector<std::string>();
}
bool PackageHas(const PackageRef& p, std::string_view component) {
    const UiPackage* pkg = UiPackage::GetByName(p.name);
    return pkg && pkg->HasComponent(component);
}
// Passes the stored name, so after a package is replaced under the same name the new one supplies
// the object.
std::shared_ptr<UiObject> PackageCreate(const PackageRef& p, std::string_view component) {
    return UiPackage::CreateObject(p.name, component);
}
std::string PackageName(const PackageRef& p) {
    return p.name;
}

// The Lua names of this and FingerOnUI differ only in the case of the first letter: isTouchOnUI is
// a property without a touch id, IsTouchOnUI(touchId) a function about one touch.
bool TouchOnUI() {
    return Stage::inst().isTouchOnUI();
}
bool FingerOnUI(int touchId) {
    return Stage::inst().IsTouchOnUI(touchId);
}
Vector2 TouchPosition(int touchId) {
    return Stage::inst().GetTouchPosition(touchId);
}
int StageTouchCount() {
    return Stage::inst().touchCount();
}
std::shared_ptr<UiObject> NewObject(ObjectType type) {
    return UiObjectFactory::NewObject(type);
}

void BindRoot(lua_State* L) {
    luabind::Class<UiRoot>(L, "ui.UiRoot")
        .Base<UiComponent>()
        .StaticProperty<&RootInst>("inst")
        .Overloaded<&ContentScale2, &ContentScale3>("SetContentScaleFactor")
        .Property<&UiRoot::contentScaleFactor>("contentScaleFactor")
        .Property<&UiRoot::designResolution>("designResolution")
        .Property<&UiRoot::matchMode>("matchMode")
        .Method<&UiRoot::ScreenToUI>("ScreenToUI")
        .Method<&UiRoot::UIToScreen>("UIToScreen");
    // The Lua class ui.UiPackage is built on PackageRef, so its instance members resolve the
    // stored name on each call and no package pointer reaches a script.
    luabind::Class<PackageRef>(L, "ui.UiPackage")
        .StaticOverloaded<&AddFromText, &AddNamed, &AddFromBundle>("AddPackage")
        .StaticMethod<&PackageNamed>("GetByName")
        .StaticMethod<&UiPackage::RemovePackage>("RemovePackage")
        .StaticMethod<&UiPackage::RemoveAllPackages>("RemoveAllPackages")
        .StaticMethod<&CreateFromPackage>("CreateObject")
        .StaticMethod<&UiPackage::CreateObjectFromURL>("CreateObjectFromURL")
        .Property<&PackageName>("name")
        .Property<&PackageLoaded>("loaded")
        .Property<&PackageComponents>("componentNames")
        .Method<&PackageHas>("HasComponent")
        .Method<&PackageCreate>("CreateObject");
    luabind::Class<Stage>(L, "ui.Stage")
        .StaticProperty<&TouchOnUI>("isTouchOnUI")
        .StaticProperty<&StageTouchCount>("touchCount")
        .StaticMethod<&FingerOnUI>("IsTouchOnUI")
        .StaticMethod<&TouchPosition>("GetTouchPosition");
    luabind::Class<UiObjectFactory>(L, "ui.UiObjectFactory").StaticMethod<&NewObject>("NewObject");
}

void BindEnums(lua_State* L) {
    // These are the same nine kinds that Converter::Push has cases for; keep the two lists in
    // step. As in the other tables, an enumerator reaches scripts only through a line here.
    luabind::Constants(L, "ui.ObjectType")
        .Value("Component", ObjectType::Component)
        .Value("Button", ObjectType::Button)
        .Value("Text", ObjectType::Text)
        .Value("RichText", ObjectType::RichText)
        .Value("Image", ObjectType::Image)
        .Value("Graph", ObjectType::Graph)
        .Value("Loader", ObjectType::Loader)
        .Value("ProgressBar", ObjectType::ProgressBar)
        .Value("Slider", ObjectType::Slider);
    luabind::Constants(L, "ui.ButtonMode")
        .Value("Common", ButtonMode::Common)
        .Value("Check", ButtonMode::Check)
        .Value("Radio", ButtonMode::Radio);
    luabind::Constants(L, "ui.ProgressTitleType")
        .Value("Percent", ProgressTitleType::Percent)
        .Value("ValueAndMax", ProgressTitleType::ValueAndMax)
        .Value("Value", ProgressTitleType::Value)
        .Value("Max", ProgressTitleType::Max);
    luabind::Constants(L, "ui.RelationType")
        .Value("Width", RelationType::Width)
        .Value("Height", RelationType::Height)
        .Value("Size", RelationType::Size);
    luabind::Constants(L, "ui.LoaderStatus")
        .Value("Empty", LoaderStatus::Empty)
        .Value("Loading", LoaderStatus::Loading)
        .Value("Loaded", LoaderStatus::Loaded)
        .Value("Failed", LoaderStatus::Failed);
    luabind::Constants(L, "ui.ScreenMatchMode")
        .Value("MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight)
        .Value("MatchWidth", ScreenMatchMode::MatchWidth)
        .Value("MatchHeight", ScreenMatchMode::MatchHeight);
}

}  // namespace

// Call it before a script of this state uses the ui table. BindObject runs before BindContainers,
// and that before BindWidgets and BindRoot, because the later ones name UiObject and UiComponent
// in Base. Keep each base registered ahead of its derived classes when adding one.
void RegisterUiBindings(luabind::State& state) {
    lua_State* L = state.L();
    BindEnums(L);
    BindEvents(L);
    BindObject(L);
    BindContainers(L);
    BindWidgets(L);
    BindRoot(L);
}

}  // namespace lua
