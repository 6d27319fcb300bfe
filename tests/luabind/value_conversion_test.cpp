// Values crossing the bridge: integers and floats kept apart, 64-bit integers intact, strings, booleans,
// sequences, optional values, and a converter added from outside for a dynamic value type.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "lua_fixture.h"

namespace {

// A dynamic value of the kind the entity framework carries, known to this test only.
struct Dyn {
    // Tells which of the members below holds the value; the others keep whatever they had. Int32
    // and Int64 share the integer member and differ only in this tag.
    enum class Kind { Int32, Int64, Double, Boolean, String } kind = Kind::Int32;
    int64_t integer = 0;
    double number = 0;
    bool flag = false;
    std::string text;
};

}  // namespace

// A specialization has to stand outside the unnamed namespace, which is why that closes above and
// opens again below. It must also come before the first use of Converter<Dyn>, here the binding of
// the Echo methods that take or return Dyn.
template <>
struct luabind::Converter<Dyn> {
    // Shows up in the error for a refused argument, as in "dynamic value expected, got table".
    static constexpr const char* kName = "dynamic value";
    static void Push(lua_State* L, const Dyn& v) {
        // Both integer kinds become a plain Lua integer, so the tag does not survive the trip and
        // To derives it again from the size: an Int64 holding 5 comes back as Int32.
        switch (v.kind) {
            case Dyn::Kind::Int32:
            case Dyn::Kind::Int64:
                return lua_pushinteger(L, v.integer);
            case Dyn::Kind::Double:
                // Pushed as a float even when the value is whole, so 1.0 does not turn into the
                // integer 1.
                return lua_pushnumber(L, v.number);
            case Dyn::Kind::Boolean:
                return lua_pushboolean(L, v.flag);
            case Dyn::Kind::String:
                return luabind::Push(L, v.text);
        }
    }
    static bool Is(lua_State* L, int index) {
        // lua_type gives -1 for an absent argument and 0 for nil, so one comparison rules out
        // both.
        return lua_type(L, index) > LUA_TNIL && lua_type(L, index) != LUA_TTABLE;
    }
    // Refuses by returning false, without raising and without touching out. The switch goes by the
    // actual type because lua_isnumber and lua_isstring also accept values that merely convert:
    // the string '5' must stay a String.
    static bool To(lua_State* L, int index, Dyn& out) {
        switch (lua_type(L, index)) {
            case LUA_TNUMBER:
                // Asks for the subtype, true for 1 and false for 1.0. lua_tointeger alone would
                // turn 1.0 into 1 and lose the difference.
                if (lua_isinteger(L, index)) {
                    out.integer = lua_tointeger(L, index);
                    // Both bounds are included: -2147483648 is still Int32, while 1 << 40, which
                    // is 1099511627776, becomes Int64.
                    bool narrow = out.integer >= INT32_MIN && out.integer <= INT32_MAX;
                    out.kind = narrow ? Dyn::Kind::Int32 : Dyn::Kind::Int64;
                } else {
                    out.kind = Dyn::Kind::Double;
                    out.number = lua_tonumber(L, index);
                }
                return true;
            case LUA_TBOOLEAN:
                out.kind = Dyn::Kind::Boolean;
                out.flag = lua_toboolean(L, index);
                return true;
            case LUA_TSTRING:
                out.kind = Dyn::Kind::String;
                // Reuses the string converter and passes its verdict on.
                return luabind::Converter<std::string>::To(L, index, out.text);
            default:
                return false;
        }
    }
};

namespace {

// The names must match the expected strings in the converter test. With no default label, the "?"
// is reached only by a value that is none of the enumerators.
const char* KindName(Dyn::Kind kind) {
    switch (kind) {
        case Dyn::Kind::Int32:
            return "Int32";
        case Dyn::Kind::Int64:
            return "Int64";
        case Dyn::Kind::Double:
            return "Double";
        case Dyn::Kind::Boolean:
            return "Boolean";
        case Dyn::Kind::String:
            return "String";
    }
    return "?";
}

// Most of these return their argument unchanged, so one call from Lua reads a value into C++ and
// pushes it back. Parameters come by value, by const reference and as a view, so the binding has
// to cope with each form. The methods are static, so scripts need no instance.
struct Echo {
    static int32_t Int32(int32_t v) { return v; }
    static int64_t Int64(int64_t v) { return v; }
    static uint8_t Byte(uint8_t v) { return v; }
    static float Single(float v) { return v; }
    static double Double(double v) { return v; }
    static std::string Text(const std::string& v) { return v; }
    // Counts bytes, including an embedded zero: 'a\0b' gives 3. The view is used only during the
    // call, while the argument is still there.
    static size_t Length(std::string_view v) { return v.size(); }
    static bool Flag(bool v) { return v; }
    static std::vector<int> Ints(std::vector<int> v) { return v; }
    static std::vector<std::string> Words(const std::vector<std::string>& v) { return v; }
    // nil and an argument left out both arrive as an empty optional, and -1 makes that visible to
    // the script.
    static int OrMinusOne(std::optional<int> v) { return v.value_or(-1); }
    static std::optional<std::string> Nothing() { return std::nullopt; }
    static Dyn Value(Dyn v) { return v; }
    static std::string KindOf(const Dyn& v) { return KindName(v.kind); }
    static std::vector<Dyn> Values(std::vector<Dyn> v) { return v; }
};

class ValueConversionTest : public luatest::LuaTest {
protected:
    // The base fixture is constructed first, so L() is ready here. The names given are those
    // scripts call and those that appear in messages such as "to 'Int32'".
    ValueConversionTest() {
        luabind::Class<Echo>(L(), "Echo")
            .StaticMethod<&Echo::Int32>("Int32")
            .StaticMethod<&Echo::Int64>("Int64")
            .StaticMethod<&Echo::Byte>("Byte")
            .StaticMethod<&Echo::Single>("Single")
            .StaticMethod<&Echo::Double>("Double")
            .StaticMethod<&Echo::Text>("Text")
            .StaticMethod<&Echo::Length>("Length")
            .StaticMethod<&Echo::Flag>("Flag")
            .StaticMethod<&Echo::Ints>("Ints")
            .StaticMethod<&Echo::Words>("Words")
            .StaticMethod<&Echo::OrMinusOne>("OrMinusOne")
            .StaticMethod<&Echo::Nothing>("Nothing")
            .StaticMethod<&Echo::Value>("Value")
            .StaticMethod<&Echo::KindOf>("KindOf")
            .StaticMethod<&Echo::Values>("Values");
    }
};

TEST_F(ValueConversionTest, RoundTripsKeepIntegersAndFloatsApart) {
    // The comparisons run inside Lua, since math.type sees a subtype that is gone once the result
    // is a C++ number. 9007199254740993 is 2^53 + 1: a trip through a double would make it ...992,
    // and Lua compares integers and floats exactly, so the loss would show. The doubled backslash
    // leaves \0 for Lua to read as a zero byte.
    const char* const holds[] = {
        "math.type(Echo.Int32(7)) == 'integer'",
        "math.type(Echo.Int32(7.0)) == 'integer'",  // an integral float reads as an integer, as in Lua
        "math.type(Echo.Single(7)) == 'float'",
        "math.type(Echo.Double(7)) == 'float'",
        "Echo.Single(0.5) == 0.5",
        "Echo.Int32(-2147483648) == -2147483648",
        "Echo.Int64(math.maxinteger) == math.maxinteger",
        "Echo.Int64(math.mininteger) == math.mininteger",
        "Echo.Int64(9007199254740993) == 9007199254740993",  // beyond a double's exact range
        "Echo.Byte(255) == 255",
        "Echo.Text('a\\0b') == 'a\\0b' and Echo.Length('a\\0b') == 3",
        "Echo.Text(12) == '12'",
        "Echo.Flag(true) == true and Echo.Flag(false) == false and Echo.Flag(nil) == false",
        "table.concat(Echo.Ints({3, 1, 2}), ',') == '3,1,2'",
        "#Echo.Ints({}) == 0",
        "table.concat(Echo.Words({'a', 'b'}), ' ') == 'a b'",
        "Echo.OrMinusOne(nil) == -1 and Echo.OrMinusOne() == -1 and Echo.OrMinusOne(4) == 4",
        "Echo.Nothing() == nil",
    };
    for (const char* expression : holds) EXPECT_EQ(Eval<bool>(expression), true) << expression;
}

TEST_F(ValueConversionTest, ValuesOutsideTheNativeTypeAreRefused) {
    struct Case {
        const char* call;
        const char* error;
    };
    // 1 << 31 is 2147483648, one past the largest int32. The ^ operator yields a float, and 2^63
    // is one past math.maxinteger, so it fits no int64. Text conversion goes one way only: the
    // number 12 passes as a string above, but '5' is not taken as a number. Likewise nil reads as
    // false, yet 0 is no boolean. Element numbers in messages count from 1.
    const Case cases[] = {
        {"Echo.Int32(1 << 31)", "bad argument #1 to 'Int32' (int32 expected, got integer)"},
        {"Echo.Int32(1.5)", "int32 expected, got float"},
        {"Echo.Int32('5')", "int32 expected, got string"},
        {"Echo.Byte(256)", "uint8 expected, got integer"},
        {"Echo.Byte(-1)", "uint8 expected, got integer"},
        {"Echo.Int64(2^63)", "int64 expected, got float"},
        {"Echo.Flag(0)", "boolean expected, got integer"},
        {"Echo.Text({})", "string expected, got table"},
        {"Echo.Ints({1, 'x'})", "table of int32 expected, element 2 is string"},
        {"Echo.Words({'a', {}})", "table of string expected, element 2 is table"},
        {"Echo.Ints(5)", "table expected, got integer"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(c.call);
        // Searched for as part of the message, so the rows need not repeat the position or the
        // argument number; only the first spells out the argument and the function name.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.call << " gave: " << error;
    }
}

// Covers the converter alone, then inside a vector. In the list {1, 2.5, 'z', false} each element
// keeps its own kind, and the false is an element like the others, not an end mark.
TEST_F(ValueConversionTest, ConverterAddedFromOutsideKeepsKindsApart) {
    struct Case {
        const char* argument;
        const char* kind;
    };
    const Case cases[] = {
        {"1", "Int32"},      {"-2147483648", "Int32"}, {"1 << 40", "Int64"},         {"1.0", "Double"},
        {"true", "Boolean"}, {"'x'", "String"},        {"math.maxinteger", "Int64"},
    };
    // The argument is pasted into the source, so Lua's own reading of the literal decides the
    // subtype: 1 is an integer, 1.0 a float.
    for (const Case& c : cases)
        EXPECT_EQ(Eval<std::string>(std::string("Echo.KindOf(") + c.argument + ")"), c.kind) << c.argument;

    EXPECT_EQ(Eval<bool>(
                  "math.type(Echo.Value(1.0)) == 'float' and Echo.Value(math.maxinteger) == math.maxinteger"),
              true);
    // Composes with the built-in converters.
    EXPECT_EQ(Eval<std::string>("(function() local t = Echo.Values({1, 2.5, 'z', false}) "
                                "return math.type(t[1]) .. math.type(t[2]) .. t[3] .. tostring(t[4]) end)()"),
              "integerfloatzfalse");
    // To returns false for a table, and the binding turns that into the script error that carries
    // kName.
    EXPECT_NE(ErrorOf("Echo.KindOf({})").find("dynamic value expected, got table"), std::string::npos);
}

TEST_F(ValueConversionTest, NativeCodeReadsLuaValuesWithoutRaising) {
    Run("big = math.maxinteger; half = 0.5; word = 'hi'; list = {1, 2, 3}; t = {}");
    luabind::LuaRef globals = lua.Globals();
    // The reference is taken while the value is on the stack and goes on holding it after the pop.
    // That leaves the stack empty after each read, as the last expectation of this test requires.
    auto read = [&](const char* name) {
        lua_getglobal(L(), name);
        luabind::LuaRef ref(L(), -1);
        lua_pop(L(), 1);
        return ref;
    };
    // An optional is compared directly with a plain value, so an empty one fails the expectation
    // and is never dereferenced.
    EXPECT_EQ(read("big").As<int64_t>(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(read("big").As<int32_t>(), std::nullopt);  // out of range: empty, no Lua error
    EXPECT_EQ(read("half").As<double>(), 0.5);
    // 0.5 has no integer value, so the result is empty and not rounded to 0.
    EXPECT_EQ(read("half").As<int>(), std::nullopt);
    EXPECT_EQ(read("word").As<std::string>(), "hi");
    EXPECT_EQ(read("list").As<std::vector<int>>(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(read("t").As<std::string>(), std::nullopt);
    // Refused and successful reads alike must leave nothing behind; a slot left by one of them
    // would be counted here.
    EXPECT_EQ(lua_gettop(L()), 0);
}

}  // namespace
