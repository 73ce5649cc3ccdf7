#pragma once
// The on-screen joystick: a finger pressed on its background deflects it; Horizontal and Vertical are
// -1 ... 1 with the dead zone applied (a deflection whose length is at most deadZone reads as 0, beyond it
// the deflection counts as it is, capped at length 1) and, when snapping is on for an axis, snapped to
// -1, 0 or 1 by the deflection's angle (horizontal: 0 within 22.5 degrees of straight up or down;
// vertical: 0 within 22.5 degrees of straight left or right). The handle child follows the deflection.
// Lifting the finger recentres it.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace engine {

enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public Component, public PointerHandler {
public:
    float handleRange = 1; // how far the handle travels, in background radii
    float deadZone = 0;    // 0 ... 1
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    Handle<RectTransform> handle;

    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // The deflection before snapping (dead zone applied).
    Vector2 input() const { return input_; }

    // Deflection from code or a keyboard binding, -1 ... 1 per axis, treated like a finger's.
    void SetInput(Vector2 raw);
    bool isPressed() const { return pressFinger_ != kNone; }

    uint32_t HandledPointerEvents() const override {
        return PointerEventType::PointerDown | PointerEventType::PointerUp | PointerEventType::Drag;
    }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnDisable() override;

private:
    static constexpr int kNone = -1000000;
    void FromScreenPoint(Vector2 p);
    float Snap(float value, bool horizontalAxis) const;
    Vector2 input_;
    int pressFinger_ = kNone;
};

} // namespace engine
