// The node tree: parents, children, removals that keep the parent, and the placeholder operations.
#include <gtest/gtest.h>

#include "ecs/node.h"
#include "support/test_world.h"

using namespace GameMain::ECS;

namespace {

std::shared_ptr<Node> MakeNode(const char* name) { return std::make_shared<Node>(name); }

// The refused add names the child in its error and changes nothing: c stays with a, and b stays
// empty.
TEST(NodeTree, AChildHasOneParentAndASecondAddIsRefused) {
    auto a = MakeNode("a"), b = MakeNode("b"), c = MakeNode("c");
    qbtest::LogCapture log;
    a->AddChild(c);
    b->AddChild(c);
    EXPECT_EQ(log.messages(engine::LogLevel::Error), (std::vector<std::string>{"node's parent is not null, node.Name=c"}));
    EXPECT_EQ(c->Parent(), a);
    EXPECT_EQ(a->ChildCount(), 1);
    EXPECT_EQ(b->ChildCount(), 0);
}

TEST(NodeTree, RemovalsKeepTheParentSoReAddingWaitsForAClear) {
    auto a = MakeNode("a"), b = MakeNode("b"), c = MakeNode("c");
    a->AddChild(c);
    // This takes c out of a's list but leaves a as its parent. AddChild looks at the parent, so b
    // refuses c until SetParent(nullptr) clears it. The one log line at the end is that refusal.
    c->RemoveFromParent();
    EXPECT_EQ(a->ChildCount(), 0);
    EXPECT_EQ(c->Parent(), a);
    qbtest::LogCapture log;
    b->AddChild(c);
    EXPECT_EQ(b->ChildCount(), 0);
    c->SetParent(nullptr);
    b->AddChild(c);
    EXPECT_EQ(b->ChildCount(), 1);
    EXPECT_EQ(log.messages().size(), 1u);
}

TEST(NodeTree, RemovalByNodeIndexAndName) {
    auto root = MakeNode("root");
    auto x1 = MakeNode("x"), y = MakeNode("y"), x2 = MakeNode("x");
    for (auto& n : {x1, y, x2}) root->AddChild(n);
    // x1 goes, and y and x2 move up to indexes 0 and 1. An unknown name changes nothing, so index
    // 2 is still just past the end below.
    root->RemoveChild(std::string_view("x"));  // the first of two with that name
    ASSERT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(root->Children()[0], y);
    EXPECT_EQ(root->Children()[1], x2);
    root->RemoveChild(std::string_view("nobody"));
    EXPECT_THROW(root->RemoveChild(2), std::out_of_range);
    EXPECT_THROW(root->RemoveChild(-1), std::out_of_range);
    root->RemoveChild(1);
    root->RemoveChild(std::static_pointer_cast<INode>(y));
    EXPECT_EQ(root->ChildCount(), 0);
}

TEST(NodeTree, PlaceholdersAndEmptyFullPath) {
    auto n = MakeNode("n");
    EXPECT_TRUE(n->IsHasChild("anything"));
    EXPECT_EQ(n->GetChild(0), nullptr);
    EXPECT_TRUE(n->GetAllChild().empty());
    EXPECT_EQ(n->GetVariable(), nullptr);
    EXPECT_EQ(n->FullPath(), "");
    // A parent that went away reads as none.
    auto child = MakeNode("c");
    {
        // This block holds the only strong reference to the parent. The child's link does not keep
        // it alive, so Parent() gives null after the block.
        auto parent = MakeNode("p");
        parent->AddChild(child);
    }
    EXPECT_EQ(child->Parent(), nullptr);
}

TEST(NodeTree, SetLoggerRedirectsThePrinter) {
    // All four levels share one counter, so the test sees that a line arrived but not at which
    // level.
    struct Counting : ILogger {
        int n = 0;
        void Log(std::string_view, const ValueList&) override { ++n; }
        void Warn(std::string_view, const ValueList&) override { ++n; }
        void Error(std::string_view, const ValueList&) override { ++n; }
        void Exception(std::string_view, const ValueList&) override { ++n; }
    };
    auto counting = std::make_shared<Counting>();
    auto n = MakeNode("n");
    n->SetLogger(counting);
    // An empty capture shows that the node's logger replaces the engine log and does not merely
    // add to it.
    qbtest::LogCapture log;
    n->Warn("w");
    EXPECT_EQ(counting->n, 1);
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
