/*
 * Keeps one process-wide list of quads in submission order until Clear empties it, next to the
 * screen size.
 */
#include "platform/render/Overlay2D.h"

#include <algorithm>

namespace engine {

Overlay2D& Overlay2D::Get() {
    static Overlay2D overlay;
    return overlay;
}

void Overlay2D::Submit(const Quad2D& q) {
    quads_.push_back(q);
}
const std::vector<Quad2D>& Overlay2D::quads() const {
    return quads_;
}
void Overlay2D::Clear() {
    quads_.clear();
}
int Overlay2D::screenWidth() const {
    return screenWidth_;
}
int Overlay2D::screenHeight() const {
    return screenHeight_;
}
void Overlay2D::SetScreenSize(int w, int h) {
    // Zero or negative sizes become 1, so dividing by them stays defined.
    screenWidth_ = std::max(w, 1);
    screenHeight_ = std::max(h, 1);
}

} // namespace engine
