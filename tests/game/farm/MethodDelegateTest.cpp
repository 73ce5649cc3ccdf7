// The attach offer's action: identity by target and operation, and safe to invoke after its target died.
#include "game/specializations/MethodDelegate.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace {

struct Hitch : engine::Component {
    static inline int calls = 0; // every Attach of any Hitch, readable after the target is gone
    int attached = 0;
    void Attach() {
        ++attached;
        ++calls;
    }
    void Detach() {}
};
struct OtherHitch : engine::Component {
    void Attach() {}
};

struct DelegateFixture : ::testing::Test {
    engine::World world;
    Hitch* a = engine::GameObject::Create("a")->AddComponent<Hitch>();
    Hitch* b = engine::GameObject::Create("b")->AddComponent<Hitch>();
    OtherHitch* c = engine::GameObject::Create("c")->AddComponent<OtherHitch>();
};

} // namespace

TEST_F(DelegateFixture, EqualOnlyWithTheSameTargetAndOperation) {
    const MethodDelegate offer(a, &Hitch::Attach);
    struct Case {
        const char* what;
        MethodDelegate other;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"same target and operation", MethodDelegate(a, &Hitch::Attach), true},
        {"other target", MethodDelegate(b, &Hitch::Attach), false},
        {"other operation", MethodDelegate(a, &Hitch::Detach), false},
        {"other class", MethodDelegate(c, &OtherHitch::Attach), false},
        {"empty", MethodDelegate(), false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(offer == k.other, k.equal) << k.what;
        EXPECT_EQ(k.other == offer, k.equal) << k.what;
    }
    EXPECT_TRUE(MethodDelegate() == MethodDelegate(nullptr));
    EXPECT_TRUE(MethodDelegate() == nullptr);
    EXPECT_FALSE(offer == nullptr);
}

TEST_F(DelegateFixture, InvokingCallsTheTargetAndAnEmptyOneDoesNothing) {
    MethodDelegate offer(a, &Hitch::Attach);
    offer.Invoke();
    offer();
    EXPECT_EQ(a->attached, 2);
    EXPECT_EQ(b->attached, 0);
    MethodDelegate().Invoke();
}

TEST_F(DelegateFixture, AnOfferWhoseTargetIsGoneDoesNothing) {
    MethodDelegate offer(a, &Hitch::Attach);
    engine::DestroyImmediate(a->gameObject());
    const int before = Hitch::calls;
    offer.Invoke(); // would touch freed memory if it followed the pointer
    EXPECT_EQ(Hitch::calls, before) << "the operation ran on a destroyed target";
}

namespace {
// A target that can start a new life in the same memory, the way a pooled block is handed to a new
// component: the old handles die, the address stays.
struct ReusedHitch : Hitch {
    void StartNewLife() { ReleaseHandles(); }
};
} // namespace

TEST_F(DelegateFixture, AStaleOfferNeverEqualsAnOfferToANewTargetAtTheSameAddress) {
    // Through the pool: destroy the target and create components of the same class until one lands on
    // the freed block. The pool hands freed blocks out again, so the first one normally does; under the
    // address sanitizer allocations are plain and the address may never come back, which is why the
    // second half makes the same address by construction.
    const MethodDelegate stale(a, &Hitch::Attach);
    const void* freed = a;
    engine::DestroyImmediate(a->gameObject());
    Hitch* fresh = nullptr;
    for (int i = 0; i < 64 && fresh != freed; ++i)
        fresh = engine::GameObject::Create("again")->AddComponent<Hitch>();
    RecordProperty("freedAddressReused", fresh == freed ? "yes" : "no");
    EXPECT_FALSE(stale == MethodDelegate(fresh, &Hitch::Attach));
    EXPECT_FALSE(MethodDelegate(fresh, &Hitch::Attach) == stale);

    // The same address by construction, whatever the pool does.
    ReusedHitch* r = engine::GameObject::Create("r")->AddComponent<ReusedHitch>();
    Hitch* same = r;
    const MethodDelegate before(same, &Hitch::Attach);
    r->StartNewLife();
    const MethodDelegate after(same, &Hitch::Attach);
    EXPECT_EQ(before.target(), after.target());
    EXPECT_FALSE(before == after);
    EXPECT_TRUE(after == MethodDelegate(same, &Hitch::Attach)) << "one life, one target";
}
