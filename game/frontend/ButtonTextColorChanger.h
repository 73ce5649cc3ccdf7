#pragma once
// Shows that a text button is held: while a finger (or a bound key) is down on the button, its caption
// (the first rich text label on the button or below it) turns CustomColors::turquise; the release puts
// back the colour the caption had at start. The component hooks itself to the button's press and release
// at start (an event trigger added to this object), so placing it on the button is all the wiring it
// needs. The button's own press tint darkens its background only, never the caption.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"

namespace engine {
class Button;
class TextLabel;
struct PointerEventData;
} // namespace engine

class ButtonTextColorChanger : public engine::Component {
public:
    engine::Handle<engine::Button> button;   // on this object, found at start
    engine::Handle<engine::TextLabel> label; // the first one on the button or below it, found at start
    engine::Color normalColor;               // the label's colour at start

    void Start() override;
    // Reached only through the entries added at start; the event data is not used.
    void OnPointerDown(const engine::PointerEventData& eventData);
    void OnPointerUp(const engine::PointerEventData& eventData);
    // A hidden object never hears its release, so a press still held when it hides ends here.
    void OnDisable() override;

private:
    bool held_ = false;
};
