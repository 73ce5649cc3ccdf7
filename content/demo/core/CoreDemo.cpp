/*
 * Registers a beacon template and places one instance at the origin. Its component turns the arm
 * every frame, while a routine started in Start reports the arm's tip once per game second.
 */
#include "content/demo/core/CoreDemo.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"

using namespace engine;

namespace demo {
namespace {

// Counts game seconds and says so; spins its child so the transform chain has work to do.
class Beacon : public Component {
public:
    int intervalsPerLine = 1;
    Routine ticker;

    void Start() override {
        ticker = Tick();
        StartRoutine(ticker);
    }
    void Update() override {
        if (Transform* arm = transform()->GetChild(0))
            arm->Rotate(Vector3::up(), 90.0f * Time::deltaTime(), Space::Self);
    }

private:
    // Never finishes by itself: each pass waits first, so the first line comes after one second.
    // The arm's scale of 2 puts the tip 2 units from the axis, and at 90 degrees a second it moves
    // about a quarter turn between lines.
    Routine Tick() {
        for (int second = 1;; ++second) {
            co_await WaitSeconds{1.0f};
            Transform* arm = transform()->GetChild(0);
            Vector3 tip = arm ? arm->TransformPoint(Vector3::forward()) : Vector3::zero();
            Log::Info(Str("beacon: game second ", second, ", frame ", Time::frameCount(), ", arm tip at (",
                          tip.x, ", ", tip.z, ")"));
        }
    }
};

GameObject* BuildBeacon() {
    GameObject* root = GameObject::Create("Beacon");
    root->SetTag("beacon");
    root->AddComponent<Beacon>();
    GameObject* arm = GameObject::Create("Arm");
    arm->SetParent(root, false);
    arm->SetLocalPosition({0, 1, 0});
    arm->SetLocalScale({2, 2, 2});
    return root;
}

} // namespace

// The static keeps a repeated call from registering the name twice.
void BuildCoreDemo() {
    static const Template* beacon = Template::Register("Beacon", BuildBeacon);
    Instantiate(beacon, {0, 0, 0}, Quaternion::identity());
}

} // namespace demo
