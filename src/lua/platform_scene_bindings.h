// The engine's scene classes in Lua, bound first in every Lua environment (RegisterPlatformBindings), so
// every subsystem can hand scripts its objects and components:
//
//   Object       GetInstanceID(); Object.Destroy(obj [, delay]), Object.DestroyImmediate(obj),
//                Object.IsNull(obj) (nil or destroyed)
//   GameObject   GameObject(name) / New(name); name, tag, layer, activeSelf, activeInHierarchy, transform;
//                SetActive, CompareTag, GetComponent(typeName), AddComponent(typeName),
//                SendMessage(name [, arg]); GameObject.Find(nameOrPath), GameObject.FindWithTag(tag)
//   Component    gameObject, transform, name, enabled; CompareTag, SendMessage
//   Transform    position, localPosition, rotation, localRotation, eulerAngles, localEulerAngles,
//                localScale, forward, right, up, parent, childCount; SetParent, GetChild, Find,
//                Translate, Rotate, LookAt, TransformPoint, InverseTransformPoint, SetSiblingIndex ...
//   Space        Space.World, Space.Self
//   Time         deltaTime, unscaledDeltaTime, time, unscaledTime, realtimeSinceStartup, fixedDeltaTime,
//                frameCount, timeScale (writable)
//
// Components reach Lua as their most derived bound class; a component whose class is not bound is a
// Component. Calls that need the running world raise a Lua error when there is none.
//
// Converter<engine::MessageArg>: nil, integer, float or string, as a message argument travels.
#pragma once

#include <lua.h>

#include "engine/message.h"
#include "luabind/convert.h"

namespace lua {

void BindSceneTypes(lua_State* L);

}  // namespace lua

template <>
struct luabind::Converter<engine::MessageArg> {
    static constexpr const char* kName = "message argument";
    static void Push(lua_State* L, const engine::MessageArg& arg);
    static bool Is(lua_State* L, int index);
    static bool To(lua_State* L, int index, engine::MessageArg& out);
};
