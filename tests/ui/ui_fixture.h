// A headless world with its UI root, a log capture, and fingers placed in UI units.
#pragma once

#include <gtest/gtest.h>

#include "support/test_world.h"
#include "ui/ui_root.h"
#include "ui/object_factory.h"
#include "ui/stage.h"
#include "ui/ui_package.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    explicit UiTest(engine::WorldSettings settings = {}) : world(settings), root(ui::UiRoot::inst()) {}
    ~UiTest() override {
        ui::UiPackage::RemoveAllPackages();
        ui::UiObjectFactory::SetLoaderExtension(nullptr);
    }

    // A UI point (logical units, y down) as the screen reports it (pixels, y up).
    engine::Vector2 Screen(float ux, float uy) const { return root.UIToScreen({ux, uy}); }
    void Begin(int finger, float ux, float uy) {
        engine::Vector2 p = Screen(ux, uy);
        world.TouchBegan(finger, p.x, p.y);
    }
    void Move(int finger, float ux, float uy) {
        engine::Vector2 p = Screen(ux, uy);
        world.TouchMoved(finger, p.x, p.y);
    }
    void End(int finger, float ux, float uy) {
        engine::Vector2 p = Screen(ux, uy);
        world.TouchEnded(finger, p.x, p.y);
    }
    // Down in one frame, up in the next.
    void Tap(float ux, float uy, int finger = 0) {
        Begin(finger, ux, uy);
        world.RunFrames(1);
        End(finger, ux, uy);
        world.RunFrames(1);
    }

    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    ui::UiRoot& root;
};

}  // namespace uitest
