/*
 * Renders frames in OpenGL ES through two offscreen targets. RenderFrame sizes them, draws the
 * views into the scene target, scales that into the window-sized final target and draws the
 * overlay there; Present then copies the final target to the window and swaps, while ReadPixels
 * reads the same target back. The overlay and material code call back into BindTexture, which
 * needs the stats_ pointer that RenderFrame sets first. CreateGLBackend hands out a renderer only
 * after Init has succeeded.
 */
#include "platform/render/gl/GLRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/GLBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"
#include "platform/window/Window.h"

namespace engine {

// overlay_ deletes its own GL objects when the members are destroyed, after this body, so the
// context has to stay current until then.
GLRenderer::~GLRenderer() {
    // The window keeps its context current until its listeners (the render system) let go of us.
    FreeReleased();
    resources_.FreeAll();
    programs_.FreeAll();
    for (GLuint* t : {&sceneColor_, &sceneDepth_, &finalColor_, &shadowDepth_, &white_})
        if (*t) glDeleteTextures(1, t);
    for (GLuint* f : {&sceneFbo_, &finalFbo_, &shadowFbo_})
        if (*f) glDeleteFramebuffers(1, f);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool GLRenderer::Init(std::string* error) {
    // epoxy gives the version as major * 10 + minor, so 30 is 3.0. Desktop GL is refused whatever
    // its version.
    if (epoxy_gl_version() < 30 || epoxy_is_desktop_gl()) {
        *error = Str("OpenGL ES 3.0 needed, got ", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        return false;
    }
    Log::Info(Str("GL: ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    // A 1x1 white texture stands in for textures a material does not set.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &emptyVao_);
    overlay_.Init();
    return true;
}

void GLRenderer::Present() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, finalFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, finalW_, finalH_, 0, 0, finalW_, finalH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    window_.SwapBuffers();
}

bool GLRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    // No final target exists until the first RenderFrame; w, h and rgba are then left as they
    // were.
    if (!finalFbo_) return false;
    w = finalW_;
    h = finalH_;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()); // GL rows are bottom first too
    return glGetError() == GL_NO_ERROR;
}

void GLRenderer::RenderFrame(const FrameData& fr, FrameStats& stats) {
    BeginFrame();
    stats_ = &stats;
    frame_ = &fr;
    EnsureTargets(fr);
    glFrontFace(GL_CW); // clockwise front faces in this left-handed world
    // One shadow target serves the whole frame, so a view's shadows are drawn right before that
    // view rather than all up front.
    for (const ViewPass& v : fr.views) {
        if (v.shadows) ShadowPass(v);
        MainPass(v);
    }
    // With no view to draw, the scene target would still hold an earlier frame's picture, or
    // undefined texels when new, and the blit below would show it.
    if (fr.views.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(0, 0, sceneW_, sceneH_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Scale the 3D picture into the window-sized target, then the overlay on top.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalFbo_);
    // A 1280 x 720 scene in a 1920 x 1080 window is stretched 1.5 times with linear filtering; a
    // scene as wide as the window is copied with GL_NEAREST.
    glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, finalW_, finalH_, GL_COLOR_BUFFER_BIT,
                      sceneW_ == finalW_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
    glViewport(0, 0, finalW_, finalH_);
    if (fr.overlay) {
        overlay_.Draw(*fr.overlay, finalW_, finalH_, programs_, *this, stats);
        // The overlay calls glUseProgram itself, so what current_ held before it no longer matches
        // the GL state.
        current_ = nullptr;
    }
}

void GLRenderer::SendTexture(const Texture2D& t, const UploadRecord& r, bool newStorage) {
    resources_.SendTexture(t, r, newStorage);
}

void GLRenderer::SendInstances(const InstancedRenderer& r, const InstanceUploadRecord& w) {
    resources_.SendInstances(r, w);
}

// The id alone does not tell a texture from a material, so both sides are asked to drop it.
void GLRenderer::FreeResource(ResourceId id) {
    resources_.Free(id);
    programs_.ForgetMaterial(id);
}

void GLRenderer::BindTexture(int unit, const Texture2D* t) {
    // Unit first: an upload binds the texture, and must not disturb another unit.
    glActiveTexture(GL_TEXTURE0 + unit);
    GLuint name = white_;
    if (t) {
        // This may upload, and so bind a texture on this unit, which is why the final
        // glBindTexture comes after it. A texture that has no GL name falls back to white_.
        PrepareTexture(*t, *stats_);
        if (const GLuint n = resources_.TextureName(t->id())) name = n;
    }
    glBindTexture(GL_TEXTURE_2D, name);
}

void GLRenderer::EnsureTargets(const FrameData& fr) {
    // Storage is immutable, so a new size is a new texture; it is left bound for its parameters.
    auto remake = [](GLuint& tex, GLenum format, int w, int h) {
        if (tex) glDeleteTextures(1, &tex);
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexStorage2D(GL_TEXTURE_2D, 1, format, w, h);
    };
    auto makeColor = [&remake](GLuint& tex, int w, int h) {
        remake(tex, GL_RGBA8, w, h);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    };
    // The framebuffer test covers the first frame. On a later resize the framebuffer is kept and
    // only its textures are replaced, so the new names must be attached again.
    if (sceneW_ != fr.renderWidth || sceneH_ != fr.renderHeight || !sceneFbo_) {
        sceneW_ = fr.renderWidth;
        sceneH_ = fr.renderHeight;
        makeColor(sceneColor_, sceneW_, sceneH_);
        remake(sceneDepth_, GL_DEPTH_COMPONENT24, sceneW_, sceneH_);
        if (!sceneFbo_) glGenFramebuffers(1, &sceneFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sceneDepth_, 0);
    }
    if (finalW_ != fr.windowWidth || finalH_ != fr.windowHeight || !finalFbo_) {
        finalW_ = fr.windowWidth;
        finalH_ = fr.windowHeight;
        makeColor(finalColor_, finalW_, finalH_);
        if (!finalFbo_) glGenFramebuffers(1, &finalFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, finalColor_, 0);
    }
    const int sres = QualitySettings::shadowMapResolution();
    if (shadowRes_ != sres) {
        shadowRes_ = sres;
        remake(shadowDepth_, GL_DEPTH_COMPONENT24, sres, sres);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a shadow sampler return a comparison instead of a depth: against a stored 0.40, a
        // reference of 0.39 gives 1 and 0.45 gives 0. With linear filtering, neighbouring results
        // can be blended, which softens the edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
    }
}

// The renderer keeps using the window for SwapBuffers, so the window must outlive it. When Init
// fails, the half-made renderer is destroyed here and error holds the reason.
std::unique_ptr<RenderBackend> CreateGLBackend(Window& window, std::string* error) {
    if (!window.hasGLContext()) {
        *error = "the window has no OpenGL ES context";
        return nullptr;
    }
    auto b = std::make_unique<GLRenderer>(window);
    if (!b->Init(error)) return nullptr;
    return b;
}

} // namespace engine
