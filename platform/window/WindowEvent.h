#pragma once
// A device event as the window reports it, in the engine's pixels (origin bottom-left, y up), before
// input applies the touch model (which finger id the mouse gets, when a press counts).
#include "platform/math/Vector2.h"

#include <cstdint>
#include <string>

namespace engine {

struct WindowEvent {
    enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    enum class Device : uint8_t { Mouse, Touch };
    Kind kind = Kind::PointerMove;
    Device device = Device::Mouse;
    int64_t pointerId = 0; // the touch device's finger id (0 for the mouse's left button)
    Vector2 position;      // pixels
    std::string key;       // key events: the name as SDL spells it ("Up", "W", "Escape")

    static WindowEvent Pointer(Kind k, Device d, int64_t id, Vector2 p) {
        WindowEvent e;
        e.kind = k;
        e.device = d;
        e.pointerId = id;
        e.position = p;
        return e;
    }
    static WindowEvent Key(bool down, std::string name) {
        WindowEvent e;
        e.kind = down ? Kind::KeyDown : Kind::KeyUp;
        e.key = std::move(name);
        return e;
    }
};

} // namespace engine
