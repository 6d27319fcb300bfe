// The draw list: back-to-front order, pixel rectangles under the content scale, combined alpha, and
// hidden subtrees left out.
#include "ui/draw_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui/ui_image.h"
#include "ui/ui_text.h"
#include "ui_fixture.h"

using namespace ui;

namespace {

class DrawList : public uitest::UiTest {};

TEST_F(DrawList, PaintsVisibleLeavesBackToFrontInPixels) {
    // Positions and sizes in UI units are doubled in the list's pixel rectangles.
    root.SetContentScaleFactor(540, 960);  // 1080x1920 screen: factor 2
    auto panel = std::make_shared<UiComponent>();
    panel->SetXY(10, 20);
    panel->set_alpha(0.5f);
    root.AddChild(panel);
    auto top = std::make_shared<UiImage>();
    top->SetSize(30, 40);
    // Added first but painted last, since the sorting order goes before the order of adding.
    top->set_sortingOrder(1);
    panel->AddChild(top);
    auto label = std::make_shared<UiTextField>();
    label->SetXY(5, 5);
    label->SetSize(10, 10);
    label->set_alpha(0.5f);
    panel->AddChild(label);
    auto hidden = std::make_shared<UiComponent>();
    hidden->set_visible(false);
    hidden->AddChild(std::make_shared<UiImage>());
    panel->AddChild(hidden);
    auto clear = std::make_shared<UiImage>();
    clear->set_alpha(0);
    panel->AddChild(clear);

    // The label lies at (10 + 5, 20 + 5) = (15, 25), doubled (30, 50), with alpha 0.5 * 0.5. The
    // panel gives no item of its own but passes on its offset and alpha. The image under the
    // hidden component and the one with alpha 0 are left out.
    std::vector<DrawItem> items = BuildDrawList(root);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].object, label.get());  // sorting order 1 paints last
    EXPECT_EQ(items[0].rect, engine::Rect(30, 50, 20, 20));
    EXPECT_FLOAT_EQ(items[0].alpha, 0.25f);
    EXPECT_EQ(items[1].object, top.get());
    EXPECT_EQ(items[1].rect, engine::Rect(20, 40, 60, 80));
    EXPECT_FLOAT_EQ(items[1].alpha, 0.5f);
}

}  // namespace
