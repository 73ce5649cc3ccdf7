// The UI's steady frames allocate nothing: fingers resting on widgets, drags reaching their handlers,
// the canvases drawn, and labels laid out again as their text changes. Global operator new counts
// every heap allocation of this test binary; only the counted stretches are asserted on.
#include "UiFixture.h"
#include "tests/support/CountingHeap.h"

#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;
using uitest::UiFixture;

namespace {

using countingheap::AllocationsDuring;

// Bigger than any std::function keeps in place, so a copied listener would allocate.
using Bulk = std::array<double, 8>;

TEST_F(UiFixture, FingersRestingOnWidgetsOfSeveralCanvasesAllocateNothing) {
    // Three canvases, drawn out of their making order, so listing them sorts.
    Canvas* top = UIFactory::CreateCanvas("Top");
    top->sortingOrder = 2;
    Canvas* under = UIFactory::CreateCanvas("Under");
    under->sortingOrder = -1;
    UIFactory::CreateImage(under->gameObject(), "backdrop", {0.5f, 0.5f}, {0, 0}, {1900, 1000},
                           Color::gray());
    Button* button = UIFactory::CreateButton(root, "button", "B", {0.5f, 0.5f}, {-400, 0}, {200, 100});
    Slider* slider = UIFactory::CreateSlider(top->gameObject(), "slider", {0.5f, 0.5f}, {300, 0}, {600, 80});
    Down(Centre(button), 0);
    Down(slider->ScreenPointForValue(0.5f), 1);
    Frame(10); // warm-up
    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 60; ++i) {
                      Frame();
                      UISystem::IsPointerOverUI(0);
                      UISystem::IsPointerOverUI(1);
                  }
              }),
              0u);
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(slider->isPressed());
    EXPECT_TRUE(UISystem::IsPointerOverUI(0));
    EXPECT_TRUE(UISystem::IsPointerOverUI(1));
    EXPECT_EQ(ui.pressedObject(1), slider->gameObject());
    Up(0);
    Up(1);
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(slider->isPressed());
}

TEST_F(UiFixture, DragsReachTheirHandlersAndListenersWithoutAllocating) {
    Slider* slider = UIFactory::CreateSlider(root, "slider", {0.5f, 0.5f}, {0, 0}, {600, 80});
    Bulk bulk{};
    int changes = 0, drags = 0;
    slider->onValueChanged.AddListener([bulk, &changes](float) { changes += 1 + static_cast<int>(bulk[0]); });
    slider->GetComponent<EventTrigger>()->AddEntry(
        PointerEventType::Drag,
        [bulk, &drags](const PointerEventData&) { drags += 1 + static_cast<int>(bulk[0]); });
    Down(slider->ScreenPointForValue(0.5f));
    changes = drags = 0; // the press itself set the value
    PointerEventData data;
    data.fingerId = 0;
    data.pointerPress = slider->gameObject();
    const float ends[] = {0.25f, 0.75f};
    const uint64_t n = AllocationsDuring([&] {
        for (int i = 0; i < 60; ++i) {
            data.position = slider->ScreenPointForValue(ends[i % 2]);
            UISystem::Execute(slider->gameObject(), PointerEventType::Drag, data);
        }
    });
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(drags, 60);
    EXPECT_EQ(changes, 60);
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    Up();
}

// The same drag as a player makes it: the finger moves every frame, through the input queue and the
// event pass. The queue hands its events on without giving up its storage.
TEST_F(UiFixture, AFingerMovingEveryFrameAllocatesNothing) {
    Slider* slider = UIFactory::CreateSlider(root, "slider", {0.5f, 0.5f}, {0, 0}, {600, 80});
    Down(slider->ScreenPointForValue(0.5f));
    const float ends[] = {0.25f, 0.75f};
    for (int i = 0; i < 4; ++i)
        Move(slider->ScreenPointForValue(ends[i % 2])); // warm up
    const uint64_t n = AllocationsDuring([&] {
        for (int i = 0; i < 60; ++i)
            Move(slider->ScreenPointForValue(ends[i % 2]));
    });
    EXPECT_EQ(n, 0u);
    EXPECT_NEAR(slider->value(), 0.75f, 0.02f);
    Up();
}

struct RelayoutCase {
    const char* what;
    bool richText;
    bool wordWrap;
    const char* a;
    const char* b; // as many bytes as a
};
void PrintTo(const RelayoutCase& c, std::ostream* os) {
    *os << c.what;
}

class LabelRelayout : public UiFixture, public ::testing::WithParamInterface<RelayoutCase> {};

TEST_P(LabelRelayout, TextChangingEveryFrameAllocatesNothingAfterTheFirstTwoLayouts) {
    const RelayoutCase& c = GetParam();
    ASSERT_EQ(std::string(c.a).size(), std::string(c.b).size());
    const Vector2 centre{0.5f, 0.5f}, size{300, 300};
    TextGraphic* label = nullptr;
    if (c.richText)
        label = UIFactory::CreateLabel(root, "label", c.a, centre, {0, 0}, size, 40);
    else
        label = UIFactory::CreateText(root, "label", c.a, centre, {0, 0}, size, 40);
    label->wordWrap = c.wordWrap;
    // Where each glyph is drawn and which picture of the atlas it shows.
    auto drawn = [] {
        std::vector<std::array<float, 3>> glyphs;
        for (const Quad2D& q : Overlay2D::Get().quads())
            glyphs.push_back({q.x, q.y, q.u0});
        return glyphs;
    };
    Frame();
    label->preferredSize();
    const auto inA = drawn();
    label->SetText(c.b);
    Frame();
    label->preferredSize();
    const auto inB = drawn();
    ASSERT_FALSE(inA.empty());
    EXPECT_NE(inA, inB) << "the second text is laid out, not the first kept";

    const uint64_t n = AllocationsDuring([&] {
        for (int i = 0; i < 60; ++i) {
            label->SetText(i % 2 ? c.b : c.a);
            Frame();
            label->preferredSize();
        }
    });
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(drawn(), inB) << "the text it was given last";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelRelayout,
    ::testing::Values(RelayoutCase{"speed read-out", false, true, "07", "42"},
                      RelayoutCase{"rich Turkish text past the short-string size", true, true,
                                   "<b>Hız</b> <color=#FFCC00>12</color> km/sa, çok iyi",
                                   "<b>Hız</b> <color=#FFCC00>98</color> km/sa, çok iyi"},
                      RelayoutCase{"wrapped over lines", false, true, "one two three four five six seven",
                                   "six five four three two one seven"},
                      RelayoutCase{"one long line", false, false, "one two three four five six seven",
                                   "seven six five four three two one"}));

} // namespace
