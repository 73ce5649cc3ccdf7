/*
 * Ages and moves the live particles, then emits new ones, and turns them into quads only when the
 * mesh is asked for. Simulate and Clear mark the mesh as dirty, and mesh() rebuilds it and resets
 * the mark. Enabled systems are also listed in a shared registry, which all() exposes.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registry.h"

#include <cmath>

namespace engine {

namespace {
detail::LiveList<ParticleSystem>& Systems() {
    static detail::LiveList<ParticleSystem> l;
    return l;
}
// The shift leaves 24 bits, which a float holds exactly, so the result is at least 0 and always
// below 1. The seed starts the same in each system, so runs with equal steps repeat.
float NextUnit(uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) * (1.0f / 16777216.0f);
}
} // namespace

ParticleSystem::ParticleSystem() : mesh_(std::make_unique<Mesh>("Particles")) {}
ParticleSystem::~ParticleSystem() {
    // Harmless if OnDisable has already removed it, as Remove ignores a missing entry.
    Systems().Remove(this);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}
void ParticleSystem::Play() {
    playing_ = true;
}
void ParticleSystem::Stop() {
    playing_ = false;
}
void ParticleSystem::Clear() {
    particles_.clear();
    meshDirty_ = true;
}

void ParticleSystem::Update() {
    World* w = World::Current();
    if (w) Simulate(w->deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vector3 gravity{0, -9.81f * gravityModifier, 0};
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still aged in
            // this step. Particle order is not kept.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        // With start size 0.4 and factor 3, a particle halfway through its life measures 0.8.
        p.size = startSize * (1.0f + (endSizeFactor - 1.0f) * t);
        Color c = startColor;
        if (useColorOverLifetime)
            c = c * colorOverLifetime.Evaluate(t);
        else
            c.a *= 1.0f - t; // fade out
        p.color = c;
        ++i;
    }
    if (playing_) {
        // The fraction carries over between steps: 20 a second at 0.016 s adds 0.32, so the fourth
        // step emits one particle and keeps 0.28.
        emitAccumulator_ += emissionRate * dt;
        const Transform* tr = transform();
        const Vector3 origin = tr->position();
        const Quaternion rot = tr->rotation();
        while (emitAccumulator_ >= 1.0f) {
            emitAccumulator_ -= 1.0f;
            // At the limit the credit is still spent; leaving the loop instead would save it up
            // for a burst once there is room.
            if (static_cast<int>(particles_.size()) >= maxParticles) continue;
            const float a = NextUnit(seed_) * Mathf::PI * 2;
            // The square root spreads directions evenly over the cone's cross-section; without it
            // they would crowd around the axis.
            const float r = std::tan(coneAngle * Mathf::Deg2Rad) * std::sqrt(NextUnit(seed_));
            const Vector3 dir = (rot * Vector3{std::cos(a) * r, 1, std::sin(a) * r}).normalized();
            particles_.push_back({origin, dir * startSpeed, 0, startLifetime, startSize, startColor});
        }
    }
    meshDirty_ = true;
}

Mesh* ParticleSystem::mesh() {
    if (meshDirty_) {
        QuadBuffers& q = quads_;
        q.vertices.clear();
        q.uv.clear();
        q.uv2.clear();
        q.colors.clear();
        q.triangles.clear();
        for (const Particle& p : particles_) {
            const uint32_t b = static_cast<uint32_t>(q.vertices.size());
            for (int k = 0; k < 4; ++k) {
                // All four vertices sit at the particle's centre. The uv values (0,0), (1,0),
                // (1,1), (0,1) tell the corners apart and uv2.x carries the size, so the mesh does
                // not depend on a camera.
                q.vertices.push_back(p.position);
                q.uv.push_back({float(k == 1 || k == 2), float(k >= 2)});
                q.uv2.push_back({p.size, 0});
                q.colors.push_back(p.color);
            }
            q.triangles.insert(q.triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        mesh_->Clear();
        mesh_->CopyVertices(q.vertices);
        mesh_->CopyUVs(0, q.uv);
        mesh_->CopyUVs(1, q.uv2);
        mesh_->CopyColors(q.colors);
        mesh_->CopyTriangles(q.triangles);
        meshDirty_ = false;
    }
    return mesh_.get();
}

const std::vector<ParticleSystem*>& ParticleSystem::all() {
    return Systems().items;
}
void ParticleSystem::OnEnable() {
    Systems().Add(this);
}
void ParticleSystem::OnDisable() {
    Systems().Remove(this);
}

} // namespace engine
