#pragma once
// The driving panel's pipe button: it shows while the driven vehicle is a combine with grain in its
// tank, or with its pipe out (so it can always be folded again), and a tap swings that pipe out or
// back. Its caption says what the tap will do: unload, or fold the pipe.
//
// On the driving panel (any object will do); the button, its caption and the way to the driven vehicle
// are set by the HUD's builder.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <functional>

namespace engine {
class GameObject;
class TextGraphic;
} // namespace engine

class GrainPipe;
class TractorController;

class GrainPipeButton : public engine::Component {
public:
    engine::Handle<engine::GameObject> button;
    engine::Handle<engine::TextGraphic> caption;
    std::function<TractorController*()> driven; // the vehicle the player drives, or null on foot

    void LateUpdate() override;
    // The button's tap.
    void Press();
    // The pipe of the driven vehicle, or null.
    GrainPipe* Pipe() const;

private:
    int shownCaption_ = -1; // 0 unload, 1 fold, -1 not written yet
};
