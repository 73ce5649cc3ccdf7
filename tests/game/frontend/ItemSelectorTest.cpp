// The value picker: the arrows wrap at either end, every change but the quiet one fires the event.
#include "game/frontend/ItemSelector.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

// The world is a member initializer, so it is already there when SetUp creates the game object.
// The listener writes to the fixture's own counters, so each test starts with a count of zero.
struct PickerFixture : ::testing::Test {
    void SetUp() override {
        engine::GameObject* o = engine::GameObject::Create("picker");
        picker = o->AddComponent<ItemSelector>();
        picker->hedefEvent.AddListener([this] {
            ++fired;
            // Copied at the moment of the call, which tells a value stored before the event from
            // one stored after it.
            seenByListener = picker->value;
        });
    }
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    ItemSelector* picker = nullptr;
    int fired = 0;
    // A number that no case expects, so a listener that never ran cannot pass for one that saw the
    // right value.
    int seenByListener = -999;
};

TEST_F(PickerFixture, ArrowsStepAndWrapAtEitherEnd) {
    struct Case {
        const char* what;
        int minValue, maxValue, start;
        bool next; // else Previous
        int expected;
    };
    // With a range of 1 to 5, Next from 5 gives 1 and Previous from 1 gives 5. The INT_MAX and
    // INT_MIN rows need the bound to be compared before the step, because signed overflow is
    // undefined.
    const Case cases[] = {
        {"next inside", 1, 5, 3, true, 4},
        {"next at max wraps to min", 1, 5, 5, true, 1},
        {"previous inside", 1, 5, 3, false, 2},
        {"previous at min wraps to max", 1, 5, 1, false, 5},
        {"on/off picker next", 0, 1, 1, true, 0},
        {"on/off picker previous", 0, 1, 0, false, 1},
        {"one-value picker stays", 7, 7, 7, true, 7},
        {"next at INT_MAX wraps instead of overflowing", 0, INT_MAX, INT_MAX, true, 0},
        {"previous at INT_MIN wraps instead of overflowing", INT_MIN, 0, INT_MIN, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picker->minValue = c.minValue;
        picker->maxValue = c.maxValue;
        picker->value = c.start;
        // Cleared after the fields are set, so the count of one belongs to the arrow alone. The
        // one-value row stays at 7 and still has to fire.
        fired = 0;
        if (c.next)
            picker->Next();
        else
            picker->Previous();
        EXPECT_EQ(picker->Value(), c.expected);
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(seenByListener, c.expected) << "listeners see the new value";
    }
}

TEST_F(PickerFixture, OnlyTheQuietSetterLeavesTheEventAlone) {
    picker->minValue = 0;
    picker->maxValue = 10;
    picker->value = 5;

    picker->SetValue1(8);
    EXPECT_EQ(picker->Value1(), 8);
    EXPECT_EQ(fired, 0) << "loading a stored value must not store it again or apply it";

    picker->SetValue(2);
    EXPECT_EQ(picker->Value(), 2);
    EXPECT_EQ(fired, 1);

    // A slider-style change notification: applies the value in place, whatever the argument says.
    picker->OnValueChanged(9.5f);
    // The argument 9.5 is dropped: the value stays at the 2 set above, while the count goes from 1
    // to 2.
    EXPECT_EQ(picker->Value(), 2);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(seenByListener, 2);
}

TEST_F(PickerFixture, SetTextWritesTheLabelAndIsHarmlessWithoutOne) {
    picker->SetText("ignored"); // no label bound yet
    auto* label = picker->gameObject()->AddComponent<engine::TextLabel>();
    picker->text.Reset(label);
    picker->SetText("Çok Yüksek");
    EXPECT_EQ(label->text(), "Çok Yüksek");
}

} // namespace
