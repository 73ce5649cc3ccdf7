#pragma once
// The safety net under the farm's border: whatever the fence and the ground fail to hold (a vehicle
// through a seam of the terrain, the player falling off the world's edge) is put back on the ground at
// the nearest point inside the area, standing still. It watches the walking player and every vehicle in
// the scene controller's list, once per physics step, and sits on the "Canvas" beside GameController.
//
// The ground is what a ray straight down finds on the ground layers; a point further than
// belowGround under it counts as fallen through.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Layers.h"

#include <cstdint>

namespace engine {
class GameObject;
}

class GameController;

class WorldBounds : public engine::Component {
public:
    // Set by the content: the area a put-back point is clamped to (x and z; y is ignored), world metres.
    engine::Vector3 areaMin{-250, 0, -250};
    engine::Vector3 areaMax{250, 0, 250};
    uint32_t groundLayers = 1u << engine::Layers::Terrain;
    float belowGround = 2.0f; // metres under the surface that count as fallen through
    float lift = 0.5f;        // metres above the surface where a fallen object is put back
    // Where the downward ray starts; above anything the ground could be.
    float skyHeight = 1000.0f;

    void Start() override;
    void FixedUpdate() override;

    // Puts the object's root back on the ground inside the area if it is under the ground there or
    // beyond the area's edge with no ground beneath it. True when it was moved.
    bool Catch(engine::GameObject* object) const;

private:
    engine::Handle<GameController> controller_;
    bool GroundAt(float x, float z, float* height) const;
};
