// Transforms: world and local placement, re-parenting both ways, lookups by name and path, scene order.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "support/test_world.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class Transforms : public ::testing::Test {
protected:
    qbtest::HeadlessWorld world;
    Transform* Make(const char* name, Transform* parent = nullptr) { return world.CreateGameObject(name, parent)->transform(); }
};

TEST_F(Transforms, WorldAndLocalRoundTripUnderARotatedScaledParent) {
    Transform* parent = Make("P");
    parent->set_localPosition({10, 0, 0});
    parent->set_localEulerAngles({0, 90, 0});
    parent->set_localScale({2, 2, 2});
    Transform* child = Make("C", parent);
    child->set_localPosition({0, 0, 1});
    // One unit forward in the parent is two units along world +x after the 90-degree yaw and the scale.
    ExpectNear(child->position(), {12, 0, 0});
    child->set_position({10, 5, -4});
    ExpectNear(child->position(), {10, 5, -4});
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3});
    child->set_rotation(Quaternion::Euler(0, 0, 0));
    EXPECT_TRUE(child->localRotation() == Quaternion::Euler(0, -90, 0));
    ExpectNear(child->lossyScale(), {2, 2, 2});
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
    ExpectNear(keep->position(), world);
    EXPECT_TRUE(keep->rotation() == rot);
    keep->SetParent(nullptr, true);  // and back to the root
    ExpectNear(keep->position(), world);

    Transform* local = Make("local", a);
    local->set_localPosition({0, 1, 0});
    local->SetParent(b, false);
    ExpectNear(local->localPosition(), {0, 1, 0});
    ExpectNear(local->position(), b->TransformPoint({0, 1, 0}));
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
    const Case cases[] = {{"UI", ui}, {"UI/Panel/Button", deep}, {"UI/Missing", nullptr}, {"Panel", nullptr}, {"", nullptr}};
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
    ExpectNear(t->forward(), {0, 0, 1});
    t->LookAt(Vector3{5, 0, 1});
    ExpectNear(t->forward(), {1, 0, 0});
}

}  // namespace
