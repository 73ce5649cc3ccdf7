// The fixture vehicle's construction.
#include "VehicleFixture.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"

// Puts together the world the vehicle tests run in: a flat ground and a complete vehicle, with
// pointers to its parts left in the fixture for the tests. Build makes the vehicle inactive, adds
// the parts, hands them to the controller through handles, and only then wakes it and runs one
// frame, so start-up finds everything in place. The ground is independent of the vehicle and can
// be laid first, while Float works on the built vehicle and needs Build before it.
engine::GameObject* VehicleFixture::Ground() {
    engine::GameObject* g = engine::GameObject::Create("ground");
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize({400, 1, 400});
    // Half the box's height below the origin, which puts the surface at y = 0.
    box->SetCenter({0, -0.5f, 0});
    return g;
}

// A constant signal, one channel at 8000 samples a second; the length is what counts, so 0.5 s
// makes 4000 samples.
std::shared_ptr<engine::AudioClip> VehicleFixture::Clip(float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.1f);
    return engine::AudioClip::FromFloat(samples, 1, 8000);
}

engine::GameObject* VehicleFixture::Child(engine::GameObject* parent, const char* name,
                                          engine::Vector3 local) {
    engine::GameObject* o = engine::GameObject::Create(name);
    // Passing false keeps local values instead of the world position, and the offset set next is
    // then in the parent's frame.
    o->SetParent(parent, false);
    o->SetLocalPosition(local);
    return o;
}

// Meant to be called once in a test: wheelPhysics is appended to, so a second call would leave the
// first vehicle's wheels at the front of the list. The driven list needs four entries, as it is
// indexed without a check.
void VehicleFixture::Build(MotorConfiguration m, SteeringType layout, std::vector<bool> driven,
                           engine::Vector3 position) {
    using namespace engine;
    root = GameObject::Create("vehicle");
    root->SetTag("tractor");
    root->SetPosition(position);
    root->SetActive(false); // configured first, as a template is, then woken
    auto* box = root->AddComponent<BoxCollider>();
    box->SetSize({2.2f, 1.0f, 4.0f});
    box->SetCenter({0, 1.2f, 0});
    body = root->AddComponent<Rigidbody>();
    body->SetMass(5000.0f);
    // Lower than the middle of the box at 1.2 m, which makes the vehicle harder to tip.
    body->SetCenterOfMass({0, 0.8f, 0});

    motor = root->AddComponent<MotorConfigurations>();
    motor->motorConfiguration.push_back(std::move(m));

    tc = root->AddComponent<TractorController>();
    tc->SteeringType = layout;
    tc->maxSteeringAngle = 30.0f;
    tc->rigidbodies.emplace_back(body);
    for (int i = 0; i < 4; ++i) {
        // Odd indices are on the right and the first two in front: wheel 2 lands at x -1.1, z
        // -1.5, the rear left. The axles at 1.5 and -1.5 give the 3 m wheelbase the steering tests
        // calculate with.
        GameObject* w = Child(root, "wheel", {i % 2 ? 1.1f : -1.1f, 1.0f, i < 2 ? 1.5f : -1.5f});
        auto* wp = w->AddComponent<WheelPhysics>();
        wp->Radius = 0.6f;
        wp->suspensionSpring = 150000;
        wp->suspensionDamper = 15000;
        wheelPhysics.push_back(wp);
        Wheels record;
        record.wheelCollider.Reset(wp);
        record.wheel.Reset(Child(w, "tyre"));
        record.addTorque = driven[static_cast<size_t>(i)];
        // The front wheels take the full steering angle, the rear ones none.
        record.rotSpeed = i < 2 ? 1.0f : 0.0f;
        tc->wheels.push_back(record);
    }

    // Outdoor rig as the tractors have it: vehicle -> mount -> target -> camera 2 m up and 8 m back,
    // looking level. The target leaves the rig at start-up and follows the vehicle, its former
    // grandparent, in position and heading.
    cameraTarget = Child(Child(root, "cameraMount"), "cameraTarget");
    outdoorCam = Child(cameraTarget, "outdoorCamera", cameraRest);
    outdoorCam->AddComponent<Camera>();
    indoorCam = Child(root, "indoorCamera", {0, 2.2f, 0.3f});
    indoorCam->AddComponent<Camera>();
    outdoorCam->SetActive(false);
    indoorCam->SetActive(false);
    tc->cameras = {Handle<Transform>(outdoorCam), Handle<Transform>(indoorCam)};
    tc->outdoorCameraTarget.Reset(cameraTarget);
    tc->cameraMinDistance = 4.0f;
    tc->cameraMaxDistance = 12.0f;

    auto sound = [&](const char* name, float seconds, bool loop) {
        auto* s = Child(root, name)->AddComponent<AudioSource>();
        s->SetClip(Clip(seconds));
        s->SetLoop(loop);
        return s;
    };
    startSound = sound("start", 0.5f, false);
    stopSound = sound("stop", 0.5f, false);
    idleSound = sound("idle", 1.0f, true);
    loadSound = sound("load", 1.0f, true);
    tc->startAudio.Reset(startSound);
    tc->stopAudio.Reset(stopSound);
    tc->idleAudio.Reset(idleSound);
    tc->loadAudio.Reset(loadSound);

    exhaust = Child(root, "exhaust", {0.8f, 2.5f, 1.2f});
    tc->exhaustEffect.Reset(exhaust->AddComponent<ParticleSystem>());
    lamp = Child(root, "headLamp");
    tc->lights = {Handle<GameObject>(lamp)};
    lampGlass = Child(root, "lampGlass")->AddComponent<MeshRenderer>();
    tc->lightsSellfulum = {Handle<MeshRenderer>(lampGlass)};
    brakeLamp = Child(root, "brakeLamp")->AddComponent<MeshRenderer>();
    tc->brakeLights = {Handle<MeshRenderer>(brakeLamp)};
    // Lamps share one template material; the controller lights each renderer's own copy.
    auto lampMaterial = std::make_shared<Material>();
    lampGlass->SetSharedMaterial(lampMaterial);
    brakeLamp->SetSharedMaterial(lampMaterial);
    steeringWheelNode = Child(root, "steeringWheel");
    tc->steeringWheel.Reset(steeringWheelNode);
    flap = Child(exhaust, "flap");
    tc->exhaustFlap.Reset(flap);
    tc->exhaustFlapMaxRot = 60.0f;
    needle = Child(root, "needle");
    tc->needleRpm.Reset(needle);
    tc->needleRpmMaxRot = 270.0f;

    BeforeStartUp();
    root->SetActive(true);
    Step(); // start-up
}

// The velocity is cleared because the vehicle has already fallen for a frame during start-up. At a
// height of 50 the wheels are out of reach of the ground, so they cannot push or brake the body.
void VehicleFixture::Float() {
    body->SetUseGravity(false);
    root->SetPosition({0, 50, 0});
    body->SetVelocity({0, 0, 0});
}
