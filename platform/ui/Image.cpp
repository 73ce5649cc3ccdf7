#include "platform/ui/Image.h"

#include "platform/render/Overlay2D.h"

#include <cmath>

namespace engine {

void Image::Draw(const UILayout& layout) {
    Rect local = layout.local;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sprite_) { u0 = sprite_->u0; v0 = sprite_->v0; u1 = sprite_->u1; v1 = sprite_->v1; }
    if (type == ImageType::Filled) {
        float f = fillAmount_;
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            float w = local.width * f, du = (u1 - u0) * f;
            if (fillOrigin == 0) { local.width = w; u1 = u0 + du; }
            else { local.x = local.xMax() - w; local.width = w; u0 = u1 - du; }
        } else {
            float h = local.height * f, dv = (v1 - v0) * f;
            if (fillOrigin == 0) { local.height = h; v1 = v0 + dv; }
            else { local.y = local.yMax() - h; local.height = h; v0 = v1 - dv; }
        }
    }
    UILayout l = layout;
    l.local = local;
    Rect r = l.ScreenRect();
    if (r.width <= 0 || r.height <= 0) return;
    Quad2D q;
    q.x = r.x; q.y = r.y; q.w = r.width; q.h = r.height;
    // A mirrored scale mirrors the picture too.
    if (layout.scale.x < 0) std::swap(u0, u1);
    if (layout.scale.y < 0) std::swap(v0, v1);
    q.u0 = u0; q.v0 = v0; q.u1 = u1; q.v1 = v1;
    q.color = drawColor();
    q.texture = sprite_ ? sprite_->texture.get() : nullptr;
    q.rotationDeg = layout.rotationDeg;
    Overlay2D::Get().Submit(q);
}

} // namespace engine
