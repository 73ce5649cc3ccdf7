/*
 * Keeps its whole state in the question panel's active flag: Ask sets it, Cancel and a successful
 * Confirm clear it, and Asking reads it, so there is no second flag to keep in step.
 */
#include "game/farm/RestartConfirmation.h"

#include "game/frontend/LoadingScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <string>

void RestartConfirmation::Ask() {
    if (engine::GameObject* q = question.get()) q->SetActive(true);
}

void RestartConfirmation::Confirm() {
    // Besides ignoring a confirm nobody was asked for, this proves the panel exists, which the
    // unchecked use of question below relies on.
    if (!Asking()) return;
    engine::World* world = engine::World::Current();
    engine::Scene* scene = world ? world->activeScene() : nullptr;
    LoadingScreen* loading = GetComponent<LoadingScreen>();
    // Tested before anything changes: on failure the question stays up and the time scale is
    // untouched.
    if (!scene || !loading) {
        engine::Log::ErrorOnce("restart-no-loading",
                               "Restart: no active scene or no loading screen on the Canvas");
        return;
    }
    question->SetActive(false);
    loading->LoadSceneByName(scene->name());
    engine::Time::SetTimeScale(1.0f);
}

void RestartConfirmation::Cancel() {
    if (engine::GameObject* q = question.get()) q->SetActive(false);
}

bool RestartConfirmation::Asking() const {
    const engine::GameObject* q = question.get();
    return q && q->activeSelf();
}
