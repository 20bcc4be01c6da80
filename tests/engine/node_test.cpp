/*
 * Pins down how nodes place themselves and how their tree behaves. The geometry tests set anchor,
 * scale and rotation, then compare boxes and converted points with values worked out by hand. The
 * tree tests follow a child through sorting, opacity cascade, marking for removal and detaching.
 * Parents own their children through unique_ptr, so the raw pointers AddChild returns stay usable
 * just as long as the tree, or whoever detached the node, keeps it.
 */
#include <gtest/gtest.h>

#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

using namespace engine;
using engine_test::EngineTest;

namespace {

class NodeTest : public EngineTest {};

// The tolerance absorbs float rounding from the sines and cosines in a rotated transform, where
// exact equality would fail.
void ExpectNear(Vec2 a, Vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.MinX(), x, 1e-3f);
    EXPECT_NEAR(r.MinY(), y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

TEST_F(NodeTest, BoundingBoxUnderAnchorScaleAndRotation) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float sx, sy, rotation;
        Rect expected;  // node of 40 x 20 at (100, 200)
    };
    // Expected boxes follow from the anchor staying at (100, 200). Scaled case: 40 x 20 becomes 80
    // x 10, so the minimum is 100 - 0.5 * 80 = 60 and 200 - 0.5 * 10 = 195. Eighth turn: half the
    // side is (40 + 20) / 2 * 0.7071 = 21.2132. Mirrored: the box runs left from the anchor, 60 to
    // 100, and its width must still come out positive.
    const Case cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {80, 190, 40, 20}},
        {"corner anchor", {0, 0}, 1, 1, 0, {100, 200, 40, 20}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2, 0.5f, 0, {60, 195, 80, 10}},
        {"quarter turn swaps the sides", {0.5f, 0.5f}, 1, 1, 90, {90, 180, 20, 40}},
        // Clockwise about the bottom-left corner: the box hangs below the position.
        {"quarter turn about a corner", {0, 0}, 1, 1, 90, {100, 160, 20, 40}},
        {"eighth turn", {0.5f, 0.5f}, 1, 1, 45, {100 - 21.2132f, 200 - 21.2132f, 42.4264f, 42.4264f}},
        {"mirrored", {0, 0}, -1, 1, 0, {60, 200, 40, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::Create();
        n->SetContentSize({40, 20});
        n->SetPosition(100, 200);
        n->SetAnchor(c.anchor);
        n->SetScale(c.sx, c.sy);
        n->SetRotation(c.rotation);
        ExpectRect(n->BoundingBox(), c.expected.MinX(), c.expected.MinY(), c.expected.size.width,
                   c.expected.size.height);
    }
}

TEST(RectTest, EdgesCountAsInsideAndABoxWithoutAreaHoldsNothing) {
    const struct {
        Rect box;
        Vec2 point;
        bool inside;
    } cases[] = {
        {{10, 20, 30, 40}, {25, 40}, true},  // centre
        {{10, 20, 30, 40}, {10, 20}, true},  // corner
        {{10, 20, 30, 40}, {40, 60}, true},  // far corner
        {{10, 20, 30, 40}, {40.5f, 60}, false},
        {{10, 20, 0, 0}, {10, 20}, false},   // a node at scale 0: its one point is no target
        {{10, 20, 0, 40}, {10, 30}, false},  // no width
        {{10, 20, 30, 0}, {20, 20}, false},  // no height
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.box.Contains(c.point), c.inside)
            << c.box.MinX() << "," << c.box.MinY() << " " << c.box.size.width << "x" << c.box.size.height;
}

TEST_F(NodeTest, ConversionThroughARotatedScaledParent) {
    auto root = Node::Create();
    Node* parent = root->AddChild(Node::Create());
    parent->SetContentSize({100, 100});
    parent->SetAnchor({0.5f, 0.5f});
    parent->SetPosition(300, 300);
    parent->SetRotation(90);
    parent->SetScale(2);
    // Children are placed from the parent's bottom-left corner, not its anchor. The child at (50,
    // 100) is (0, 50) from the anchor point, doubled to (0, 100), turned clockwise to (100, 0),
    // and so lands at (400, 300) in the world.
    Node* child = parent->AddChild(Node::Create());
    child->SetPosition(50, 100);  // top middle of the parent's box

    // The parent's top edge points right after a clockwise quarter turn, at twice the size.
    ExpectNear(child->ToWorld({0, 0}), {400, 300});
    // The middle of the box is the anchor point, so it lands on the parent's position whatever the
    // turn and scale.
    ExpectNear(parent->ToWorld({50, 50}), {300, 300});
    ExpectNear(parent->ToNode({400, 300}), {50, 100});
    // Round trip of an arbitrary point.
    const Vec2 p{123.5f, -42.25f};
    ExpectNear(child->ToNode(child->ToWorld(p)), p);

    // Copying a sprite into another container at the same world place (how a fly-off copy works).
    Node* other = root->AddChild(Node::Create());
    other->SetPosition(10, 20);
    other->SetRotation(-30);
    // Going through world space cancels both parents' transforms: up through the child's chain,
    // then down by the inverse of the other container's.
    const Vec2 inOther = other->ToNode(child->ToWorld({0, 0}));
    Node* copy = other->AddChild(Node::Create());
    copy->SetPosition(inOther);
    ExpectNear(copy->ToWorld({0, 0}), {400, 300});

    // The child was given no content size, so its world box collapses to its origin.
    ExpectRect(child->WorldBoundingBox(), 400, 300, 0, 0);
}

TEST_F(NodeTest, DrawOrderIsZThenArrivalAndRaisingCountsAsArrival) {
    auto root = Node::Create();
    Node* a = root->AddChild(Node::Create(), 1);
    Node* b = root->AddChild(Node::Create(), 0);
    Node* c = root->AddChild(Node::Create(), 1);
    Node* d = root->AddChild(Node::Create(), -1);
    // Children are sorted in place, so the order is read after this call. Of a and c, both at z 1,
    // a arrived first and comes first.
    root->SortChildren();
    std::vector<Node*> order;
    for (const auto& ch : root->Children()) order.push_back(ch.get());
    EXPECT_EQ(order, (std::vector<Node*>{d, b, a, c}));

    a->SetZOrder(1);  // same z again: now after c
    root->SortChildren();
    order.clear();
    for (const auto& ch : root->Children()) order.push_back(ch.get());
    EXPECT_EQ(order, (std::vector<Node*>{d, b, c, a}));
}

TEST_F(NodeTest, OpacityCascadesOnlyWhereAsked) {
    auto root = Node::Create();
    Node* parent = root->AddChild(Node::Create());
    Node* child = parent->AddChild(Node::Create());
    parent->SetOpacity(128);
    child->SetOpacity(254);
    EXPECT_EQ(child->DisplayedOpacity(), 254);
    parent->SetCascadeOpacity(true);
    // Integer arithmetic rounds down: 254 * 128 = 32512, and 32512 / 255 gives 127.
    EXPECT_EQ(child->DisplayedOpacity(), 254 * 128 / 255);
    EXPECT_EQ(child->Opacity(), 254);  // the stored value is never changed by the cascade
    // Values above 255 are clamped on the way in rather than wrapped to 44.
    child->SetOpacity(300);
    EXPECT_EQ(child->Opacity(), 255);
}

TEST_F(NodeTest, LookupsSkipChildrenOnTheirWayOut) {
    auto root = Node::Create();
    Node* a = root->AddChild(Node::Create());
    a->SetTag(7);
    a->SetName("a");
    Node* grandchild = a->AddChild(Node::Create());
    EXPECT_EQ(root->ChildByTag(7), a);
    // This marks the node but leaves it in the child list until CollectRemoved, which is why a and
    // its grandchild can still be queried below.
    a->RemoveFromParent();
    EXPECT_EQ(root->ChildByTag(7), nullptr);
    EXPECT_EQ(root->ChildByName("a"), nullptr);
    // The grandchild was not removed itself; it reports the state of its ancestor.
    EXPECT_TRUE(grandchild->IsBeingRemoved());
    root->CollectRemoved();
    EXPECT_TRUE(root->Children().empty());
}

TEST_F(NodeTest, DetachedNodeCanBeAddedElsewhere) {
    auto root = Node::Create();
    Node* a = root->AddChild(Node::Create());
    Node* b = root->AddChild(Node::Create());
    // Unlike RemoveFromParent, detaching takes the node out at once and hands ownership to the
    // caller, so no collection pass is needed before adding it elsewhere.
    std::unique_ptr<Node> moved = a->DetachFromParent();
    ASSERT_EQ(moved.get(), a);
    EXPECT_EQ(a->Parent(), nullptr);
    b->AddChild(std::move(moved));
    EXPECT_EQ(a->Parent(), b);
    EXPECT_EQ(root->Children().size(), 1u);
}

TEST_F(NodeTest, LayersAndScenesCoverTheVisibleArea) {
    // The frame is set before the layer is created because the layer takes its size from the
    // visible area: 640 wide, and 640 * 2160 / 1080 = 1280 high.
    Director::Get().SetFrameSize({1080, 2160});
    auto layer = Layer::Create();
    EXPECT_EQ(layer->ContentSize(), Size(640, 1280));
    EXPECT_EQ(layer->Anchor(), Vec2(0, 0));
    auto sprite = Sprite::CreateEmpty();
    EXPECT_EQ(sprite->ContentSize(), Size(0, 0));
    EXPECT_EQ(sprite->Anchor(), Vec2(0.5f, 0.5f));
}

}  // namespace
