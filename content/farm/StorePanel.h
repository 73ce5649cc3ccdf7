#pragma once
// The store's panel, "storeMenu" on the farm's Canvas (hidden until the store button opens it). The
// scene controller addresses its parts by child position, so the order below is part of the layout:
//
//   0 "storeHeader"    the title
//   1 "storeKinds"     the kind choice over a dimmed screen: "vehiclesButton", "equipmentButton"
//   2 "storeBrowsing"  0 "storeDetails", the column on the right:
//                          0 "storeNameLine"    with its label "storeNameText": template or motor name,
//                                               the purchase's result
//                          1 "motorSelector"    "motorPreviousButton", "motorInfoText", "motorNextButton"
//                          2 "designSelector"   "designPreviousButton", "designInfoText", "designNextButton"
//                          3 "colorSelector"    "colorPreviousButton", "colorConfigIcon", "colorNextButton"
//                          4 "motorData"        0 the title, 1 and 2 the captions, 3 "motorPower" (hp),
//                                               4 "motorTopSpeed" (km/h), 5 and 6 the units
//                          5 "selectButton"     buys; its caption is "selectButtonText"
//                          6 the delivery hint
//                      1 "previousButton", 2 "nextButton" under the preview, 3 "storeKindsButton" (back
//                      to the kind choice)
//   3 "closeStoreButton"  last, so it answers over the kind choice too
//
// On a wide canvas the column stands at the right, the browse buttons at the bottom left and the store's
// camera puts the stand left of the middle; on an upright one the column stands at the bottom, the
// browse buttons above it and the stand above them (StoreLayout). A short canvas (21:9) packs the rows.
//
// The store button "storeButton" sits on the walking panel (the store is for the player on foot).
#include "content/common/Widgets.h"

namespace engine {
class GameObject;
}

class GameController;

namespace farming {

void BuildStorePanel(engine::GameObject* root, GameController* gc,
                     const content::ControllerCalls<GameController>& call);

// The walking panel's button that opens the store.
void BuildStoreButton(engine::GameObject* walkingPanel, const content::ControllerCalls<GameController>& call);

} // namespace farming
