#pragma once
// The four work buttons of the driving panel, owned by the scene controller: attach (hitch what a
// search offers, or with nothing offered unhitch the active hitched object with everything chained
// behind it), index (the next hitched object), work (start or stop the active implement) and change
// seed, and the pass after every driving frame that decides which of them show. Its only state is
// the scene controller's: the attach offer and workButtonChecked.
#include "platform/math/Color.h"

class GameController;
class TractorController;

struct WorkSettings {
    // The attach button's tint: pressing it hitches (attach) or unhitches (detach).
    engine::Color attachColor{0, 1, 0, 1};
    engine::Color detachColor{1, 0, 0, 1};
};

class WorkButtons {
public:
    explicit WorkButtons(GameController& hub) : hub_(hub) {}

    WorkSettings settings;

    void AttachButton();
    // Also shows the newly active object's work state on the work button.
    void IndexButton();
    void WorkButton();
    void ChangeSeed();
    // The buttons as the driven vehicle's offer and its active hitched object allow.
    void VisibilityPass();

private:
    // The attach button with nothing offered: the active hitched object and the ones chained behind
    // it leave the vehicle; the ones behind stay coupled to it.
    void DetachActive(TractorController& vehicle);
    // Shows or hides the load bar for what the vehicle has hitched after an attach press.
    void ApplyLoadBarRule(TractorController& vehicle);

    GameController& hub_;
};
