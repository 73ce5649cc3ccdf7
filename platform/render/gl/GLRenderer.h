#pragma once
// The OpenGL ES 3.0 backend, drawing into the window's context. The 3D scene renders into an
// offscreen target at the resolution scale, is scaled into a window-sized target where the 2D overlay
// is drawn, and that target is copied to the window. Screenshots read the window-sized target, which
// stays valid after the buffers are swapped.
//
// Its pieces: GLResources (meshes, textures, instance buffers by resource id), GLPrograms (programs
// and material binding), the scene passes (shadow map, then each camera's opaque, sky and blended
// draws, in GLScenePasses.cpp) and GLOverlayPass. This file's class ties them to the frame.
#include "platform/render/RenderBackend.h"
#include "platform/render/gl/GLOverlayPass.h"
#include "platform/render/gl/GLPrograms.h"
#include "platform/render/gl/GLResources.h"

#include <epoxy/gl.h>

#include <string>

namespace engine {

class Window;

class GLRenderer final : public RenderBackend, private GLTextureBinder {
public:
    explicit GLRenderer(Window& window) : window_(window) {}
    ~GLRenderer() override;
    bool Init(std::string* error);

    bool isNull() const override { return false; }
    void RenderFrame(const FrameData& frame, FrameStats& stats) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void Present() override;

protected:
    void SendTexture(const Texture2D& t, const UploadRecord& region, bool newStorage) override;
    void SendInstances(const InstancedRenderer& r, const InstanceUploadRecord& write) override;
    void FreeResource(ResourceId id) override;

private:
    void BindTexture(int unit, const Texture2D* t) override;
    void EnsureTargets(const FrameData& fr);
    // GLScenePasses.cpp
    void ShadowPass(const ViewPass& v);
    void MainPass(const ViewPass& v);
    void DrawSky(const ViewPass& v);
    void Draw(const DrawItem& d, const ViewPass& v, const Shader* overrideShader);
    void SetFrameUniforms(const GLProgram& p, const ViewPass& v);

    Window& window_;
    GLResources resources_;
    GLPrograms programs_;
    GLOverlayPass overlay_;
    const GLProgram* current_ = nullptr;
    const Material* currentMaterial_ = nullptr;
    FrameStats* stats_ = nullptr;
    const FrameData* frame_ = nullptr;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint finalFbo_ = 0, finalColor_ = 0;
    GLuint shadowFbo_ = 0, shadowDepth_ = 0;
    GLuint white_ = 0, emptyVao_ = 0;
    int sceneW_ = 0, sceneH_ = 0, finalW_ = 0, finalH_ = 0, shadowRes_ = 0;
};

} // namespace engine
