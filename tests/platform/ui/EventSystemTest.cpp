#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIEvent.h"

#include <cctype>
#include <string>
#include <vector>

using namespace engine;
using uitest::UiFixture;

namespace {

// A 200 x 100 button `offset` from the screen's centre, captioned with its name's first letter.
Button* CentredButton(GameObject* parent, const std::string& name, Vector2 offset = {0, 0}) {
    // The cast to unsigned char matters because toupper is undefined for negative values, which a
    // plain char can hold. "under" gives the caption "U"; a name starting with a multi-byte letter
    // would give only its first byte.
    const std::string caption(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
    return UIFactory::CreateButton(parent, name, caption, {0.5f, 0.5f}, offset, {200, 100});
}

// Records what reached a button: press, release, click.
struct Recorder {
    std::vector<std::string> events;
    // A centred button whose events are recorded under its name.
    Button* Add(GameObject* parent, const std::string& name, Vector2 offset = {0, 0}) {
        Button* b = CentredButton(parent, name, offset);
        Attach(b, name);
        return b;
    }
    void Attach(Button* b, const std::string& tag) {
        // The click listener is registered before the release entry, yet tests expect "up" ahead
        // of "click": the order comes from how the event pass delivers them, not from the order of
        // registration here.
        b->onClick.AddListener([this, tag] { events.push_back(tag + ":click"); });
        auto* t = b->gameObject()->AddComponent<EventTrigger>();
        t->AddEntry(PointerEventType::PointerDown,
                    [this, tag](const PointerEventData&) { events.push_back(tag + ":down"); });
        t->AddEntry(PointerEventType::PointerUp,
                    [this, tag](const PointerEventData&) { events.push_back(tag + ":up"); });
    }
};

TEST_F(UiFixture, TapOnAButtonPressesReleasesAndClicks) {
    Recorder r;
    Button* b = r.Add(root, "b");
    Down(Centre(b));
    EXPECT_TRUE(b->isPressed());
    Up();
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(r.events, (std::vector<std::string>{"b:down", "b:up", "b:click"}));
}

TEST_F(UiFixture, ReleaseOutsideStillReleasesButDoesNotClick) {
    Recorder r;
    Button* b = r.Add(root, "b");
    Down(Centre(b));
    Move({10, 10}); // off the button, onto the free screen
    Up();
    EXPECT_EQ(r.events, (std::vector<std::string>{"b:down", "b:up"}));
    EXPECT_FALSE(b->isPressed());
}

// The finger stays bound to the object it pressed. Button b sees nothing at all, neither the
// release nor a click, although the finger lifts over its centre.
TEST_F(UiFixture, ReleaseOverAnotherButtonBelongsToThePressedOne) {
    Recorder r;
    Button* a = r.Add(root, "a", {-300, 0});
    Button* b = r.Add(root, "b", {300, 0});
    Down(Centre(a));
    Move(Centre(b));
    Up();
    EXPECT_EQ(r.events, (std::vector<std::string>{"a:down", "a:up"}));
}

TEST_F(UiFixture, TopMostSiblingReceivesTheFinger) {
    Recorder r;
    Button* under = r.Add(root, "under");
    Button* over = r.Add(root, "over", {50, 0});
    // Relative to the centre of the lower button, that one spans -100 to 100 across and the upper
    // one, shifted by 50, spans -50 to 150. So +20 hits both and -80 hits the lower one alone.
    Tap(Centre(under) + Vector2{20, 0}); // where both overlap
    EXPECT_EQ(r.events, (std::vector<std::string>{"over:down", "over:up", "over:click"}));

    r.events.clear();
    Tap(Centre(under) - Vector2{80, 0}); // only the lower one is there
    EXPECT_EQ(r.events, (std::vector<std::string>{"under:down", "under:up", "under:click"}));

    // Hidden, the upper one no longer catches anything.
    r.events.clear();
    over->gameObject()->SetActive(false);
    Tap(Centre(under) + Vector2{20, 0});
    EXPECT_EQ(r.events, (std::vector<std::string>{"under:down", "under:up", "under:click"}));
}

TEST_F(UiFixture, ANonTargetGraphicOnTopLetsTheFingerThrough) {
    Recorder r;
    Button* b = r.Add(root, "b");
    // Made after the button, the 400 x 400 image lies on top and covers it completely, nearly
    // transparent or not: what blocks the finger is raycastTarget, not alpha.
    Image* glass = UIFactory::CreateImage(root, "glass", {0.5f, 0.5f}, {0, 0}, {400, 400}, {1, 1, 1, 0.1f});
    Tap(Centre(b));
    EXPECT_TRUE(r.events.empty()) << "a raycast target covers the button";
    glass->raycastTarget = false;
    Tap(Centre(b));
    EXPECT_EQ(r.events.size(), 3u);
}

TEST_F(UiFixture, ACaptionThatCatchesFingersPassesThePressToItsButton) {
    Recorder r;
    Button* b = r.Add(root, "b");
    // The caption is the button's first child and is hit before it. With no handler for the press
    // on the label, the event has to climb to the parent, and the release and click must follow it
    // there.
    b->gameObject()->FirstChildObject()->GetComponent<TextLabel>()->raycastTarget = true;
    Tap(Centre(b));
    EXPECT_EQ(r.events, (std::vector<std::string>{"b:down", "b:up", "b:click"}));
}

TEST_F(UiFixture, IsPointerOverUIFollowsEachFinger) {
    // Placed by its centre, the panel covers 50 to 350 on both axes, so finger 1 at (1500, 800)
    // starts well clear of it.
    Image* panel = UIFactory::CreateImage(root, "panel", {0, 0}, {200, 200}, {300, 300}, {0, 0, 0, 0.5f});
    Down(Centre(panel), 0);
    Down({1500, 800}, 1);
    EXPECT_TRUE(UISystem::IsPointerOverUI(0));
    EXPECT_FALSE(UISystem::IsPointerOverUI(1));
    EXPECT_FALSE(UISystem::IsPointerOverUI(2)) << "a finger that is not down is over nothing";
    Move({1500, 700}, 0); // slides off the panel
    EXPECT_FALSE(UISystem::IsPointerOverUI(0));
    Up(0);
    Up(1);
    Frame();
    EXPECT_FALSE(UISystem::IsPointerOverUI(0));
}

TEST_F(UiFixture, ClickOnADisabledButtonDoesNothing) {
    Button* b = CentredButton(root, "b");
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->SetInteractable(false);
    Tap(Centre(b));
    EXPECT_EQ(clicks, 0);
    b->SetInteractable(true);
    // The second tap shows that the listener was still attached during the first, so the zero
    // count came from the disabled state and not from a lost listener.
    Tap(Centre(b));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, PressTintsTheButtonWithoutChangingItsColour) {
    Button* b = UIFactory::CreateButton(root, "b", "B", {0.5f, 0.5f}, {0, 0}, {200, 100}, Color::red());
    Image* img = b->GetComponent<Image>();
    Down(Centre(b));
    // The press feedback goes into tint, a value separate from color(), so releasing only has to
    // put tint back to white and the button's own colour is never lost.
    EXPECT_EQ(img->color(), Color::red());
    EXPECT_NE(img->tint, Color::white());
    Up();
    EXPECT_EQ(img->tint, Color::white());
}

TEST_F(UiFixture, EntriesAddedAtRunTimeAndDuringAnEventWork) {
    Image* img = UIFactory::CreateImage(root, "img", {0.5f, 0.5f}, {0, 0}, {100, 100}, Color::white());
    int downs = 0, ups = 0, late = 0;
    auto* t = img->gameObject()->AddComponent<EventTrigger>();
    t->AddEntry(PointerEventType::PointerDown, [&](const PointerEventData&) {
        ++downs;
        // Adding an entry from inside an event must not disturb the running dispatch.
        t->AddEntry(PointerEventType::PointerDown, [&](const PointerEventData&) { ++late; });
    });
    t->AddEntry(PointerEventType::PointerUp, [&](const PointerEventData&) { ++ups; });
    Tap(Centre(img));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(late, 0);
    // The second press runs the entry added during the first and adds another, which has to wait
    // for a third press. Hence late is 1 here, not 2.
    Tap(Centre(img));
    EXPECT_EQ(late, 1);
}

TEST_F(UiFixture, EveryHandlerOfACrowdedObjectRunsInOrder) {
    // More handlers of one kind than the event pass keeps on the stack.
    Image* img = UIFactory::CreateImage(root, "img", {0.5f, 0.5f}, {0, 0}, {100, 100}, Color::white());
    // Eleven separate EventTrigger components, each with one entry, sit on the same object; the
    // numbers recorded must come out in the order the components were added.
    std::vector<int> order;
    for (int i = 0; i < 11; ++i)
        img->gameObject()->AddComponent<EventTrigger>()->AddEntry(
            PointerEventType::PointerDown, [&order, i](const PointerEventData&) { order.push_back(i); });
    Tap(Centre(img));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(UiFixture, DestroyingThePressedObjectBeforeTheReleaseIsSafe) {
    Button* b = CentredButton(root, "b");
    Down(Centre(b));
    Destroy(b->gameObject());
    Frame();
    Up();
    // The slot for finger 0 must read as null, not as a pointer to the destroyed object, once the
    // finger has lifted.
    EXPECT_EQ(ui.pressedObject(0), nullptr);
}

TEST_F(UiFixture, FingerLostToAnInputResetStillReleases) {
    Button* b = CentredButton(root, "b");
    Down(Centre(b));
    ASSERT_TRUE(b->isPressed());
    // The reset drops the finger without any release being sent, so it is the next Frame that must
    // notice the missing finger and let the button go. The ASSERT before it keeps the final check
    // from passing on a button that was never pressed.
    Input::Reset();
    Frame();
    EXPECT_FALSE(b->isPressed());
}

TEST_F(UiFixture, TwoFingersPressTwoButtonsIndependently) {
    Recorder r;
    Button* a = r.Add(root, "a", {-300, 0});
    Button* b = r.Add(root, "b", {300, 0});
    Down(Centre(a), 0);
    Down(Centre(b), 1);
    Up(0);
    Up(1);
    // Each finger keeps its own pressed object: lifting finger 0 completes a's release and click
    // while b stays pressed until finger 1 lifts.
    EXPECT_EQ(r.events, (std::vector<std::string>{"a:down", "b:down", "a:up", "a:click", "b:up", "b:click"}));
}

// Listeners run in place, so one that removes itself, or others, while it runs must stay alive to its
// end. Each keeps its name on the heap (longer than a short string) and reads it after the removal: a
// listener freed mid-call would be caught there (the sanitised build aborts on it).
TEST(UIEventListeners, RemovalWhileTheEventRunsTakesEffectAtOnceAndFreesNothingInUse) {
    UIEvent<> e;
    std::vector<std::string> calls;
    int self = 0, other = 0;
    const std::string pad(40, '.');
    // The ids are captured by reference because AddListener returns them only after the lambda
    // exists; they are read when the event runs, and by then both are set.
    self = e.AddListener([&, name = "self" + pad] {
        e.RemoveListener(self);
        e.RemoveListener(other);
        calls.push_back(name.substr(0, 4));
    });
    other = e.AddListener([&, name = "other" + pad] { calls.push_back(name.substr(0, 5)); });
    e.AddListener([&, name = "stays" + pad] { calls.push_back(name.substr(0, 5)); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "stays"}))
        << "a listener removed earlier in the run is skipped";
    EXPECT_EQ(e.listenerCount(), 1);
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"stays"}));

    // All at once, from inside, and from an invocation nested in another.
    UIEvent<int> nested;
    int runs = 0;
    nested.AddListener([&, name = "outer" + pad](int depth) {
        ++runs;
        // Invoke(0) runs the outer listener, which calls Invoke(1); that runs it again and clears
        // the list. Both calls then resume and read their name, giving "outer" twice, and neither
        // loop may go on to the second listener.
        if (depth == 0)
            nested.Invoke(1);
        else
            nested.RemoveAllListeners();
        calls.push_back(name.substr(0, 5));
    });
    nested.AddListener([&](int) { ++runs; });
    calls.clear();
    nested.Invoke(0);
    EXPECT_EQ(runs, 2) << "the outer call and the nested one; the second listener, removed, runs in neither";
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer"}));
    EXPECT_EQ(nested.listenerCount(), 0);
    nested.Invoke(0);
    EXPECT_EQ(runs, 2);
}

} // namespace

// Fingers that land in the same frame are looked up one after another: what the first one's press
// changes (here it hides the cover) decides what the second one touches.
TEST_F(UiFixture, AFingerLandingInTheSameFrameSeesWhatTheFirstOnesPressChanged) {
    Recorder r;
    Button* hide = r.Add(root, "hide", {-500, 0});
    Button* under = r.Add(root, "under", {300, 0});
    Button* cover = r.Add(root, "cover", {300, 0});
    hide->gameObject()->GetComponent<EventTrigger>()->AddEntry(
        PointerEventType::PointerDown,
        [cover](const PointerEventData&) { cover->gameObject()->SetActive(false); });
    Input::InjectFingerDown(0, Centre(hide));
    Input::InjectFingerDown(1, Centre(under));
    Frame();
    EXPECT_EQ(r.events, (std::vector<std::string>{"hide:down", "under:down"}));
    EXPECT_TRUE(under->isPressed());
}
