// Packages: a good package's objects and lookups, refused packages and the fault they name, missing
// packages and components, and packages added from a bundle with their pictures.
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>

#include "engine/bundle.h"
#include "engine/texture.h"
#include "ui/controller.h"
#include "ui/ui_button.h"
#include "ui/ui_image.h"
#include "ui/ui_loader.h"
#include "ui/ui_progress.h"
#include "ui/ui_text.h"
#include "ui/transition.h"
#include "ui_fixture.h"

using namespace ui;

namespace {

// Feeds JSON package descriptions to UiPackage and checks the objects built from them, the lookups
// over those objects and the error lines logged for faulty input. The text below is the good
// package, which tests register first and then build views from by package and component name. The
// refusal cases run one parameterised test over a table of broken texts, each paired with a
// fragment its error line must hold. The bundle tests zip assets into a temporary directory and
// load them back before passing them to UiPackage. Registered packages are static state shared
// between tests, so the fixture's destructor removes them.
const char* const kLoading = R"({
  "name": "Loading",
  "components": {
    "LoadingPanel": {
      "width": 750, "height": 1334,
      "children": [
        {"type": "image", "name": "bg", "width": 750, "height": 1334, "relations": [{"type": "Size"}]},
        {"type": "progress", "name": "ProgressBar", "x": 100, "y": 1100, "width": 550, "height": 30,
         "titleType": "Percent", "value": 0,
         "children": [{"type": "image", "name": "bar", "width": 550, "height": 30},
                      {"type": "text", "name": "title", "width": 550, "height": 30}]},
        {"type": "richtext", "name": "LoadingTitle", "x": 100, "y": 1050, "text": "[b]Loading[/b]",
         "font": "ziti1", "fontSize": 28, "color": "#FF8000"}
      ]
    },
    "LoginPanel": {
      "width": 750, "height": 1334,
      "controllers": [{"name": "c1", "pages": ["idle", "busy"]}],
      "children": [
        {"src": "WideButton", "name": "n4", "x": 200, "y": 900, "title": "Login"},
        {"type": "component", "name": "n6", "x": 10, "y": 20,
         "children": [{"type": "image", "name": "n7", "texture": "avatar"}]},
        {"type": "loader", "name": "avatar", "url": "ui://Loading/LoadingPanel"}
      ],
      "transitions": [{"name": "Show", "items": [
        {"target": "n6", "type": "Alpha", "from": 0, "to": 1, "duration": 0.5}]}]
    },
    "WideButton": {
      "type": "button", "width": 300, "height": 90,
      "children": [{"type": "text", "name": "title", "width": 300, "height": 90}]
    }
  }
})";

class Packages : public uitest::UiTest {};

TEST_F(Packages, ObjectsAreBuiltAsThePackageDescribesThem) {
    // With one argument the package is registered under the text's own "name" key, which is why
    // the lookups below ask for "Loading".
    ASSERT_NE(UiPackage::AddPackage(kLoading), nullptr);
    auto view = As<UiComponent>(UiPackage::CreateObject("Loading", "LoadingPanel"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), engine::Vector2(750, 1334));

    auto bar = As<UiProgressBar>(view->GetChild("ProgressBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->xy(), engine::Vector2(100, 1100));
    auto title = As<UiRichTextField>(view->GetChild("LoadingTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "[b]Loading[/b]");
    EXPECT_EQ(title->font(), "ziti1");
    EXPECT_EQ(title->fontSize(), 28);
    // The green byte of #FF8000 is 0x80, so 128 / 255, about 0.502, is expected; the tolerance
    // absorbs float rounding.
    EXPECT_NEAR(title->color().g, 128.0f / 255.0f, 1e-6f);

    // Children bound to the component's size were bound after it got its size: they follow changes only.
    view->SetSize(800, 1400);
    // The Size relation of "bg" names no target, so it follows the parent: growing the view by 50
    // x 66 takes the picture from 750 x 1334 to 800 x 1400.
    EXPECT_EQ(view->GetChild("bg")->size(), engine::Vector2(800, 1400));

    // Every object made is new: two views share nothing.
    auto other = As<UiComponent>(UiPackage::CreateObject("Loading", "LoadingPanel"));
    other->GetChild("LoadingTitle")->set_text("x");
    EXPECT_EQ(title->text(), "[b]Loading[/b]");
}

TEST_F(Packages, ChildrenAreFoundByNameAndByPath) {
    UiPackage::AddPackage(kLoading);
    auto view = As<UiComponent>(UiPackage::CreateObject("Loading", "LoginPanel"));
    ASSERT_NE(view, nullptr);

    // This child is declared by "src" alone, with no size of its own, so both its button type and
    // its 300 x 90 come from WideButton.
    auto n4 = view->GetChild("n4");
    ASSERT_NE(n4, nullptr);
    ASSERT_NE(n4->asButton(), nullptr);  // an instance of the package's button
    EXPECT_EQ(n4->asButton()->title(), "Login");
    // The title set on the instance must also reach the text child named "title" inside it, since
    // that child is what shows it.
    EXPECT_EQ(n4->asButton()->GetChild("title")->text(), "Login");
    EXPECT_EQ(n4->size(), engine::Vector2(300, 90));

    auto n7 = view->GetChildByPath("n6.n7");
    ASSERT_NE(n7, nullptr);
    EXPECT_NE(n7->asImage(), nullptr);
    EXPECT_EQ(n7->parent(), view->GetChild("n6").get());
    // GetChild and paths do not search deeper levels: "n7" fails because it sits inside n6. The
    // others break at a later step, at a text that holds no children, at the first step, or on a
    // trailing dot that leaves an empty last name.
    for (const char* missing : {"n7", "n6.n8", "n4.title.x", "n8.n7", "", "n6."})
        EXPECT_EQ(view->GetChildByPath(missing), nullptr) << missing;

    EXPECT_NE(view->GetController("c1"), nullptr);
    EXPECT_NE(view->GetTransition("Show"), nullptr);
    // A loader naming a package component shows a new instance of it.
    auto avatar = view->GetChild("avatar")->asLoader();
    ASSERT_NE(avatar->component(), nullptr);
    EXPECT_NE(avatar->component()->asCom()->GetChild("ProgressBar"), nullptr);
}

TEST_F(Packages, MissingPackageOrComponentGivesNullAndAnErrorLine) {
    UiPackage::AddPackage(kLoading);
    // This needs a registry with no leftovers: the widget tests register a package "Fight" holding
    // this very component, and the lookup would succeed if one survived.
    EXPECT_EQ(UiPackage::CreateObject("Fight", "CSFightingPanel"), nullptr);
    EXPECT_TRUE(log.Contains("no package 'Fight'"));
    EXPECT_EQ(UiPackage::CreateObject("Loading", "CSFightingPanel"), nullptr);
    EXPECT_TRUE(log.Contains("package 'Loading' has no component 'CSFightingPanel'"));
}

// One row of the refusal table. The field what becomes part of the test's name, so it must be
// unique and hold only characters valid in an identifier. The JSON is an owning string because
// some rows build theirs in a loop.
struct Malformed {
    const char* what;
    std::string json;
    const char* fault;  // part of the error line
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test
// through UiTest; TestWithParam would bring in a second Test base.
class RefusedPackage : public uitest::UiTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(RefusedPackage, IsRefusedWholeWithTheFaultNamed) {
    const Malformed& m = GetParam();
    UiPackage::AddPackage(kLoading);
    // Clearing here leaves only what the refused package logs, so the count of exactly one error
    // below is about that call.
    log.Clear();
    // The name is passed in because Panel's texts carry none. It is also the name of the good
    // package, so a half-accepted text would disturb the entry that the last check creates an
    // object from.
    EXPECT_EQ(UiPackage::AddPackage("Loading", m.json), nullptr);
    // This has to be an ASSERT: with no error line, the index below would read past the end of the
    // list.
    ASSERT_EQ(log.messages(engine::LogLevel::Error).size(), 1u);
    std::string line = log.messages(engine::LogLevel::Error)[0];
    EXPECT_NE(line.find("UiPackage 'Loading' refused"), std::string::npos) << line;
    EXPECT_NE(line.find(m.fault), std::string::npos) << line;
    // The package added before stays in use.
    EXPECT_NE(UiPackage::CreateObject("Loading", "LoginPanel"), nullptr);
}

// The body is the inside of component "P" without its braces, so an empty children list gives
// {"components": {"P": {"children": []}}}. That is why the expected fault paths begin with "P.".
std::string Panel(const std::string& body) {
    return R"({"components": {"P": {)" + body + "}}}";
}

// Faults are matched as substrings. The NotJson text is 16 characters long, so its fault is
// reported at column 17, just past the end. Child and page indexes count from zero, so page 1 is
// already out of range for a controller with one page.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedPackage,
    ::testing::Values(
        Malformed{"NotJson", "{\"components\": {", "not valid JSON at line 1, column 17: "},
        Malformed{"NotAnObject", "[1, 2]", "package: must be an object"},
        Malformed{"NoComponents", R"({"name": "Loading"})", "needs an object of \"components\""},
        Malformed{"UnknownType", Panel(R"("children": [{"type": "window", "name": "w"}])"),
                  "P.children[0] \"w\": unknown type \"window\""},
        Malformed{"WrongValueType", Panel(R"("children": [{"type": "text", "x": "10"}])"),
                  "P.children[0]: \"x\" must be a number"},
        Malformed{"NeitherTypeNorSrc", Panel(R"("children": [{"name": "a"}])"),
                  "needs a \"type\" or a \"src\""},
        Malformed{"LeafWithChildren", Panel(R"("children": [{"type": "text", "children": []}])"),
                  "a text cannot hold children"},
        Malformed{"MissingSrc", Panel(R"("children": [{"src": "Nope"}])"), "\"src\" names \"Nope\""},
        Malformed{"SelfContaining", Panel(R"("children": [{"src": "P"}])"), "contains itself"},
        Malformed{"LeafAtTopLevel", R"({"components": {"P": {"type": "text"}}})", "must be a component"},
        Malformed{
            "TransitionOfNoChild",
            Panel(
                R"("transitions": [{"name": "Hit", "items": [{"target": "x", "type": "Alpha", "to": 0}]}])"),
            "animates \"x\", which is not a child"},
        Malformed{
            "UnknownEase",
            Panel(R"("children": [{"type": "image", "name": "i"}], "transitions": [{"name": "Hit", "items":
                        [{"target": "i", "type": "XY", "to": [1, 2], "ease": "Bounce"}]}])"),
            "unknown ease \"Bounce\""},
        Malformed{"ControllerPageOutOfRange", Panel(R"("controllers": [{"name": "c", "pages": ["a"]}],
                           "children": [{"type": "button", "name": "b", "controller": "c", "page": 1}])"),
                  "bound to page 1 of \"c\", which has 1 pages"},
        Malformed{
            "RelationToNoSibling",
            Panel(
                R"("children": [{"type": "image", "name": "i", "relations": [{"target": "j", "type": "Size"}]}])"),
            "relates to \"j\", which is not a sibling"},
        Malformed{"BadColor", Panel(R"("children": [{"type": "text", "color": "red"}])"),
                  "\"color\" must be"},
        // A float's range ends near 3.4e38; past it a cast would place the widget at infinity.
        Malformed{"FloatOutOfRange", Panel(R"("children": [{"type": "text", "x": 1e39}])"),
                  "\"x\" is outside the range of a float"},
        Malformed{
            "PairOutOfRange",
            Panel(R"("children": [{"type": "image", "name": "i"}], "transitions": [{"name": "Hit", "items":
                        [{"target": "i", "type": "XY", "to": [1, -1e39]}]}])"),
            "\"to\" must be two numbers [a, b] within the range of a float"},
        Malformed{"TooDeep",
                  [] {
                      // Built from the inside out: each pass wraps the text so far in one more
                      // component, so 70 passes pass the limit of 64 by nesting written directly
                      // in the JSON.
                      std::string s = R"({"type": "image"})";
                      for (int i = 0; i < 70; ++i) s = R"({"type": "component", "children": [)" + s + "]}";
                      return Panel(R"("children": [)" + s + "]");
                  }(),
                  "nested deeper than 64 levels"},
        // Eight components of ten instances of the next: a kilobyte asking for ten million objects.
        Malformed{"InstancesMultiply",
                  [] {
                      // C7 is empty and C0 to C6 each hold ten instances of the next, so C6 makes
                      // 10 objects, C5 110 and C2 already 111110, above the limit of 100000. The
                      // chain is only eight components long, so the depth limit cannot be what
                      // refuses it.
                      std::string s = R"({"components": {"C7": {})";
                      for (int i = 0; i < 7; ++i) {
                          s += ", \"C" + std::to_string(i) + "\": {\"children\": [";
                          for (int k = 0; k < 10; ++k)
                              s += (k ? ", " : "") + std::string(R"({"src": "C)") + std::to_string(i + 1) + "\"}";
                          s += "]}";
                      }
                      return s + "}}";
                  }(),
                  "makes more than 100000 objects"},
        // A chain of instances this long once overflowed the stack while the package was checked.
        Malformed{"InstanceChainTooDeep",
                  [] {
                      // Each component holds one instance of the one before it, so the JSON itself
                      // stays shallow and the depth appears only when "src" is followed. The
                      // longest chain makes about 40000 objects, below the 100000 limit, which
                      // leaves depth as the rule that refuses it.
                      std::string s = R"({"components": {"C0": {})";
                      for (int i = 1; i < 40000; ++i)
                          s += ", \"C" + std::to_string(i) + R"(": {"children": [{"src": "C)" +
                               std::to_string(i - 1) + "\"}]}";
                      return s + "}}";
                  }(),
                  "nested deeper than 64 levels with its instances"}),
    [](const auto& info) { return std::string(info.param.what); });

// A bundle as the packer makes it: a zip of named assets.
std::string WriteBundle(const qbtest::TempDir& dir,
                        const std::vector<std::pair<std::string, std::string>>& assets) {
    std::string path = dir / "loading.abpack";
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_NE(za, nullptr);
    for (const auto& [name, bytes] : assets) {
        // The last argument, 0, tells libzip not to free the buffer, and the data is read only
        // when the archive is closed. The loop must therefore bind the assets by reference: a
        // copied string would be gone before zip_close.
        zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        EXPECT_GE(zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    // The file is written here, not by the adds above, so the path is of use to a caller only
    // after this call.
    EXPECT_EQ(zip_close(za), 0);
    return path;
}

TEST_F(Packages, BundlePackagesAreNamedByTheirAssetAndTakeTheirPicturesFromIt) {
    qbtest::TempDir dir;
    // Width and height differ so that a mix-up of the two would show in the checks, and the red
    // pixel proves that the contents arrived too.
    engine::Texture2D picture(4, 2);
    picture.SetPixel(0, 0, {255, 0, 0, 255});
    std::string path = WriteBundle(dir, {{"Assets/Res/UI/Loading.uipkg.json", kLoading},
                                         {"Assets/Res/UI/avatar.png", picture.EncodeToPNG()}});
    auto bundle = engine::AssetBundle::LoadFromFile(path);
    ASSERT_NE(bundle, nullptr);
    UiPackage* pkg = UiPackage::AddPackage(bundle);
    ASSERT_NE(pkg, nullptr);
    EXPECT_EQ(pkg->name(), "Loading");

    auto view = As<UiComponent>(UiPackage::CreateObject("Loading", "LoginPanel"));
    const NTexturePtr& texture = view->GetChildByPath("n6.n7")->asImage()->texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->nativeTexture()->GetPixel(0, 0).r, 255);

    auto loader = std::make_shared<UiLoader>();
    loader->set_url("ui://Loading/avatar");
    EXPECT_EQ(loader->status(), LoaderStatus::Loaded);
    EXPECT_EQ(loader->texture()->height(), 2);
}

TEST_F(Packages, BundleWithoutAPackageIsReported) {
    qbtest::TempDir dir;
    // The archive is a valid one and loads, so the null result below comes from UiPackage finding
    // no package among the assets.
    auto bundle = engine::AssetBundle::LoadFromFile(WriteBundle(dir, {{"readme.txt", "hello"}}));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(UiPackage::AddPackage(bundle), nullptr);
    EXPECT_TRUE(log.Contains("holds no UI package"));
}

}  // namespace
