#pragma once
// Shows that an icon button is held: while a finger (or a bound key) is down on the button, the icon on
// its first child turns CustomColors::turquise and loses its picture, so it reads as a plain turquoise
// shape; the release puts back the colour and picture the icon had at start. The component hooks itself
// to the button's press and release at start (an event trigger added to this object), so placing it on
// the button is all the wiring it needs.
//
// The button's own press tint stays on the button's background (its target graphic), and a tint only
// multiplies at drawing time, so the two never compete for the icon's colour. Keep the button's target
// graphic off the icon, or the press tint would darken the turquoise.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"

#include <memory>

namespace engine {
class Button;
class Image;
struct PointerEventData;
struct Sprite;
} // namespace engine

class ButtonColorChange : public engine::Component {
public:
    engine::Handle<engine::Button> button;    // on this object, found at start
    engine::Handle<engine::Image> buttonIcon; // on the first child, found at start
    engine::Color normalColor;                // the icon's colour at start
    std::shared_ptr<engine::Sprite> sprite;   // the icon's picture at start

    void Start() override;
    // Reached only through the entries added at start; the event data is not used.
    void OnPointerDown(const engine::PointerEventData& eventData);
    void OnPointerUp(const engine::PointerEventData& eventData);
    // A hidden object never hears its release, so a press still held when it hides ends here.
    void OnDisable() override;

private:
    bool held_ = false;
};
