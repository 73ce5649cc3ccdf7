#pragma once
// The vehicle of VehicleFixture with a drawbar, rear bottom arms, an arm end and a top link, for the
// hitch and the rear hitch lift on the real engine. The scene controller is a recording stand-in;
// implements are a recording stand-in of the implement face vehicles use.
#include "VehicleFixture.h"

#include "game/specializations/VehicleHud.h"
#include "game/vehicles/HitchedImplement.h"
#include "game/vehicles/TopArmController.h"
#include "platform/math/Mathf.h"
#include "platform/physics/ConfigurableJoint.h"

#include <string_view>
#include <vector>

using namespace engine;

// What the vehicle tells the scene controller, recorded. The offer behaves as the real one's does.
struct RecordingHud : VehicleHud {
    MethodDelegate offer;
    int withdrawals = 0; // DelegateCheck calls, whether or not they cleared anything
    bool fillBarShown = false;
    int fillBarCalls = 0;
    CropType seed = CropType::noCrop;
    bool workChecked = false;
    int workIconUpdates = 0;
    std::vector<Vector3> sounds;

    void FillVolumeBarShowHide(bool state) override {
        fillBarShown = state;
        ++fillBarCalls;
    }
    void UpdateFillVolume(float, float) override {}
    void UpdateCropIcon(CropType) override {}
    bool IsNight() const override { return false; }
    const MethodDelegate& AttachDelegate() const override { return offer; }
    void SetAttachDelegate(const MethodDelegate& m) override { offer = m; }
    void DelegateCheck(const MethodDelegate& m, bool isActive) override {
        ++withdrawals;
        if (!isActive && m == offer) offer = nullptr;
    }
    void UpdateSeedIcon(CropType cropType) override { seed = cropType; }
    bool WorkButtonChecked() const override { return workChecked; }
    void SetWorkButtonChecked(bool value) override { workChecked = value; }
    void UpdateWorkIcon() override { ++workIconUpdates; }
    void PlayAttachSound(Vector3 position) override { sounds.push_back(position); }
};

struct TestImplement : HitchedImplement {
    int moveSupport = 0, startWork = 0, stopWork = 0, fillUnitChanged = 0;
    bool heightReached = true;      // what CheckForHeight answers
    std::vector<bool> heightChecks; // the lowering flag of each CheckForHeight

    bool CheckForHeight(bool lower, Transform*) override {
        heightChecks.push_back(lower);
        return heightReached;
    }
    void MoveSupport() override { ++moveSupport; }
    void StartWork() override {
        ++startWork;
        isActive = true;
    }
    void StopWork() override {
        ++stopWork;
        isActive = false;
    }
    int ChangeSeed() override { return 0; }
    void FillUnitChanged() override { ++fillUnitChanged; }
    void IsAttachedChanged() override {}
    void IsAttachedJointChanged() override {}
};

// An implement or trailer as the templates build them: body (root, rigid body, implement) -> frame ->
// hitch point (tagged trigger).
struct Hitchable {
    GameObject* root = nullptr;
    GameObject* hitch = nullptr;
    Rigidbody* body = nullptr;
    TestImplement* ic = nullptr;
};

struct HitchFixture : VehicleFixture {
    RecordingHud* hud = nullptr;
    GameObject* arm = nullptr;
    TopArmController* topLink = nullptr;
    bool frontMount = false; // a harvester's header mount sits at the front and points forward

    void SetUp() override {
        GameObject* canvas = GameObject::Create("Canvas");
        hud = canvas->AddComponent<RecordingHud>();
        Ground();
    }

    void BeforeStartUp() override {
        tc->attacherJointLow.Reset(Child(root, "drawbar", {0, 0.9f, -2.4f}));
        const float z = frontMount ? 1.0f : -1.0f;
        arm = Child(root, "bottomArms", {0, 1.0f, 2.1f * z});
        tc->BottomArmBack.Reset(arm);
        tc->attacherJointBack.Reset(Child(arm, "armEnd", {0, 0, 0.9f * z}));
        // Template order does not matter: the start-up sorts them.
        tc->BottomBackMinRot = 15.0f;
        tc->BottomBackMaxRot = -20.0f;
        GameObject* link = Child(root, "topLink", {0, 1.8f, 2.1f * z});
        topLink = link->AddComponent<TopArmController>();
        tc->topArm.Reset(topLink);
    }

    // A hitch point on its own, for the search: a small trigger with the tag.
    GameObject* Point(std::string_view tag, Vector3 position) {
        GameObject* p = GameObject::Create("hitchPoint");
        p->SetTag(tag);
        p->SetPosition(position);
        auto* box = p->AddComponent<BoxCollider>();
        box->SetSize({0.2f, 0.2f, 0.2f});
        box->SetIsTrigger(true);
        return p;
    }

    // hitchOffset: the hitch point from the body's origin.
    Hitchable Object(std::string_view tag, VehicleType type, Vector3 hitchWorld,
                     Vector3 hitchOffset = {0, 0.45f, 0.7f}) {
        Hitchable h;
        h.root = GameObject::Create("implement");
        h.root->SetPosition(hitchWorld - hitchOffset);
        h.root->AddComponent<BoxCollider>()->SetSize({1.6f, 0.5f, 1.0f});
        h.body = h.root->AddComponent<Rigidbody>();
        h.body->SetMass(400.0f);
        h.ic = h.root->AddComponent<TestImplement>();
        h.ic->vehicleType = type;
        GameObject* frame = Child(h.root, "frame");
        h.hitch = Child(frame, "hitch", hitchOffset);
        h.hitch->SetTag(tag);
        auto* box = h.hitch->AddComponent<BoxCollider>();
        box->SetSize({0.2f, 0.2f, 0.2f});
        box->SetIsTrigger(true);
        h.ic->inputAttacherJoint.Reset(h.hitch);
        return h;
    }

    bool Offered() const { return hud->offer == MethodDelegate(tc, &TractorController::Attach); }
    Vector3 ArmEnd() const { return tc->attacherJointBack->position(); }
    // A place in reach of both the drawbar and the arm end.
    Vector3 InReach() const { return (tc->attacherJointLow->position() + ArmEnd()) * 0.5f; }
};
