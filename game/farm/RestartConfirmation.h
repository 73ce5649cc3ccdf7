#pragma once
// The pause menu's restart, on the "Canvas" beside the scene controller and the loading screen. The
// restart button only asks; the question's confirm button starts the scene again through the loading
// screen, as it opens when first loaded: a mission from its introduction, the farm from what was last
// saved (whatever has not been saved is lost, which is what the question warns of). Its cancel button,
// or the back key, puts the question away and changes nothing else.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class GameObject;
}

class RestartConfirmation : public engine::Component {
public:
    engine::Handle<engine::GameObject> question; // the panel that asks (scene)

    void Ask();
    // Loads the active scene again by its name, then lets time run so the loading panel's timer counts
    // (the reloaded scene sets its own time scale when it starts).
    void Confirm();
    void Cancel();
    bool Asking() const;
};
