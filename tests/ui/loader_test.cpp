// Loaders: the game's own loader class taking over external addresses, and the toolkit's own loading of
// picture files over frames.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/texture.h"
#include "ui/ui_loader.h"
#include "ui_fixture.h"

using namespace ui;

namespace {

std::vector<std::string>* gAsked = nullptr;

// Stands in for a web loader: answers every external address with a 1x1 picture named after it.
class RecordingLoader : public UiLoader {
protected:
    void LoadExternal() override {
        if (gAsked) gAsked->push_back(url());
        auto picture = std::make_shared<engine::Texture2D>(1, 1);
        picture->name = url();
        onExternalLoadSuccess(std::make_shared<UiTexture>(picture));
    }
};

const char* const kPanel = R"({"name": "Avatar", "components": {
  "Card": {"width": 200, "height": 200, "children": [
    {"type": "loader", "name": "photo", "url": "https://cdn.example/a.png"},
    {"type": "loader", "name": "frame", "url": "ui://Avatar/Empty"}]},
  "Empty": {"width": 10, "height": 10}}})";

class Loaders : public uitest::UiTest {
protected:
    Loaders() { gAsked = &asked; }
    ~Loaders() override { gAsked = nullptr; }
    std::vector<std::string> asked;
};

TEST_F(Loaders, ReplacedLoaderClassServesEveryExternalAddress) {
    UiObjectFactory::SetLoaderExtension<RecordingLoader>();
    UiPackage::AddPackage(kPanel);
    auto card = As<UiComponent>(UiPackage::CreateObject("Avatar", "Card"));
    auto photo = As<UiLoader>(card->GetChild("photo"));
    ASSERT_NE(std::dynamic_pointer_cast<RecordingLoader>(photo), nullptr);
    EXPECT_EQ(photo->status(), LoaderStatus::Loaded);
    EXPECT_EQ(photo->texture()->nativeTexture()->name, "https://cdn.example/a.png");
    // Package items stay with the toolkit.
    EXPECT_EQ(asked, std::vector<std::string>{"https://cdn.example/a.png"});
    EXPECT_NE(card->GetChild("frame")->asLoader()->component(), nullptr);

    photo->set_url("https://cdn.example/a.png");  // the same address: nothing happens
    photo->set_url("http://cdn.example/b.png");
    EXPECT_EQ(asked.size(), 2u);

    UiObjectFactory::SetLoaderExtension(nullptr);
    auto plain = UiObjectFactory::NewObject(ObjectType::Loader);
    EXPECT_EQ(std::dynamic_pointer_cast<RecordingLoader>(plain), nullptr);
}

TEST_F(Loaders, DefaultLoadingReadsPictureFilesOverFrames) {
    qbtest::TempDir dir;
    engine::Texture2D picture(3, 5);
    {
        std::ofstream out(dir / "face.png", std::ios::binary);
        out << picture.EncodeToPNG();
    }
    std::ofstream(dir / "notes.png") << "not a picture";

    struct {
        std::string url;
        LoaderStatus settled;
        int width;
    } cases[] = {
        {dir / "face.png", LoaderStatus::Loaded, 3},
        {"file://" + (dir / "face.png"), LoaderStatus::Loaded, 3},
        {dir / "missing.png", LoaderStatus::Failed, 0},
        {dir / "notes.png", LoaderStatus::Failed, 0},
        {"http://example.com/face.png", LoaderStatus::Failed, 0},  // no web loading of its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto loader = std::make_shared<UiLoader>();
        loader->set_url(c.url);
        world.RunFrames(10);
        EXPECT_EQ(loader->status(), c.settled);
        EXPECT_EQ(loader->texture() ? loader->texture()->width() : 0, c.width);
    }
}

TEST_F(Loaders, ResultForAnEarlierAddressIsDropped) {
    qbtest::TempDir dir;
    std::ofstream(dir / "a.png", std::ios::binary) << engine::Texture2D(2, 2).EncodeToPNG();
    auto loader = std::make_shared<UiLoader>();
    loader->set_url(dir / "a.png");
    loader->set_url("http://example.com/b.png");  // fails at once, while a.png is still being read
    world.RunFrames(10);
    EXPECT_EQ(loader->status(), LoaderStatus::Failed);
    EXPECT_EQ(loader->texture(), nullptr);

    // A loader gone before its picture arrived is simply forgotten.
    loader->set_url(dir / "a.png");
    loader.reset();
    world.RunFrames(10);
    EXPECT_TRUE(log.messages(engine::LogLevel::Exception).empty());
}

}  // namespace

namespace {

// A loader may show a component of its package, and that component may hold a loader showing the first:
// the ring ends at the component that would contain itself, with one error, instead of the stack.
TEST_F(Loaders, AComponentThatWouldContainItselfThroughALoaderStopsTheRing) {
    UiPackage::AddPackage(R"({"name": "Ring", "components": {
      "Outer": {"width": 20, "height": 20, "children": [{"type": "loader", "name": "inner", "url": "ui://Ring/Inner"}]},
      "Inner": {"width": 10, "height": 10, "children": [{"type": "loader", "name": "back", "url": "ui://Ring/Outer"}]}}})");
    auto outer = As<UiComponent>(UiPackage::CreateObject("Ring", "Outer"));
    ASSERT_NE(outer, nullptr);
    auto inner = As<UiComponent>(outer->GetChild("inner")->asLoader()->component());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetChild("back")->asLoader()->status(), LoaderStatus::Failed);
    EXPECT_TRUE(log.Contains("component 'Outer' of package 'Ring' would contain itself (through a loader)"));
}

}  // namespace
