/*
 * Converts between a value, its fraction of the range and a point on the track. Every change of
 * value goes through Set, which limits it, moves the anchors of handle and fill, and only then
 * tells listeners. The pointer handlers follow one finger from press to release and feed its
 * position through ValueAtScreenPoint into the same path.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

namespace engine {

float Slider::Clamp(float v) const {
    // The limits may be given in either order, so they are sorted for clamping only; the
    // interpolation elsewhere keeps their order, and a range of 10 to 0 runs downward along the
    // track.
    float lo = Mathf::Min(minValue_, maxValue_), hi = Mathf::Max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float nv = Clamp(v);
    if (nv == value_) {
        // The value can stay the same while its place moves: with value 1, raising the maximum
        // from 1 to 2 puts the handle at the middle.
        UpdateVisuals();
        return;
    }
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, n));
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = horizontal() ? 0 : 1;
    if (RectTransform* f = fillRect.get()) {
        // The fill stays pinned to the end where the value starts: at n = 0.25 it covers 0 to
        // 0.25, or 0.75 to 1 when reversed.
        if (reversed()) {
            f->anchorMin[axis] = 1 - n;
            f->anchorMax[axis] = 1;
        } else {
            f->anchorMin[axis] = 0;
            f->anchorMax[axis] = n;
        }
    }
    if (RectTransform* h = handleRect.get()) {
        float a = reversed() ? 1 - n : n;
        h->anchorMin[axis] = a;
        h->anchorMax[axis] = a;
    }
}

UILayout Slider::trackLayout() const {
    // Anchors are fractions of the parent's rectangle, so the track is the parent of the handle,
    // or else of the fill, and the slider's own rectangle is the last resort.
    if (RectTransform* h = handleRect.get())
        if (GameObject* p = h->gameObject()->ParentObject()) return RectTransform::LayoutOf(p);
    if (RectTransform* f = fillRect.get())
        if (GameObject* p = f->gameObject()->ParentObject()) return RectTransform::LayoutOf(p);
    return RectTransform::LayoutOf(gameObject());
}

float Slider::NormalizedAt(Vector2 screenPoint) const {
    UILayout l = trackLayout();
    Vector2 local = l.ToLocal(screenPoint);
    int axis = horizontal() ? 0 : 1;
    float start = axis == 0 ? l.local.x : l.local.y;
    float len = axis == 0 ? l.local.width : l.local.height;
    if (len <= 0) return 0;
    float t = Mathf::Clamp01((local[axis] - start) / len);
    return reversed() ? 1 - t : t;
}

Vector2 Slider::ScreenPointForValue(float v) const {
    float n =
        Mathf::Approximately(minValue_, maxValue_) ? 0 : Mathf::InverseLerp(minValue_, maxValue_, Clamp(v));
    if (reversed()) n = 1 - n;
    UILayout l = trackLayout();
    Vector2 local = l.local.center();
    if (horizontal())
        local.x = l.local.x + l.local.width * n;
    else
        local.y = l.local.y + l.local.height * n;
    // The handle's own offset from its anchor (if any) moves its centre with it.
    if (RectTransform* h = handleRect.get()) {
        Rect hr = h->layout().local;
        Vector2 pivotToCentre = hr.center();
        local = local + h->anchoredPosition +
                Vector2{pivotToCentre.x * h->gameObject()->localScale().x,
                        pivotToCentre.y * h->gameObject()->localScale().y};
    }
    return l.ToScreen(local);
}

float Slider::ValueAtScreenPoint(Vector2 p) const {
    return Clamp(Mathf::LerpUnclamped(minValue_, maxValue_, NormalizedAt(p)));
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!interactable) return;
    if (pressed_ && e.fingerId != pressFinger_) return; // one finger drives a slider at a time
    pressed_ = true;
    pressFinger_ = e.fingerId;
    offset_ = {0, 0};
    // A key press marks the slider as pressed but leaves the value alone, and OnDrag skips key
    // events too.
    if (e.fromKey) return;
    RectTransform* h = handleRect.get();
    if (h && e.hitObject && e.hitObject->IsChildOf(h->gameObject())) {
        // With the handle's centre at 300 and the finger at 308 the offset is 8, so a drag to 358
        // sets the value for 350.
        offset_ = e.position - ScreenPointForValue(value_);
    } else {
        SetValue(ValueAtScreenPoint(e.position));
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (!interactable || !pressed_ || e.fingerId != pressFinger_ || e.fromKey) return;
    SetValue(ValueAtScreenPoint(e.position - offset_));
}

void Slider::OnPointerUp(PointerEventData& e) {
    // interactable is not checked, so a slider switched off while held still lets go.
    if (e.fingerId != pressFinger_) return;
    pressed_ = false;
    pressFinger_ = -1;
}

} // namespace engine
