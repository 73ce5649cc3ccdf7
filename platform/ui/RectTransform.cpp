#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/render/Overlay2D.h"
#include "platform/ui/Canvas.h"

#include <cmath>
#include <vector>

namespace engine {

Vector2 UILayout::ToLocal(Vector2 screen) const {
    return {scale.x != 0 ? (screen.x - origin.x) / scale.x : 0.0f,
            scale.y != 0 ? (screen.y - origin.y) / scale.y : 0.0f};
}

Rect UILayout::ScreenRect() const {
    // Two opposite corners suffice because ToScreen applies no rotation. With origin 100, scale -1
    // and local x from 0 to 50, they land at 100 and 50, giving x 50 and width 50.
    Vector2 a = ToScreen({local.x, local.y});
    Vector2 b = ToScreen({local.xMax(), local.yMax()});
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // In a parent 200 wide, left 10 and right 30 give size 200 - 40 = 160 and a centre moved by
    // -10, so the rectangle runs from 10 to 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotFraction) {
    anchorMin = anchorMax = anchor;
    pivot = pivotFraction;
    anchoredPosition = position;
    sizeDelta = size;
}

Canvas* RectTransform::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

UILayout RectTransform::ChildLayout(const UILayout& parent, const GameObject* child) {
    const RectTransform* rt = child->GetComponent<RectTransform>();
    if (!rt) return parent;
    const Rect& p = parent.local;
    Vector2 aMin{p.x + p.width * rt->anchorMin.x, p.y + p.height * rt->anchorMin.y};
    Vector2 aMax{p.x + p.width * rt->anchorMax.x, p.y + p.height * rt->anchorMax.y};
    Vector2 size = (aMax - aMin) + rt->sizeDelta;
    Vector2 ref{aMin.x + (aMax.x - aMin.x) * rt->pivot.x, aMin.y + (aMax.y - aMin.y) * rt->pivot.y};
    Vector2 pivotInParent = ref + rt->anchoredPosition;
    Vector3 s = child->localScale();
    UILayout out;
    out.origin = parent.ToScreen(pivotInParent);
    out.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    out.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    // Nearly every UI object stands unturned: its roll is 0 without the trigonometry of the angles,
    // which every walk of the tree (a held finger's raycast each frame) would pay per object.
    const Quaternion q = child->localRotation();
    float z = q.x == 0.0f && q.y == 0.0f && q.z == 0.0f ? 0.0f : child->localEulerAngles().z;
    if (z > 180.0f) z -= 360.0f;
    out.rotationDeg = parent.rotationDeg + z;
    return out;
}

UILayout RectTransform::LayoutOf(const GameObject* object) {
    // Chain from the object up to the outermost canvas (exclusive), then fold down; a nested canvas lays
    // out as part of its parent's tree, as it is drawn.
    // Reused: a held joystick key lays its control out every frame (no callbacks run in here).
    static std::vector<const GameObject*> chain;
    chain.clear();
    const Canvas* canvas = nullptr;
    size_t below = 0;
    for (const GameObject* o = object; o; o = o->ParentObject()) {
        // The walk does not stop here: a canvas further up replaces this one, and below counts the
        // objects beneath it. If the object is itself the outermost canvas, below is 0 and the
        // root layout is returned unchanged.
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            canvas = c;
            below = chain.size();
        }
        chain.push_back(o);
    }
    if (canvas) chain.resize(below);
    UILayout layout;
    if (canvas)
        layout = canvas->rootLayout();
    else {
        const Overlay2D& ov = Overlay2D::Get();
        layout.local = {0, 0, static_cast<float>(ov.screenWidth()), static_cast<float>(ov.screenHeight())};
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        layout = ChildLayout(layout, *it);
    return layout;
}

UILayout RectTransform::layout() const {
    return LayoutOf(gameObject());
}

} // namespace engine
