/*
 * Turns an image's layout into quads for Overlay2D. Simple and filled images become at most one
 * quad, with the fill cutting the rectangle and its texture coordinates together; a sliced image
 * becomes up to nine, cut along the sprite's borders. A sliced image without a sprite has no
 * borders to keep and takes the single-quad path.
 */
#include "platform/ui/Image.h"

#include "platform/render/Overlay2D.h"
#include "platform/render/Texture2D.h"

#include <cmath>

namespace engine {

void Image::DrawSliced(const UILayout& layout) {
    const Sprite& sp = *sprite_;
    float tw = sp.texture ? static_cast<float>(sp.texture->width()) : 1.0f;
    float th = sp.texture ? static_cast<float>(sp.texture->height()) : 1.0f;
    const Rect& r = layout.local;
    // A zero or negative value counts as 1, which keeps the divisions below valid.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    float bl = sp.borderLeft / ppu, br = sp.borderRight / ppu, bb = sp.borderBottom / ppu,
          bt = sp.borderTop / ppu;
    // Too narrow or too low for both borders: shrink them in proportion.
    if (bl + br > r.width && bl + br > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
        // middle column vanishes.
        float k = r.width / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float k = r.height / (bb + bt);
        bb *= k;
        bt *= k;
    }
    const float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
    const float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
    // Uses the full borders, not the shrunk ones, so a squeezed corner still shows its whole piece
    // of the sprite, only smaller.
    const float us[4] = {sp.u0, sp.u0 + sp.borderLeft / tw, sp.u1 - sp.borderRight / tw, sp.u1};
    const float vs[4] = {sp.v0, sp.v0 + sp.borderBottom / th, sp.v1 - sp.borderTop / th, sp.v1};
    Overlay2D& o = Overlay2D::Get();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips empty cells, such as those of a border of 0 or a middle with no room left.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Vector2 a = layout.ToScreen({xs[i], ys[j]}), b = layout.ToScreen({xs[i + 1], ys[j + 1]});
            Quad2D q;
            // Under a mirrored scale b can lie left of or below a, so the corner and size are
            // taken without regard to order.
            q.x = std::fmin(a.x, b.x);
            q.y = std::fmin(a.y, b.y);
            q.w = std::fabs(b.x - a.x);
            q.h = std::fabs(b.y - a.y);
            q.u0 = us[i];
            q.u1 = us[i + 1];
            q.v0 = vs[j];
            q.v1 = vs[j + 1];
            q.color = drawColor();
            q.texture = sp.texture.get();
            o.Submit(q);
        }
}

void Image::Draw(const UILayout& layout) {
    if (type == ImageType::Sliced && sprite_) {
        DrawSliced(layout);
        return;
    }
    Rect local = layout.local;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sprite_) {
        u0 = sprite_->u0;
        v0 = sprite_->v0;
        u1 = sprite_->u1;
        v1 = sprite_->v1;
    }
    if (type == ImageType::Filled) {
        float f = fillAmount_;
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            // Position and texture shrink by the same fraction, so the picture is cropped, not
            // squeezed. With width 200, fill 0.25, origin 1 and u from 0 to 1, x moves right by
            // 150, the width is 50 and u0 becomes 0.75.
            float w = local.width * f, du = (u1 - u0) * f;
            if (fillOrigin == 0) {
                local.width = w;
                u1 = u0 + du;
            } else {
                local.x = local.xMax() - w;
                local.width = w;
                u0 = u1 - du;
            }
        } else {
            float h = local.height * f, dv = (v1 - v0) * f;
            if (fillOrigin == 0) {
                local.height = h;
                v1 = v0 + dv;
            } else {
                local.y = local.yMax() - h;
                local.height = h;
                v0 = v1 - dv;
            }
        }
    }
    // Only the local rectangle is replaced, so the cut part goes through the same transform as the
    // whole image.
    UILayout l = layout;
    l.local = local;
    Rect r = l.ScreenRect();
    if (r.width <= 0 || r.height <= 0) return;
    Quad2D q;
    q.x = r.x;
    q.y = r.y;
    q.w = r.width;
    q.h = r.height;
    // A mirrored scale mirrors the picture too.
    if (layout.scale.x < 0) std::swap(u0, u1);
    if (layout.scale.y < 0) std::swap(v0, v1);
    q.u0 = u0;
    q.v0 = v0;
    q.u1 = u1;
    q.v1 = v1;
    q.color = drawColor();
    q.texture = sprite_ ? sprite_->texture.get() : nullptr;
    q.rotationDeg = layout.rotationDeg;
    Overlay2D::Get().Submit(q);
}

} // namespace engine
