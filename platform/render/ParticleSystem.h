#pragma once
// A simple particle emitter (exhaust smoke, dust): particles leave the object's position along its up
// axis within a cone, rise or fall with gravity, grow and fade over their life. Simulated on the CPU in
// Update (headless too); drawn as camera-facing quads in one draw call.
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Gradient.h"

#include <memory>
#include <vector>

namespace engine {

class Material;
class Mesh;

class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    Color startColor{0.3f, 0.3f, 0.3f, 0.6f};
    float startSize = 0.4f;        // metres
    float endSizeFactor = 3.0f;    // size at the end of life relative to the start
    float startLifetime = 1.5f;    // seconds
    float startSpeed = 1.5f;       // metres per second
    float emissionRate = 20.0f;    // particles per second
    float coneAngle = 15.0f;       // degrees around the emit axis
    float gravityModifier = -0.1f; // negative rises (warm smoke)
    int maxParticles = 200;
    bool playOnAwake = true;
    bool useColorOverLifetime = false;
    Gradient colorOverLifetime;         // multiplies startColor when used
    std::shared_ptr<Material> material; // null = the default particle material

    void Play();
    void Stop(); // stops emitting; live particles finish their life
    void Clear();
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vector3 position, velocity;
        float age, lifetime, size;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the simulation by dt seconds (Update calls it with the frame's scaled time).
    void Simulate(float dt);
    // The quads for drawing (rebuilt when the particles changed, in buffers kept from frame to frame:
    // a steady plume allocates nothing).
    Mesh* mesh();

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<ParticleSystem*>& all();

private:
    std::vector<Particle> particles_;
    std::unique_ptr<Mesh> mesh_;
    struct QuadBuffers {
        std::vector<Vector3> vertices;
        std::vector<Vector2> uv, uv2;
        std::vector<Color> colors;
        std::vector<uint32_t> triangles;
    } quads_;
    float emitAccumulator_ = 0;
    bool playing_ = false;
    bool meshDirty_ = true;
    uint32_t seed_ = 12345;
};

} // namespace engine
