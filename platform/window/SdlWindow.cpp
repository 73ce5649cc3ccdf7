// The real window: SDL2, with an OpenGL ES 3.0 context made current on it. Its events are translated
// here into engine pixels, so nothing past the window layer sees SDL's coordinates or types.
#include "platform/core/Log.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

class SdlWindow final : public Window {
public:
    ~SdlWindow() override {
        // Listeners (the renderer) free their GL objects while the context is still current.
        DeliverDestroyed();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(0) == 0) SDL_Quit(); // last subsystem gone: release SDL's own state too
    }

    bool Init(const WindowOptions& o, std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = Str("SDL video: ", SDL_GetError());
            return false;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.glContext) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            flags |= SDL_WINDOW_OPENGL;
        }
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        fullscreen_ = o.fullscreen;
        title_ = o.title;
        windowedW_ = std::max(o.width, 1);
        windowedH_ = std::max(o.height, 1);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                   o.height, flags);
        if (!window_) {
            *error = Str("SDL window: ", SDL_GetError());
            return false;
        }
        if (o.glContext) {
            context_ = SDL_GL_CreateContext(window_);
            if (!context_) {
                *error = Str("OpenGL ES 3.0 context: ", SDL_GetError());
                return false;
            }
            SDL_GL_MakeCurrent(window_, context_);
            SetVsync(o.vsync);
        }
        int w = 0, h = 0;
        PixelSize(w, h);
        SetSize(w, h);
        return true;
    }

    bool isNull() const override { return false; }
    bool hasGLContext() const override { return context_ != nullptr; }
    void SetVsync(bool on) override {
        if (context_) SDL_GL_SetSwapInterval(on ? 1 : 0);
    }
    void SwapBuffers() override {
        if (context_) SDL_GL_SwapWindow(window_);
    }
    void SetFullscreen(bool on) override {
        if (on == fullscreen_) return;
        if (on) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // A window manager gives the old size back by itself; without one (a bare X server) the window
        // would stay as large as the screen.
        if (!on) SDL_SetWindowSize(window_, windowedW_, windowedH_);
        fullscreen_ = on;
        int w = 0, h = 0;
        PixelSize(w, h);
        DeliverResize(w, h);
    }

    void RequestSize(int w, int h) override {
        windowedW_ = std::max(w, 1);
        windowedH_ = std::max(h, 1);
        if (!fullscreen_) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    }

    void ApplyIcon(int w, int h, const uint8_t* rgba) override {
        // SDL reads the pixels while making its own copy for the window manager; ours stay the caller's.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), w, h, 32, w * 4,
                                                                  SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            Log::Warning(Str("Window: icon not set: ", SDL_GetError()));
            return;
        }
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }

    void PumpEvents() override {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            Translate(ev);
    }

private:
    void PixelSize(int& w, int& h) const {
        if (context_)
            SDL_GL_GetDrawableSize(window_, &w, &h);
        else
            SDL_GetWindowSize(window_, &w, &h);
    }

    // Mouse positions come in window units, top-left, y down.
    Vector2 FromWindowUnits(float x, float y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        return WindowToPixels(x, y, ww, wh, width(), height());
    }

    void Translate(const SDL_Event& ev) {
        using K = WindowEvent::Kind;
        using D = WindowEvent::Device;
        switch (ev.type) {
        case SDL_QUIT:
            DeliverCloseRequest();
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: {
                // The event is in window units; the drawable keeps its density.
                int ww = 0, wh = 0;
                SDL_GetWindowSize(window_, &ww, &wh);
                const float sx = ww > 0 ? static_cast<float>(width()) / ww : 1.0f;
                const float sy = wh > 0 ? static_cast<float>(height()) / wh : 1.0f;
                int pw = 0, ph = 0;
                PixelSize(pw, ph);
                if (ww != ev.window.data1 || wh != ev.window.data2) {
                    // Not yet applied to the window (or pushed by a test): scale the reported size.
                    pw = static_cast<int>(std::lround(ev.window.data1 * sx));
                    ph = static_cast<int>(std::lround(ev.window.data2 * sy));
                }
                DeliverResize(pw, ph);
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                DeliverFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                DeliverFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                DeliverMinimized(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                DeliverMinimized(false);
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also send a synthetic mouse; their fingers arrive on their own.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            DeliverInput(WindowEvent::Pointer(ev.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp,
                                              D::Mouse, 0, FromWindowUnits(ev.button.x, ev.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            DeliverInput(
                WindowEvent::Pointer(K::PointerMove, D::Mouse, 0, FromWindowUnits(ev.motion.x, ev.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are normalised to the window, top-left, y down.
            const Vector2 p{ev.tfinger.x * width(), (1.0f - ev.tfinger.y) * height()};
            const K k = ev.type == SDL_FINGERDOWN ? K::PointerDown
                        : ev.type == SDL_FINGERUP ? K::PointerUp
                                                  : K::PointerMove;
            DeliverInput(WindowEvent::Pointer(k, D::Touch, static_cast<int64_t>(ev.tfinger.fingerId), p));
            break;
        }
        case SDL_KEYDOWN:
            if (ev.key.repeat) break; // a held key is one press
            DeliverInput(WindowEvent::Key(true, SDL_GetKeyName(ev.key.keysym.sym)));
            break;
        case SDL_KEYUP:
            DeliverInput(WindowEvent::Key(false, SDL_GetKeyName(ev.key.keysym.sym)));
            break;
        default:
            break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int windowedW_ = 1, windowedH_ = 1; // window units, for leaving full screen
};

} // namespace

bool Window::IsKeyName(std::string_view keyName) {
    return !keyName.empty() && SDL_GetScancodeFromName(std::string(keyName).c_str()) != SDL_SCANCODE_UNKNOWN;
}

std::unique_ptr<Window> Window::CreateSdl(const WindowOptions& o, std::string* error) {
    auto w = std::make_unique<SdlWindow>();
    std::string ignored;
    if (!w->Init(o, error ? error : &ignored)) return nullptr;
    return w;
}

} // namespace engine
