// Reading atlas texts and skeleton JSON, good and bad.
#include <gtest/gtest.h>

#include <string>

#include "skeletal/skeleton.h"
#include "skeletal_fixture.h"
#include "support/test_world.h"

using namespace skeletal;

namespace {

TEST(AtlasText, ReadsPagesAndRegionsInBothLayouts) {
    // The indented layout with xy/size, and the compact one with bounds/offsets and no indentation.
    const char* compact =
        "hero.png\nsize:256,128\npma:true\nbody\nbounds:2,2,64,100\noffsets:3,2,70,104\n"
        "arm\nbounds:70,2,20,50\nrotate:90\n";
    for (const char* text : {skeletal_fixture::kAtlas, compact}) {
        std::shared_ptr<const Atlas> atlas = ParseAtlas(text, Material{"Skeleton", "hero.png"});
        ASSERT_TRUE(atlas) << text;
        ASSERT_EQ(atlas->pages.size(), 1u);
        EXPECT_EQ(atlas->pages[0].name, "hero.png");
        EXPECT_EQ(atlas->pages[0].width, 256);
        EXPECT_EQ(atlas->pages[0].material.shader, "Skeleton");
        ASSERT_EQ(atlas->regions.size(), 2u);
        const AtlasRegion* body = atlas->FindRegion("body");
        ASSERT_TRUE(body);
        EXPECT_EQ((std::vector<int>{body->x, body->y, body->width, body->height, body->originalWidth,
                                    body->originalHeight, body->offsetX, body->offsetY, body->rotate}),
                  (std::vector<int>{2, 2, 64, 100, 70, 104, 3, 2, 0}));
        const AtlasRegion* arm = atlas->FindRegion("arm");
        ASSERT_TRUE(arm);
        EXPECT_EQ(arm->rotate, 90);
        EXPECT_EQ(arm->originalWidth, 20);  // no orig: the packed size
    }
}

TEST(AtlasText, ABlankLineStartsANewPage) {
    std::shared_ptr<const Atlas> atlas = ParseAtlas(
        "a.png\nsize: 8,8\none\nxy: 0,0\nsize: 4,4\n\nb.png\nsize: 16,16\ntwo\nxy: 1,1\nsize: 2,2\n", {});
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages.size(), 2u);
    EXPECT_EQ(atlas->pages[1].name, "b.png");
    EXPECT_EQ(atlas->FindRegion("two")->page, 1);
}

TEST(AtlasText, MalformedTextIsAnErrorAndNull) {
    const char* texts[] = {
        "",
        "size: 8,8\n",                                // no page name
        "a.png\nbody\nxy: 1,1\n",                     // region without size
        "a.png\nbody\nxy: 1\nsize: 2,2\n",            // too few numbers
        "a.png\nbody\nxy: 1,x\nsize: 2,2\n",          // not a number
        "a.png\nbody\nxy: 1,1,1\nsize: 2,2\n",        // too many numbers
        "a.png\nbody\nbounds: 0,0,-2,2\n",            // negative size
        "a.png\nbody\nsize: 2,2\nbody\nsize: 2,2\n",  // twice
        "a.png\nsize: big\n",
        "a.png\nbody\nsize: 2,2\nrotate: sideways\n",
    };
    for (const char* text : texts) {
        qbtest::LogCapture log;
        EXPECT_FALSE(ParseAtlas(text, {})) << text;
        EXPECT_TRUE(log.Contains("[Skeletal] atlas text")) << text;
    }
}

class SkeletonJson : public ::testing::Test {
protected:
    std::shared_ptr<const Atlas> atlas = ParseAtlas(skeletal_fixture::kAtlas, {});
};

TEST_F(SkeletonJson, ReadsBonesSlotsSkinsAndAnimationDurations) {
    std::shared_ptr<const SkeletonData> data = ReadSkeletonJson(skeletal_fixture::kSkeleton, atlas);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->bones.size(), 2u);
    EXPECT_EQ(data->bones[1].parent, 0);
    EXPECT_EQ(data->bones[1].x, 10);
    EXPECT_EQ(data->slots[1].bone, 1);
    const Attachment* body = data->FindSkin("default")->Find(0, "body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->region, atlas->FindRegion("body"));
    EXPECT_EQ(body->width, 70);  // the region's original size when the file gives none
    EXPECT_EQ(body->y, 2);
    struct Duration {
        const char* name;
        float seconds;
    };
    for (Duration d : {Duration{"idle", 1.0f}, {"jump", 0.5f}, {"blink", 0.5f}, {"cheer", 1.25f}}) {
        const Animation* a = data->FindAnimation(d.name);
        ASSERT_TRUE(a) << d.name;
        EXPECT_FLOAT_EQ(a->duration, d.seconds) << d.name;
    }
}

TEST_F(SkeletonJson, ReadsTheListFormOfSkins) {
    const char* text = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "skins": [{"name": "default", "attachments": {"s": {"body": {}}}}, {"name": "bare"}]})";
    std::shared_ptr<const SkeletonData> data = ReadSkeletonJson(text, atlas);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->FindSkin("default")->Find(0, "body"));
    EXPECT_TRUE(data->FindSkin("bare"));
}

TEST_F(SkeletonJson, MalformedJsonIsAnErrorAndNull) {
    const char* texts[] = {
        "{",
        "[]",
        R"({"slots": []})",
        R"({"bones": []})",
        R"({"bones": [{"x": 1}]})",
        R"({"bones": [{"name": "a"}, {"name": "a"}]})",
        R"({"bones": [{"name": "b", "parent": "a"}, {"name": "a"}]})",
        R"({"bones": [{"name": "a", "x": "far"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "nobody"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"gone": {}}}}})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"t": {}}}})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"body": {"type": "sprite"}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"b": {"rotate": []}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"slots": {"s": {"attachment": []}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": -1}]}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": {"time": 1}}}}}})",
        R"({"bones": [{"name": "a"}], "animations": []})",
        // Numbers past a float's range: a bone at infinity, an animation that never completes.
        R"({"bones": [{"name": "a", "x": 1e39}]})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1e39}]}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"deform": [{"time": -1e39}, {"time": 1e39}]}}})",
    };
    for (const char* text : texts) {
        qbtest::LogCapture log;
        EXPECT_FALSE(ReadSkeletonJson(text, atlas)) << text;
        EXPECT_TRUE(log.Contains("[Skeletal] skeleton JSON")) << text;
    }
    qbtest::LogCapture log;
    EXPECT_FALSE(ReadSkeletonJson(skeletal_fixture::kSkeleton, nullptr)) << "regions without an atlas";
    // Sections the reader does not apply still count for the duration; brackets nested this deep in one
    // once overflowed the stack while the reader looked for times.
    const int depth = 100000;
    std::string deep = R"({"bones": [{"name": "a"}], "animations": {"x": {"deform": )" + std::string(depth, '[') +
                       std::string(depth, ']') + "}}}";
    EXPECT_FALSE(ReadSkeletonJson(deep, atlas));
    EXPECT_TRUE(log.Contains(
        "[Skeletal] skeleton JSON 'skeleton': nested deeper than 512 levels at line 1, column "));
}

TEST_F(SkeletonJson, AnimationsPoseTheSkeleton) {
    std::shared_ptr<const SkeletonData> data = ReadSkeletonJson(skeletal_fixture::kSkeleton, atlas);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    ApplyAnimation(*data->FindAnimation("idle"), 0.5f, skeleton);
    ApplyAnimation(*data->FindAnimation("jump"), 0.25f, skeleton);
    skeleton.UpdateWorldTransform();
    const Bone* arm = skeleton.FindBone("arm");
    EXPECT_NEAR(arm->rotation, 45, 1e-4);
    EXPECT_NEAR(arm->worldRotation(), 45, 1e-3);
    // The arm rides on the root, which the jump has lifted halfway.
    EXPECT_NEAR(arm->worldX, 10, 1e-4);
    EXPECT_NEAR(arm->worldY, 20, 1e-4);

    // An attachment key holds until the next one: shown at 0.49, gone from 0.5.
    const Animation& blink = *data->FindAnimation("blink");
    ApplyAnimation(blink, 0.49f, skeleton);
    EXPECT_TRUE(skeleton.SlotAttachment(0));
    ApplyAnimation(blink, 0.5f, skeleton);
    EXPECT_FALSE(skeleton.SlotAttachment(0));
    skeleton.SetToSetupPose();
    EXPECT_EQ(skeleton.SlotAttachment(0)->name, "body");
}

}  // namespace
