/*
 * Swings the pipe and empties the tank through it. Each frame Update first moves the pipe, then
 * leaves early unless it is fully out on an entered machine, then spends the elapsed time in fixed
 * FlowSteps, and last draws or stops the stream from what those steps left in flowing_ and
 * trailer_. Awake must run first, as it stores the folded rotation that each turn starts from.
 */
#include "game/fields/GrainPipe.h"

#include "game/fields/ImplementController.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/ShowToast.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

#include <string>

void GrainPipe::Awake() {
    machine_.Reset(GetComponent<TractorController>());
    if (engine::Transform* p = pipe.get()) folded_ = p->localRotation();
}

engine::Vector3 GrainPipe::SpoutPosition() const {
    if (const engine::Transform* s = spout.get()) return s->position();
    return transform()->position();
}

void GrainPipe::Toggle() {
    extending_ = !extending_;
    // Folding it ends the stretch: what was told is worth telling again next time.
    if (!extending_) toldFull_ = toldRefused_ = false;
}

void GrainPipe::SetPipeTurn() {
    engine::Transform* p = pipe.get();
    if (!p) return;
    const float eased = engine::Mathf::SmoothStep(0.0f, 1.0f, opening_);
    // Turned from the stored folded pose rather than the current one, so repeated swings add up no
    // error.
    p->SetLocalRotation(folded_ * engine::Quaternion::Euler(0, outAngle * eased, 0));
}

void GrainPipe::Update() {
    const float dt = engine::Time::deltaTime();
    const float target = extending_ ? 1.0f : 0.0f;
    if (opening_ != target) {
        // MoveTowards stops exactly on the target, which ends the swing and lets IsOut see 1. With
        // 0.6 s, a frame of 0.06 s moves a tenth of the way. A swing time of zero jumps there and
        // avoids the division.
        opening_ =
            swingSeconds > 0.0f ? engine::Mathf::MoveTowards(opening_, target, dt / swingSeconds) : target;
        SetPipeTurn();
    }
    const TractorController* tc = machine_.get();
    // The auger runs only while the pipe is all the way out and someone sits in the machine.
    if (!tc || !tc->isEntered || !IsOut()) {
        // Dropped so that a leftover part of a step is not unloaded when the flow next starts.
        pending_ = 0.0f;
        StopFlow();
        return;
    }
    pending_ += dt;
    // A frame of 0.25 s runs two steps and carries about 0.05 s over, so the flow does not depend
    // on the frame rate.
    while (pending_ >= stepSeconds) {
        pending_ -= stepSeconds;
        FlowStep(stepSeconds);
    }
    GrainStream* s = stream.get();
    ImplementController* into = trailer_.get();
    if (s && flowing_ && into) {
        const engine::Vector3 from = SpoutPosition();
        s->Pour(from, TrailerLoading::LoadSurfaceBelow(*into, from));
    } else if (s) {
        s->Stop();
    }
}

float GrainPipe::FlowStep(float seconds) {
    TractorController* tc = machine_.get();
    if (!tc || !IsOut()) {
        StopFlow();
        return 0.0f;
    }
    ImplementController* under = TrailerLoading::TrailerUnder(SpoutPosition());
    if (under != trailer_.get()) {
        // Another trailer (or none): its own story.
        trailer_.Reset(under);
        toldFull_ = toldRefused_ = false;
    }
    if (!under || tc->CurrentFillUnit() <= 0.0f) {
        // Only the flag is cleared; Update stops the stream after its steps.
        flowing_ = false;
        return 0.0f;
    }
    // At the default share, a step of 0.1 s asks for 1 % of the tank's capacity: 60 units from a
    // tank of 6000.
    const TrailerLoading::Transfer t =
        TrailerLoading::Move(*tc, *under, flowSharePerSecond * tc->tankCapacity * seconds);
    flowing_ = t.moved > 0.0f;
    Tell(t);
    return t.moved;
}

void GrainPipe::Tell(const TrailerLoading::Transfer& t) {
    if (t.refused != CropType::noCrop && !toldRefused_) {
        toldRefused_ = true;
        ShowToast::Show(TrailerOtherCropText(t.refused));
    } else if (t.full && !toldFull_) {
        toldFull_ = true;
        ShowToast::Show(LocalizeText::GetValueFromKey(TextKeys::trailerFull));
    }
}

std::string GrainPipe::TrailerOtherCropText(CropType held) {
    std::string text = LocalizeText::GetValueFromKey(TextKeys::trailerHoldsOtherCrop);
    const std::string crop = LocalizeText::GetValueFromKey(TextKeys::CropName(held));
    // The 6 is the length of "{crop}" and must change with it. A text without the placeholder is
    // returned as it is.
    if (const size_t at = text.find("{crop}"); at != std::string::npos) text.replace(at, 6, crop);
    return text;
}

void GrainPipe::StopFlow() {
    flowing_ = false;
    if (GrainStream* s = stream.get()) s->Stop();
}
