#pragma once
// Factory of the real backend (SDL2 window + OpenGL ES 3.0). Kept apart so nothing outside
// GLBackend.cpp sees SDL or GL.
#include "platform/render/RenderBackend.h"

#include <memory>
#include <string>

namespace engine {

struct RenderOptions;

class WindowBackend : public RenderBackend {
public:
    virtual void SetFullscreen(bool on) = 0;
    virtual void SetVsync(bool on) = 0;
    // The drawable size in pixels (may differ from the requested window size).
    virtual void DrawableSize(int& w, int& h) = 0;
};

// Null (with *error set) when the window or the GL ES 3 context cannot be made.
std::unique_ptr<WindowBackend> CreateGLBackend(const RenderOptions& options, std::string* error);

}  // namespace engine
