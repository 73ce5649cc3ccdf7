#include "game/frontend/MissionsButtonController.h"

#include "game/frontend/LoadingScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void MissionsButtonController::OnClick() {
    const int sceneIndex = SceneIndex();
    if (sceneIndex < 0) {
        engine::Log::Error(engine::Str("Mission button '", name(), "' has no list to count its place in"));
        return;
    }
    LoadingScreen* loading = GetComponentInParent<LoadingScreen>();
    if (!loading) {
        engine::Log::Error(engine::Str("Mission button '", name(), "' finds no LoadingScreen above it"));
        return;
    }
    loading->LoadScene(sceneIndex);
}

int MissionsButtonController::SceneIndex() const {
    const engine::GameObject* list = gameObject()->ParentObject();
    if (!list) return -1;
    // By name, not by this button's own place: buttons copied under one name all open the first's scene.
    int index = 0;
    for (const engine::GameObject* c = list->FirstChildObject(); c; c = c->NextSiblingObject(), ++index)
        if (c->nameId() == gameObject()->nameId()) return index + 1;
    return -1; // unreachable: this button is one of the children
}
