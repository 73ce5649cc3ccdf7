#pragma once
// The mission's dialogue panel: the next button steps the texts, and the step past the introduction
// closes the panel and lets the game run. Also shows the completion panel when the mission ends.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class GameObject;
}

class DialogueController : public engine::Component {
public:
    engine::Handle<engine::GameObject> completedPanel;

    void NextDialogue();
    void MissionCompleted();
};
