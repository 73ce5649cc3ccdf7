#pragma once
// The first-run guide's card on the farm's Canvas, with FirstRunGuide (game/farm) on the Canvas driving
// it: "guidePanel", the hint "guideText" and the close button "guideCloseButton".
//
// Where it sits, canvas units (FarmHud.cpp has the rest of the screen): on a screen wide enough, on the
// left under the clock and the frame rate, above the walking stick and the speed box, clear of the load
// bar and its crop icon in the top middle; on a narrower (upright) screen, across the top middle under
// the hitch marker, where the upright screen has room to spare. Neither place lies over the drive
// sliders, the work buttons or the read-outs, and the middle of the screen, where the vehicle is, stays
// clear. Built after the HUD and before the menus, so the pause menu, the store and the help draw over
// it.
namespace engine {
class GameObject;
}

class GameController;

namespace farming {

void BuildGuidePanel(engine::GameObject* root, GameController* gc);

} // namespace farming
