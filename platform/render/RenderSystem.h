#pragma once
// The renderer as a world system. Each frame (Render) it draws every active camera in depth order, then
// the 2D overlay, and presents. Headless it runs the same collection of cameras, renderers and lights
// through a null backend that makes no GL calls, so game logic and tests see the same frame.
#include "platform/core/World.h"
#include "platform/render/RenderStats.h"

#include <memory>
#include <string>

namespace engine {

// The window to make when the render system is not given one (width, height, fullscreen, title), and
// the vsync the quality setting starts from.
struct RenderOptions {
    bool headless = false;
    int width = 1280, height = 720;
    bool vsync = true;
    bool fullscreen = false;
    std::string title = "Farm Days";
};

class RenderBackend;
class Window;
struct FrameStats;

class RenderSystem : public WorldSystem { // renders in Render(World&): cameras, then Overlay2D; presents
public:
    // Draws into the given window, which must outlive the render system: the GL backend on a real
    // window's OpenGL ES 3.0 context, the null backend on a null window. Without a window it makes its
    // own from the options (a null one when headless) and keeps it. If the GL backend cannot start the
    // error is logged and nullptr returned (the caller decides: the app exits non-zero with the message).
    // The render system follows the window's size; resizing and fullscreen go through the window.
    static std::unique_ptr<RenderSystem> Create(const RenderOptions& options, Window* window = nullptr);
    ~RenderSystem() override;
    // The newest render system still alive, or null (headless runs without one).
    static RenderSystem* Current();

    bool headless() const;
    bool SaveScreenshot(const std::string& pngPath); // the last rendered frame, PNG; false + log on failure
    // The drawable's new size in pixels (the window reports it; tests call it directly).
    void OnWindowResized(int w, int h);
    void SetFullscreen(bool on);
    int width() const;
    int height() const;
    bool fullscreen() const;

    // Size of the 3D render target after the resolution scale (QualitySettings::renderScale).
    int renderWidth() const;
    int renderHeight() const;
    // Figures of the last rendered frame (draw calls, shadow draw calls, instances, triangles, uploads,
    // CPU submit time), as the backend counted them; all 0 before the first frame.
    const FrameStats& lastFrameStats() const;
    // Draw calls, shadow draw calls, triangles and instances of the last frame's scene passes.
    const RenderStats& stats() const;
    // Frames rendered so far.
    uint64_t framesRendered() const;

    void Render(World& world) override;
    void FrameEnd(World& world) override;

    // When set, the frame loop draws nothing: frames are drawn only by DrawNow. A scripted run that
    // keeps a few screenshots of a long drive spends its time on the game, not on pictures nobody sees
    // (software GL draws a field of crops in a good part of a second).
    bool drawOnDemand = false;
    // Draws the world as it stands now, whatever drawOnDemand says (then SaveScreenshot has it).
    void DrawNow(World& world);

    // The backend, for tests and benchmarks that need to look inside.
    RenderBackend& backend();

private:
    RenderSystem();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
