/*
 * Works out a canvas's scale and root layout from the overlay's screen size, and keeps a registry
 * of enabled canvases from which RootCanvases builds the sorted list of outermost ones.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Overlay2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<Handle<Canvas>>& Registry() {
    static std::vector<Handle<Canvas>> r;
    return r;
}
uint64_t nextOrder = 1;
} // namespace

Vector2 Canvas::screenSize() const {
    const Overlay2D& o = Overlay2D::Get();
    return {static_cast<float>(o.screenWidth()), static_cast<float>(o.screenHeight())};
}

// Blends the width and height ratios as powers of two, so doubling and halving weigh the same. A
// 1600 x 600 screen with an 800 x 600 reference and a match of 0.5 gives 2^0.5, about 1.41. Sizes
// of zero or less have no usable logarithm and give 1.
float Canvas::scaleFactor() const {
    Vector2 s = screenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.x <= 0 || s.y <= 0) return 1.0f;
    float lw = std::log2(s.x / referenceResolution.x);
    float lh = std::log2(s.y / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * m);
}

Vector2 Canvas::size() const {
    return screenSize() / scaleFactor();
}

UILayout Canvas::rootLayout() const {
    UILayout l;
    float f = scaleFactor();
    l.scale = {f, f};
    Vector2 sz = size();
    l.local = {0, 0, sz.x, sz.y};
    return l;
}

void Canvas::OnEnable() {
    Unregister();
    // Each enabling takes a new number, so a canvas switched off and on sorts after others of
    // equal sortingOrder.
    order_ = nextOrder++;
    Registry().push_back(Handle<Canvas>(this));
}

void Canvas::OnDisable() {
    Unregister();
}
void Canvas::OnDestroy() {
    Unregister();
}

void Canvas::Unregister() {
    auto& r = Registry();
    std::erase_if(r, [this](const Handle<Canvas>& e) { return !e || e.get() == this; });
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    auto& r = Registry();
    // Dead handles must go first, as the loop uses each pointer unchecked.
    std::erase_if(r, [](const Handle<Canvas>& e) { return !e; });
    out.clear();
    for (const Handle<Canvas>& e : r) {
        Canvas* c = e.get();
        if (!c->isActiveAndEnabled()) continue;
        // The search starts at the parent so that the canvas does not find itself.
        GameObject* p = c->gameObject()->ParentObject();
        if (p && p->GetComponentInParent<Canvas>()) continue; // nested: drawn with its parent tree
        out.push_back(c);
    }
    // The activation order breaks ties and is unique, so a plain sort is stable here, and it takes no
    // temporary buffer as std::stable_sort does.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->order_ < b->order_;
    });
}

} // namespace engine
