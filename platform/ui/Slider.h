#pragma once
// A slider: a value between minValue and maxValue (whole numbers if asked), dragged along its track by a
// finger or set by code. onValueChanged fires on every change, whether a drag or code made it, so a
// spring-back written as "set the value a little closer to 0 each frame" reaches whoever listens.
// Setting the value it already has fires nothing.
//
// Layout: the handle (handleRect) moves along its parent's rectangle, the fill (fillRect) grows within its
// parent. Pressing the handle keeps the finger's offset from the handle's centre (a press does not make
// the value jump); pressing elsewhere on the slider jumps the value to the finger.
// Press and release reach the game through an EventTrigger on the slider's object.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public PointerHandler {
public:
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    bool interactable = true;
    UIEvent<float> onValueChanged;

    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d) {
        direction_ = d;
        UpdateVisuals();
    }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); fires onValueChanged when the value changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 ... 1 along the range.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    bool isPressed() const { return pressed_; }
    // Where on screen the handle's centre is for a value, and which value a point on the track means.
    Vector2 ScreenPointForValue(float v) const;
    float ValueAtScreenPoint(Vector2 p) const;

    uint32_t HandledPointerEvents() const override {
        return PointerEventType::PointerDown | PointerEventType::PointerUp | PointerEventType::Drag;
    }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Awake() override { UpdateVisuals(); }
    void OnDisable() override { pressed_ = false; }

    // Moves the handle and fill to the current value (done on every change; call after re-parenting).
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    bool horizontal() const {
        return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
    }
    bool reversed() const {
        return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    }
    UILayout trackLayout() const;
    float NormalizedAt(Vector2 screenPoint) const;

    SliderDirection direction_ = SliderDirection::LeftToRight;
    float minValue_ = 0, maxValue_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    bool pressed_ = false;
    int pressFinger_ = -1;
    Vector2 offset_; // finger minus handle centre at the press, pixels
};

} // namespace engine
