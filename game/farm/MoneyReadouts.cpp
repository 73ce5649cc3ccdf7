/*
 * Polls the account and the game day each frame and compares them with the pair last written to
 * the labels. When either differs, Refresh reads both again, stores them as the new shown pair and
 * formats the balance once for all the labels that need it.
 */
#include "game/farm/MoneyReadouts.h"

#include "game/fields/CropPrices.h"
#include "game/fields/SellPoint.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/DayTime.h"
#include "game/specializations/FarmAccount.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

#include <string>

void MoneyReadouts::Update() {
    const FarmAccount* account = GetComponent<FarmAccount>();
    const int64_t balance = account ? account->Balance() : 0;
    if (balance == shownBalance_ && DayTime::Days == shownDay_) return;
    Refresh();
}

void MoneyReadouts::Refresh() {
    const FarmAccount* account = GetComponent<FarmAccount>();
    // A missing account reads as 0 here and in Update, so the two agree and the labels are not
    // rewritten each frame.
    shownBalance_ = account ? account->Balance() : 0;
    shownDay_ = DayTime::Days;
    const std::string money = FarmAccount::Format(shownBalance_);
    for (const auto& label : hudBalance)
        if (engine::TextGraphic* text = label.get()) text->SetText(money);
    if (engine::TextGraphic* text = pauseBalance.get()) {
        std::string line = LocalizeText::GetValueFromKey(TextKeys::balance);
        // The 7 is the length of the placeholder; a translation without it is shown as it stands.
        const size_t at = line.find("{money}");
        if (at != std::string::npos) line.replace(at, 7, money);
        text->SetText(line);
    }
    if (engine::TextGraphic* text = priceList.get()) {
        std::string list = LocalizeText::GetValueFromKey(TextKeys::priceList);
        for (SaleGood good : CropPrices::kGoods)
            list += "\n" + LocalizeText::GetValueFromKey(CropPrices::NameKey(good)) + "  " +
                    SellPoint::FormatUnitPrice(CropPrices::Price(good, shownDay_));
        text->SetText(list);
    }
}
