// The null window: its size and state, and what it hands to listeners at each pump.
#include "platform/window/NullWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes down every notification in arrival order.
struct Recorder : WindowListener {
    std::vector<std::string> log;
    void OnWindowInput(const WindowEvent& e) override {
        // Any input other than a key going down is logged as "pointer", a key release included.
        log.push_back(e.kind == WindowEvent::Kind::KeyDown ? "key " + e.key : "pointer");
    }
    void OnWindowResized(int w, int h) override {
        log.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
    }
    void OnWindowFocus(bool on) override { log.push_back(on ? "focus" : "blur"); }
    void OnWindowMinimized(bool on) override { log.push_back(on ? "minimized" : "restored"); }
    void OnWindowCloseRequested() override { log.push_back("close"); }
    void OnWindowDestroyed() override { log.push_back("destroyed"); }
};

// Only the size is set; the other options keep their defaults.
WindowOptions Size(int w, int h) {
    WindowOptions o;
    o.width = w;
    o.height = h;
    return o;
}

TEST(NullWindow, HasTheRequestedSizeAndStartsFocusedAndShown) {
    NullWindow w(Size(800, 450));
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(w.hasGLContext());
    EXPECT_EQ(w.width(), 800);
    EXPECT_EQ(w.height(), 450);
    EXPECT_TRUE(w.focused());
    EXPECT_FALSE(w.minimized());
    EXPECT_FALSE(w.closeRequested());
    NullWindow tiny(Size(0, -3)); // never an empty drawable: layouts divide by it
    EXPECT_EQ(tiny.width(), 1);
    EXPECT_EQ(tiny.height(), 1);
}

TEST(NullWindow, QueuedEventsReachListenersAtThePumpInOrderAndOnlyAsChanges) {
    NullWindow w(Size(640, 360));
    Recorder a, b;
    w.AddListener(&a);
    w.AddListener(&b);
    // Queueing does not touch the window's state: focused() still reads true below, until the
    // pump.
    w.QueueFocus(false);
    w.QueueFocus(false); // no change: not reported again
    w.QueueInput(WindowEvent::Key(true, "Escape"));
    w.QueueMinimized(true);
    w.QueueResize(1024, 576);
    // The same size twice counts as one change, like the repeated focus loss, so nine queued
    // events give seven notifications.
    w.QueueResize(1024, 576);
    w.QueueMinimized(false);
    w.QueueFocus(true);
    w.QueueCloseRequest();
    EXPECT_TRUE(a.log.empty()) << "nothing before the pump";
    EXPECT_TRUE(w.focused());
    w.PumpEvents();
    const std::vector<std::string> expected = {"blur",     "key Escape", "minimized", "size 1024x576",
                                               "restored", "focus",      "close"};
    EXPECT_EQ(a.log, expected);
    EXPECT_EQ(b.log, expected);
    EXPECT_EQ(w.width(), 1024);
    EXPECT_EQ(w.height(), 576);
    EXPECT_TRUE(w.closeRequested());
    a.log.clear();
    w.PumpEvents();
    EXPECT_TRUE(a.log.empty()) << "each event is delivered once";
    // The recorders are declared after the window and so are destroyed before it. The window
    // notifies its listeners when it goes, so they must leave first or it would call dead objects.
    w.RemoveListener(&a);
    w.RemoveListener(&b);
}

TEST(NullWindow, AListenerMayLeaveOrQueueMoreDuringADelivery) {
    NullWindow w(Size(640, 360));
    // Removes itself and queues an event from inside its own callback, so the window's listener
    // list and its queue both change while a pump is running.
    struct Leaver : WindowListener {
        NullWindow* w = nullptr;
        int calls = 0;
        void OnWindowFocus(bool) override {
            ++calls;
            w->RemoveListener(this);
            w->QueueMinimized(true); // arrives at the next pump
        }
    } leaver;
    leaver.w = &w;
    Recorder after;
    w.AddListener(&leaver);
    // Registered behind the leaver, so a removal that shifted the list during delivery could skip
    // this one.
    w.AddListener(&after);
    w.QueueFocus(false);
    // A second change in the same pump: the leaver is already gone and must not hear it, so its
    // count stays at 1.
    w.QueueFocus(true);
    w.PumpEvents();
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_EQ(after.log, (std::vector<std::string>{"blur", "focus"}));
    // The event queued during the delivery was not taken into the running pump.
    EXPECT_FALSE(w.minimized());
    w.PumpEvents();
    EXPECT_EQ(after.log.back(), "minimized");
    // The leaver took itself off the list, so only this listener is left to remove.
    w.RemoveListener(&after);
}

TEST(NullWindow, ListenersHearWhenTheWindowGoes) {
    // Lives outside the block so that it outlasts the window and can still receive the last
    // notification.
    Recorder r;
    {
        NullWindow w(Size(10, 10));
        w.AddListener(&r);
    }
    EXPECT_EQ(r.log, std::vector<std::string>{"destroyed"});
}

TEST(NullWindow, KeepsItsTitleAndAcceptsOnlyAnIconItsPixelsFill) {
    NullWindow w(Size(64, 64));
    EXPECT_EQ(w.title(), "Farm Days");
    // 16 x 16 pixels at four bytes each, 1024 bytes; 16 x 17 would need 1088.
    const std::vector<uint8_t> pixels(16 * 16 * 4, 200);
    struct Case {
        int w, h;
        size_t bytes;
        bool ok;
    };
    const Case cases[] = {
        {16, 16, pixels.size(), true},
        {16, 17, pixels.size(), false}, // one row short
        {0, 16, 0, false},
        {-16, -16, pixels.size(), false}, // the product is right, the sides are not
        {16, 16, pixels.size() - 1, false},
    };
    for (const Case& c : cases) {
        // A new window for each case, so a refused icon reads as width 0 and not as the one
        // accepted before.
        NullWindow fresh(Size(64, 64));
        EXPECT_EQ(fresh.SetIcon(c.w, c.h, std::span(pixels.data(), c.bytes)), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(fresh.iconWidth(), c.ok ? c.w : 0);
    }
}

TEST(WindowToPixels, FlipsYAndScalesByTheDrawablesDensity) {
    struct Case {
        float x, y;
        // ww and wh are the window's size in its own units, pw and ph the drawable's in pixels.
        int ww, wh, pw, ph;
        Vector2 expected;
    };
    // x is scaled by pw/ww; y is scaled by ph/wh and taken from ph. In the second case 100 *
    // 1280/640 = 200 and 720 - 60 * 720/360 = 600. In the last, a zero window size would divide by
    // zero, so the scale is 1 and y is 200 - 10 = 190.
    const Case cases[] = {
        {100, 60, 640, 360, 640, 360, {100, 300}},  // same density: only y flips
        {100, 60, 640, 360, 1280, 720, {200, 600}}, // a high-density screen: two pixels a unit
        {0, 0, 640, 360, 1280, 720, {0, 720}},      // top-left corner
        {640, 360, 640, 360, 1280, 720, {1280, 0}}, // bottom-right corner
        {10, 10, 0, 0, 320, 200, {10, 190}},        // no window size yet: pixels as units
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowToPixels(c.x, c.y, c.ww, c.wh, c.pw, c.ph), c.expected)
            << c.x << "," << c.y << " in " << c.ww << "x" << c.wh << " -> " << c.pw << "x" << c.ph;
}

} // namespace
