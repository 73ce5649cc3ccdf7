/*
 * Works out each frame, from the vehicle being driven, whether the pipe button shows and what it
 * says. Pipe() looks the pipe up afresh at every call, so a change of vehicle needs no notice, and
 * Press() does nothing without one.
 */
#include "game/fields/GrainPipeButton.h"

#include "game/fields/GrainPipe.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

GrainPipe* GrainPipeButton::Pipe() const {
    TractorController* vehicle = driven ? driven() : nullptr;
    return vehicle ? vehicle->GetComponent<GrainPipe>() : nullptr;
}

void GrainPipeButton::Press() {
    if (GrainPipe* pipe = Pipe()) pipe->Toggle();
}

void GrainPipeButton::LateUpdate() {
    engine::GameObject* b = button.get();
    if (!b) return;
    const GrainPipe* pipe = Pipe();
    const TractorController* vehicle = pipe ? pipe->GetComponent<TractorController>() : nullptr;
    const bool shown =
        vehicle && (vehicle->CurrentFillUnit() > 0.0f || pipe->Extending() || pipe->Opening() > 0.0f);
    if (b->activeSelf() != shown) b->SetActive(shown);
    if (!shown) return;
    const int wanted = pipe->Extending() ? 1 : 0;
    // shownCaption_ moves on only after a write, so a caption that is not there yet is tried again
    // next frame.
    if (wanted == shownCaption_) return;
    if (engine::TextGraphic* text = caption.get()) {
        text->SetText(LocalizeText::GetValueFromKey(wanted ? TextKeys::foldPipe : TextKeys::unload));
        shownCaption_ = wanted;
    }
}
