/*
 * Gathers a frame's textures and instance buffers, passes them through the base class's upload
 * bookkeeping and adds up the draws, with nothing sent to a GPU. RenderFrame also copies the
 * window size, one background colour and the overlay quads, which is all ReadPixels needs to paint
 * a picture later. BeginFrame has to run before any Prepare call, since it clears the previous
 * frame's upload records.
 */
#include "platform/render/NullBackend.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A null material adds nothing, so callers can pass a missing sky or an unset draw material
// unchecked. The pointers don't own their textures and are used only within the same RenderFrame
// call.
void PrepareMaterialTextures(const Material* m, std::vector<const Texture2D*>& out) {
    if (!m) return;
    for (const auto& p : m->properties())
        if (p.type == Material::PropertyType::Texture && p.texture) out.push_back(p.texture.get());
}
void Count(const DrawItem& d, FrameStats& s) {
    s.drawCalls++;
    s.triangles += TrianglesOf(d);
    if (d.instances) s.instances += CopiesOf(d);
}
} // namespace

void NullBackend::RenderFrame(const FrameData& frame, FrameStats& stats) {
    BeginFrame();
    std::vector<const Texture2D*>& textures = textures_;
    textures.clear();
    if (frame.reflection) textures.push_back(frame.reflection);
    for (const ViewPass& v : frame.views) {
        PrepareMaterialTextures(v.sky, textures);
        for (const DrawItem& d : v.opaque)
            PrepareMaterialTextures(d.material, textures);
        for (const DrawItem& d : v.transparent)
            PrepareMaterialTextures(d.material, textures);
        if (v.sky) stats.drawCalls++;
        for (const DrawItem& d : v.opaque)
            Count(d, stats);
        for (const DrawItem& d : v.transparent)
            Count(d, stats);
        // A caster counts in both totals: a sky, 3 opaque, 2 transparent and 2 casting items give
        // 8 drawCalls, 2 of them shadowDrawCalls.
        for (const DrawItem& d : v.shadowCasters) {
            if (!d.castShadows) continue;
            Count(d, stats);
            stats.shadowDrawCalls++;
        }
    }
    if (frame.overlay)
        for (const Quad2D& q : *frame.overlay)
            if (q.texture) textures.push_back(q.texture);
    for (const Texture2D* t : textures)
        PrepareTexture(*t, stats);
    // Instance buffers as the GL backend sends them: for every instanced draw, once a frame.
    for (const ViewPass& v : frame.views) {
        // A renderer found in several lists or views is passed on each time, but PrepareInstances
        // returns early once its version has been recorded, so it is uploaded once.
        for (const DrawItem& d : v.opaque)
            if (d.instances) PrepareInstances(*d.instances, stats);
        for (const DrawItem& d : v.transparent)
            if (d.instances) PrepareInstances(*d.instances, stats);
        for (const DrawItem& d : v.shadowCasters)
            if (d.instances && d.castShadows) PrepareInstances(*d.instances, stats);
    }

    if (frame.overlay) stats.drawCalls += static_cast<int>(frame.overlay->size());
    // A 0 by 0 window becomes 1 by 1, so the picture always has at least one pixel.
    lastW_ = std::max(frame.windowWidth, 1);
    lastH_ = std::max(frame.windowHeight, 1);
    lastBackground_ = frame.views.empty() ? Color::black() : frame.views.front().background;
    if (!frame.views.empty() && frame.views.front().sky) {
        // A rough stand-in for the sky: its zenith colour when it is a gradient sky, else its tint.
        const Material* sky = frame.views.front().sky;
        lastBackground_ =
            sky->GetFloat("_GradientSky") > 0.5f ? sky->GetColor("_ZenithColor") : sky->GetColor("_Tint");
    }
    lastBackground_.a = 1;
    // The quads are copied because the overlay list is emptied after the frame, while ReadPixels
    // may run later.
    if (frame.overlay)
        lastQuads_.assign(frame.overlay->begin(), frame.overlay->end());
    else
        lastQuads_.clear();
    haveFrame_ = true;
}

// The clear colour with the overlay's rectangles filled in their colour (axis-aligned, alpha blended).
// Textures are left out: the frame's texture pointers may be gone by the time a screenshot is asked
// for, and a layout picture is what headless runs need.
bool NullBackend::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    // Before the first frame the outputs are left untouched.
    if (!haveFrame_) return false;
    w = lastW_;
    h = lastH_;
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    uint8_t c[4];
    lastBackground_.ToRGBA8(c);
    for (size_t i = 0; i < rgba.size(); i += 4)
        std::copy(c, c + 4, &rgba[i]);
    for (const Quad2D& q : lastQuads_) {
        // Floor and ceil widen the rectangle to every pixel it touches: x 10.4 with width 5 covers
        // pixels 10 to 15. Clamping to the picture makes the loops empty for a quad wholly outside
        // it.
        const int x0 = std::max(0, static_cast<int>(std::floor(q.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(q.y)));
        const int x1 = std::min(w, static_cast<int>(std::ceil(q.x + q.w)));
        const int y1 = std::min(h, static_cast<int>(std::ceil(q.y + q.h)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Color col = q.color;
                // Row 0 is the bottom one in both overlay coordinates and the output, so no flip
                // is needed. The pixel is read back before blending, so later quads cover earlier
                // ones in submission order.
                uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                const float a = std::clamp(col.a, 0.0f, 1.0f);
                Color out = Color::Lerp(Color::FromRGBA8(p[0], p[1], p[2], 255), col, a);
                out.a = 1;
                out.ToRGBA8(p);
            }
    }
    return true;
}

} // namespace engine
