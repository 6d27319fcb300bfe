// The Lua bridge in one include: what a subsystem's lua_bindings.cpp needs.
//
//   state.h           State: one Lua environment with the bridge installed
//   class.h           Class<T>: binding classes, methods, properties, fields, statics, operators
//   constants.h       Constants: enumerations and constant classes
//   convert.h         Converter<T> for plain values, and the trait to specialise for your own types
//   object_convert.h  bound objects: handles, shared objects, borrowed pointers, copies
//   ref.h             LuaRef, LuaFunction: Lua values and callbacks held by native code
//   path.h            dotted-path lookups and calls ("Global.GameMgr.OnExitGame")
//   load.h            loading chunks (text only)
//   error.h           protected calls, tracebacks, native exceptions as Lua errors
//   watchdog.h        the time limit of calls from native code, and interrupts by signal
//   sandbox.h         what the standard libraries keep for scripts
//   memory_cap.h      the allocator that keeps the scripts' memory under a limit
//   engine_bindings.h the engine's scene classes (GameObject, Component, Transform, Time) and MessageArg
//   math_bindings.h   Vector2/3/4, Quaternion, Color
#pragma once

#include "luabind/class.h"
#include "luabind/constants.h"
#include "luabind/convert.h"
#include "luabind/engine_bindings.h"
#include "luabind/error.h"
#include "luabind/load.h"
#include "luabind/object_convert.h"
#include "luabind/path.h"
#include "luabind/ref.h"
#include "luabind/sandbox.h"
#include "luabind/state.h"
#include "luabind/watchdog.h"
