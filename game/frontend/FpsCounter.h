#pragma once
// The frame-rate read-out: every frame the average becomes 0.9 x average + 0.1 / frame time (starting
// from 1, so it climbs to the real rate over the first second or so), and every 0.4 s the label shows
// it rounded. Both run on unscaled time, so the read-out keeps counting while the game is paused.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class TextGraphic;
}

class FpsCounter : public engine::Component {
public:
    static constexpr float kRefreshSeconds = 0.4f;

    engine::Handle<engine::TextGraphic> label; // set in the scene; else the label on this object

    float average() const { return average_; }

    void Start() override;
    void Update() override;

private:
    float average_ = 1.0f;
    // Summed in double: 24 frames of 1/60 s must reach 0.4 s, not stop a rounding error short of it.
    double sinceShown_ = 0.0;
};
