#pragma once
// The work button's caption follows the work state it toggles: "Start Work" while the active hitched
// object is idle, "Stop Work" while it works (in the language of the string table). The state is the
// scene controller's workButtonChecked, which the work button, hitching and entering a vehicle set;
// the caption is rewritten only when that state changes, so a steady frame costs a comparison.
//
// Lives on the work button (any object will do); both references are set in the scene.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class TextGraphic;
} // namespace engine

class GameController;

class WorkButtonCaption : public engine::Component {
public:
    engine::Handle<GameController> gameController;
    engine::Handle<engine::TextGraphic> caption; // the work button's label

    void LateUpdate() override;

private:
    int shown_ = -1; // the state the caption shows: 0 idle, 1 working, -1 not written yet
};
