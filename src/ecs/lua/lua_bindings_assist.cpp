// GameMain.ECS.Assist for the scripts: the conversions, colours, masks, texts and scene lookups.
//
// A script value does not say which C++ type it is, so each conversion picks its overload from the
// value's kind as the framework's values name it: an integer that fits 32 bits is an Int32, a larger
// one (or an Int64 box) an Int64, a float a Double, a Single box a Single, then booleans, texts (with an
// optional style), colours and vectors; anything else goes through the dynamic-value overload.
#include <limits>

#include "ecs/assist/assist.h"
#include "ecs/assist/number_text.h"
#include "ecs/lua/lua_bindings_support.h"
#include "engine/math_color.h"

namespace GameMain::ECS {
namespace {

using engine::Color;
using engine::Color32;
using engine::Component;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// One entry for each function pointer family in Target. Other covers nil, tables, functions and
// userdata outside the listed classes, which Convert hands to the dynamic-value overload.
enum class Source {
    Int32,
    Int64,
    Double,
    Single,
    Boolean,
    Text,
    Color,
    Color32,
    Vector2,
    Vector3,
    Vector4,
    Other
};

// Looks at the value's actual Lua type without coercing it, so the text "12" is Text and not a
// number. Convert switches on the result, and its casts and dereferences rely on the answer given
// here.
Source Classify(lua_State* L, int i) {
    switch (lua_type(L, i)) {
        case LUA_TNUMBER:
            // The number's subtype decides, not its value: 5 goes on to the range test, while 5.0
            // is a Double although it is whole.
            if (!lua_isinteger(L, i)) return Source::Double;
            {
                lua_Integer v = lua_tointeger(L, i);
                // Both bounds belong to Int32: 2147483647 is still an Int32, 2147483648 is an
                // Int64, and so is -2147483649.
                return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()
                           ? Source::Int32
                           : Source::Int64;
            }
        case LUA_TBOOLEAN:
            return Source::Boolean;
        case LUA_TSTRING:
            return Source::Text;
        case LUA_TUSERDATA:
            // Userdata carries no kind that lua_type could tell apart, so each known class is
            // tried in turn until one matches.
            if (luabind::ToObject<Int64Box>(L, i)) return Source::Int64;
            if (luabind::ToObject<SingleBox>(L, i)) return Source::Single;
            if (luabind::ToObject<Color>(L, i)) return Source::Color;
            if (luabind::ToObject<Color32>(L, i)) return Source::Color32;
            if (luabind::ToObject<Vector2>(L, i)) return Source::Vector2;
            if (luabind::ToObject<Vector3>(L, i)) return Source::Vector3;
            if (luabind::ToObject<Vector4>(L, i)) return Source::Vector4;
            return Source::Other;
        default:
            return Source::Other;
    }
}

// Source::Int64 has two origins, a box or a plain Lua integer beyond 32 bits. The box is tried
// first because lua_tointeger would give 0 for userdata.
int64_t Int64Of(lua_State* L, int i) {
    if (auto* box = luabind::ToObject<Int64Box>(L, i)) return box->value;
    return lua_tointeger(L, i);
}
// The view points into Lua's own string and is good only while that value stays on the stack. The
// length comes from Lua, so text with zero bytes inside is not cut short. Callers check for
// LUA_TSTRING first, which keeps lua_tolstring from turning a number into a string in place.
std::string_view TextOf(lua_State* L, int i) {
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    return {s, n};
}

// One target kind: the overloads a script value may pick. Missing sources (no such overload) fall back
// to the dynamic-value one.
template <class R>
struct Target {
    // Every entry starts as null, and a null entry means that the target has no overload for that
    // kind. Convert tests each one before calling it, except fromValue.
    R (*fromInt32)(int32_t) = nullptr;
    R (*fromInt64)(int64_t) = nullptr;
    R (*fromDouble)(double) = nullptr;
    R (*fromSingle)(float) = nullptr;
    R (*fromBool)(bool) = nullptr;
    R (*fromText)(std::string_view) = nullptr;
    // Used instead of fromText when the script passes a second argument after a text.
    R (*fromTextStyle)(std::string_view, int32_t) = nullptr;
    R (*fromColor)(const Color&) = nullptr;
    R (*fromColor32)(const Color32&) = nullptr;
    R (*fromVector2)(const Vector2&) = nullptr;
    R (*fromVector3)(const Vector3&) = nullptr;
    R (*fromVector4)(const Vector4&) = nullptr;
    // The fallback is called without a null test, so each Target table has to set it.
    R (*fromValue)(const Value&) = nullptr;
};

// Picks one entry of the table from the kind of argument 1 and calls it. A kind whose entry is
// null breaks out of the switch and reaches the fallback at the end.
template <class R>
R Convert(lua_State* L, const Target<R>& t) {
    // The styled form is tested before the switch, because Classify sees only argument 1 and would
    // choose fromText. The second argument is ignored when the first is not a text or when the
    // target has no styled entry. Otherwise it must be an integer, and an explicit nil counts as
    // an argument and is refused.
    if (lua_gettop(L) >= 2 && t.fromTextStyle && lua_type(L, 1) == LUA_TSTRING)
        return t.fromTextStyle(TextOf(L, 1), static_cast<int32_t>(luaL_checkinteger(L, 2)));
    switch (Classify(L, 1)) {
        case Source::Int32:
            if (t.fromInt32) return t.fromInt32(static_cast<int32_t>(lua_tointeger(L, 1)));
            break;
        case Source::Int64:
            if (t.fromInt64) return t.fromInt64(Int64Of(L, 1));
            break;
        case Source::Double:
            if (t.fromDouble) return t.fromDouble(lua_tonumber(L, 1));
            break;
        case Source::Single:
            // Classify has already found a SingleBox at this index, so the pointer is not null.
            // The colour and vector cases below rest on the same check.
            if (t.fromSingle) return t.fromSingle(luabind::ToObject<SingleBox>(L, 1)->value);
            break;
        case Source::Boolean:
            if (t.fromBool) return t.fromBool(lua_toboolean(L, 1));
            break;
        case Source::Text:
            if (t.fromText) return t.fromText(TextOf(L, 1));
            break;
        case Source::Color:
            if (t.fromColor) return t.fromColor(*luabind::ToObject<Color>(L, 1));
            break;
        case Source::Color32:
            if (t.fromColor32) return t.fromColor32(*luabind::ToObject<Color32>(L, 1));
            break;
        case Source::Vector2:
            if (t.fromVector2) return t.fromVector2(*luabind::ToObject<Vector2>(L, 1));
            break;
        case Source::Vector3:
            if (t.fromVector3) return t.fromVector3(*luabind::ToObject<Vector3>(L, 1));
            break;
        case Source::Vector4:
            if (t.fromVector4) return t.fromVector4(*luabind::ToObject<Vector4>(L, 1));
            break;
        case Source::Other:
            break;
    }
    // Reached for Source::Other and for kinds without an entry. ToUInt(2.5), for example, is
    // classified as Double, finds fromDouble null in kToUInt, and ends here with 2.5 wrapped as a
    // Value.
    return t.fromValue(ToValue(L, 1));
}

// The table is a template argument, not an upvalue, so each instantiation is a plain Lua C
// function that RawStaticMethod can take by address. It leaves one result on the stack.
template <class R, const Target<R>& T>
int ConvertThunk(lua_State* L) {
    return luabind::GuardNative(L, [&] {
        luabind::Push(L, Convert(L, T));
        return 1;
    });
}

// Overloads by signature, taken out of the overload sets.
template <class R, class A>
constexpr R (*Pick(R (*f)(A)))(A) {
    // Naming R and A in the call fixes the parameter type, and that singles out one overload:
    // Pick<uint32_t, bool>(&Assist::ToUInt) is the bool version. The two-parameter styled
    // overloads need no Pick, since the type of fromTextStyle already selects them.
    return f;
}

// Floats, Single boxes, colours and vectors have no entry here and take the dynamic-value path.
const Target<uint32_t> kToUInt{
    .fromInt32 = Pick<uint32_t, int32_t>(&Assist::ToUInt),
    .fromInt64 = Pick<uint32_t, int64_t>(&Assist::ToUInt),
    .fromBool = Pick<uint32_t, bool>(&Assist::ToUInt),
    .fromText = Pick<uint32_t, std::string_view>(&Assist::ToUInt),
    .fromTextStyle = &Assist::ToUInt,
    .fromValue = Pick<uint32_t, const Value&>(&Assist::ToUInt),
};
// Of the number targets, this is the one that takes both colour classes directly. Vectors still go
// through fromValue.
const Target<int32_t> kToInt{
    .fromInt32 = Pick<int32_t, int32_t>(&Assist::ToInt),
    .fromInt64 = Pick<int32_t, int64_t>(&Assist::ToInt),
    .fromDouble = Pick<int32_t, double>(&Assist::ToInt),
    .fromSingle = Pick<int32_t, float>(&Assist::ToInt),
    .fromBool = Pick<int32_t, bool>(&Assist::ToInt),
    .fromText = Pick<int32_t, std::string_view>(&Assist::ToInt),
    .fromTextStyle = &Assist::ToInt,
    .fromColor = Pick<int32_t, const Color&>(&Assist::ToInt),
    .fromColor32 = Pick<int32_t, const Color32&>(&Assist::ToInt),
    .fromValue = Pick<int32_t, const Value&>(&Assist::ToInt),
};
// Has the same entries as kToUInt. ToULong(5) uses the int32_t overload and ToULong(5000000000)
// the int64_t one, so the two overloads must agree on how they treat negative input.
const Target<uint64_t> kToULong{
    .fromInt32 = Pick<uint64_t, int32_t>(&Assist::ToULong),
    .fromInt64 = Pick<uint64_t, int64_t>(&Assist::ToULong),
    .fromBool = Pick<uint64_t, bool>(&Assist::ToULong),
    .fromText = Pick<uint64_t, std::string_view>(&Assist::ToULong),
    .fromTextStyle = &Assist::ToULong,
    .fromValue = Pick<uint64_t, const Value&>(&Assist::ToULong),
};
// Int64 boxes and large plain integers share the fromInt64 entry, with Int64Of unpacking either. A
// float such as 2.5 has no entry and is converted as a Value.
const Target<int64_t> kToLong{
    .fromInt32 = Pick<int64_t, int32_t>(&Assist::ToLong),
    .fromInt64 = Pick<int64_t, int64_t>(&Assist::ToLong),
    .fromBool = Pick<int64_t, bool>(&Assist::ToLong),
    .fromText = Pick<int64_t, std::string_view>(&Assist::ToLong),
    .fromTextStyle = &Assist::ToLong,
    .fromValue = Pick<int64_t, const Value&>(&Assist::ToLong),
};
// Takes both float kinds and the three vector classes directly; colours fall back to fromValue.
const Target<float> kToSingle{
    .fromInt32 = Pick<float, int32_t>(&Assist::ToSingle),
    .fromInt64 = Pick<float, int64_t>(&Assist::ToSingle),
    .fromDouble = Pick<float, double>(&Assist::ToSingle),
    .fromSingle = Pick<float, float>(&Assist::ToSingle),
    .fromBool = Pick<float, bool>(&Assist::ToSingle),
    .fromText = Pick<float, std::string_view>(&Assist::ToSingle),
    .fromTextStyle = &Assist::ToSingle,
    .fromVector2 = Pick<float, const Vector2&>(&Assist::ToSingle),
    .fromVector3 = Pick<float, const Vector3&>(&Assist::ToSingle),
    .fromVector4 = Pick<float, const Vector4&>(&Assist::ToSingle),
    .fromValue = Pick<float, const Value&>(&Assist::ToSingle),
};

// Gives the table a function of exactly the type fromText needs, with the one-argument call
// resolved inside the body. DoubleFromTextStyle does the same for the two-argument call.
double DoubleFromText(std::string_view text) {
    return Assist::ToDouble(text);
}
double DoubleFromTextStyle(std::string_view text, int32_t style) {
    return Assist::ToDouble(text, style);
}
const Target<double> kToDouble{
    .fromInt32 = Pick<double, int32_t>(&Assist::ToDouble),
    .fromInt64 = Pick<double, int64_t>(&Assist::ToDouble),
    .fromDouble = Pick<double, double>(&Assist::ToDouble),
    .fromSingle = Pick<double, float>(&Assist::ToDouble),
    .fromBool = Pick<double, bool>(&Assist::ToDouble),
    .fromText = &DoubleFromText,
    .fromTextStyle = &DoubleFromTextStyle,
    .fromVector2 = Pick<double, const Vector2&>(&Assist::ToDouble),
    .fromVector3 = Pick<double, const Vector3&>(&Assist::ToDouble),
    .fromVector4 = Pick<double, const Vector4&>(&Assist::ToDouble),
    .fromValue = Pick<double, const Value&>(&Assist::ToDouble),
};

// ToDouble(text, style, provider): the number reader with a format of the caller's.
int ToDoubleThunk(lua_State* L) {
    if (lua_gettop(L) >= 3 && lua_type(L, 1) == LUA_TSTRING) {
        // A value of another class in third place is reported against argument 3, before the style
        // is read or the text parsed.
        const NumberFormat* format = luabind::ToObject<NumberFormat>(L, 3);
        if (!format) luabind::ArgError(L, 3, "GameMain.ECS.NumberFormat");
        double d = Assist::ToDouble(TextOf(L, 1), static_cast<int32_t>(luaL_checkinteger(L, 2)), *format);
        lua_pushnumber(L, d);
        return 1;
    }
    return ConvertThunk<double, kToDouble>(L);
}

// Packed colours: an integer past 2^31 (alpha 128 and more, as scripts write 0xFF336699) is the same
// 32 bits.
int32_t PackedOf(int64_t v) {
    // Goes through uint32_t to keep the low 32 bits as they are. 0xFF336699 arrives as 4281558681
    // and becomes -13408615, which has the same bit pattern; anything above bit 31 is dropped.
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}
// Serves only integers outside the int32_t range. 0x7F336699 still fits, so it is classified as
// Int32 and goes straight to Assist::ToColor.
Color ColorFromLong(int64_t v) {
    return Assist::ToColor(PackedOf(v));
}
Color32 Color32FromLong(int64_t v) {
    return Assist::ToColor32(PackedOf(v));
}
// Lets ToColor accept a value that is already a Color and return an equal copy, without the detour
// through Value. Color32FromColor32 does this for the other class.
Color ColorFromColor(const Color& c) {
    return c;
}
Color32 Color32FromColor32(const Color32& c) {
    return c;
}

// There is no styled entry, so a second argument after a colour text is ignored. Floats, Single
// boxes, booleans and Vector2 take the dynamic-value path.
const Target<Color> kToColor{
    .fromInt32 = Pick<Color, int32_t>(&Assist::ToColor),
    .fromInt64 = &ColorFromLong,
    .fromText = Pick<Color, std::string_view>(&Assist::ToColor),
    .fromColor = &ColorFromColor,
    .fromColor32 = Pick<Color, const Color32&>(&Assist::ToColor),
    .fromVector3 = Pick<Color, const Vector3&>(&Assist::ToColor),
    .fromVector4 = Pick<Color, const Vector4&>(&Assist::ToColor),
    .fromValue = Pick<Color, const Value&>(&Assist::ToColor),
};
// Mirrors kToColor with the roles swapped: Color is the converted class here and Color32 the one
// passed through.
const Target<Color32> kToColor32{
    .fromInt32 = Pick<Color32, int32_t>(&Assist::ToColor32),
    .fromInt64 = &Color32FromLong,
    .fromText = Pick<Color32, std::string_view>(&Assist::ToColor32),
    .fromColor = Pick<Color32, const Color&>(&Assist::ToColor32),
    .fromColor32 = &Color32FromColor32,
    .fromVector3 = Pick<Color32, const Vector3&>(&Assist::ToColor32),
    .fromVector4 = Pick<Color32, const Vector4&>(&Assist::ToColor32),
    .fromValue = Pick<Color32, const Value&>(&Assist::ToColor32),
};

// ---- scene lookups -----------------------------------------------------------------------------------

template <class Root, class R>
using Lookup = R* (*)(Root*, std::string_view);

// Adapts the Transform lookup to a GameObject root. A null root gives a null result, because
// transform() must not be called on it.
Component* ComponentUnder(GameObject* root, std::string_view name, std::string_view type) {
    return root ? Assist::FindSceneObjectComponent(root->transform(), name, type) : nullptr;
}
// The path variant, with the same treatment of a null root.
Component* ComponentUnderX(GameObject* root, std::string_view path, std::string_view type) {
    return root ? Assist::FindSceneObjectComponentX(root->transform(), path, type) : nullptr;
}
// Fixes the bound signature to no arguments and a std::string result.
std::string DevicesInfo() {
    return Assist::GetDevicesInfo();
}

// Out-of-range channels are clamped and a missing alpha means opaque: Color32(300, -5, 128) gives
// 255, 0, 128, 255.
Color32 MakeColor32(int r, int g, int b, std::optional<int> a) {
    // The clamp has to come before the cast, since uint8_t keeps only the low 8 bits and would
    // turn 300 into 44.
    auto byte = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return Color32(byte(r), byte(g), byte(b), byte(a.value_or(255)));
}
// Returns by value, so the script receives a format separate from the one Invariant() hands out.
NumberFormat InvariantFormat() {
    return NumberFormat::Invariant();
}

}  // namespace

// Registers the value classes and constants that the conversions take or return, then Assist
// itself.
void BindAssist(lua_State* L) {
    // The state may already hold a Color32 class. Looking up its type key first keeps this
    // registration from being made a second time.
    if (!luabind::RegistryOf(L)->Find(luabind::TypeKeyOf<Color32>()))
        luabind::Class<Color32>(L, "Color32")
            .CopiedByValue()
            .Constructor<&MakeColor32>()
            .Field<&Color32::r>("r")
            .Field<&Color32::g>("g")
            .Field<&Color32::b>("b")
            .Field<&Color32::a>("a");
    luabind::Constants(L, "GameMain.ECS.NumberStyles")
        .Value("None", NumberStyles::None)
        .Value("AllowLeadingWhite", NumberStyles::AllowLeadingWhite)
        .Value("AllowTrailingWhite", NumberStyles::AllowTrailingWhite)
        .Value("AllowLeadingSign", NumberStyles::AllowLeadingSign)
        .Value("AllowTrailingSign", NumberStyles::AllowTrailingSign)
        .Value("AllowParentheses", NumberStyles::AllowParentheses)
        .Value("AllowDecimalPoint", NumberStyles::AllowDecimalPoint)
        .Value("AllowThousands", NumberStyles::AllowThousands)
        .Value("AllowExponent", NumberStyles::AllowExponent)
        .Value("AllowCurrencySymbol", NumberStyles::AllowCurrencySymbol)
        .Value("AllowHexSpecifier", NumberStyles::AllowHexSpecifier)
        .Value("Integer", NumberStyles::Integer)
        .Value("HexNumber", NumberStyles::HexNumber)
        .Value("Number", NumberStyles::Number)
        .Value("Float", NumberStyles::Float)
        .Value("Currency", NumberStyles::Currency)
        .Value("Any", NumberStyles::Any);
    luabind::Class<NumberFormat>(L, "GameMain.ECS.NumberFormat")
        .StaticProperty<&InvariantFormat>("Invariant")
        .StaticMethod<&NumberFormat::WithSeparators>("WithSeparators")
        .Field<&NumberFormat::NumberDecimalSeparator>("NumberDecimalSeparator")
        .Field<&NumberFormat::NumberGroupSeparator>("NumberGroupSeparator")
        .Field<&NumberFormat::CurrencyDecimalSeparator>("CurrencyDecimalSeparator")
        .Field<&NumberFormat::CurrencyGroupSeparator>("CurrencyGroupSeparator")
        .Field<&NumberFormat::CurrencySymbol>("CurrencySymbol")
        .Field<&NumberFormat::PositiveSign>("PositiveSign")
        .Field<&NumberFormat::NegativeSign>("NegativeSign");

    // The conversions are raw functions because they inspect the Lua value themselves. The plain
    // methods have one fixed signature, and the lookups list a Transform and a GameObject form
    // under one name, with casts choosing the overload.
    luabind::Class<Assist>(L, "GameMain.ECS.Assist")
        .Base<Component>()
        .RawStaticMethod("ToUInt", &ConvertThunk<uint32_t, kToUInt>)
        .RawStaticMethod("ToInt", &ConvertThunk<int32_t, kToInt>)
        .RawStaticMethod("ToULong", &ConvertThunk<uint64_t, kToULong>)
        .RawStaticMethod("ToLong", &ConvertThunk<int64_t, kToLong>)
        .RawStaticMethod("ToSingle", &ConvertThunk<float, kToSingle>)
        .RawStaticMethod("ToDouble", &ToDoubleThunk)
        .RawStaticMethod("ToColor", &ConvertThunk<Color, kToColor>)
        .RawStaticMethod("ToColor32", &ConvertThunk<Color32, kToColor32>)
        .StaticMethod<&Assist::ToByte>("ToByte")
        .StaticMethod<&Assist::ToRGBHex>("ToRGBHex")
        .StaticMethod<&Assist::MaskSet>("MaskSet")
        .StaticMethod<&Assist::MaskClr>("MaskClr")
        .StaticMethod<&Assist::MaskTst>("MaskTst")
        .StaticMethod<&Assist::Vector3Multiply>("Vector3Multiply")
        .StaticMethod<&Assist::StripHTML>("StripHTML")
        .StaticMethod<&Assist::ToBase64>("ToBase64")
        .StaticMethod<&DevicesInfo>("GetDevicesInfo")
        .StaticOverloaded<static_cast<Transform* (*)(Transform*, std::string_view)>(&Assist::FindTransform),
                          static_cast<Transform* (*)(GameObject*, std::string_view)>(&Assist::FindTransform)>(
            "FindTransform")
        .StaticOverloaded<static_cast<Transform* (*)(Transform*, std::string_view)>(&Assist::FindTransformX),
                          static_cast<Transform* (*)(GameObject*, std::string_view)>(
                              &Assist::FindTransformX)>("FindTransformX")
        .StaticOverloaded<
            static_cast<GameObject* (*)(Transform*, std::string_view)>(&Assist::FindSceneObject),
            static_cast<GameObject* (*)(GameObject*, std::string_view)>(&Assist::FindSceneObject)>(
            "FindSceneObject")
        .StaticOverloaded<
            static_cast<GameObject* (*)(Transform*, std::string_view)>(&Assist::FindSceneObjectX),
            static_cast<GameObject* (*)(GameObject*, std::string_view)>(&Assist::FindSceneObjectX)>(
            "FindSceneObjectX")
        .StaticOverloaded<static_cast<Component* (*)(Transform*, std::string_view, std::string_view)>(
                              &Assist::FindSceneObjectComponent),
                          &ComponentUnder>("FindSceneObjectComponent")
        .StaticOverloaded<static_cast<Component* (*)(Transform*, std::string_view, std::string_view)>(
                              &Assist::FindSceneObjectComponentX),
                          &ComponentUnderX>("FindSceneObjectComponentX")
        .StaticOverloaded<static_cast<std::vector<Transform*> (*)(Transform*)>(&Assist::GetAllChildren),
                          static_cast<std::vector<Transform*> (*)(GameObject*)>(&Assist::GetAllChildren)>(
            "GetAllChildren");
}

}  // namespace GameMain::ECS
