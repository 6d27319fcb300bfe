/*
 * Pins down the results of the static Assist helpers: number parsing and conversion, colour
 * packing, bit masks, text clean-up and scene lookups. Most tests are tables of input and expected
 * result, run through a single loop, so a new case is usually a new row. Which overload the
 * argument selects matters throughout: the same number can wrap, throw or read as 0 depending on
 * whether it arrives as a plain integer, a text or a dynamic Value. The scene lookups at the end
 * share a small tree of transforms whose repeated names make the search order visible.
 */
#include "ecs/assist/assist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ecs/entity.h"
#include "ecs/value_box.h"
#include "support/test_world.h"

using namespace GameMain::ECS;
using engine::Color;
using engine::Color32;

namespace {

// The text is tried as a decimal under the given style first, then as hexadecimal with an optional
// sign and a prefix of #, &h or 0x; what fits neither gives 0, not an error. Hexadecimal may have
// a fraction: "&H1.C" is 1 + 12/16 = 1.75. Signs before the prefix multiply, so "--0x10" is 16.
TEST(AssistToDouble, ReadsDecimalThenHexThenGivesUp) {
    struct Case {
        const char* text;
        int32_t style;
        double expected;
    };
    const int32_t any = NumberStyles::Any;
    // Sixteen hexadecimal digits fill 64 bits and are read as signed, so sixteen F's give -1,
    // while a seventeenth digit is too wide and gives 0. The bytes C2 A4 are the currency sign in
    // UTF-8; the literal is split after them because "\xA45" would take the 5 into the escape.
    // "1e400" overflows to infinity instead of failing.
    const Case cases[] = {
        {"", any, 0},
        {"  -#1A", any, -26},
        {"&h", any, 0},
        {"0x", any, 0},
        {"1,000.5", any, 1000.5},
        {"1,000.5", NumberStyles::Float, 0},  // no thousands separators in this style, and not hex
        {"#FF", any, 255},
        {"0x1.8", any, 1.5},
        {"&H1.C", any, 1.75},
        {"-0x10", any, -16},
        {"--0x10", any, 16},
        {"+ 0X1f", any, 31},
        {"0x 1F ", any, 31},
        {"0x 1F ", NumberStyles::None, 0},
        {"0xFFFFFFFFFFFFFFFF", any, -1},
        {"0x10000000000000000", any, 0},
        {"#1G", any, 0},
        {"(12)", any, -12},
        {"12-", any, -12},
        {" 1e3 ", any, 1000},
        {"\xC2\xA4"
         "5",
         any, 5},
        {"- 5", any, 0},
        {"abc", any, 0},
        {"1e400", any, std::numeric_limits<double>::infinity()},
        {"Infinity", any, std::numeric_limits<double>::infinity()},
        {"1.5", NumberStyles::AllowHexSpecifier, 0},  // hex is not a decimal style
    };
    for (const Case& c : cases)
        EXPECT_EQ(Assist::ToDouble(c.text, c.style), c.expected) << "'" << c.text << "'";
    // NaN is unequal to itself, so it cannot be a row of the table above, which compares with
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Assist::ToDouble("NaN")));
}

TEST(AssistToDouble, TheFormatChoosesTheSeparators) {
    // The decimal separator comes first and the group separator second: with these, "2,5" is two
    // and a half and "1.000,5" is 1000.5.
    NumberFormat european = NumberFormat::WithSeparators(",", ".");
    EXPECT_EQ(Assist::ToDouble("1.000,5", NumberStyles::Any, european), 1000.5);
    EXPECT_EQ(Assist::ToDouble("1,000.5", NumberStyles::Any, NumberFormat::Invariant()), 1000.5);
    EXPECT_EQ(Assist::ToDouble(std::string("2,5"), NumberStyles::Any, european), 2.5);
}

// Plain 32-bit integers keep their bits when the sign changes, so the largest uint32_t becomes -1
// and back. Fractions are rounded to the nearest integer, and texts are parsed as numbers before
// they are narrowed.
TEST(AssistConversions, NumbersByTargetAndSourceKind) {
    constexpr uint32_t kUMax = std::numeric_limits<uint32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(Assist::ToInt(kUMax), -1);
    EXPECT_EQ(Assist::ToUInt(int32_t{-1}), kUMax);
    // A 32-bit or 64-bit -1 gives the largest signed 64-bit value here, whereas an 8-bit -1 throws
    // in the next test; the overload decides.
    EXPECT_EQ(Assist::ToULong(int32_t{-1}), uint64_t{0x7FFFFFFFFFFFFFFF});
    EXPECT_EQ(Assist::ToULong(int64_t{-1}), uint64_t{0x7FFFFFFFFFFFFFFF});
    // A 64-bit source that fits in 32 unsigned bits keeps its bits, so 0x80000000 turns into the
    // smallest int32_t. One below that smallest value, -2147483649, throws in the next test.
    EXPECT_EQ(Assist::ToInt(int64_t{0x80000000}), kMin);
    EXPECT_EQ(Assist::ToInt(uint64_t{0xFFFFFFFF}), -1);
    EXPECT_EQ(Assist::ToInt(int64_t{-5}), -5);
    EXPECT_EQ(Assist::ToLong(uint64_t{0x8000000000000000}), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Assist::ToUInt(char16_t{u'A'}), 65u);
    EXPECT_EQ(Assist::ToInt(2.5), 2);  // ties to even
    EXPECT_EQ(Assist::ToInt(3.5f), 4);
    EXPECT_EQ(Assist::ToInt(-2.5), -2);
    EXPECT_EQ(Assist::ToInt("2.5"), 2);
    EXPECT_EQ(Assist::ToInt("#7FFFFFFF"), 2147483647);
    EXPECT_EQ(Assist::ToInt("1,000", NumberStyles::AllowThousands), 1000);
    EXPECT_EQ(Assist::ToUInt("4294967295"), kUMax);
    EXPECT_EQ(Assist::ToUInt("-1"), 0u);  // texts go through a number object: failures read as 0
    EXPECT_EQ(Assist::ToULong("1e30"), 0u);
    EXPECT_EQ(Assist::ToLong("-12"), -12);
    EXPECT_FLOAT_EQ(Assist::ToSingle("0.1"), 0.1f);
    // A vector read as a single number yields its x component.
    EXPECT_EQ(Assist::ToSingle(engine::Vector3(2, 3, 4)), 2.0f);
    EXPECT_EQ(Assist::ToDouble(true), 1.0);
    EXPECT_EQ(Assist::ToLong(false), 0);
}

TEST(AssistConversions, RangeCheckedSourcesThrowTheirTargetsMessage) {
    struct Case {
        // The source type selects the overload at compile time, so every row needs a lambda of its
        // own instead of a stored value.
        std::function<void()> convert;
        const char* message;
    };
    const char* u32 = "Value was either too large or too small for a UInt32.";
    const char* u64 = "Value was either too large or too small for a UInt64.";
    const char* i32 = "Value was either too large or too small for an Int32.";
    const Case cases[] = {
        {[] { Assist::ToUInt(int16_t{-1}); }, u32},
        {[] { Assist::ToUInt(int8_t{-1}); }, u32},
        {[] { Assist::ToUInt(int64_t{-1}); }, u32},
        {[] { Assist::ToUInt(uint64_t{0x100000000}); }, u32},
        {[] { Assist::ToULong(int8_t{-1}); }, u64},
        {[] { Assist::ToULong(int16_t{-3}); }, u64},
        {[] { Assist::ToInt(int64_t{-2147483649}); }, i32},
        {[] { Assist::ToInt(1e10); }, i32},
        {[] { Assist::ToInt(std::nan("")); }, i32},
        {[] { Assist::ToInt("1e10"); }, i32},
    };
    for (const Case& c : cases) {
        try {
            c.convert();
            // Reached only when the conversion returns normally. An exception of another type
            // passes the catch below and fails the test through the framework.
            ADD_FAILURE() << "no error, expected: " << c.message;
        } catch (const OverflowError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// A dynamic value takes the standard conversion, and every failure of it reads as 0.
TEST(AssistConversions, DynamicValuesNeverThrow) {
    // An entity has no numeric reading, so it stands for objects that must come out as 0 in all
    // three columns.
    auto entity = std::make_shared<Entity>();
    struct Case {
        Value value;
        int32_t asInt;
        uint32_t asUInt;
        double asDouble;
    };
    // The integer columns are stricter than the double column. 1 << 40 does not fit 32 bits and
    // gives 0, yet survives as a double; "1.5" is 0 as an integer here, although a plain text
    // "2.5" gives 2 through ToInt. "#10" is 0 because the dynamic path does not read hexadecimal.
    // A boxed Color32 has a packed int form only, and a boxed Vector2 gives its x only as a
    // double.
    const Case cases[] = {
        {Value(), 0, 0, 0},
        {int32_t{-1}, -1, 0, -1},
        {int64_t{1} << 40, 0, 0, 1099511627776.0},
        {2.5, 2, 2, 2.5},
        {1e20f, 0, 0, 1e20f},
        {true, 1, 1, 1},
        {"12", 12, 12, 12},
        {" -7 ", -7, 0, -7},
        {"1.5", 0, 0, 1.5},
        {"1,000.5", 0, 0, 1000.5},
        {"#10", 0, 0, 0},
        {Box(Color32(255, 0, 0, 128)), int32_t(0x80FF0000), 0, 0},
        {Box(engine::Vector2(3, 4)), 0, 0, 3},
        {Value(std::shared_ptr<ValueObject>(entity)), 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Assist::ToInt(c.value), c.asInt) << c.value.ToString();
        EXPECT_EQ(Assist::ToUInt(c.value), c.asUInt) << c.value.ToString();
        EXPECT_FLOAT_EQ(Assist::ToDouble(c.value), c.asDouble) << c.value.ToString();
    }
    EXPECT_EQ(Assist::ToLong(Value("-9223372036854775808")), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Assist::ToULong(Value("18446744073709551615")), std::numeric_limits<uint64_t>::max());
    // The plain int32_t overload turns -1 into 0x7FFFFFFFFFFFFFFF; wrapped in a Value, the same
    // number is out of range and reads as 0.
    EXPECT_EQ(Assist::ToULong(Value(int32_t{-1})), 0u);
}

TEST(AssistColours, PackedIntegersTextsAndVectors) {
    // 0.5 * 255 = 127.5 is cut to 7F here, and alpha is left out of the text.
    EXPECT_EQ(Assist::ToRGBHex(Color(1, 0.5f, 0, 0.2f)), "#FF7F00");
    // The packed order is alpha, red, green, blue from the top byte down, so this is red 255 at
    // alpha 128. The trip through float channels must bring both back exactly.
    const int32_t packed = int32_t(0x80FF0000);
    Color32 back = Assist::ToColor32(Assist::ToColor(packed));
    EXPECT_EQ(back.a, 128);
    EXPECT_EQ(back.r, 255);
    EXPECT_EQ(Assist::ToInt(Color(1, 0, 0, 1)), int32_t(0xFFFF0000));
    // Packing rounds where ToRGBHex cuts: 127.5 becomes 0x80, not 0x7F.
    EXPECT_EQ(Assist::ToInt(Color(2, -1, 0.5f, 1)), int32_t(0xFFFF0080));  // channels held to 0..1
    EXPECT_EQ(Assist::ToInt(Color32(1, 2, 3, 4)), 0x04010203);
    EXPECT_EQ(Assist::ToColor32(packed), Color32(255, 0, 0, 128));
    // Opaque colours in hexadecimal are above the signed range and still read.
    EXPECT_EQ(Assist::ToColor32("#FF00FF00"), Color32(0, 255, 0, 255));
    EXPECT_EQ(Assist::ToColor32("0x7F000000"), Color32(0, 0, 0, 127));
    EXPECT_TRUE(Assist::ToColor("#FF0000FF") == Color(0, 0, 1, 1));
    // The text is a valid number but exceeds 32 bits, so it throws instead of being truncated to
    // some colour.
    EXPECT_THROW(Assist::ToColor("1e12"), OverflowError);
    // Vector components are not held to 0..1 on this path: 2 * 255 = 510, whose low byte is 254.
    // ToByte, checked below, holds 2 to 255 instead.
    EXPECT_EQ(Assist::ToColor32(engine::Vector3(1, 0.5f, 2)), Color32(255, 127, 254, 255));
    EXPECT_EQ(Assist::ToColor32(engine::Vector4(0, 0, 0, 0.5f)), Color32(0, 0, 0, 127));
    EXPECT_TRUE(Assist::ToColor(engine::Vector3(0.5f, 0, 0)) == Color(0.5f, 0, 0, 1));
    EXPECT_TRUE(Assist::ToColor(Box(Color(0, 1, 0, 1))) == Color(0, 1, 0, 1));
    EXPECT_EQ(Assist::ToColor32(Value(int32_t(0xFF000001))), Color32(0, 0, 1, 255));
    const float bytes[][2] = {{2, 255}, {-1, 0}, {0.5f, 127}, {1, 255}};
    for (auto [f, b] : bytes) EXPECT_EQ(Assist::ToByte(f), b) << f;
}

// The bit number is taken modulo 32: 33 means bit 1, 32 means bit 0 and 34 means bit 2. Clearing
// bit 0 of 3 therefore leaves 2.
TEST(AssistBits, OnlyTheLowFiveBitsOfTheBitNumberCount) {
    EXPECT_EQ(Assist::MaskSet(0, 33), 2u);
    EXPECT_EQ(Assist::MaskSet(0, 31), 0x80000000u);
    EXPECT_EQ(Assist::MaskClr(3, 32), 2u);
    EXPECT_TRUE(Assist::MaskTst(4, 34));
    EXPECT_FALSE(Assist::MaskTst(4, 1));
    EXPECT_TRUE(Assist::Vector3Multiply({1, 2, 3}, {4, 5, 6}) == engine::Vector3(4, 10, 18));
}

TEST(AssistText, StripBase64AndTheDeviceReport) {
    // Tags go first, including the <br> in the input; then \r\n, \r and \n each become one "<br/>"
    // with a newline. Treating \r\n as two breaks would double the first one.
    EXPECT_EQ(Assist::StripHTML("<b>Hi</b>\r\nthere\rnow\nx<br>"), "Hi<br/>\nthere<br/>\nnow<br/>\nx");
    // A tag starts with a character that is not a line break; "<>" needs a second '>'.
    EXPECT_EQ(Assist::StripHTML("a<\nb> <>c> <x 1<2"), "a<<br/>\nb>  <x 1<2");
    // A long tag once overflowed the stack of the regular expression that removed it.
    EXPECT_EQ(Assist::StripHTML("<" + std::string(1000000, 'a') + ">x"), "x");
    // The inputs of one to four bytes cover the three padding lengths; the Chinese character is
    // three bytes in UTF-8 and so needs none.
    const std::pair<const char*, const char*> base64[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"中", "5Lit"}};
    for (auto [in, out] : base64) EXPECT_EQ(Assist::ToBase64(in), out) << in;

    // Facts left unset must still have their lines in the report, as an empty text, 0MB or False.
    DeviceFacts facts;
    facts.operatingSystem = "Android OS 12";
    facts.systemMemorySize = 3800;
    facts.supportsShadows = true;
    facts.deviceModel = "Pixel";
    std::string report = Assist::GetDevicesInfo(facts);
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(report.rfind("设备信息<br />\n操作系统名称: Android OS 12<br />\n处理器名称: <br />\n", 0), 0u);
    EXPECT_NE(report.find("当前系统内存大小: 3800MB<br />\n当前显存大小: 0MB<br />\n"), std::string::npos);
    EXPECT_NE(report.find("是否支持内置阴影: True<br />\n是否支持图像效果: False<br />\n"),
              std::string::npos);
    EXPECT_TRUE(report.ends_with("设备的模型: Pixel<br />\n"));
    // The count includes the heading line, so a fact added to or dropped from the report shows up
    // here.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 17);
}

struct SceneLookups : ::testing::Test {
    // Members are initialised in the order they are declared: the world comes first and each
    // parent stands above its children. Reordering these lines would pass an unset parent.
    qbtest::HeadlessWorld world;
    engine::Transform* Make(const char* name, engine::Transform* parent) {
        return world.CreateGameObject(name, parent)->transform();
    }
    // root: A (Target, D (E)), Target, B (C, E)
    engine::Transform* root = Make("root", nullptr);
    engine::Transform* a = Make("A", root);
    engine::Transform* deepTarget = Make("Target", a);
    engine::Transform* d = Make("D", a);
    engine::Transform* deepE = Make("E", d);
    engine::Transform* target = Make("Target", root);
    engine::Transform* b = Make("B", root);
    engine::Transform* c = Make("C", b);
    engine::Transform* shallowE = Make("E", b);
};

TEST_F(SceneLookups, DirectChildrenFirstThenEachSubtreeInOrder) {
    struct Case {
        engine::Transform* from;
        const char* name;
        engine::Transform* found;
    };
    // A child of the starting node wins over anything deeper. Otherwise one child's subtree is
    // searched to the end before the next child's, so "E" is the one under A and D, although the
    // one under B is nearer to the root. A null start finds nothing.
    const Case cases[] = {
        {root, "Target", target},  // the direct child, not the one under the earlier sibling A
        {a, "Target", deepTarget},  {root, "C", c},
        {root, "B/C", c},           {root, "E", deepE},  // A's subtree comes before B's children
        {root, "Nothing", nullptr}, {nullptr, "A", nullptr},
    };
    for (const Case& k : cases) EXPECT_EQ(Assist::FindTransform(k.from, k.name), k.found) << k.name;
}

TEST_F(SceneLookups, DottedPathsFollowEachSegment) {
    struct Case {
        const char* path;
        engine::Transform* found;
    };
    // A segment may lie at any depth below the previous match: "D.E" works from the root although
    // D is under A. An empty segment, as in "B..C", fails the whole path.
    const Case cases[] = {
        {"A.B.C", nullptr},  // no B under A, although C exists elsewhere
        {"B.C", c},         {"A.Target", deepTarget}, {"A.D.E", deepE},
        {"D.E", deepE},     {"A.B/C", nullptr},  // the engine finds B/C, but its name is not "B/C"
        {"B..C", nullptr},  {"Target", target},
    };
    for (const Case& k : cases) EXPECT_EQ(Assist::FindTransformX(root, k.path), k.found) << k.path;
    EXPECT_EQ(Assist::FindSceneObjectX(root->gameObject(), "B.C"), c->gameObject());
    EXPECT_EQ(Assist::FindSceneObject(root->gameObject(), "D"), d->gameObject());
    EXPECT_EQ(Assist::FindSceneObjectComponent(root, "C", "Engine.Transform"), c);
    EXPECT_EQ(Assist::FindSceneObjectComponentX<engine::Transform>(root, "A.D"), d);
    // An unregistered type name gives null even though the object C exists.
    EXPECT_EQ(Assist::FindSceneObjectComponent(root, "C", "Tests.Missing"), nullptr);
    // Only direct children are listed, in the order they were attached.
    EXPECT_EQ(Assist::GetAllChildren(root), (std::vector<engine::Transform*>{a, target, b}));
}

}  // namespace
