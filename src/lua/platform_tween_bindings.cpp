/*
 * Registers the tween handles with Lua and adapts their calls: free functions that take the handle
 * first serve as its methods. Tweener and Sequence name Tween as their base, so the Tween methods
 * are listed once, and only Sequence gets a constructor.
 */
#include "lua/platform_tween_bindings.h"

#include "engine/object.h"
#include "luabind/luabind.h"
#include "tween/sequence.h"
#include "tween/tween_shortcuts.h"

namespace lua {
namespace {

int KillTweensOf(const luabind::LuaRef& target, bool complete) {
    // The engine object is tried first. value_or(nullptr) treats a failed conversion and a null
    // object alike, and both go on to the address key. Killing a table's tweens thus takes the
    // same table, not an equal one.
    if (engine::Object* object = target.As<engine::Object*>().value_or(nullptr))
        return tween::KillTweensOf(object, complete);
    const void* key = target.address();
    // With a null address the library is not asked and the result is 0.
    return key ? tween::KillTweensOf(key, complete) : 0;
}

void Kill(tween::Tween& t, bool complete) {
    t.Kill(complete);
}
bool IsActive(const tween::Tween& t) {
    return t.active();
}
bool IsComplete(const tween::Tween& t) {
    return t.complete();
}
void Append(tween::Sequence& s, const tween::TweenPtr& t) {
    s.Append(t);
}
void Join(tween::Sequence& s, const tween::TweenPtr& t) {
    s.Join(t);
}
void Insert(tween::Sequence& s, float at, const tween::TweenPtr& t) {
    s.Insert(at, t);
}
void AppendInterval(tween::Sequence& s, float seconds) {
    s.AppendInterval(seconds);
}
void AppendCallback(tween::Sequence& s, std::function<void()> fn) {
    s.AppendCallback(std::move(fn));
}

}  // namespace

void BindTweenTypes(lua_State* L) {
    luabind::Class<tween::Tween>(L, "tween.Tween")
        .Method<&Kill>("Kill")
        .Method<&tween::Tween::Complete>("Complete")
        .Method<&tween::Tween::Pause>("Pause")
        .Method<&tween::Tween::Play>("Play")
        .Method<&IsActive>("IsActive")
        .Method<&IsComplete>("IsComplete")
        .StaticMethod<&KillTweensOf>("KillTweensOf");
    luabind::Class<tween::Tweener>(L, "tween.Tweener").Base<tween::Tween>();
    luabind::Class<tween::Sequence>(L, "tween.Sequence")
        .Base<tween::Tween>()
        .Constructor<&tween::NewSequence>()
        .Method<&Append>("Append")
        .Method<&Join>("Join")
        .Method<&Insert>("Insert")
        .Method<&AppendInterval>("AppendInterval")
        .Method<&AppendCallback>("AppendCallback");
}

}  // namespace lua
