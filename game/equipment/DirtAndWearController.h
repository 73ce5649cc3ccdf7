#pragma once
// Makes a vehicle dirtier and more worn the further it drives: dirt grows by 0.001 and wear by 0.0001
// per metre, times the ground's multiplier, 0.8 on sown, cultivated and ploughed field ground and
// 0.0004 everywhere else (so a field dirties 2000 times faster than a road). Both only grow and are not
// saved; the vehicle starts clean and new with every scene.
//
// The paint shows them through "RDT" = (wear, dirt, 0, 0) on the materials drawn with the vehicle or
// crawler shader, and "_DirtBase" = (the root's world height, kMudHeight, 0, 0) tells those shaders how
// high up the body a point is, so the mud climbs from the ground (the root stands on it). Those are collected
// once, before the first frame, from the renderers active then, as each renderer's own material instances: a
// part hidden at start (a design's other cab) keeps its own look, and no other vehicle of the same template
// shares this one's dirt.
//
// The speed is the body's: the one on the root's first child, or the root's own where the vehicle's body
// is its root (as the farm builds its vehicles). The ground is read under the first child.
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class Material;
class Rigidbody;
class Transform;
} // namespace engine

class DirtAndWearController : public engine::Component {
public:
    static constexpr float kDirtPerMetre = 0.001f;
    static constexpr float kWearPerMetre = 0.0001f;
    static constexpr float kWorkedGround = 0.8f;
    static constexpr float kOtherGround = 0.0004f;
    // Metres up the body the mud reaches on a fully dirty vehicle.
    static constexpr float kMudHeight = 3.2f;

    // ---- changed while playing ----
    std::vector<std::shared_ptr<engine::Material>> materials;
    float dirtState = 0.0f; // 0 clean ... 1 fully dirty
    float wearState = 0.0f; // 0 new ... 1 fully worn

    void Start() override;
    void LateUpdate() override;

    // Grows dirt and wear by this frame's travel times their multipliers and writes both to the paint.
    void UpdateDirtAndWear(float dirtMultiplier, float wearMultiplier);
    // The multiplier of the ground under a world position: kWorkedGround on worked field texels,
    // kOtherGround elsewhere, and also without a field terrain or its field-state texture.
    static float GroundMultiplier(engine::Vector3 worldPosition);

private:
    engine::Rigidbody* Body() const;
    // What the materials were last given.
    bool written_ = false;
    engine::Vector4 writtenPaint_{0, 0, 0, 0}, writtenBase_{0, 0, 0, 0};
    size_t writtenCount_ = 0;
    engine::Transform* Probe() const;
};
