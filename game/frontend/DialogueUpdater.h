#pragma once
// The dialogue panel's text: the introduction texts (0 ... finaltext - 1) shown one by one while the game
// is paused, then the closing texts behind them. Holds the position in both phases.
#include "game/frontend/Dialogue.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class TextGraphic;
} // namespace engine

class DialogueUpdater : public engine::Component {
public:
    static constexpr float kClosingTextDelay = 1.0f; // game seconds after the introduction ends

    int32_t finaltext = 0;                   // number of introduction texts
    engine::Handle<engine::GameObject> text; // the next-text control, hidden when no text is left
    std::vector<Dialogue> dialogues;
    int32_t currentText = 0;
    int32_t currentFinalText = 0;
    engine::Handle<engine::TextGraphic> label; // found on this object at start

    int32_t CurrentText() const { return currentText; }
    int32_t CurrentFinalText() const { return currentFinalText; }

    // Localizes every dialogue and shows the first.
    void Start() override;
    // Advances one text; true exactly when the introduction has just ended.
    bool NextText();
    // Shows the closing text at currentFinalText (run by name after the introduction ends).
    void UpdateText();

private:
    void Show(int32_t index);
};
