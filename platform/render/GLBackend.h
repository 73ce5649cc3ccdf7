#pragma once
// Factory of the OpenGL ES 3.0 backend (platform/render/gl/). Kept apart so nothing outside gl/ sees GL.
#include "platform/render/RenderBackend.h"

#include <memory>
#include <string>

namespace engine {

class Window;

// Draws into the window's GL context, which must stay alive (and current) while the backend lives.
// Null (with *error set) when the window has no context or the context is not OpenGL ES 3.0.
std::unique_ptr<RenderBackend> CreateGLBackend(Window& window, std::string* error);

} // namespace engine
