#pragma once
// The headless window: a size and a state, no display. What a real window would report can be queued
// here (tests, scripted runs); it reaches the listeners at the next PumpEvents, as real events do.
#include "platform/window/Window.h"

#include <variant>

namespace engine {

class NullWindow final : public Window {
public:
    explicit NullWindow(const WindowOptions& o);
    ~NullWindow() override;
    bool isNull() const override { return true; }
    void PumpEvents() override;
    // Fullscreen has no screen to fill: only the flag changes.
    void SetFullscreen(bool on) override { fullscreen_ = on; }
    // Arrives at the next pump, as a real window's answer would.
    void RequestSize(int width, int height) override { QueueResize(width, height); }

    // Queued until the next PumpEvents.
    void QueueInput(const WindowEvent& e);
    void QueueResize(int width, int height);
    void QueueFocus(bool focused);
    void QueueMinimized(bool minimized);
    void QueueCloseRequest();

private:
    struct Resize {
        int w, h;
    };
    struct Focus {
        bool on;
    };
    struct Minimize {
        bool on;
    };
    struct Close {};
    using Pending = std::variant<WindowEvent, Resize, Focus, Minimize, Close>;
    std::vector<Pending> queue_, delivering_;
};

} // namespace engine
