// The tweening library's handles as the scripts see them (namespace table tween): tween.Tween with Kill,
// Complete, Pause, Play, IsActive, IsComplete and tween.Tween.KillTweensOf(target, complete);
// tween.Tweener; tween.Sequence with New, Append, Join, Insert, AppendInterval, AppendCallback.
//
// A target is the engine object a script value holds, else the Lua value itself (a plain table), filed
// by its address: the same key TweenHelper.SetTarget files a tween under.
#pragma once

#include <lua.h>

namespace lua {

void BindTweenTypes(lua_State* L);

}  // namespace lua
