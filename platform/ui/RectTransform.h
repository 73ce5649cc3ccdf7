#pragma once
// UI rectangles. Every UI object under a Canvas carries a RectTransform: anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own), the anchored position (pivot relative to the
// anchor reference point, canvas units) and the size delta (size minus the anchors' span). Scale and
// rotation come from the object's own transform (localScale x and y, local Euler z), so
// `transform()->SetLocalScale` scales a bar the way it would any object. An object under a canvas
// without a RectTransform simply covers its parent's rectangle.
//
// Layout is worked out on demand from the canvas down; UI trees are small, and computing it fresh means
// a rectangle read right after code moves something is never a frame stale.
#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace engine {

class Canvas;
class GameObject;

// Where a rectangle sits on screen: screen point = origin + scale * local point, local points measured
// from the rectangle's pivot, in canvas units.
struct UILayout {
    Vector2 origin;
    Vector2 scale{1, 1};
    Rect local;            // the rectangle in its own frame
    float rotationDeg = 0; // accumulated local Euler z, applied when drawing
    Vector2 ToScreen(Vector2 local) const {
        return {origin.x + scale.x * local.x, origin.y + scale.y * local.y};
    }
    Vector2 ToLocal(Vector2 screen) const;
    Rect ScreenRect() const; // axis-aligned, pixels; negative scales are folded
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0}; // canvas units
    Vector2 sizeDelta{100, 100};    // canvas units

    // Convenience set-ups.
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent (anchors 0 ... 1) inset by the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Anchored at one point of the parent with this size.
    void Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotFraction = {0.5f, 0.5f});

    // The rectangle in its own frame (pivot at the origin), canvas units, unscaled.
    Rect rect() const { return layout().local; }
    UILayout layout() const;
    Rect screenRect() const { return layout().ScreenRect(); }
    Vector2 screenCenter() const { return screenRect().center(); }
    bool ContainsScreenPoint(Vector2 p) const { return screenRect().Contains(p); }
    // The canvas this rectangle belongs to (nearest ancestor carrying one), or null.
    Canvas* canvas() const;

    // Layout of an object from its parent's layout (the object's RectTransform if any, else the parent's).
    static UILayout ChildLayout(const UILayout& parent, const GameObject* child);
    // Layout of any object under a canvas (the screen when there is none).
    static UILayout LayoutOf(const GameObject* object);
};

} // namespace engine
