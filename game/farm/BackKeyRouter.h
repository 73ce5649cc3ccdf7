#pragma once
// Who takes the device's back key (Escape on the desktop) in a farm scene, on the "Canvas" beside the
// scene controller. One press does one thing, for what lies on top:
//   1. the first shown of `closesFirst` is hidden (the help card, the restart question);
//   2. else the store closes;
//   3. else the pause menu resumes the game;
//   4. else, while one of `holdsTime` shows, nothing happens;
//   5. else the game pauses.
// A panel that holds time (a mission's dialogue, its completion panel) stops the game until its own
// controls let it go: the back key must not open the pause menu under it, and leaving a pause menu that
// was opened over it (the application sent to the background) leaves time standing (TimeHeld).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace engine {
class GameObject;
}

class BackKeyRouter : public engine::Component {
public:
    // Set by the content.
    std::vector<engine::Handle<engine::GameObject>> closesFirst; // topmost first
    std::vector<engine::Handle<engine::GameObject>> holdsTime;

    void Update() override;

    // One press of the back key, as above.
    void Route();
    // Whether a panel that holds time shows now.
    bool TimeHeld() const;
};
