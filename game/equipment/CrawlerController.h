#pragma once
// A rubber or steel track drawn as one mesh whose tread texture scrolls along it. The track has no
// physics of its own: hidden road wheels (WheelPhysics) carry and drive the vehicle, and this component
// makes the picture follow them. Each frame the first grounded road wheel's latest physics-step travel,
// measured along its own forward axis, scrolls the tread ("scrollPosition".x, in track lengths) and turns
// the sprocket, idler and rollers by the same belt travel; a wheel turning slower than 0.1 rpm counts as
// standing, so a parked crawler does not creep on the spot.
//
// The track object (this component's) rides at the height of road wheel 0 and slopes towards road
// wheel 1, so it follows the ground the wheels feel even with every wheel off it. Road wheel 0 should
// sit under the track object's origin and wheel 1 ahead of it along the track.
#include "game/equipment/RotatingParts.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/physics/WheelPhysics.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Material;
}

class CrawlerController : public engine::Component {
public:
    // Slowest turning, in revolutions a minute, that still moves the belt.
    static constexpr float kMinScrollRpm = 0.1f;

    // ---- set in the scene ----
    engine::Handle<engine::GameObject> track; // the object with the track mesh and its renderer
    float trackLength = 1.0f;                 // length of the belt loop, metres: one scroll unit
    std::vector<RotatingParts> rotatingParts;
    std::vector<engine::Handle<engine::WheelPhysics>> wheelIndices; // road wheels; 0 and 1 place the track

    // ---- changed while playing ----
    std::shared_ptr<engine::Material> material; // the track renderer's own instance
    float scrollPosition = 0.0f;                // track lengths, not wrapped
    int32_t wheelIndex = -1;                    // the wheel that scrolls this frame, -1 for none
    float posDifference = 0.0f;                 // road wheel 0's local height minus wheel 1's, at start

    void Start() override;
    void Update() override;
};
