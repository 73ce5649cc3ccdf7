#include "game/frontend/DialogueUpdater.h"

#include "game/frontend/LocalizeText.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace {

void Hide(engine::Handle<engine::GameObject>& object) {
    if (engine::GameObject* o = object.get()) o->SetActive(false);
}

} // namespace

void DialogueUpdater::Start() {
    label.Reset(GetComponent<engine::TextGraphic>());
    for (Dialogue& d : dialogues)
        d.dialogueText = LocalizeText::GetValueFromKey(d.dialogueKey);
    Show(0);
}

bool DialogueUpdater::NextText() {
    if (currentFinalText < finaltext) {
        ++currentText;
        if (currentText >= finaltext) {
            currentFinalText = currentText;
            Invoke("UpdateText", kClosingTextDelay, &DialogueUpdater::UpdateText);
            return true;
        }
        Show(currentText);
        return false;
    }
    ++currentFinalText;
    if (currentFinalText >= static_cast<int32_t>(dialogues.size())) {
        Hide(text);
        return false;
    }
    Show(currentFinalText);
    return false;
}

void DialogueUpdater::UpdateText() {
    const int32_t count = static_cast<int32_t>(dialogues.size());
    // A list without closing texts has nothing at currentFinalText: the label keeps the last introduction
    // text and there is nothing left to step to.
    if (currentFinalText >= count) {
        Hide(text);
        return;
    }
    Show(currentFinalText);
    if (count - finaltext <= 1) Hide(text);
}

void DialogueUpdater::Show(int32_t index) {
    // Out of the list (a scene whose finaltext does not match its texts) shows nothing new.
    if (index < 0 || index >= static_cast<int32_t>(dialogues.size())) return;
    if (engine::TextGraphic* l = label.get()) l->SetText(dialogues[static_cast<size_t>(index)].dialogueText);
}
