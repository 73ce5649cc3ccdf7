#pragma once
// Screen-space 2D drawing that the UI submits each frame. Quads are drawn after the 3D scene, in
// submission order (later on top), and cleared after each rendered frame. Coordinates are pixels with the
// origin at the bottom-left of the window, y up. Headless, quads are kept for the frame (tests read them)
// and dropped at frame end.
#include "platform/math/Color.h"

#include <vector>

namespace engine {

class Texture2D;

struct Quad2D {
    float x = 0, y = 0, w = 0, h = 0;     // rectangle, pixels
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1; // texture coordinates
    Color color = Color::white();
    const Texture2D* texture = nullptr; // null = plain colour
    float rotationDeg = 0;
}; // about the rectangle's centre

class Overlay2D {
public:
    static Overlay2D& Get(); // process-wide; works headless too (quads are just dropped at frame end)
    void Submit(const Quad2D& q);
    const std::vector<Quad2D>& quads() const; // what was submitted this frame (tests read it)
    void Clear();
    int screenWidth() const;
    int screenHeight() const;
    void SetScreenSize(int w, int h); // set by the window

private:
    std::vector<Quad2D> quads_;
    int screenWidth_ = 1280, screenHeight_ = 720;
};

} // namespace engine
