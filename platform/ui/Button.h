#pragma once
// A button: clicked when a finger that pressed it lifts over it again. While held its graphic (the one on
// the same object unless targetGraphic says otherwise) is tinted; the graphic's own colour is untouched,
// so code that recolours a pressed button's icon keeps its colour.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIEvent.h"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    UIEvent<> onClick;
    Handle<Graphic> targetGraphic;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool isPressed() const { return pressCount_ > 0; }

    uint32_t HandledPointerEvents() const override {
        return PointerEventType::PointerDown | PointerEventType::PointerUp | PointerEventType::PointerClick;
    }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
    void OnDisable() override;

private:
    void UpdateTint();
    Graphic* graphic() const;
    bool interactable_ = true;
    int pressCount_ = 0; // fingers (or keys) holding it
};

} // namespace engine
