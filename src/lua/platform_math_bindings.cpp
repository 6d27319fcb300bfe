/*
 * Binds the vector, quaternion and color types to Lua with their constructors, fields, constants,
 * functions and operators. The binder takes functions as template arguments, so constructors,
 * constants and operators are wrapped in small named functions that BindMathTypes then lists for
 * each type. The arithmetic wrappers are templates shared between the types, and Text gives them a
 * common printed form. There is no shared state: operands come in as references or numbers, and
 * results leave as new values.
 */
#include "lua/platform_math_bindings.h"

#include <cstdio>
#include <string>

#include "engine/math.h"
#include "luabind/class.h"

namespace lua {
namespace {

using luabind::Class;

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Seven significant digits: what a float holds, without the noise of printing it as a double.
std::string Text(std::initializer_list<float> parts) {
    std::string out = "(";
    // Ample for one part: the longest output is a separator of two characters plus about thirteen
    // for a number such as -1.234567e-38, and the terminating zero. The buffer is reused because
    // each part is appended to the string before the next is printed.
    char buffer[32];
    bool first = true;
    for (float part : parts) {
        // Text({1, 2.5f, 0.1f}) gives "(1, 2.5, 0.1)": as a double 0.1f is 0.10000000149, which
        // seven digits round back to 0.1, and %g drops trailing zeros. Only the first part goes
        // without a separator.
        std::snprintf(buffer, sizeof buffer, "%s%.7g", first ? "" : ", ", static_cast<double>(part));
        out += buffer;
        first = false;
    }
    return out + ")";
}

// An operator on a class cannot be handed to Meta under one plain name for every type, so these
// templates provide one; Add<Vector3>, for example, is a distinct function with its own address.
template <class V>
V Add(const V& a, const V& b) {
    return a + b;
}
template <class V>
V Sub(const V& a, const V& b) {
    return a - b;
}
// Negates by scaling, so a type needs only its product with a float to support unary minus.
template <class V>
V Neg(const V& a) {
    return a * -1.0f;
}
template <class V>
V MulScalar(const V& a, float s) {
    return a * s;
}
// Lua passes operands to __mul in the order they were written, so 2 * v arrives with the number
// first. Without this overload beside MulScalar only v * 2 would work.
template <class V>
V ScalarMul(float s, const V& a) {
    return a * s;
}
// Multiplies by the reciprocal, so v / 4 becomes v * 0.25. For divisors that are not powers of two
// the last digit may differ from a true division. Dividing by 0 raises no Lua error: the
// reciprocal is infinite, and the result holds infinities or NaN.
template <class V>
V DivScalar(const V& a, float s) {
    return a * (1.0f / s);
}
// Every push makes a new userdata, and Lua compares userdata by identity unless __eq is set, so
// without this two vectors with the same numbers would be unequal. Lua calls it only when both
// operands are userdata or both are tables; v == 1 is simply false.
template <class V>
bool Equal(const V& a, const V& b) {
    return a == b;
}

Vector2 V2Make0() {
    return {};
}
Vector2 V2Make2(float x, float y) {
    return {x, y};
}
std::string V2Text(const Vector2& v) {
    return Text({v.x, v.y});
}
Vector2 V2Zero() {
    return Vector2::zero();
}
Vector2 V2One() {
    return Vector2::one();
}
Vector2 V2Up() {
    return Vector2::up();
}
Vector2 V2Right() {
    return Vector2::right();
}

Vector3 V3Make0() {
    return {};
}
// Two numbers leave z at 0, so Vector3(1, 2) is (1, 2, 0).
Vector3 V3Make2(float x, float y) {
    return {x, y, 0};
}
Vector3 V3Make3(float x, float y, float z) {
    return {x, y, z};
}
std::string V3Text(const Vector3& v) {
    return Text({v.x, v.y, v.z});
}
Vector3 V3Zero() {
    return Vector3::zero();
}
Vector3 V3One() {
    return Vector3::one();
}
Vector3 V3Up() {
    return Vector3::up();
}
Vector3 V3Down() {
    return Vector3::down();
}
Vector3 V3Left() {
    return Vector3::left();
}
Vector3 V3Right() {
    return Vector3::right();
}
Vector3 V3Forward() {
    return Vector3::forward();
}
Vector3 V3Back() {
    return Vector3::back();
}

Vector4 V4Make0() {
    return {};
}
Vector4 V4Make4(float x, float y, float z, float w) {
    return {x, y, z, w};
}
std::string V4Text(const Vector4& v) {
    return Text({v.x, v.y, v.z, v.w});
}

// Starts from the identity, since a quaternion whose four parts are all zero is not a rotation.
// The vector types use their plain default value instead.
Quaternion QMake0() {
    return Quaternion::identity();
}
Quaternion QMake4(float x, float y, float z, float w) {
    return {x, y, z, w};
}
Quaternion QIdentity() {
    return Quaternion::identity();
}
// Three numbers or one vector reach the same engine function under the Lua name Euler:
// Quaternion.Euler(0, 90, 0) and Quaternion.Euler(Vector3(0, 90, 0)) are equivalent.
Quaternion QEuler3(float x, float y, float z) {
    return Quaternion::Euler(x, y, z);
}
Quaternion QEulerV(const Vector3& v) {
    return Quaternion::Euler(v);
}
// Leaves the up direction to the engine's default; the two-argument form below lets the script
// choose it.
Quaternion QLookForward(const Vector3& forward) {
    return Quaternion::LookRotation(forward);
}
Quaternion QLook(const Vector3& forward, const Vector3& up) {
    return Quaternion::LookRotation(forward, up);
}
Quaternion QMulQ(const Quaternion& a, const Quaternion& b) {
    return a * b;
}
// The quaternion must stand on the left. Lua tries the left operand's metamethod first, so v * q
// goes to the __mul of Vector3, which has overloads for numbers only.
Vector3 QMulV(const Quaternion& q, const Vector3& v) {
    return q * v;
}
std::string QText(const Quaternion& q) {
    return Text({q.x, q.y, q.z, q.w});
}

// Alpha is left to the default that Color itself sets for three parts.
Color CMake3(float r, float g, float b) {
    return {r, g, b};
}
Color CMake4(float r, float g, float b, float a) {
    return {r, g, b, a};
}
// Color(1, 0, 0, 1) prints as "RGBA(1, 0, 0, 1)"; the prefix keeps it apart from a Vector4 or
// Quaternion with the same numbers.
std::string CText(const Color& c) {
    return "RGBA" + Text({c.r, c.g, c.b, c.a});
}
Color CWhite() {
    return Color::white();
}
Color CBlack() {
    return Color::black();
}
Color CClear() {
    return Color::clear();
}
Color CRed() {
    return Color::red();
}
Color CGreen() {
    return Color::green();
}
Color CBlue() {
    return Color::blue();
}
Color CYellow() {
    return Color::yellow();
}

}  // namespace

// Runs before the other registrars, because their properties and methods take and return these
// types.
void BindMathTypes(lua_State* L) {
    Class<Vector2>(L, "Vector2")
        .CopiedByValue()
        .Constructor<&V2Make0, &V2Make2>()
        .Field<&Vector2::x>("x")
        .Field<&Vector2::y>("y")
        .Property<&Vector2::magnitude>("magnitude")
        .Property<&Vector2::sqrMagnitude>("sqrMagnitude")
        .Property<&Vector2::normalized>("normalized")
        .StaticProperty<&V2Zero>("zero")
        .StaticProperty<&V2One>("one")
        .StaticProperty<&V2Up>("up")
        .StaticProperty<&V2Right>("right")
        .StaticMethod<&Vector2::Dot>("Dot")
        .StaticMethod<&Vector2::Distance>("Distance")
        .StaticMethod<&Vector2::Lerp>("Lerp")
        .StaticMethod<&Vector2::Angle>("Angle")
        .StaticMethod<&Vector2::MoveTowards>("MoveTowards")
        .Meta<&Add<Vector2>>("__add")
        .Meta<&Sub<Vector2>>("__sub")
        .Meta<&Neg<Vector2>>("__unm")
        .Meta<&MulScalar<Vector2>, &ScalarMul<Vector2>>("__mul")
        .Meta<&DivScalar<Vector2>>("__div")
        .Meta<&Equal<Vector2>>("__eq")
        .Meta<&V2Text>("__tostring");

    Class<Vector3>(L, "Vector3")
        .CopiedByValue()
        .Constructor<&V3Make0, &V3Make2, &V3Make3>()
        .Field<&Vector3::x>("x")
        .Field<&Vector3::y>("y")
        .Field<&Vector3::z>("z")
        .Property<&Vector3::magnitude>("magnitude")
        .Property<&Vector3::sqrMagnitude>("sqrMagnitude")
        .Property<&Vector3::normalized>("normalized")
        .Method<&Vector3::Normalize>("Normalize")
        .StaticProperty<&V3Zero>("zero")
        .StaticProperty<&V3One>("one")
        .StaticProperty<&V3Up>("up")
        .StaticProperty<&V3Down>("down")
        .StaticProperty<&V3Left>("left")
        .StaticProperty<&V3Right>("right")
        .StaticProperty<&V3Forward>("forward")
        .StaticProperty<&V3Back>("back")
        .StaticMethod<&Vector3::Dot>("Dot")
        .StaticMethod<&Vector3::Cross>("Cross")
        .StaticMethod<&Vector3::Distance>("Distance")
        .StaticMethod<&Vector3::Lerp>("Lerp")
        .StaticMethod<&Vector3::Angle>("Angle")
        .StaticMethod<&Vector3::MoveTowards>("MoveTowards")
        .StaticMethod<&Vector3::Scale>("Scale")
        .Meta<&Add<Vector3>>("__add")
        .Meta<&Sub<Vector3>>("__sub")
        .Meta<&Neg<Vector3>>("__unm")
        .Meta<&MulScalar<Vector3>, &ScalarMul<Vector3>>("__mul")
        .Meta<&DivScalar<Vector3>>("__div")
        .Meta<&Equal<Vector3>>("__eq")
        .Meta<&V3Text>("__tostring");

    // Scaling goes through __mul, so half a vector is written v * 0.5; no __div is bound for this
    // type.
    Class<Vector4>(L, "Vector4")
        .CopiedByValue()
        .Constructor<&V4Make0, &V4Make4>()
        .Field<&Vector4::x>("x")
        .Field<&Vector4::y>("y")
        .Field<&Vector4::z>("z")
        .Field<&Vector4::w>("w")
        .StaticMethod<&Vector4::Dot>("Dot")
        .StaticMethod<&Vector4::Lerp>("Lerp")
        .Meta<&Add<Vector4>>("__add")
        .Meta<&Sub<Vector4>>("__sub")
        .Meta<&Neg<Vector4>>("__unm")
        .Meta<&MulScalar<Vector4>, &ScalarMul<Vector4>>("__mul")
        .Meta<&Equal<Vector4>>("__eq")
        .Meta<&V4Text>("__tostring");

    // Product and equality are the only arithmetic bound here. Both product forms share __mul, and
    // the right operand decides between turning a vector and combining two rotations.
    Class<Quaternion>(L, "Quaternion")
        .CopiedByValue()
        .Constructor<&QMake0, &QMake4>()
        .Field<&Quaternion::x>("x")
        .Field<&Quaternion::y>("y")
        .Field<&Quaternion::z>("z")
        .Field<&Quaternion::w>("w")
        .Property<&Quaternion::eulerAngles>("eulerAngles")
        .Property<&Quaternion::normalized>("normalized")
        .StaticProperty<&QIdentity>("identity")
        .StaticOverloaded<&QEuler3, &QEulerV>("Euler")
        .StaticMethod<&Quaternion::AngleAxis>("AngleAxis")
        .StaticOverloaded<&QLookForward, &QLook>("LookRotation")
        .StaticMethod<&Quaternion::Inverse>("Inverse")
        .StaticMethod<&Quaternion::Slerp>("Slerp")
        .StaticMethod<&Quaternion::Lerp>("Lerp")
        .StaticMethod<&Quaternion::Angle>("Angle")
        .StaticMethod<&Quaternion::Dot>("Dot")
        .Meta<&QMulQ, &QMulV>("__mul")
        .Meta<&Equal<Quaternion>>("__eq")
        .Meta<&QText>("__tostring");

    // There is no constructor without arguments: a script passes three or four numbers or starts
    // from a named color.
    Class<Color>(L, "Color")
        .CopiedByValue()
        .Constructor<&CMake3, &CMake4>()
        .Field<&Color::r>("r")
        .Field<&Color::g>("g")
        .Field<&Color::b>("b")
        .Field<&Color::a>("a")
        .StaticProperty<&CWhite>("white")
        .StaticProperty<&CBlack>("black")
        .StaticProperty<&CClear>("clear")
        .StaticProperty<&CRed>("red")
        .StaticProperty<&CGreen>("green")
        .StaticProperty<&CBlue>("blue")
        .StaticProperty<&CYellow>("yellow")
        .StaticMethod<&Color::Lerp>("Lerp")
        .Meta<&MulScalar<Color>, &ScalarMul<Color>>("__mul")
        .Meta<&Equal<Color>>("__eq")
        .Meta<&CText>("__tostring");
}

}  // namespace lua
