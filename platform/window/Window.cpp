/*
 * Keeps the state the window forms share and reports changes to listeners. A derived window calls
 * the Deliver methods, which store new state before going through Each, so a listener that queries
 * the window sees current values. Focus, minimise and resize reports that change nothing stop
 * before the listeners.
 */
#include "platform/window/Window.h"

#include "platform/core/Check.h"
#include "platform/core/Log.h"
#include "platform/window/NullWindow.h"

#include <algorithm>

namespace engine {

Window::~Window() = default;

std::unique_ptr<Window> Window::CreateNull(const WindowOptions& o) {
    return std::make_unique<NullWindow>(o);
}

void Window::AddListener(WindowListener* l) {
    FARM_EXPECT_OR_RETURN_VOID(l, "Window::AddListener of no listener");
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void Window::RemoveListener(WindowListener* l) {
    // Leave a hole while a delivery walks the list; Each compacts it afterwards.
    auto it = std::find(listeners_.begin(), listeners_.end(), l);
    if (it != listeners_.end()) *it = nullptr;
}

template <class F> void Window::Each(F&& f) {
    // Indexing and rereading the size matter: a listener added during a call may reallocate the
    // vector, and is then reached in this same delivery.
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (WindowListener* l = listeners_[i]) f(*l);
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

void Window::SetSize(int w, int h) {
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
}

bool Window::SetIcon(int w, int h, std::span<const uint8_t> rgba) {
    // Widened before multiplying, so large sizes do not overflow int; 16 x 16 needs exactly 1024
    // bytes.
    if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) {
        Log::Warning(
            Str("Window: icon of ", rgba.size(), " bytes does not fill ", w, " x ", h, " pixels; ignored"));
        return false;
    }
    ApplyIcon(w, h, rgba.data());
    iconWidth_ = w;
    iconHeight_ = h;
    return true;
}

void Window::DeliverInput(const WindowEvent& e) {
    Each([&](WindowListener& l) { l.OnWindowInput(e); });
}

void Window::DeliverResize(int w, int h) {
    // Clamped before comparing, so a 0 x 0 report on a 1 x 1 window is no change.
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == width_ && h == height_) return;
    SetSize(w, h);
    Each([&](WindowListener& l) { l.OnWindowResized(w, h); });
}

void Window::DeliverFocus(bool on) {
    if (on == focused_) return;
    focused_ = on;
    Each([&](WindowListener& l) { l.OnWindowFocus(on); });
}

void Window::DeliverMinimized(bool on) {
    if (on == minimized_) return;
    minimized_ = on;
    Each([&](WindowListener& l) { l.OnWindowMinimized(on); });
}

void Window::DeliverCloseRequest() {
    closeRequested_ = true;
    Each([&](WindowListener& l) { l.OnWindowCloseRequested(); });
}

void Window::DeliverDestroyed() {
    Each([&](WindowListener& l) { l.OnWindowDestroyed(); });
}

Vector2 WindowToPixels(float x, float y, int windowW, int windowH, int pixelW, int pixelH) {
    const float sx = windowW > 0 ? static_cast<float>(pixelW) / windowW : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(pixelH) / windowH : 1.0f;
    // The height y is flipped about: for an 800 x 600 window with 1600 x 1200 pixels, (100, 50)
    // becomes (200, 1100). Without a window height, the pixel height serves at scale 1.
    const float h = windowH > 0 ? static_cast<float>(windowH) : static_cast<float>(pixelH);
    return {x * sx, (h - y) * sy};
}

} // namespace engine
