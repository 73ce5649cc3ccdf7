// One simulated minute of a busy farm: 20 vehicles on four wheels each, 10 of them towing a trailer
// on a drawbar joint, driving circles over a hilly heightfield at 50 steps per second, among 400 pieces
// of static scenery (sheds, bales, fence posts) standing in the heightfield as a farm's do. Prints the
// wall time per step and the ratio of simulated to wall time (real time is the baseline), and the cost
// of a step of the same ground and scenery with no bodies, measured in the same run.
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelPhysics.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace engine;

namespace {
constexpr int kSteps = 3000; // one minute at 0.02 s
constexpr float kTerrainSize = 400.0f;
constexpr int kScenery = 400;

// Drives a vehicle in a circle, as the drive model would: torque and steering every physics step.
struct CircleDriver : Component {
    std::vector<WheelPhysics*> wheels;
    float steer = 15.0f;
    void FixedUpdate() override {
        for (WheelPhysics* w : wheels) {
            w->MotorTorque = 2500.0f;
            w->BrakeTorque = 0.0f;
            w->SteerAngle = w->transform()->localPosition().z > 0 ? steer : 0.0f;
        }
    }
};

float TerrainHeight(float x, float z) {
    return 1.5f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
}

void BuildTerrain() {
    GameObject* t = GameObject::Create("terrain");
    t->SetLayer(Layers::Terrain);
    t->SetPosition({-kTerrainSize / 2, 0, -kTerrainSize / 2});
    const int n = 257;
    std::vector<float> h(static_cast<size_t>(n * n));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            h[static_cast<size_t>(z * n + x)] = TerrainHeight(x * kTerrainSize / (n - 1) - kTerrainSize / 2,
                                                              z * kTerrainSize / (n - 1) - kTerrainSize / 2);
    t->AddComponent<HeightfieldCollider>()->SetHeights(n, n, h, {kTerrainSize, 0, kTerrainSize});
}

Vector3 VehicleStart(int i) {
    const float x = -120.0f + static_cast<float>(i % 5) * 60.0f;
    const float z = -90.0f + static_cast<float>(i / 5) * 60.0f;
    return {x, TerrainHeight(x, z) + 0.5f, z};
}

// Scenery sunk a little into the ground, so every piece overlaps the heightfield as the farm's
// buildings do; on a jittered grid, clear of the circles the vehicles drive (about 12 m across).
void BuildScenery() {
    const Vector3 sizes[] = {{12, 6, 8}, {1.2f, 1.2f, 1.2f}, {0.2f, 1.4f, 0.2f}, {4, 3, 4}};
    int placed = 0;
    for (int i = 0; placed < kScenery; ++i) {
        const float x = -195.0f + static_cast<float>(i % 26) * 15.0f + static_cast<float>((i * 7) % 5);
        const float z = -195.0f + static_cast<float>(i / 26) * 15.0f + static_cast<float>((i * 3) % 7);
        bool clear = true;
        for (int v = 0; v < 20; ++v) {
            const Vector3 p = VehicleStart(v);
            if (std::fabs(p.x - x) < 40.0f && std::fabs(p.z - z) < 40.0f) clear = false;
        }
        if (!clear) continue;
        const Vector3 size = sizes[placed++ % 4];
        GameObject* o = GameObject::Create("scenery");
        o->SetPosition({x, TerrainHeight(x, z) + size.y * 0.5f - 0.3f, z});
        o->AddComponent<BoxCollider>()->SetSize(size);
    }
}

Rigidbody* BuildVehicle(Vector3 p, float steer) {
    GameObject* v = GameObject::Create("vehicle");
    v->SetLayer(Layers::Vehicle);
    v->SetPosition(p);
    auto* box = v->AddComponent<BoxCollider>();
    box->SetSize({2.2f, 1.0f, 4.0f});
    box->SetCenter({0, 1.2f, 0});
    auto* rb = v->AddComponent<Rigidbody>();
    rb->SetMass(5000);
    rb->SetCenterOfMass({0, 0.8f, 0});
    rb->SetSolverIterations(20);
    rb->SetDrag(0.6f); // keeps them near tractor speeds, as the speed cap would
    auto* driver = v->AddComponent<CircleDriver>();
    driver->steer = steer;
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create("wheel");
        w->SetLayer(Layers::Vehicle);
        w->SetParent(v, false);
        w->SetLocalPosition({i % 2 ? 1.1f : -1.1f, 1.0f, i < 2 ? 1.5f : -1.5f});
        auto* wp = w->AddComponent<WheelPhysics>();
        wp->Radius = 0.6f;
        wp->suspensionSpring = 150000;
        wp->suspensionDamper = 15000;
        driver->wheels.push_back(wp);
    }
    return rb;
}

void BuildTrailer(Rigidbody* tower) {
    Vector3 p = tower->transform()->position() + Vector3(0, 0, -6.0f);
    GameObject* t = GameObject::Create("trailer");
    t->SetLayer(Layers::Implement);
    t->SetPosition(p);
    auto* box = t->AddComponent<BoxCollider>();
    box->SetSize({2.0f, 1.2f, 4.0f});
    box->SetCenter({0, 1.2f, 0});
    auto* rb = t->AddComponent<Rigidbody>();
    rb->SetMass(3000);
    for (int i = 0; i < 2; ++i) {
        GameObject* w = GameObject::Create("wheel");
        w->SetLayer(Layers::Implement);
        w->SetParent(t, false);
        w->SetLocalPosition({i ? 1.0f : -1.0f, 1.0f, -0.5f});
        auto* wp = w->AddComponent<WheelPhysics>();
        wp->Radius = 0.5f;
        wp->suspensionSpring = 120000;
        wp->suspensionDamper = 12000;
    }
    auto* j = t->AddComponent<ConfigurableJoint>();
    j->SetXMotion(ConfigurableJointMotion::Locked);
    j->SetYMotion(ConfigurableJointMotion::Locked);
    j->SetZMotion(ConfigurableJointMotion::Locked);
    j->SetAngularXMotion(ConfigurableJointMotion::Limited);
    j->SetAngularYMotion(ConfigurableJointMotion::Limited);
    j->SetAngularZMotion(ConfigurableJointMotion::Limited);
    j->SetAxis({0, 1, 0});
    j->SetLowAngularXLimit({-177});
    j->SetHighAngularXLimit({177});
    j->SetAngularYLimit({60});
    j->SetAngularZLimit({40});
    j->SetConnectedBody(tower);
    j->SetAnchor({0, 1.0f, 3.0f});
    j->SetAutoConfigureConnectedAnchor(false);
    j->SetConnectedAnchor({0, 1.0f, -3.0f});
}

double SecondsPerStep(World& world, PhysicsWorld& physics, int steps) {
    ManualDriver driver(world, 0.02f);
    uint64_t target = physics.stepCount() + static_cast<uint64_t>(steps);
    auto t0 = std::chrono::steady_clock::now();
    while (physics.stepCount() < target)
        driver.Step();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / steps;
}
} // namespace

int main() {
    double emptyStep;
    {
        World world;
        PhysicsWorld physics(world);
        BuildTerrain();
        BuildScenery();
        emptyStep = SecondsPerStep(world, physics, kSteps);
    }

    World world;
    PhysicsWorld physics(world);
    BuildTerrain();
    BuildScenery();
    std::vector<Rigidbody*> vehicles;
    for (int i = 0; i < 20; ++i)
        vehicles.push_back(BuildVehicle(VehicleStart(i), i % 2 ? 15.0f : -12.0f));
    for (int i = 0; i < 10; ++i)
        BuildTrailer(vehicles[static_cast<size_t>(i * 2)]);

    double step = SecondsPerStep(world, physics, kSteps);
    double wall = step * kSteps;
    float speed = 0;
    for (Rigidbody* v : vehicles)
        speed += v->velocity().magnitude();
    std::printf("bench_physics: 20 vehicles (80 wheels), 10 jointed trailers (20 wheels), heightfield 257 x "
                "257, 400 scenery boxes in it\n");
    std::printf("  simulated 60.0 s in %.3f s wall: %.1f us per step, %.0fx real time (aim: above 100x)\n",
                wall, step * 1e6, 60.0 / wall);
    std::printf("  baseline, the same ground and scenery with no bodies: %.2f us per step; the busy farm "
                "costs %.0fx that\n",
                emptyStep * 1e6, step / emptyStep);
    std::printf(
        "  mean vehicle speed at the end: %.2f m/s, awake bodies: %d, pairs in the narrow phase: %d\n",
        speed / 20.0f, physics.awakeBodyCount(), physics.contactPairCount());
    return 0;
}
