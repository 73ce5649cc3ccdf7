// The implement controller on the real engine, headless: a kinematic implement body with one wheel,
// its hitch point, a ground reference node and the work area's corners, above a ground box that is
// the terrain (tag and layer "terrain"); a towing vehicle that is only its controller; a "Canvas"
// with a recording HUD and the load textures.
#include "game/fields/ImplementController.h"

#include "game/fillvolume/FillVolumeController.h"
#include "game/specializations/FillTypeTextures.h"
#include "game/specializations/VehicleHud.h"
#include "game/vehicles/AttacherJoint.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelPhysics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The work pass's paint is the call point the terrain data will fill in; here it records each call.
class RecordingImplement : public ImplementController {
public:
    // One recorded step of the work pass: what the controller handed over, plus the world time of
    // the call, so that a test can measure the gap between two steps.
    struct Paint {
        WorkArea area;
        TerrainPaintType paint;
        float heading;
        float time;
    };
    // Grows for as long as the implement lives. Tests clear it just before the stretch they
    // measure, so steps made during set-up are not counted.
    std::vector<Paint> paints;

protected:
    // Replaces the base method without calling it, so no terrain data is needed. A test that finds
    // the list empty therefore knows that the pass decided not to paint.
    void PaintWorkArea(const WorkArea& area, TerrainPaintType paint, float heading) override {
        paints.push_back({area, paint, heading, Time::time()});
    }
};

// Keeps the two calls that carry the load, the fill volume and the crop icon, in the order they
// arrive. The other overrides do nothing, return a fixed value or hold the attach offer.
class RecordingHud : public VehicleHud {
public:
    std::vector<CropType> cropIcons;
    std::vector<std::pair<float, float>> fillVolumes;
    void FillVolumeBarShowHide(bool) override {}
    void UpdateFillVolume(float fillVolume, float maxCapacity) override {
        // Stored as (amount, capacity): a load of 20 in a trailer for 100 is kept as {20, 100}.
        fillVolumes.emplace_back(fillVolume, maxCapacity);
    }
    void UpdateCropIcon(CropType cropType) override { cropIcons.push_back(cropType); }
    bool IsNight() const override { return false; }
    const MethodDelegate& AttachDelegate() const override { return offer; }
    void SetAttachDelegate(const MethodDelegate& m) override { offer = m; }
    void DelegateCheck(const MethodDelegate&, bool) override {}
    void UpdateSeedIcon(CropType) override {}
    bool WorkButtonChecked() const override { return false; }
    void SetWorkButtonChecked(bool) override {}
    void UpdateWorkIcon() override {}
    void PlayAttachSound(Vector3) override {}
    MethodDelegate offer;
};

// Makes a one-second clip that moves the part up by 1. The fixture holds the same shared pointer
// as the implement's list, so a test reads the direction the controller set directly: 0 never
// played, 1 forward, -1 back.
std::shared_ptr<Animations> Clip(const char* name, GameObject* part) {
    Animationn a;
    a.animName = name;
    a.part.Reset(part);
    a.endTrans = {0, 1, 0};
    a.endTime = 1.0f;
    return std::make_shared<Animations>(a);
}

// A plough on its ground and a tower that is only a controller. A test calls Build, then Attach if
// it needs a towed implement, and then moves time on with Step or Seconds. Nothing is created
// before Build, so the pointers are null until then.
struct ImplementFixture : ::testing::Test {
    // The order of these three members matters: physics and driver are built from the world, and
    // members are destroyed in reverse order, so the world outlives both.
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
    ManualDriver driver{*world, 1.0f / 60.0f};

    GameObject* ground = nullptr;
    GameObject* towerObject = nullptr;
    TractorController* tower = nullptr;
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    WheelPhysics* wheel = nullptr;
    GameObject* hitchPoint = nullptr;
    GameObject* groundNode = nullptr;
    GameObject* cornerStart = nullptr;
    GameObject* cornerWidth = nullptr;
    GameObject* cornerHeight = nullptr;
    RecordingImplement* implement = nullptr;
    GameObject* legs = nullptr;
    GameObject* frame = nullptr;
    std::shared_ptr<Animations> moveSupport;
    std::shared_ptr<Animations> lowering;

    // Undoes a changed time scale even when a test leaves early on a failed assertion. The members
    // still exist while the destructor's body runs, so the world can be used here.
    ~ImplementFixture() override { world->SetTimeScale(1.0f); }

    // The position is set after the parent, so it is read in the parent's frame: a child at y = -1
    // under the root at y = 1 ends up at world height 0.
    static GameObject* Child(GameObject* parent, const char* name, Vector3 local = {0, 0, 0}) {
        GameObject* o = GameObject::Create(name);
        o->SetParent(parent, false);
        o->SetLocalPosition(local);
        return o;
    }

    // The ground's top face is y = 0.
    std::string groundTag = "terrain";
    // The tag above and this layer are read when Ground runs, so a test that wants other ground
    // must set them before Build.
    int groundLayer = Layers::Terrain;
    void Ground() {
        ground = GameObject::Create("ground");
        ground->SetTag(groundTag);
        ground->SetLayer(groundLayer);
        auto* box = ground->AddComponent<BoxCollider>();
        box->SetSize({100, 1, 100});
        // The box is 1 high, so a centre at -0.5 makes it reach from -1 up to 0.
        box->SetCenter({0, -0.5f, 0});
    }

    // The implement is configured inactive, as a template is, and then woken. Its ground node hangs
    // groundClearance above the ground.
    void Build(float groundClearance = 0.2f) {
        Ground();
        towerObject = GameObject::Create("tower");
        towerObject->SetTag("tractor");
        tower = towerObject->AddComponent<TractorController>();

        root = GameObject::Create("plough");
        // One unit up, so the corner nodes at local y = -1 lie exactly on the ground's top face.
        root->SetPosition({0, 1, 0});
        root->SetLayer(Layers::Implement);
        root->SetActive(false);
        body = root->AddComponent<Rigidbody>();
        // Together with the 120 of requiredHP this gives the working drag the first test expects:
        // 120 / 800 * 100 = 15.
        body->SetMass(800.0f);
        // The drag while not working. The controller has to keep this value when it wakes, because
        // StopWork must bring it back.
        body->SetDrag(0.05f);
        body->SetIsKinematic(true);
        implement = root->AddComponent<RecordingImplement>();
        implement->requiredHP = 120.0f;
        implement->vehicleType = VehicleType::Plow;
        implement->terrainLayerIndex = TerrainPaintType::Plow;
        wheel = Child(root, "wheel", {1, 0, -1})->AddComponent<WheelPhysics>();
        implement->wheelColliders.emplace_back(wheel);
        hitchPoint = Child(root, "hitch", {0, 0, 1.5f});
        hitchPoint->SetTag("implement");
        implement->inputAttacherJoint.Reset(hitchPoint);
        // The root stands at y = 1, so subtracting 1 turns the clearance into a local height: 0.2
        // becomes -0.8, which is 0.2 above the ground in the world.
        groundNode = Child(root, "groundReference", {0, groundClearance - 1.0f, 0});
        implement->groundReferenceNode.Reset(groundNode);
        // The three corners span an area 2 wide along X and 1 deep along Z: the start corner, the
        // end of the width, and the end of the height.
        cornerStart = Child(root, "start", {-1, -1, -0.5f});
        cornerWidth = Child(root, "width", {1, -1, -0.5f});
        cornerHeight = Child(root, "height", {-1, -1, 0.5f});
        implement->start.Reset(cornerStart);
        implement->width.Reset(cornerWidth);
        implement->height.Reset(cornerHeight);
        legs = Child(root, "legs");
        frame = Child(root, "frame");
        moveSupport = Clip("moveSupport", legs);
        lowering = Clip("lowering", frame);
        // Both clips are in the list, so tests can check that attaching moves only the legs and
        // that work moves only the frame.
        implement->animations = {lowering, moveSupport};
        // The controller wakes only now, with body, wheels, nodes and clips all in place. Whatever
        // it works out on waking, such as force and forceSave, depends on the values set above.
        root->SetActive(true);
    }

    // Hitched to the tower, as the tower's attach does it.
    void Attach() {
        // The tower must be set before MoveSupport. MoveSupport is a toggle: the first call
        // attaches and the next one detaches, so calling Attach twice in a row would not leave the
        // implement attached.
        implement->SetAttachedJoint(towerObject);
        implement->MoveSupport();
    }

    void Step(int frames = 1) { driver.Step(frames); }
    void Seconds(float s) { driver.Run(s); }
};

// ---- creation and brakes ----

TEST_F(ImplementFixture, FreshImplementStandsBrakedWithItsWorkingDragWorkedOut) {
    Build();
    EXPECT_EQ(wheel->BrakeTorque, 500.0f);
    EXPECT_EQ(wheel->MotorTorque, 0.000001f);
    EXPECT_EQ(implement->body.get(), body);
    EXPECT_FLOAT_EQ(implement->force, 120.0f / 800.0f * 100.0f);
    EXPECT_EQ(implement->forceSave, 0.05f);
    EXPECT_TRUE(implement->updateJointRoutine.valid());
    EXPECT_FALSE(implement->updateJointRoutine.IsRunning()) << "created, not started";
    // The tower's throttle has not been touched here. If the parked implement followed it, the
    // brake would have changed to one of the values of the towed case.
    Step(5);
    EXPECT_EQ(wheel->BrakeTorque, 500.0f) << "a parked implement does not brake by the tower's throttle";
}

// The comparison has no tolerance: a throttle of 1e-7 in either direction already releases the
// brake, while -0.0 counts as zero because it compares equal to 0.0.
TEST_F(ImplementFixture, WheelsBrakeOnlyWhileTheTowersThrottleIsExactlyZero) {
    Build();
    Attach();
    EXPECT_EQ(wheel->BrakeTorque, 0.0f) << "attaching releases the parking brake";
    struct Case {
        float throttle;
        float brake;
    };
    // The zero rows stand between the moving ones, so the brake has to go on again after each
    // release and a value left over from the row before would show.
    for (Case c : std::vector<Case>{{0.0f, 10.0f},
                                    {0.5f, 0.0f},
                                    {-0.0f, 10.0f},
                                    {-1.0f, 0.0f},
                                    {1e-7f, 0.0f},
                                    {-1e-7f, 0.0f},
                                    {0.0f, 10.0f}}) {
        tower->SetVerticalInput(c.throttle);
        Step();
        EXPECT_EQ(wheel->BrakeTorque, c.brake) << "throttle " << c.throttle;
    }
}

TEST_F(ImplementFixture, AttachAndDetachFlipTheSupportLegsAndTheParkingBrake) {
    Build();
    Attach();
    EXPECT_TRUE(implement->IsAttached());
    EXPECT_EQ(moveSupport->direct, 1) << "a clip that never played goes forward first";
    EXPECT_TRUE(moveSupport->animation.IsRunning());
    EXPECT_EQ(lowering->direct, 0) << "other clips are left alone";
    Step(10);

    // The same call that attached now detaches: it turns the clip round, drops the tower and puts
    // the parking brake on at 800, not the 500 of a fresh implement.
    implement->MoveSupport(); // detach
    EXPECT_FALSE(implement->IsAttached());
    EXPECT_EQ(implement->AttachedJoint(), nullptr) << "a detached implement forgets its tower";
    EXPECT_EQ(moveSupport->direct, -1);
    EXPECT_EQ(wheel->BrakeTorque, 800.0f);
    Step(5);
    EXPECT_EQ(wheel->BrakeTorque, 800.0f) << "no per-frame braking once detached";

    // Detaching cleared the tower, so it has to be set again before the toggle.
    implement->SetAttachedJoint(towerObject);
    implement->MoveSupport();
    EXPECT_EQ(moveSupport->direct, 1);
    EXPECT_EQ(wheel->BrakeTorque, 0.0f);
}

// ---- seed, fill unit and load ----

TEST_F(ImplementFixture, ChangeSeedCyclesGrainKindsAndPlantersAlwaysSowMaize) {
    Build();
    struct Case {
        VehicleType type;
        CropType from;
        CropType to;
    };
    // Only wheat leads to barley. Every other kind in the table, including those a seeder does not
    // sow, goes to wheat, so the cycle recovers from any of these starting values. The cultivator
    // row shows that the grain cycle is not tied to the seeder type, while a planter gives maize
    // whatever it held.
    for (Case c : std::vector<Case>{{VehicleType::Seeder, CropType::noCrop, CropType::wheat},
                                    {VehicleType::Seeder, CropType::wheat, CropType::barley},
                                    {VehicleType::Seeder, CropType::barley, CropType::wheat},
                                    {VehicleType::Seeder, CropType::maize, CropType::wheat},
                                    {VehicleType::Seeder, CropType::sugarBeet, CropType::wheat},
                                    {VehicleType::Seeder, CropType::silage, CropType::wheat},
                                    {VehicleType::Cultivator, CropType::noCrop, CropType::wheat},
                                    {VehicleType::Planter, CropType::noCrop, CropType::maize},
                                    {VehicleType::Planter, CropType::wheat, CropType::maize},
                                    {VehicleType::Planter, CropType::maize, CropType::maize}}) {
        implement->vehicleType = c.type;
        implement->cropType = c.from;
        // The result is the new crop as an int, and the controller's own field must agree with it.
        EXPECT_EQ(implement->ChangeSeed(), static_cast<int>(c.to))
            << "type " << static_cast<int>(c.type) << " from " << static_cast<int>(c.from);
        EXPECT_EQ(implement->cropType, c.to);
    }
}

// Adds what a load needs: a canvas with the recording HUD and the fill textures, and a trailer
// with a load mesh. Tests call BuildTrailer in place of Build.
struct LoadFixture : ImplementFixture {
    GameObject* canvas = nullptr;
    RecordingHud* hud = nullptr;
    FillTypeTextures* textures = nullptr;
    GameObject* load = nullptr;
    MeshRenderer* loadRenderer = nullptr;
    // The texture the load starts with. It is in neither slot of the fill textures, so a test can
    // tell an untouched load from one that was given a texture.
    std::shared_ptr<Texture2D> ownTexture = std::make_shared<Texture2D>(2, 2);

    void BuildTrailer() {
        canvas = GameObject::Create("Canvas");
        hud = canvas->AddComponent<RecordingHud>();
        textures = canvas->AddComponent<FillTypeTextures>();
        // Slot 0 is expected for wheat and barley, slot 1 for maize and silage.
        textures->fillTypeTextures = {std::make_shared<Texture2D>(2, 2), std::make_shared<Texture2D>(2, 2)};
        Build();
        // Build has already woken the implement as a plough. It is put to sleep again while it
        // becomes a trailer, so that the display component wakes with its load node already set.
        root->SetActive(false);
        implement->vehicleType = VehicleType::Trailer;
        implement->fillUnitCapacity = 100.0f;
        load = Child(root, "load");
        load->AddComponent<MeshFilter>()->SetMesh(Meshes::Box({2, 1, 3}));
        loadRenderer = load->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>();
        material->SetTexture("_MainTex", ownTexture);
        loadRenderer->SetSharedMaterial(material);
        auto* display = root->AddComponent<FillVolumeController>();
        display->fillVolume.Reset(load);
        root->SetActive(true);
    }
    Texture2D* LoadTexture() { return loadRenderer->material()->GetTexture("_MainTex"); }
};

// The stored amount is clamped to 0 ... 100, so -5 becomes 0 and 150 becomes 100. NaN must be
// caught as well: it compares false with everything, so a plain pair of range checks could let it
// through.
TEST_F(LoadFixture, FillUnitStaysWithinItsCapacityAndShowsOnlyALoad) {
    BuildTrailer();
    struct Case {
        float set;
        float stored;
        bool shown;
    };
    // Loads and empties follow each other, so the load object has to be switched both on and off
    // again within one run.
    for (Case c : std::vector<Case>{{50.0f, 50.0f, true},
                                    {-5.0f, 0.0f, false},
                                    {150.0f, 100.0f, true},
                                    {0.0f, 0.0f, false},
                                    {std::numeric_limits<float>::quiet_NaN(), 0.0f, false},
                                    {100.0f, 100.0f, true}}) {
        implement->SetFillUnit(c.set);
        EXPECT_EQ(implement->FillUnit(), c.stored) << "set " << c.set;
        EXPECT_EQ(load->activeSelf(), c.shown) << "set " << c.set;
    }
}

// Two conditions must hold together: the implement is towed, and the player sits in the towing
// vehicle. The amounts 40, 30 and 20 differ, so the single record shows which call got through.
TEST_F(LoadFixture, HudHearsOfTheLoadOnlyWhileThePlayerDrivesTheTower) {
    BuildTrailer();
    implement->SetFillUnit(40.0f);
    EXPECT_TRUE(hud->fillVolumes.empty()) << "not towed";

    Attach();
    implement->SetFillUnit(30.0f);
    EXPECT_TRUE(hud->fillVolumes.empty()) << "towed by a vehicle nobody drives";

    tower->isEntered = true;
    implement->cropType = CropType::barley;
    implement->SetFillUnit(20.0f);
    // One call to SetFillUnit gives exactly one bar update and one icon update, and nothing from
    // the two earlier calls is sent late.
    ASSERT_EQ(hud->fillVolumes.size(), 1u);
    EXPECT_EQ(hud->fillVolumes[0], std::make_pair(20.0f, 100.0f));
    ASSERT_EQ(hud->cropIcons.size(), 1u);
    EXPECT_EQ(hud->cropIcons[0], CropType::barley);
}

TEST_F(LoadFixture, TrailerCropPicksTheLoadTextureByKind) {
    BuildTrailer();
    Texture2D* grain = textures->fillTypeTextures[0].get();
    Texture2D* maize = textures->fillTypeTextures[1].get();
    struct Case {
        CropType crop;
        Texture2D* texture;
    };
    // sugarBeet and noCrop have no texture of their own: the load keeps the one it had.
    for (Case c : std::vector<Case>{{CropType::sugarBeet, ownTexture.get()},
                                    {CropType::wheat, grain},
                                    {CropType::noCrop, grain},
                                    {CropType::maize, maize},
                                    {CropType::sugarBeet, maize},
                                    {CropType::barley, grain},
                                    {CropType::silage, maize}}) {
        implement->SetTrailerCropType(c.crop);
        EXPECT_EQ(implement->TrailerCropType(), c.crop);
        EXPECT_EQ(implement->cropType, c.crop) << "the crop icon follows the load";
        EXPECT_EQ(LoadTexture(), c.texture) << "crop " << static_cast<int>(c.crop);
    }
}

// ---- hitch height and pitch ----

TEST_F(ImplementFixture, CheckForHeightReportsTheEndOfTravelIncludingTheEqualCases) {
    // While lowering, the end is reported at or below 0.2 and also at exactly 0.8. While raising
    // it is reported at or above 0.8 and also at exactly 0.2. Beyond the opposite end, such as 0.9
    // while lowering, the arms may still move.
    Build();
    implement->minHeight = 0.2f;
    implement->maxHeight = 0.8f;
    // A hitch point straight in the tower's frame, so that the heights compare exactly.
    GameObject* tractor = GameObject::Create("tractorFrame");
    GameObject* hitch = Child(tractor, "hitch");
    implement->inputAttacherJoint.Reset(hitch);
    struct Case {
        bool lower;
        float h;
        bool reached;
    };
    for (Case c : std::vector<Case>{{true, 0.5f, false},
                                    {true, 0.8f, true}, // exactly at the top while lowering
                                    {true, 0.9f, false},
                                    {true, 0.2f, true},
                                    {true, 0.1f, true},
                                    {false, 0.5f, false},
                                    {false, 0.2f, true}, // exactly at the bottom while raising
                                    {false, 0.1f, false},
                                    {false, 0.8f, true},
                                    {false, 0.9f, true}}) {
        // The tractor frame stands unmoved at the origin, so this local height is also the height
        // the check compares, with no rounding from a transform in between.
        hitch->SetLocalPosition({0, c.h, 0});
        EXPECT_EQ(implement->CheckForHeight(c.lower, tractor), c.reached)
            << (c.lower ? "lowering" : "raising") << " at " << c.h;
    }
}

// The lower pitch limit runs in a straight line from lowerRot to upperRot as the hitch goes from
// minHeight to maxHeight. At 0.5 the share is 0.3 / 0.6 = 0.5, which gives -10 + 0.5 * 30 = 5.
// Heights outside the range are held at its ends.
TEST_F(ImplementFixture, PitchWindowFollowsTheHitchHeightAndKeepsTheLimitsSoftness) {
    Build();
    implement->minHeight = 0.2f;
    implement->maxHeight = 0.8f;
    implement->lowerRot = -10.0f;
    implement->upperRot = 20.0f;
    auto* j = root->AddComponent<ConfigurableJoint>();
    // Only the low limit gets a bounciness of 0.3 and a contact distance of 0.2, so finding them
    // on the high limit shows that they were carried over when the limits were rewritten.
    j->SetLowAngularXLimit({-3.0f, 0.3f, 0.2f});
    GameObject* tractor = GameObject::Create("tractorFrame");
    struct Case {
        float h;
        float low;
    };
    for (Case c :
         std::vector<Case>{{0.5f, 5.0f}, {0.2f, -10.0f}, {0.0f, -10.0f}, {0.8f, 20.0f}, {1.5f, 20.0f}}) {
        hitchPoint->SetPosition({0, c.h, 1.5f});
        implement->CheckForHeight(true, tractor);
        EXPECT_NEAR(j->lowAngularXLimit().limit, c.low, 1e-4f) << "at " << c.h;
        // The two limits stay 0.1 apart, so the joint holds the implement at nearly one pitch for
        // each height.
        EXPECT_NEAR(j->highAngularXLimit().limit, c.low + 0.1f, 1e-4f) << "at " << c.h;
        EXPECT_EQ(j->highAngularXLimit().bounciness, 0.3f);
        EXPECT_EQ(j->highAngularXLimit().contactDistance, 0.2f);
        EXPECT_EQ(j->lowAngularXLimit().bounciness, 0.3f);
    }
}

TEST_F(ImplementFixture, CheckForHeightWithoutAJointOrAHeightRangeStaysSafe) {
    Build();
    GameObject* tractor = GameObject::Create("tractorFrame");
    // With both ends at 0.4 and the hitch there too, the share of the range would be 0 / 0, which
    // is NaN and would end up in the joint's limits.
    implement->minHeight = implement->maxHeight = 0.4f; // broken template: no range
    auto* j = root->AddComponent<ConfigurableJoint>();
    hitchPoint->SetPosition({0, 0.4f, 1.5f});
    EXPECT_TRUE(implement->CheckForHeight(true, tractor));
    EXPECT_FALSE(std::isnan(j->lowAngularXLimit().limit));
    EXPECT_TRUE(implement->CheckForHeight(false, nullptr)) << "no tower: the arms stop";
}

// ---- work ----

TEST_F(ImplementFixture, WorkingSetsTheDragAndPlaysTheLoweringClip) {
    Build();
    Attach();
    implement->StartWork();
    EXPECT_TRUE(implement->isActive);
    // The drag is 15 while working, and StopWork puts the saved 0.05 back.
    EXPECT_FLOAT_EQ(body->drag(), implement->force);
    EXPECT_EQ(lowering->direct, 1);
    // The legs' clip is still at the 1 that Attach gave it; StartWork must not turn it.
    EXPECT_EQ(moveSupport->direct, 1) << "only the lowering clip";
    Step(3);
    implement->StopWork();
    EXPECT_FALSE(implement->isActive);
    EXPECT_EQ(body->drag(), 0.05f);
    EXPECT_EQ(lowering->direct, -1);
}

TEST_F(ImplementFixture, PartsMoveOnlyWhileWorkingAttached) {
    Build();
    GameObject* fan = Child(root, "fan");
    AnimationNodes spin;
    spin._part.Reset(fan);
    spin.rotating = true;
    spin.rotSpeed = 90.0f;
    spin.rotAxis = {0, 1, 0};
    implement->animationNodes.push_back(spin);
    // Taken as a copy before any frame has run, so both checks compare with the true starting
    // pose.
    const Quaternion rest = fan->localRotation();

    Attach();
    Step(5);
    EXPECT_EQ(fan->localRotation(), rest) << "attached, not working";
    implement->StartWork();
    Step(5);
    EXPECT_NE(fan->localRotation(), rest);
}

// An implement already at work under a driven tower, which is the state in which the pass paints.
struct WorkPassFixture : ImplementFixture {
    void Working(float groundClearance = 0.2f) {
        Build(groundClearance);
        Attach();
        // Must come before StartWork: the first step runs inside that call, and without a driver
        // it would paint nothing.
        tower->isEntered = true;
        Step();
        implement->StartWork();
    }
};

// A step comes at the first frame on which 0.1 s have passed, so a gap can be up to one frame of
// 1/60 s too long but not too short. Gaps of exactly six frames give 1 + 10 = 11 paints in a
// second; late frames can bring that down to 10.
TEST_F(WorkPassFixture, PaintsTheWorkAreaAtOnceAndThenEveryTenthOfASecond) {
    Working();
    ASSERT_EQ(implement->paints.size(), 1u) << "the first step runs when work starts";
    Seconds(1.0f);
    const auto& p = implement->paints;
    ASSERT_GE(p.size(), 10u);
    ASSERT_LE(p.size(), 11u);
    for (size_t i = 1; i < p.size(); ++i) {
        const float gap = p[i].time - p[i - 1].time;
        EXPECT_GE(gap, 0.1f - 1e-4f) << "step " << i;
        EXPECT_LE(gap, 0.1f + 1.0f / 60.0f + 1e-4f) << "step " << i;
    }
    EXPECT_EQ(p[0].paint, TerrainPaintType::Plow);
    // The area is made of world positions. The body is kinematic and was not moved, so the corners
    // are still where they were at the first step.
    EXPECT_EQ(p[0].area.start, cornerStart->position());
    EXPECT_EQ(p[0].area.width, cornerWidth->position());
    EXPECT_EQ(p[0].area.height, cornerHeight->position());
}

// StopWork does not have to end the waiting pass itself: the pass finds isActive false when its
// wait is over and leaves without painting.
TEST_F(WorkPassFixture, EndsAtItsNextStepAfterStopWork) {
    Working();
    Seconds(0.25f);
    const size_t before = implement->paints.size();
    implement->StopWork();
    Seconds(1.0f);
    EXPECT_EQ(implement->paints.size(), before);

    implement->StartWork(); // a new pass
    // Steps fall at 0, 0.1 ... 0.5, six in all. Asking for five leaves room for gaps that run a
    // frame long.
    Seconds(0.55f);
    EXPECT_GE(implement->paints.size(), before + 5);
}

TEST_F(WorkPassFixture, AQuickStopAndRestartLeavesOnePass) {
    Working();
    // The next step is due at about 0.2 s. Stopping at 0.15 s and waiting two frames, about 0.18 s
    // in all, leaves the old pass still asleep when work starts again, which is when it could wake
    // to a true isActive and carry on beside the new one.
    Seconds(0.15f);
    implement->StopWork();
    Step(2); // the old pass still waits for its step
    implement->StartWork();
    // The immediate step of the restart is dropped here, so one pass makes about 10 paints in the
    // second that follows, and two would make about 20.
    implement->paints.clear();
    Seconds(1.0f);
    EXPECT_LE(implement->paints.size(), 11u) << "two passes would paint twice as often";
    EXPECT_GE(implement->paints.size(), 9u);
}

TEST_F(WorkPassFixture, HeadingIsTheImplementsWorldYaw) {
    Working();
    root->SetRotation(Quaternion::Euler(0, 90, 0));
    // Drops the step made at yaw 0 when work started, so only steps after the turn are looked at.
    implement->paints.clear();
    Seconds(0.2f);
    ASSERT_FALSE(implement->paints.empty());
    EXPECT_NEAR(implement->paints.back().heading, 90.0f, 1e-3f);
}

TEST_F(WorkPassFixture, PausedTimeMakesNoSteps) {
    Working();
    world->SetTimeScale(0.0f);
    const size_t before = implement->paints.size();
    Seconds(1.0f);
    EXPECT_EQ(implement->paints.size(), before);
    world->SetTimeScale(1.0f);
    Seconds(0.3f);
    EXPECT_GT(implement->paints.size(), before);
}

// Whether someone drives is asked at each step, not only when work starts. The pass must outlive
// the empty seat, since nothing calls StartWork again here.
TEST_F(WorkPassFixture, LeavingTheTowerSkipsPaintingButKeepsThePassRunning) {
    Working();
    tower->isEntered = false;
    implement->paints.clear();
    Seconds(0.5f);
    EXPECT_TRUE(implement->paints.empty());
    tower->isEntered = true;
    Seconds(0.3f);
    EXPECT_FALSE(implement->paints.empty()) << "painting resumes while work is on";
}

TEST_F(WorkPassFixture, RaisedImplementWorksWithoutMarkingTheGround) {
    Working(0.6f); // reference node more than 0.5 above the ground
    // The list was not cleared, so this also covers the step made at once when work started.
    Seconds(0.5f);
    EXPECT_TRUE(implement->paints.empty());
    EXPECT_TRUE(implement->isActive);
    // Moves the node to 0.4 above the ground, below the 0.5 limit. The height is measured again at
    // each step, so painting begins without a new StartWork.
    groundNode->SetLocalPosition({0, 0.4f - 1.0f, 0}); // lowered again
    Seconds(0.3f);
    EXPECT_FALSE(implement->paints.empty());
}

// The ground needs both the tag and the layer: each failing row changes just one of the two.
TEST_F(WorkPassFixture, OnlyTheTerrainsColliderCountsAsGround) {
    struct Case {
        const char* tag;
        int layer;
        bool paints;
    };
    for (Case c : std::vector<Case>{{"terrain", Layers::Terrain, true},
                                    {"Untagged", Layers::Terrain, false},
                                    {"terrain", Layers::Default, false}}) {
        SCOPED_TRACE(c.tag);
        // Working builds the ground, so tag and layer have to be set before it.
        groundTag = c.tag;
        groundLayer = c.layer;
        Working();
        implement->paints.clear();
        Seconds(0.5f);
        EXPECT_EQ(!implement->paints.empty(), c.paints) << "layer " << c.layer;
        implement->StopWork();
        // The next row builds everything anew. An old ground left in place would still lie under
        // the new implement, and the proper terrain of the first row would then make the failing
        // rows paint.
        Destroy(root);
        Destroy(ground);
        Destroy(towerObject);
        Step();
    }
}

TEST_F(WorkPassFixture, SowingPassAndDetachedPassPaintNothing) {
    Working();
    implement->StopWork();
    // Ten frames are about 0.17 s, longer than one wait of 0.1 s, so the ordinary pass has ended
    // before the flag goes up again.
    Step(10);
    // The flag is set by hand because StartWork would start an ordinary pass, whose paints would
    // hide what the sow pass does.
    implement->isActive = true;
    implement->StartRoutine(implement->UpdateTerrain(true));
    implement->paints.clear();
    Seconds(0.5f);
    EXPECT_TRUE(implement->paints.empty()) << "sow pass";

    implement->StopWork();
    Step(10);
    implement->StartWork();
    // The tower goes after work has started, so the pass is already running when it finds no
    // vehicle. The clear below removes the step made while it was still attached.
    implement->SetAttachedJoint(nullptr);
    implement->paints.clear();
    Seconds(0.5f);
    EXPECT_TRUE(implement->paints.empty()) << "no tower";
}

// Being active and low over proper terrain is not enough to paint: the vehicle type decides too.
// The cutting work goes on, so isActive must stay true for the headers.
TEST_F(WorkPassFixture, HeadersCutWithoutMarkingTheGroundTheyPass) {
    // A header lowered onto the terrain must leave the ground firm for the harvester's own wheels.
    struct Case {
        VehicleType kind;
        bool paints;
    };
    for (Case c : std::vector<Case>{{VehicleType::Plow, true},
                                    {VehicleType::Cultivator, true},
                                    {VehicleType::Planter, true},
                                    {VehicleType::Cutter, false},
                                    {VehicleType::MaizeCutter, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Working();
        implement->StopWork();
        Step(10);
        implement->vehicleType = c.kind;
        // The same paint for each kind, so a difference between the rows can only come from the
        // vehicle type.
        implement->terrainLayerIndex = TerrainPaintType::Cultivator;
        // Cleared before StartWork, not after it, so a header that marks the ground in its
        // immediate first step fails as well.
        implement->paints.clear();
        implement->StartWork();
        Seconds(0.5f);
        EXPECT_EQ(!implement->paints.empty(), c.paints);
        EXPECT_TRUE(implement->isActive) << "the header still works";
        implement->StopWork();
        Destroy(root);
        Destroy(ground);
        Destroy(towerObject);
        Step();
    }
}

// ---- the drawbar anchor ----

TEST_F(ImplementFixture, TrailerJointAnchorFollowsItsHitchPointUntilTheJointGoes) {
    Build();
    // The tag decides whether the anchor is moved: "trailer" makes this hitch point a drawbar, and
    // Build's "implement" would leave the anchor alone.
    hitchPoint->SetTag("trailer");
    auto* j = root->AddComponent<ConfigurableJoint>();
    Attach();
    implement->StopWork(); // the tower's attach stops work, which starts the follow routine
    EXPECT_EQ(implement->joint.get(), j);
    EXPECT_EQ(j->anchor(), Vector3(0, 0, 1.5f));
    // Only the hitch point moves, and one frame later the anchor must be there too, so it is
    // copied each frame and not just once at the start.
    hitchPoint->SetLocalPosition({0, 0.2f, 1.7f});
    Step();
    EXPECT_EQ(j->anchor(), Vector3(0, 0.2f, 1.7f));

    // A copy of the routine's handle, kept because the controller puts a new one in its field once
    // the joint is gone. The fresh one is created but not started, ready for the next joint.
    Routine first = implement->updateJointRoutine;
    Destroy(j);
    Step(3);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(implement->updateJointRoutine == first) << "replaced by a fresh instance";
    EXPECT_FALSE(implement->updateJointRoutine.IsRunning());

    auto* again = root->AddComponent<ConfigurableJoint>();
    // StartWork, like StopWork, looks the joint up again and starts the follow routine, so the
    // controller does not hold on to the destroyed joint.
    implement->StartWork();
    Step();
    EXPECT_EQ(implement->joint.get(), again);
    EXPECT_EQ(again->anchor(), Vector3(0, 0.2f, 1.7f));
}

TEST_F(ImplementFixture, MountedImplementsJointAnchorIsLeftAlone) {
    Build();
    auto* j = root->AddComponent<ConfigurableJoint>();
    // Differs from the hitch point's (0, 0, 1.5), so an anchor that was overwritten would show.
    j->SetAnchor({0, 0.3f, 0});
    Attach();
    implement->StartWork();
    Step(3);
    EXPECT_EQ(implement->joint.get(), j);
    EXPECT_EQ(j->anchor(), Vector3(0, 0.3f, 0)) << "\"implement\" hitch points are not drawbars";
}

// ---- the towing vehicle's node down a chain of trailers ----

// A plough with a rear hitch, and two trailers: B coupled behind it, C behind B while B stood alone.
struct ChainFixture : ImplementFixture {
    // The parts of one trailer that the tests look at: its drawbar in front, its controller, and
    // the hitch behind that can carry the next trailer.
    struct Trailer {
        GameObject* root = nullptr;
        GameObject* hitch = nullptr;
        RecordingImplement* controller = nullptr;
        AttacherJoint* rear = nullptr;
    };
    Trailer b, c;
    AttacherJoint* rear = nullptr;

    // Made asleep and woken last, like the plough, so the controller and the rear hitch find their
    // nodes set. The drawbar sits 2 in front of the root and the rear hitch 2 behind it.
    Trailer MakeTrailer(const char* name, Vector3 at) {
        Trailer t;
        t.root = GameObject::Create(name);
        t.root->SetPosition(at);
        t.root->SetActive(false);
        auto* rb = t.root->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        t.controller = t.root->AddComponent<RecordingImplement>();
        t.controller->vehicleType = VehicleType::Trailer;
        t.hitch = Child(t.root, "drawbar", {0, 0, 2});
        t.hitch->SetTag("trailer");
        t.controller->inputAttacherJoint.Reset(t.hitch);
        t.rear = t.root->AddComponent<AttacherJoint>();
        t.rear->attacherJoint.Reset(Child(t.root, "rearHitch", {0, 0, -2}));
        t.root->SetActive(true);
        return t;
    }

    void BuildChain() {
        Build();
        rear = root->AddComponent<AttacherJoint>();
        rear->attacherJoint.Reset(Child(root, "rearHitch", {0, 0, -2}));
        b = MakeTrailer("trailerB", {0, 1, -10});
        c = MakeTrailer("trailerC", {0, 1, -20});
        // The coupling is written straight into the fields, with no attach call and no joint. Each
        // hitch names the trailer directly behind it and also lists it, so before the test the
        // plough lists only B, and B lists only C.
        rear->attachedObject.Reset(b.hitch);
        rear->_attachedObjects.emplace_back(b.hitch);
        b.rear->attachedObject.Reset(c.hitch);
        b.rear->_attachedObjects.emplace_back(c.hitch);
    }
};

// Setting the tower on the plough passes it on through the lists to B and C. On the way B's list
// is moved to the plough's, which goes from {B} to {B, C} while B's becomes empty.
TEST_F(ChainFixture, TheTowersNodeTravelsToTheEndOfTheChainAndTheChainGathersBehindTheFirst) {
    BuildChain();
    implement->SetAttachedJoint(towerObject);
    EXPECT_EQ(b.controller->AttachedJoint(), towerObject);
    EXPECT_EQ(c.controller->AttachedJoint(), towerObject);
    ASSERT_EQ(rear->_attachedObjects.size(), 2u) << "the trailer behind handed its chain over";
    EXPECT_EQ(rear->_attachedObjects[1].get(), c.hitch);
    EXPECT_TRUE(b.rear->_attachedObjects.empty());

    implement->MoveSupport(); // attach
    // The second toggle clears the tower on all three. C must still be reached, although it is no
    // longer in B's list but in the plough's.
    implement->MoveSupport(); // detach: nothing pulls the chain any more
    EXPECT_EQ(implement->AttachedJoint(), nullptr);
    EXPECT_EQ(b.controller->AttachedJoint(), nullptr);
    EXPECT_EQ(c.controller->AttachedJoint(), nullptr);
}

TEST_F(ChainFixture, AChainThatLeadsBackToItselfEnds) {
    BuildChain();
    // Closes the ring plough, B, C, plough. Passing the tower on without noticing a controller
    // already visited would never come to an end.
    c.rear->_attachedObjects.emplace_back(hitchPoint); // C lists the plough again
    implement->SetAttachedJoint(towerObject);
    EXPECT_EQ(c.controller->AttachedJoint(), towerObject);
    EXPECT_EQ(implement->AttachedJoint(), towerObject);
}

// The joint sits on the root, while this second controller sits on a child. It has to look upwards
// for the joint, and the anchor it sets belongs to the root's body.
TEST_F(ImplementFixture, ControllerBelowTheJointedBodyFindsTheJointAbove) {
    Build();
    GameObject* headerPart = Child(root, "header", {0, 0, 0});
    root->SetActive(false);
    auto* j = root->AddComponent<ConfigurableJoint>();
    auto* part = headerPart->AddComponent<RecordingImplement>();
    GameObject* drawbar = Child(headerPart, "drawbar", {0, 0.5f, 2});
    // A second tag that counts as a drawbar, so the anchor is expected to follow this hitch point
    // as well.
    drawbar->SetTag("trailerLow");
    part->inputAttacherJoint.Reset(drawbar);
    root->SetActive(true);
    // Nothing is attached here; StopWork alone is enough to find the joint and set the anchor,
    // even before a frame has run.
    part->StopWork();
    EXPECT_EQ(part->joint.get(), j);
    // The header part lies at the root's origin without rotation, so the drawbar's local position
    // is the same in the root's frame.
    EXPECT_EQ(j->anchor(), Vector3(0, 0.5f, 2));
}

} // namespace
