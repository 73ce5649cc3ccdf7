#pragma once
// What the event system tells UI components about a finger. A press belongs to its finger: the object
// that received the down gets the up, wherever the finger lifts, and gets the click only if the finger
// lifts over it again. Each kind of event goes to the first object, from the one under the finger up
// through its parents, that handles that kind (so a label inside a button passes the press on to the button).
#include "platform/math/Vector2.h"

#include <cstdint>

namespace engine {

class GameObject;

enum class PointerEventType : uint32_t {
    PointerDown = 1u << 0,
    PointerUp = 1u << 1,
    PointerClick = 1u << 2,
    Drag = 1u << 3,
};
constexpr uint32_t operator|(PointerEventType a, PointerEventType b) {
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(b);
}
constexpr uint32_t operator|(uint32_t a, PointerEventType b) {
    return a | static_cast<uint32_t>(b);
}

struct PointerEventData {
    int fingerId = 0;
    Vector2 position; // pixels, bottom-left origin
    Vector2 delta;    // since the last frame
    Vector2 pressPosition;
    GameObject* pointerPress = nullptr; // the object that received the down
    GameObject* hitObject = nullptr;    // the top-most raycast target under the finger now (or null)
    // Driven by a keyboard binding, not a finger: there is no meaningful position.
    bool fromKey = false;
};

// Implemented by UI components that react to fingers. Derive from Component first, then from this.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // The PointerEventType bits this handler wants.
    virtual uint32_t HandledPointerEvents() const = 0;
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
};

} // namespace engine
