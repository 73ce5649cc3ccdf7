/*
 * Draws the overlay's quads as blended triangles into whatever framebuffer is bound. Init has to
 * run once with the context current before the first Draw; after that Draw batches the quads,
 * uploads their vertices and issues one draw per batch. It leaves blending off and depth testing
 * on, but face culling stays off for whoever draws next.
 */
#include "platform/render/gl/GLOverlayPass.h"

#include "platform/render/RenderBackend.h"
#include "platform/render/Shader.h"

namespace engine {

GLOverlayPass::~GLOverlayPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GLOverlayPass::Init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The attribute pointers below record this buffer's name, not its storage, so Draw can
    // reallocate the buffer later without setting them up again.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr GLsizei stride = OverlayBatcher::kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
    glBindVertexArray(0);
}

void GLOverlayPass::Draw(const std::vector<Quad2D>& quads, int width, int height, GLPrograms& programs,
                         GLTextureBinder& textures, FrameStats& stats) {
    if (quads.empty()) return;
    static const Shader* const shader = Shader::Find("Hidden/Overlay");
    const GLProgram* p = programs.Get(shader, false);
    if (!p) return;
    batcher_.Build(quads);
    glUseProgram(p->id);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so an opaque target stays opaque: source 0.5 over 1 gives 0.5 + 1
    // * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform2f(p->u.screen, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::vector<float>& verts = batcher_.vertices();
    const size_t bytes = verts.size() * sizeof(float);
    // A 1000 byte upload reserves 1500, so 1400 next frame fits and 1600 grows the buffer to 2400.
    if (bytes > capacity_) {
        // Grow with room to spare, so a UI that adds a few quads does not reallocate every frame.
        capacity_ = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
    for (const OverlayBatcher::Batch& b : batcher_.batches()) {
        textures.BindTexture(0, b.texture);
        glUniform1f(p->u.useTexture, b.texture ? 1.0f : 0.0f);
        glDrawArrays(GL_TRIANGLES, b.firstVertex, b.vertexCount);
        stats.drawCalls++;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace engine
