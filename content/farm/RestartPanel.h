#pragma once
// The question the pause menu's restart button asks: "restartQuestion", a dim over the whole screen
// (nothing under it answers while it shows) with a card in the middle: the warning that what is not
// saved is lost, "restartConfirmButton" that starts the scene again and "restartCancelButton" that puts
// the question away. Built over the pause menu; RestartConfirmation on the Canvas holds it, and the back
// key closes it like the cancel button.
class GameController;

namespace farming {

void BuildRestartQuestion(GameController& controller);

} // namespace farming
