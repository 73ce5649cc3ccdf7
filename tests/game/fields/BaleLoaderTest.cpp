// The bale trailer's loader and the straw stack: the work button loads the bales under the deck and
// beside it up to the deck's places, and keeps loading what the trailer drives over while it works;
// the load goes to a straw stack only when the trailer stands in the stack's unloading area.
#include "BaleFixture.h"

#include "game/fields/BaleLoader.h"
#include "game/fields/StrawStack.h"

using namespace fieldtest;
using namespace engine;

namespace {

struct BaleLoaderTest : BaleFixture {
    GameObject* trailer = nullptr;
    ImplementController* ic = nullptr;
    BaleLoader* loader = nullptr;

    // A trailer at (x, z) facing +z with `places` deck places; its reach: 2 m either side of its
    // axis, 3 m ahead of its origin and behind it.
    void Trailer(float x, float z, int places = 3) {
        trailer = GameObject::Create("BaleTrailer");
        trailer->SetActive(false);
        trailer->SetPosition({x, 1, z});
        ic = trailer->AddComponent<ImplementController>();
        ic->vehicleType = VehicleType::BaleTrailer;
        ic->fillUnitCapacity = static_cast<float>(places);
        loader = trailer->AddComponent<BaleLoader>();
        for (int i = 0; i < places; ++i) {
            GameObject* slot = GameObject::Create("BalePlace");
            slot->SetParent(trailer, false);
            loader->slots.emplace_back(slot);
        }
        loader->reachCentre = {0, 0.5f, 0};
        loader->reachHalfSize = {2.0f, 1.5f, 3.0f};
        trailer->SetActive(true);
        ic->MoveSupport(); // hitched: the work button reaches it
    }
    void Press() {
        if (ic->isActive)
            ic->StopWork();
        else
            ic->StartWork();
        Step();
    }
    StrawStack* Stack(Vector3 at) {
        GameObject* root = GameObject::Create("StrawStack");
        root->SetPosition(at);
        GameObject* volume = GameObject::Create("StrawStackTrigger");
        volume->SetParent(root, false);
        volume->SetLayer(Layers::Trigger);
        auto* box = volume->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({8, 6, 10});
        auto* stack = root->AddComponent<StrawStack>();
        stack->areaHalfSize = {4, 3, 5};
        return stack;
    }
    int Shown() const {
        int n = 0;
        for (const auto& slot : loader->slots)
            n += slot->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(BaleLoaderTest, TheWorkButtonLoadsTheBalesUnderAndBesideTheDeck) {
    BuildWithGround();
    Trailer(0, 0);
    const Handle<GameObject> under(BaleAt(0.0f, 1.0f, 4.0f));
    const Handle<GameObject> beside(BaleAt(1.8f, -2.0f, 3.5f, 90.0f));
    const Handle<GameObject> tooFarAside(BaleAt(3.5f, 0.0f));
    const Handle<GameObject> tooFarBehind(BaleAt(0.0f, -4.5f));
    Step();
    EXPECT_EQ(loader->deck().size(), 0u) << "nothing loads before the work button";
    EXPECT_EQ(Shown(), 0);

    Press();
    ASSERT_EQ(loader->deck().size(), 2u);
    EXPECT_FLOAT_EQ(loader->deck()[0] + loader->deck()[1], 7.5f) << "each bale keeps its straw";
    EXPECT_FLOAT_EQ(ic->FillUnit(), 2.0f) << "the load counts bales";
    EXPECT_EQ(Shown(), 2);
    Step();
    EXPECT_FALSE(under.get());
    EXPECT_FALSE(beside.get());
    EXPECT_TRUE(tooFarAside.get());
    EXPECT_TRUE(tooFarBehind.get());
    EXPECT_EQ(BalesLying(), 2);

    // Working on, it loads what it drives up to; stopped, it loads nothing more.
    trailer->SetPosition({0, 1, -2});
    Step(10);
    EXPECT_EQ(loader->deck().size(), 3u);
    EXPECT_FALSE(tooFarBehind.get());
}

TEST_F(BaleLoaderTest, TheDeckTakesNoMoreThanItsPlaces) {
    BuildWithGround();
    Trailer(0, 0, 3);
    for (float x : {-1.6f, 0.0f, 1.6f})
        for (float z : {-1.5f, 1.5f})
            BaleAt(x, z);
    Step();
    Press();
    EXPECT_EQ(loader->deck().size(), 3u);
    EXPECT_FLOAT_EQ(ic->FillUnit(), 3.0f);
    Step(30);
    EXPECT_EQ(BalesLying(), 3) << "the rest wait on the ground";
    EXPECT_EQ(loader->capacity(), 3);
}

TEST_F(BaleLoaderTest, OnlyTheStrawStackTheTrailerStandsInTakesTheLoad) {
    BuildWithGround();
    StrawStack* stack = Stack({-15, 1, 0});
    Trailer(0, 0);
    BaleAt(0, 0, 4.0f);
    BaleAt(0, 2.5f, 3.0f);
    Step();
    Press();
    ASSERT_EQ(loader->deck().size(), 2u);
    Step(5);

    // Stopping the work outside the area keeps the load on the deck.
    Press();
    EXPECT_EQ(loader->deck().size(), 2u);
    EXPECT_EQ(stack->balesStored, 0);

    // Standing in the area, either press of the work button unloads.
    trailer->SetPosition({-14, 1, 3});
    Step();
    Press();
    EXPECT_EQ(loader->deck().size(), 0u);
    EXPECT_FLOAT_EQ(ic->FillUnit(), 0.0f);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(stack->balesStored, 2);
    EXPECT_DOUBLE_EQ(stack->storedStraw, 7.0);
    EXPECT_EQ(BalesLying(), 0) << "stored bales do not come back onto the ground";

    // The area's edge: its middle is what counts.
    EXPECT_TRUE(stack->Contains({-11.1f, 1, 4.9f}));
    EXPECT_FALSE(stack->Contains({-10.9f, 1, 0}));
    EXPECT_EQ(StrawStack::At({-15, 1, 0}), stack);
    EXPECT_EQ(StrawStack::At({0, 1, 0}), nullptr);
}

} // namespace
