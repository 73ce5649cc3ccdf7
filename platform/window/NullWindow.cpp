/*
 * Replays window reports without a display: the Queue methods append them in call order, and
 * PumpEvents passes them to the base class's Deliver methods, which update state and notify
 * listeners.
 */
#include "platform/window/NullWindow.h"

namespace engine {

NullWindow::NullWindow(const WindowOptions& o) {
    SetSize(o.width, o.height);
    fullscreen_ = o.fullscreen;
    title_ = o.title;
}

NullWindow::~NullWindow() {
    // Called here, while the object is still a NullWindow; by the base destructor its overrides
    // would be gone.
    DeliverDestroyed();
}

void NullWindow::QueueInput(const WindowEvent& e) {
    queue_.emplace_back(e);
}
void NullWindow::QueueResize(int w, int h) {
    queue_.emplace_back(Resize{w, h});
}
void NullWindow::QueueFocus(bool on) {
    queue_.emplace_back(Focus{on});
}
void NullWindow::QueueMinimized(bool on) {
    queue_.emplace_back(Minimize{on});
}
void NullWindow::QueueCloseRequest() {
    queue_.emplace_back(Close{});
}

void NullWindow::PumpEvents() {
    // A listener may queue more while we deliver: those wait for the next pump, like real events.
    delivering_.swap(queue_);
    for (const Pending& p : delivering_) {
        if (const auto* e = std::get_if<WindowEvent>(&p))
            DeliverInput(*e);
        else if (const auto* r = std::get_if<Resize>(&p))
            DeliverResize(r->w, r->h);
        else if (const auto* f = std::get_if<Focus>(&p))
            DeliverFocus(f->on);
        else if (const auto* m = std::get_if<Minimize>(&p))
            DeliverMinimized(m->on);
        else
            DeliverCloseRequest();
    }
    // Must be empty before the next swap, or these events would return to the queue and be
    // delivered twice.
    delivering_.clear();
}

} // namespace engine
