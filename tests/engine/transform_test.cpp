// Transforms: world and local placement, re-parenting both ways, lookups by name and path, scene order.
#include "engine/transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/game_object.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own world and names
// such as "Root" or "A" can be reused without clashing.
class Transforms : public ::testing::Test {
protected:
    qbtest::HeadlessWorld world;
    // Without a parent the object becomes a root of the world.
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
    // The setter has to undo the parent's placement. The offset from the parent is (0, 5, -4);
    // turning it back by 90 degrees gives (4, 5, 0), and halving for the scale gives a local
    // position of (2, 2.5, 0).
    child->set_position({10, 5, -4});
    qbtest::ExpectNear(child->position(), {10, 5, -4}, 1e-4f);
    qbtest::ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3}, 1e-4f);
    // No rotation in the world under a parent yawed by 90 means the child must hold the opposite
    // yaw, -90, locally.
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
    // Taken before the move, as the values to compare with afterwards. A's yaw leaves the y axis
    // alone, so the position is (1, 3, 3).
    Vector3 world = keep->position();
    Quaternion rot = keep->rotation();
    // With true, the local values are recomputed so that the world placement survives the change
    // of parent.
    keep->SetParent(b, true);
    qbtest::ExpectNear(keep->position(), world, 1e-4f);
    EXPECT_EQ(keep->rotation(), rot);
    keep->SetParent(nullptr, true);  // and back to the root
    qbtest::ExpectNear(keep->position(), world, 1e-4f);

    Transform* local = Make("local", a);
    local->set_localPosition({0, 1, 0});
    // With false, the local values stay and the world position follows the new parent: (1, 3, 3)
    // under A becomes (-5, 1, 0) under B.
    local->SetParent(b, false);
    qbtest::ExpectNear(local->localPosition(), {0, 1, 0}, 1e-4f);
    qbtest::ExpectNear(local->position(), b->TransformPoint({0, 1, 0}), 1e-4f);
}

TEST_F(Transforms, ACycleIsRefused) {
    qbtest::LogCapture log;
    Transform* a = Make("A");
    Transform* b = Make("B", a);
    // B is already under A. If this link were made, walking up the parents would never reach a
    // root, so the call must leave both links as they were and log an error.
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
    // Transform::Find starts at the direct children and follows the path step by step. "Panel" is
    // a grandchild of Root and so is not found, and the two objects named Button show that the
    // whole path counts, not just the last name.
    const Case cases[] = {
        {"UI", ui}, {"UI/Panel/Button", deep}, {"UI/Missing", nullptr}, {"Panel", nullptr}, {"", nullptr}};
    for (const Case& c : cases) EXPECT_EQ(root->Find(c.path), c.expected) << c.path;
    EXPECT_EQ(world.Find("Root/UI/Panel"), panel->gameObject());
    // Unlike the transform lookup, the world's search by bare name finds an object at any depth.
    EXPECT_EQ(world.Find("Panel"), panel->gameObject());

    EXPECT_EQ(ui->GetChild(0)->name(), "Button");
    // Panel was made after the first Button, so it moves from index 1 to 0.
    panel->SetAsFirstSibling();
    EXPECT_EQ(ui->GetChild(0), panel);
    EXPECT_EQ(panel->GetSiblingIndex(), 0);
    // UI has two children; an index past the end gives null.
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
    // The argument is a point, not a direction: from (1, 0, 1) to (1, 0, 5) the way is +z, and to
    // (5, 0, 1) below it is +x.
    t->LookAt(Vector3{1, 0, 5});
    qbtest::ExpectNear(t->forward(), {0, 0, 1}, 1e-4f);
    t->LookAt(Vector3{5, 0, 1});
    qbtest::ExpectNear(t->forward(), {1, 0, 0}, 1e-4f);
}

// The world matrix from the local placements as they are now, with nothing kept from earlier reads.
Matrix4x4 Afresh(const Transform* t) {
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    // Each ancestor multiplies from the left, so the child's own placement applies first. For C
    // under P under G the result is G * (P * C).
    for (const Transform* p = t->parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

// Compares exactly, without a tolerance, so even a small drift between a kept matrix and a fresh
// one fails.
void ExpectSame(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.m[i], b.m[i]) << "element " << i;
}

TEST_F(Transforms, WorldPlacementsFollowEveryChangeOnTheWayUp) {
    struct Case {
        const char* what;
        std::function<void(Transform* g, Transform* p, Transform* c, Transform* o)> change;
    };
    // Each change is applied to its own chain of G over P over C, with O as a separate root to
    // move P under. Most act above C, so C's world placement must follow although C itself was not
    // touched.
    const Case cases[] = {
        {"grandparent moved", [](Transform* g, Transform*, Transform*, Transform*) { g->set_localPosition({4, 0, 1}); }},
        {"grandparent turned", [](Transform* g, Transform*, Transform*, Transform*) { g->set_localEulerAngles({10, 0, 0}); }},
        {"grandparent turned by a quaternion",
         [](Transform* g, Transform*, Transform*, Transform*) { g->set_localRotation(Quaternion::Euler(0, 0, 70)); }},
        {"grandparent scaled", [](Transform* g, Transform*, Transform*, Transform*) { g->set_localScale({1, 3, 1}); }},
        {"grandparent turned about a point",
         [](Transform* g, Transform*, Transform*, Transform*) { g->RotateAround({1, 1, 1}, {0, 1, 0}, 25); }},
        {"parent turned in place", [](Transform*, Transform* p, Transform*, Transform*) { p->Rotate({0, 30, 0}); }},
        {"parent turned in the world",
         [](Transform*, Transform* p, Transform*, Transform*) { p->Rotate({0, 30, 0}, Space::World); }},
        {"parent placed in the world", [](Transform*, Transform* p, Transform*, Transform*) { p->set_position({-2, 2, 7}); }},
        {"parent's world rotation set",
         [](Transform*, Transform* p, Transform*, Transform*) { p->set_rotation(Quaternion::Euler(5, 6, 7)); }},
        {"parent turned towards a point", [](Transform*, Transform* p, Transform*, Transform*) { p->LookAt({9, 1, 0}); }},
        {"parent moved under another, keeping its world placement",
         [](Transform*, Transform* p, Transform*, Transform* o) { p->SetParent(o, true); }},
        {"parent moved under another, keeping its local values",
         [](Transform*, Transform* p, Transform*, Transform* o) { p->SetParent(o, false); }},
        {"parent let go of", [](Transform* g, Transform*, Transform*, Transform*) { g->DetachChildren(); }},
        {"child taken to the root", [](Transform*, Transform*, Transform* c, Transform*) { c->SetParent(nullptr, false); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Transform* g = Make("G");
        g->set_localPosition({1, 2, 3});
        g->set_localEulerAngles({0, 40, 0});
        g->set_localScale({2, 2, 2});
        Transform* p = Make("P", g);
        p->set_localPosition({0, 1, -1});
        p->set_localEulerAngles({20, 0, 0});
        Transform* c = Make("C", p);
        c->set_localPosition({0.5f, 0, 2});
        Transform* o = Make("O");
        o->set_localPosition({-3, 0, 0});
        o->set_localEulerAngles({0, 0, 15});
        // Read everything once, so whatever is kept from these reads would be stale after the change.
        for (Transform* t : {g, p, c, o}) {
            t->localToWorldMatrix();
            t->worldToLocalMatrix();
            t->position();
        }
        k.change(g, p, c, o);
        // All four are checked, including those a change should leave alone.
        for (Transform* t : {g, p, c, o}) {
            SCOPED_TRACE(t->name());
            ExpectSame(t->localToWorldMatrix(), Afresh(t));
            ExpectSame(t->worldToLocalMatrix(), Afresh(t).inverse());
        }
        // In the last case C has become a root, and its world position is then simply its local
        // one.
        const Vector3 expected = c->parent() ? Afresh(c->parent()).MultiplyPoint3x4(c->localPosition()) : c->localPosition();
        EXPECT_EQ(c->position(), expected);
        // The loop runs over a copy, since destroying a root changes the world's list of them.
        // Going by roots also catches P or C when a change has made it a root, so the next case
        // starts with an empty world.
        for (Transform* root : std::vector<Transform*>(world.roots())) world.DestroyImmediate(root->gameObject());
    }
}

}  // namespace
