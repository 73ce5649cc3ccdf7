#pragma once
// Lets a wheel ride lower on worked ground. Every physics step the wheel's own ground contact (from its
// suspension ray of the step before) tells whether it stands on the field terrain; the field-state texel
// under the contact says what the ground is: ploughed ground
// shrinks the wheel's effective radius most, cultivated ground less, anything else lets it grow back.
//
// Sinking goes with how fast the wheel turns (0.007 of radius a second per revolution a minute, capped
// at 100 rpm), recovery with how far it travelled since the last step, so a parked wheel neither sinks
// nor comes back. At the sunk radius the wheel's load rating changes with it.
//
// The component decides once, on creation, whether it works at all: without a live field terrain in
// TerrainDatas, or with supportWheelSink off, it removes itself for good. The farm registers its
// terrain before it builds its vehicles, so everything on the farm keeps it.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"
#include "platform/physics/WheelPhysics.h"
#include "platform/terrain/Terrain.h"

class WheelColliderExtension : public engine::Component {
public:
    // Sink per second per revolution a minute, and the revolutions beyond which it sinks no faster.
    static constexpr float kSinkPerRpm = 0.007f;
    static constexpr float kMaxSinkRpm = 100.0f;
    // Share of the load rating a wheel keeps at the sunk radius.
    static constexpr float kSunkLoadShare = 0.86f;

    // ---- read on creation ----
    float radius = 0.0f;     // the wheel's full radius, metres
    float loadRating = 0.0f; // the wheel's full MaxLoad, newtons
    engine::Handle<engine::WheelPhysics> wheelCollider;
    float targetRadiusAcre = 0.0f;       // radius on ploughed ground
    float targetRadiusCultivator = 0.0f; // radius on cultivated ground
    engine::Handle<engine::Terrain> terrain;
    // ---- changed while playing ----
    engine::Vector3 prevPosition{0, 0, 0}; // wheel centre at the end of the previous physics step
    // ---- set in the scene ----
    bool supportWheelSink = true; // false switches sinking off for this wheel

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Moves the radius towards targetRadius at the wheel's turning pace; reaching it from above sets the
    // sunk load rating, reaching it from below (ploughed onto cultivated ground) the raised one.
    void SmoothRadiusDecrease(float targetRadius);
    // Grows the radius back by the distance travelled this step; once past the full radius, the full
    // radius and load rating come back on the next step.
    void SmoothRadiusIncrease();

    // The two sinking targets for a wheel of full radius r: a rut of a few centimetres, as a real tyre
    // leaves in loose soil. A wheel sunk as deep as a fifth of a metre lowered the whole vehicle further
    // than the clearance of what it carries, so a working tractor dragged its plough's lifted legs and a
    // combine its header through the soil and bogged down on its own worked ground.
    static float PloughTarget(float r) { return r > 0.3f ? r - 0.06f : r * 0.8f; }
    static float CultivatorTarget(float r) { return r > 0.25f ? r - 0.04f : r * 0.84f; }
};
