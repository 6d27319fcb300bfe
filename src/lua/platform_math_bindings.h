// The engine's math types in Lua: Vector2, Vector3, Vector4, Quaternion and Color, bound first in every
// Lua environment (RegisterPlatformBindings). They are userdata held by value: every push is a copy, so
// changing v.x changes that copy only.
//
//   Vector3.New(x, y, z) or Vector3(x, y, z)   also (), (x, y)
//   v.x v.y v.z, v.magnitude, v.sqrMagnitude, v.normalized, v:Normalize()
//   Vector3.zero/one/up/down/left/right/forward/back, Dot, Cross, Distance, Lerp, Angle, MoveTowards, Scale
//   + - (binary and unary), * and / by a number, == (within the engine's tolerance), tostring
//   Quaternion: x y z w, eulerAngles, normalized, identity, Euler, AngleAxis, LookRotation, Inverse,
//               Slerp, Lerp, Angle, q * q, q * v
//   Color: r g b a, New(r, g, b [, a]), white/black/clear/red/green/blue/yellow, Lerp, c * s, ==
#pragma once

#include <lua.h>

namespace lua {

void BindMathTypes(lua_State* L);

}  // namespace lua
