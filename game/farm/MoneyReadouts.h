#pragma once
// The farm's balance and the day's prices on screen, on the "Canvas" beside the account: the HUD's
// balance by the clock (one label on each control panel, walking and driving), and in the pause menu
// the balance and the price list of every good. Texts are written only when the balance or the game
// day changes.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <vector>

namespace engine {
class TextGraphic;
}

class MoneyReadouts : public engine::Component {
public:
    // scene: the HUD's balance labels, the pause menu's balance line and price list.
    std::vector<engine::Handle<engine::TextGraphic>> hudBalance;
    engine::Handle<engine::TextGraphic> pauseBalance;
    engine::Handle<engine::TextGraphic> priceList;

    void Update() override;
    // Rewrites every label now.
    void Refresh();

private:
    int64_t shownBalance_ = -1;
    int32_t shownDay_ = -1;
};
