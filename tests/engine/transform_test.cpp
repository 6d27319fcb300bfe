// Transforms: world and local placement, re-parenting both ways, lookups by name and path, scene order.
#include "engine/transform.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "support/test_world.h"

using namespace engine;

namespace {

class Transforms : public ::testing::Test {
protected:
    qbtest::HeadlessWorld world;
    Transform* Make(const char* name, Transform* parent = nullptr) {
        return world.CreateGameObject(name, parent)->transform();
    }
};

TEST_F(Transforms, WorldAndLocalRoundTripUnderARotatedScaledParent) {
    Transform* parent = Make("P");
    parent->set_localPosition({10, 0, 0});
    parent->set_localEulerAngles({0, 90, 0});
    parent->set_localScale({2, 2, 2});
    Transform* child = Make("C", parent);
    child->set_localPosition({0, 0, 1});
    // One unit forward in the parent is two units along world +x after the 90-degree yaw and the scale.
    qbtest::ExpectNear(child->position(), {12, 0, 0}, 1e-4f);
    child->set_position({10, 5, -4});
    qbtest::ExpectNear(child->position(), {10, 5, -4}, 1e-4f);
    qbtest::ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3}, 1e-4f);
    child->set_rotation(Quaternion::Euler(0, 0, 0));
    EXPECT_EQ(child->localRotation(), Quaternion::Euler(0, -90, 0));
    qbtest::ExpectNear(child->lossyScale(), {2, 2, 2}, 1e-4f);
}

TEST_F(Transforms, ReparentingKeepsWorldPlacementOrLocalValues) {
    Transform* a = Make("A");
    a->set_localPosition({1, 2, 3});
    a->set_localEulerAngles({0, 45, 0});
    Transform* b = Make("B");
    b->set_localPosition({-5, 0, 0});
    b->set_localEulerAngles({0, 90, 0});

    Transform* keep = Make("keep", a);
    keep->set_localPosition({0, 1, 0});
    Vector3 world = keep->position();
    Quaternion rot = keep->rotation();
    keep->SetParent(b, true);
    qbtest::ExpectNear(keep->position(), world, 1e-4f);
    EXPECT_EQ(keep->rotation(), rot);
    keep->SetParent(nullptr, true);  // and back to the root
    qbtest::ExpectNear(keep->position(), world, 1e-4f);

    Transform* local = Make("local", a);
    local->set_localPosition({0, 1, 0});
    local->SetParent(b, false);
    qbtest::ExpectNear(local->localPosition(), {0, 1, 0}, 1e-4f);
    qbtest::ExpectNear(local->position(), b->TransformPoint({0, 1, 0}), 1e-4f);
}

TEST_F(Transforms, ACycleIsRefused) {
    qbtest::LogCapture log;
    Transform* a = Make("A");
    Transform* b = Make("B", a);
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_TRUE(log.Contains("cannot become a child of its own descendant"));
}

TEST_F(Transforms, FindByNameAndPathAndSceneOrder) {
    Transform* root = Make("Root");
    Transform* ui = Make("UI", root);
    Make("Button", ui);
    Transform* panel = Make("Panel", ui);
    Transform* deep = Make("Button", panel);

    struct Case {
        const char* path;
        Transform* expected;
    };
    const Case cases[] = {
        {"UI", ui}, {"UI/Panel/Button", deep}, {"UI/Missing", nullptr}, {"Panel", nullptr}, {"", nullptr}};
    for (const Case& c : cases) EXPECT_EQ(root->Find(c.path), c.expected) << c.path;
    EXPECT_EQ(world.Find("Root/UI/Panel"), panel->gameObject());
    EXPECT_EQ(world.Find("Panel"), panel->gameObject());

    EXPECT_EQ(ui->GetChild(0)->name(), "Button");
    panel->SetAsFirstSibling();
    EXPECT_EQ(ui->GetChild(0), panel);
    EXPECT_EQ(panel->GetSiblingIndex(), 0);
    EXPECT_EQ(ui->GetChild(5), nullptr);
    EXPECT_EQ(deep->path(), "Root/UI/Panel/Button");
}

TEST_F(Transforms, FindSkipsInactiveObjects) {
    Transform* root = Make("Root");
    Transform* hidden = Make("Hidden", root);
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(world.Find("Hidden"), nullptr);
    EXPECT_EQ(root->Find("Hidden"), hidden);  // a transform lookup sees inactive children
}

TEST_F(Transforms, LookAtFacesTheTarget) {
    Transform* t = Make("T");
    t->set_position({1, 0, 1});
    t->LookAt(Vector3{1, 0, 5});
    qbtest::ExpectNear(t->forward(), {0, 0, 1}, 1e-4f);
    t->LookAt(Vector3{5, 0, 1});
    qbtest::ExpectNear(t->forward(), {1, 0, 0}, 1e-4f);
}

}  // namespace
