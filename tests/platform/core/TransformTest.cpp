#include "CoreFixture.h"

#include "platform/math/Mathf.h"
#include "tests/platform/math/ExpectVector.h"

using namespace engine;

namespace {

struct Hierarchy : CoreFixture {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    void SetUp() override {
        a->SetLocalPosition({10, 0, 0});
        a->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        a->SetLocalScale({2, 2, 2});
        b->SetParent(a, false);
        b->SetLocalPosition({0, 0, 1});
        b->SetLocalRotation(Quaternion::Euler(90, 0, 0));
        b->SetLocalScale({1, 3, 1});
        c->SetParent(b, false);
        c->SetLocalPosition({0, 1, 0});
    }
};
} // namespace

TEST_F(Hierarchy, PointsAndDirectionsThroughThreeLevels) {
    // b sits 1 forward of a in a's frame: a faces +X and is scaled 2, so 2 m along +X.
    ExpectNear(b->position(), {12, 0, 0});
    // c is 1 up in b's frame, stretched by b's 3 and a's 2, then pitched and yawed by 90 each.
    Vector3 expected =
        Quaternion::Euler(0, 90, 0) * (Quaternion::Euler(90, 0, 0) * Vector3(0, 6, 0)) + Vector3(12, 0, 0);
    ExpectNear(c->position(), expected);
    ExpectNear(c->position(), {18, 0, 0});
    // Points go through position, rotation and scale; directions only turn.
    ExpectNear(c->TransformPoint({0, 0, 0}), c->position());
    ExpectNear(c->InverseTransformPoint(c->TransformPoint({1, 2, 3})), {1, 2, 3});
    ExpectNear(c->TransformDirection(Vector3::forward()), c->forward());
    EXPECT_NEAR(c->TransformDirection({0, 0, 5}).magnitude(), 5.0f, 1e-4f);
    ExpectNear(c->InverseTransformDirection(c->TransformDirection({0.3f, 0.4f, 0.5f})), {0.3f, 0.4f, 0.5f});
    ExpectNear(b->TransformVector({0, 1, 0}), {6, 0, 0}); // vectors scale (3 * 2) and turn
    ExpectNear(c->lossyScale(), {2, 6, 2});
}

TEST_F(Hierarchy, MovingTheRootMovesTheCachedChildren) {
    Vector3 before = c->position();
    a->SetPosition({0, 5, 0});
    ExpectNear(c->position(), before + Vector3(-10, 5, 0));
    a->SetRotation(Quaternion::identity());
    ExpectNear(b->position(), {0, 5, 2});
}

TEST_F(Hierarchy, ReparentingKeepsWorldPoseOrLocalValues) {
    Vector3 world = c->position();
    Quaternion rot = c->rotation();
    c->SetParent(nullptr, true);
    ExpectNear(c->position(), world);
    EXPECT_TRUE(c->rotation() == rot);
    c->SetParent(a, true);
    ExpectNear(c->position(), world);
    GameObject* d = GameObject::Create("d");
    d->SetLocalPosition({0, 0, 1});
    d->SetParent(a, false); // local values stay: lands 2 m along a's forward
    ExpectNear(d->localPosition(), {0, 0, 1});
    ExpectNear(d->position(), {12, 0, 0});
}

TEST_F(Hierarchy, ChildrenSiblingsAndRoot) {
    GameObject* b2 = GameObject::Create("b2");
    GameObject* b3 = GameObject::Create("b3");
    b2->SetParent(a);
    b3->SetParent(a);
    ASSERT_EQ(a->childCount(), 3);
    EXPECT_EQ(a->GetChild(0), b);
    EXPECT_EQ(a->GetChild(2), b3);
    EXPECT_EQ(a->GetChild(3), nullptr);
    EXPECT_EQ(b3->GetSiblingIndex(), 2);
    b3->SetAsFirstSibling();
    EXPECT_EQ(a->GetChild(0), b3);
    EXPECT_EQ(a->GetChild(1), b);
    b3->SetSiblingIndex(1);
    EXPECT_EQ(a->GetChild(1), b3);
    EXPECT_EQ(a->GetChild(2), b2);
    EXPECT_EQ(c->root(), a);
    EXPECT_EQ(a->transform()->Find("b/c"), c);
    EXPECT_EQ(a->transform()->Find("nope"), nullptr);
    // Parenting a under its own descendant is a caller's mistake: tests/platform/EngineMisuseTest.cpp.
}

TEST_F(CoreFixture, TurningInOwnAndWorldSpace) {
    GameObject* o = GameObject::Create("o");
    o->SetRotation(Quaternion::Euler(0, 90, 0));
    o->Rotate({90, 0, 0}, Space::Self); // pitch about its own right axis (world -Z): nose goes down
    ExpectNear(o->forward(), Vector3::down());
    o->SetRotation(Quaternion::Euler(0, 90, 0));
    o->Rotate({90, 0, 0}, Space::World); // about world X: the forward (+X) stays
    ExpectNear(o->forward(), Vector3::right());
    o->SetPosition({1, 0, 0});
    o->SetRotation(Quaternion::identity());
    o->RotateAround(Vector3::zero(), Vector3::up(), 90);
    ExpectNear(o->position(), {0, 0, -1});
    ExpectNear(o->forward(), Vector3::right());
}
