#pragma once
// The 2D overlay, drawn over the window-sized picture: every quad's vertices go to the GPU in one
// upload into a buffer that grows and is reused, then one draw per run of quads sharing a texture.
#include "platform/render/OverlayBatcher.h"
#include "platform/render/gl/GLPrograms.h"

#include <epoxy/gl.h>

namespace engine {

struct FrameStats;

class GLOverlayPass {
public:
    GLOverlayPass() = default;
    GLOverlayPass(const GLOverlayPass&) = delete;
    GLOverlayPass& operator=(const GLOverlayPass&) = delete;
    ~GLOverlayPass();

    void Init();
    // Draws into the bound framebuffer of width x height pixels.
    void Draw(const std::vector<Quad2D>& quads, int width, int height, GLPrograms& programs,
              GLTextureBinder& textures, FrameStats& stats);

private:
    OverlayBatcher batcher_;
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0; // bytes the buffer holds
};

} // namespace engine
