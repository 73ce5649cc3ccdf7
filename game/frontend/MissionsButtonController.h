#pragma once
// On each mission button of the missions list: loads the scene whose index is the button's place among
// its siblings plus one (the first button loads scene 1). Buttons that share a name all load the scene
// of the first of them.
#include "platform/core/Component.h"

class MissionsButtonController : public engine::Component {
public:
    void OnClick();
    // The scene index this button loads (-1 when it has no parent).
    int SceneIndex() const;
};
