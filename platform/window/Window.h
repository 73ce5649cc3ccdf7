#pragma once
// The application's window behind one small interface: its size in pixels, focus and minimise state,
// the close request, and the device events (mouse, touch, keys) already in the engine's coordinates.
// The real form is an SDL2 window with an OpenGL ES 3.0 context (SdlWindow.cpp); the null form has no
// display at all and is what headless runs and tests use. Nothing here knows about drawing or the touch
// model: the renderer draws into the window's context, input turns its events into touches.
//
// Events are delivered to listeners from PumpEvents, one at a time in the order they happened, so a
// listener sees a resize or a focus change between the input events around it.
#include "platform/window/WindowEvent.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WindowOptions {
    int width = 1280, height = 720; // requested size in window units (pixels on most screens)
    bool fullscreen = false;
    bool vsync = true;
    bool glContext = true; // real form: make an OpenGL ES 3.0 context (off for event-only tests)
    std::string title = "Farm Days";
};

class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual void OnWindowInput(const WindowEvent& e) { (void)e; }
    // The drawable size changed, in pixels.
    virtual void OnWindowResized(int width, int height) {
        (void)width;
        (void)height;
    }
    virtual void OnWindowFocus(bool focused) { (void)focused; }
    virtual void OnWindowMinimized(bool minimized) { (void)minimized; }
    // The user closed the window (or the system asked the application to quit).
    virtual void OnWindowCloseRequested() {}
    // The window (and its GL context) is about to go; the context is still current during this call.
    virtual void OnWindowDestroyed() {}
};

class Window {
public:
    // The real form; null (with *error set) when SDL video, the window or the GL ES 3.0 context fails.
    static std::unique_ptr<Window> CreateSdl(const WindowOptions& options, std::string* error);
    // The headless form, of the requested size.
    static std::unique_ptr<Window> CreateNull(const WindowOptions& options);
    // Whether a key event could carry this name (the names key events use, such as "W" or "Escape").
    // The table is static data: no window needs to be open.
    static bool IsKeyName(std::string_view keyName);

    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    virtual bool isNull() const = 0;
    // Whether a GL context is current for this window (the renderer's condition for a GL backend).
    virtual bool hasGLContext() const { return false; }

    // The drawable size in pixels (may differ from the requested size on high-density screens).
    int width() const { return width_; }
    int height() const { return height_; }
    bool focused() const { return focused_; }
    bool minimized() const { return minimized_; }
    bool fullscreen() const { return fullscreen_; }
    bool closeRequested() const { return closeRequested_; }
    const std::string& title() const { return title_; }

    // The picture the desktop shows for this window (task bar, switcher): width x height RGBA8 pixels,
    // top row first. False, and nothing changes, when the size is not positive or the pixels do not
    // fill it exactly.
    bool SetIcon(int width, int height, std::span<const uint8_t> rgba);
    // The size of the icon last set (0 x 0 before).
    int iconWidth() const { return iconWidth_; }
    int iconHeight() const { return iconHeight_; }

    // Reads what the platform queued since the last call and hands it to the listeners.
    virtual void PumpEvents() = 0;
    // Full screen fills the desktop at its own resolution; leaving it brings back the windowed size.
    virtual void SetFullscreen(bool on) = 0;
    // Asks for a windowed size in window units (what a player dragging the edges does). The new
    // drawable size arrives as a resize at a later pump, as any resize does; in full screen the size
    // is kept for when the window leaves it.
    virtual void RequestSize(int width, int height) = 0;
    virtual void SetVsync(bool on) { (void)on; }
    // Shows what was drawn into the default framebuffer (real form only).
    virtual void SwapBuffers() {}

    // Listeners are called in the order they were added; removing one during a call is allowed.
    void AddListener(WindowListener* l);
    void RemoveListener(WindowListener* l);

protected:
    Window() = default;
    // Update the state and tell every listener. Only a change is reported (a second focus-lost is not).
    void DeliverInput(const WindowEvent& e);
    void DeliverResize(int width, int height);
    void DeliverFocus(bool focused);
    void DeliverMinimized(bool minimized);
    void DeliverCloseRequest();
    void DeliverDestroyed();
    void SetSize(int width, int height);
    // The checked pixels reach the platform here.
    virtual void ApplyIcon(int width, int height, const uint8_t* rgba) {
        (void)width;
        (void)height;
        (void)rgba;
    }
    bool fullscreen_ = false;
    std::string title_;

private:
    template <class F> void Each(F&& f);
    std::vector<WindowListener*> listeners_;
    int width_ = 1, height_ = 1;
    bool focused_ = true, minimized_ = false, closeRequested_ = false;
    int iconWidth_ = 0, iconHeight_ = 0;
};

// Window units to the engine's pixels: origin bottom-left, y up, scaled by the drawable's density.
Vector2 WindowToPixels(float x, float y, int windowW, int windowH, int pixelW, int pixelH);

} // namespace engine
