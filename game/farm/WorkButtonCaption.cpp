/*
 * Polls the controller's work flag and turns its changes into a localized caption.
 */
#include "game/farm/WorkButtonCaption.h"

#include "game/farm/GameController.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "platform/ui/Text.h"

void WorkButtonCaption::LateUpdate() {
    const GameController* gc = gameController.get();
    engine::TextGraphic* label = caption.get();
    // Returning before shown_ is updated keeps the write pending until both references resolve.
    if (!gc || !label) return;
    const int working = gc->workButtonChecked ? 1 : 0;
    if (working == shown_) return;
    shown_ = working;
    label->SetText(LocalizeText::GetValueFromKey(working ? TextKeys::stopWork : TextKeys::startWork));
}
