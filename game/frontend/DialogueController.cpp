/*
 * Passes each step to the DialogueUpdater below and acts on its answer.
 */
#include "game/frontend/DialogueController.h"

#include "game/frontend/DialogueUpdater.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void DialogueController::NextDialogue() {
    DialogueUpdater* updater = GetComponentInChildren<DialogueUpdater>();
    if (!updater) {
        // The panel's name is part of the key, so differently named panels each get their own
        // warning.
        engine::Log::WarnOnce(engine::Str("dialogue-no-updater-", name()),
                              engine::Str("Dialogue panel '", name(), "' has no DialogueUpdater below it"));
        return;
    }
    // True comes on the step that reaches finaltext; false leaves panel and time scale alone.
    if (!updater->NextText()) return;
    gameObject()->SetActive(false);
    engine::Time::SetTimeScale(1.0f);
}

void DialogueController::MissionCompleted() {
    if (engine::GameObject* panel = completedPanel.get()) panel->SetActive(true);
}
