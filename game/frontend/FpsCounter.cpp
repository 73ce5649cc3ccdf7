#include "game/frontend/FpsCounter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <cmath>
#include <string_view>

void FpsCounter::Start() {
    if (!label) label.Reset(GetComponent<engine::TextGraphic>());
}

void FpsCounter::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    // A frame of no time (a stalled clock) has no rate; counting it would put infinity in the average.
    if (!(dt > 0.0f)) return;
    average_ = 0.9f * average_ + 0.1f / dt;
    sinceShown_ += dt;
    if (sinceShown_ < kRefreshSeconds) return;
    // One refresh however long the frame was; the remainder keeps the 0.4 s beat.
    sinceShown_ = std::fmod(sinceShown_, static_cast<double>(kRefreshSeconds));
    if (engine::TextGraphic* l = label.get()) {
        // Formatted on the stack: the read-out changes several times a second and must not allocate.
        char digits[16];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, engine::Mathf::RoundToInt(average_)).ptr;
        l->SetText(std::string_view(digits, static_cast<size_t>(end - digits)));
    }
}
