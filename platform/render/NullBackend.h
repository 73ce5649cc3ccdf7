#pragma once
// The headless backend: no GPU. It still performs the texture and mesh upload bookkeeping and counts
// draw calls exactly like the GL backend, so tests and the headless game see the same frame figures.
// Its "pixels" are the first camera's clear colour with the 2D overlay's rectangles filled in.
#include "platform/render/RenderBackend.h"

namespace engine {

class NullBackend : public RenderBackend {
public:
    NullBackend(int w, int h) : width_(w), height_(h) {}
    bool isNull() const override { return true; }
    void RenderFrame(const FrameData& frame, FrameStats& stats) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void OnResize(int w, int h) override { width_ = w; height_ = h; }

protected:
    void SendTexture(Texture2D&, const UploadRecord&) override {}

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    int pixelsW_ = 0, pixelsH_ = 0;
};

}  // namespace engine
