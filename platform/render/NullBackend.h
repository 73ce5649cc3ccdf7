#pragma once
// The headless backend: no GPU. It still performs the texture and mesh upload bookkeeping and counts
// draw calls exactly like the GL backend, so tests and the headless game see the same frame figures.
// Its picture (for screenshots) is the first camera's clear colour with the 2D overlay's rectangles.
#include "platform/render/Overlay2D.h"
#include "platform/render/RenderBackend.h"

namespace engine {

class NullBackend : public RenderBackend {
public:
    NullBackend(int w, int h) : width_(w), height_(h) {}
    bool isNull() const override { return true; }
    void RenderFrame(const FrameData& frame, FrameStats& stats) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void OnResize(int w, int h) override {
        width_ = w;
        height_ = h;
    }

protected:
    void SendTexture(const Texture2D&, const UploadRecord&, bool) override {}
    void SendInstances(const InstancedRenderer&, const InstanceUploadRecord&) override {}

private:
    // The picture is made only when asked for (a screenshot), from what the last frame kept.
    int width_, height_;
    int lastW_ = 0, lastH_ = 0;
    bool haveFrame_ = false;
    Color lastBackground_;
    std::vector<Quad2D> lastQuads_;
    std::vector<const Texture2D*> textures_; // this frame's, kept for its storage
};

} // namespace engine
