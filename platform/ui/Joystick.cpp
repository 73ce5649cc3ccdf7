/*
 * Turns a finger's position into the deflection input_, which the axis getters read. Fingers and
 * code both go through SetInput, which limits the value and moves the handle; snapping happens
 * only on reading, so input_ stays unsnapped. One finger owns the stick from press to release.
 */
#include "platform/ui/Joystick.h"

#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

namespace engine {

void Joystick::SetInput(Vector2 raw) {
    if (axisOptions == AxisOptions::Horizontal) raw.y = 0;
    if (axisOptions == AxisOptions::Vertical) raw.x = 0;
    float m = raw.magnitude();
    // With deadZone 0.25, a length of 0.25 reads as 0 and 0.5 stays 0.5; (3, 4), of length 5,
    // becomes (0.6, 0.8).
    if (m <= deadZone || m == 0)
        raw = {0, 0};
    else if (m > 1)
        raw = raw / m;
    input_ = raw;
    if (RectTransform* h = handle.get()) {
        Rect r = RectTransform::LayoutOf(gameObject()).local;
        h->anchoredPosition = {input_.x * r.width * 0.5f * handleRange,
                               input_.y * r.height * 0.5f * handleRange};
    }
}

float Joystick::Snap(float value, bool horizontalAxis) const {
    if (value == 0) return 0;
    if (axisOptions == AxisOptions::Both) {
        // Within 22.5 degrees of the other axis, this one reads nothing.
        float angle = Vector3::Angle({input_.x, input_.y, 0}, {0, 1, 0});
        // The angle runs from 0 (straight up) to 180: (0.3, 0.9) lies about 18 degrees off, so
        // Horizontal snaps to 0 and Vertical to 1.
        bool nearOtherAxis =
            horizontalAxis ? (angle < 22.5f || angle > 157.5f) : (angle > 67.5f && angle < 112.5f);
        if (nearOtherAxis) return 0;
    }
    return value > 0 ? 1.0f : -1.0f;
}

float Joystick::Horizontal() const {
    return snapX ? Snap(input_.x, true) : input_.x;
}
float Joystick::Vertical() const {
    return snapY ? Snap(input_.y, false) : input_.y;
}

void Joystick::FromScreenPoint(Vector2 p) {
    Rect r = RectTransform::LayoutOf(gameObject()).ScreenRect();
    Vector2 c = r.center();
    float rx = r.width * 0.5f, ry = r.height * 0.5f;
    if (rx <= 0 || ry <= 0) return;
    SetInput({(p.x - c.x) / rx, (p.y - c.y) / ry});
}

void Joystick::OnPointerDown(PointerEventData& e) {
    if (pressFinger_ != kNone && pressFinger_ != e.fingerId) return;
    pressFinger_ = e.fingerId;
    if (!e.fromKey) FromScreenPoint(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    if (e.fingerId != pressFinger_ || e.fromKey) return;
    FromScreenPoint(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (e.fingerId != pressFinger_) return;
    pressFinger_ = kNone;
    SetInput({0, 0});
}

// A pressFinger_ left set here would make OnPointerDown refuse every other finger.
void Joystick::OnDisable() {
    pressFinger_ = kNone;
    SetInput({0, 0});
}

} // namespace engine
