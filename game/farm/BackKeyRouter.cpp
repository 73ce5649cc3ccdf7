/*
 * Reads the back key each frame and picks its one action from which panels are active at that
 * moment, remembering nothing between presses.
 */
#include "game/farm/BackKeyRouter.h"

#include "game/farm/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace {

// An empty handle counts as not shown, so unset panels are passed over.
bool Shown(const engine::Handle<engine::GameObject>& object) {
    const engine::GameObject* o = object.get();
    return o && o->activeSelf();
}

} // namespace

void BackKeyRouter::Update() {
    if (engine::Input::backKeyDown()) Route();
}

void BackKeyRouter::Route() {
    for (const engine::Handle<engine::GameObject>& panel : closesFirst)
        if (Shown(panel)) {
            panel->SetActive(false);
            return;
        }
    GameController* gc = GetComponent<GameController>();
    if (!gc) return;
    if (Shown(gc->storeMenu)) {
        gc->CloseStore();
    } else if (Shown(gc->pauseMenu)) {
        // Reached before TimeHeld is asked, so a pause menu lying over a time-holding panel still
        // answers the key.
        gc->BackButton();
    } else if (!TimeHeld()) {
        gc->PauseButton();
    }
}

bool BackKeyRouter::TimeHeld() const {
    for (const engine::Handle<engine::GameObject>& panel : holdsTime)
        if (Shown(panel)) return true;
    return false;
}
