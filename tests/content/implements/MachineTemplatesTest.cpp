// The machine templates built on their own: each implement is wired the way the hitch code and the
// work pass need it (hitch point tag, its body two levels up, heights, work area, load display, rear
// hitch, wheels with their parked brake, support legs), the harvesters carry their tank and header
// mount, and every mounted implement and header can be lowered into the ground and raised clear of it
// by the arms it hangs on.
#include "content/implements/ImplementTemplates.h"
#include "content/vehicles/HarvesterTemplates.h"
#include "content/vehicles/TractorTemplates.h"

#include "game/fields/ImplementController.h"
#include "game/fields/TrailerTipping.h"
#include "game/fields/SoilClearing.h"
#include "game/fields/Sower.h"
#include "game/fillvolume/FillVolumeController.h"
#include "game/specializations/ObjectTags.h"
#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/AttacherJoint.h"
#include "game/vehicles/TopArmController.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelPhysics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace engine;

namespace {

enum class Hitch { Mounted, Drawbar, Header };

struct MachineCase {
    const char* name;
    const Template& (*get)();
    VehicleType type;
    const char* tag;
    Hitch hitch;
    bool works;     // the work button is offered: a work area and a working drag
    bool showsLoad; // a load display
    bool rearHitch;
    bool wheels;
    bool loadsBales = false; // the work button runs a bale loader, with no work area of its own
    bool tips = false;       // the work button tips the box at a sell point, with no work area either
};
void PrintTo(const MachineCase& c, std::ostream* os) {
    *os << c.name;
}

const MachineCase kMachines[] = {
    {"Plough", &farming::PloughTemplate, VehicleType::Plow, "implement", Hitch::Mounted, true, false, false,
     false},
    {"Cultivator", &farming::CultivatorTemplate, VehicleType::Cultivator, "implement", Hitch::Mounted, true,
     false, false, false},
    {"Planter", &farming::PlanterTemplate, VehicleType::Planter, "implement", Hitch::Mounted, true, false,
     false, false},
    {"BeetDrill", &farming::BeetDrillTemplate, VehicleType::Planter, "implement", Hitch::Mounted, true, false,
     false, false},
    {"Seeder", &farming::SeederTemplate, VehicleType::Seeder, "trailerLow", Hitch::Drawbar, true, false,
     false, true},
    {"TippingTrailer", &farming::TippingTrailerTemplate, VehicleType::Trailer, "trailer", Hitch::Drawbar,
     false, true, true, true, false, true},
    {"SecondTrailer", &farming::SecondTrailerTemplate, VehicleType::Trailer, "trailer", Hitch::Drawbar, false,
     true, false, true, false, true},
    {"BaleTrailer", &farming::BaleTrailerTemplate, VehicleType::BaleTrailer, "trailerLow", Hitch::Drawbar,
     false, false, false, true, true},
    {"Baler", &farming::BalerTemplate, VehicleType::Baler, "trailerLow", Hitch::Drawbar, true, false, false,
     true},
    {"GrainHeader", &farming::GrainHeaderTemplate, VehicleType::Cutter, "cutter", Hitch::Header, true, false,
     false, false},
    {"MaizeHeader", &farming::MaizeHeaderTemplate, VehicleType::MaizeCutter, "cutter", Hitch::Header, true,
     false, false, false},
};

class Headless : public ::testing::Test {
protected:
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
    ManualDriver driver{*world, 1.0f / 60.0f};

    void Ground() {
        GameObject* ground = GameObject::Create("ground");
        auto* box = ground->AddComponent<BoxCollider>();
        box->SetSize({200, 1, 200});
        box->SetCenter({0, -0.5f, 0});
    }
};

class MachineTemplates : public Headless, public ::testing::WithParamInterface<MachineCase> {};

int ClipsNamed(const ImplementController& ic, std::string_view name) {
    int n = 0;
    for (const auto& clip : ic.animations)
        if (clip && clip->_anim.animName == name && clip->_anim.part) ++n;
    return n;
}

TEST_P(MachineTemplates, AreWiredTheWayTheHitchAndTheWorkPassNeed) {
    const MachineCase& c = GetParam();
    Ground();
    GameObject* root = Instantiate(c.get(), {0, 0, 0});
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), c.name);
    ImplementController* ic = root->GetComponent<ImplementController>();
    ASSERT_NE(ic, nullptr);
    EXPECT_EQ(ic->vehicleType, c.type);
    EXPECT_FALSE(ic->implementName.empty());
    EXPECT_EQ(ic->CanWork, c.works || c.loadsBales || c.tips);
    // A tipper's box is a part of its own, the load inside it, so the load tips with it.
    if (c.tips) {
        const auto* tipper = root->GetComponent<TrailerTipping>();
        ASSERT_NE(tipper, nullptr);
        ASSERT_NE(tipper->box.get(), nullptr);
        const auto* load = root->GetComponent<FillVolumeController>();
        ASSERT_NE(load, nullptr);
        EXPECT_TRUE(load->fillVolume->transform()->IsChildOf(tipper->box->transform()));
    } else {
        EXPECT_EQ(root->GetComponent<TrailerTipping>(), nullptr);
    }
    Rigidbody* body = root->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(ic->body.get(), body) << "the controller found no body when it woke";
    EXPECT_LT(ic->minHeight, ic->maxHeight);

    // The hitch point: tagged, solid (the rear hitches' search leaves triggers out), its grandparent the
    // body; the root carries the controller.
    GameObject* hitch = ic->inputAttacherJoint.get();
    ASSERT_NE(hitch, nullptr);
    EXPECT_EQ(hitch->tag(), c.tag);
    ASSERT_NE(hitch->transform()->parent(), nullptr);
    EXPECT_EQ(hitch->transform()->parent()->parent(), root->transform());
    // The couplings anchor their joints at the hitch point's local position, taken as the body's frame.
    EXPECT_LT(Vector3::Distance(hitch->transform()->localPosition(),
                                root->transform()->InverseTransformPoint(hitch->transform()->position())),
              1e-4f);
    const Collider* hitchCollider = hitch->GetComponent<BoxCollider>();
    ASSERT_NE(hitchCollider, nullptr);
    EXPECT_FALSE(hitchCollider->isTrigger());
    EXPECT_EQ(hitchCollider->attachedRigidbody(), body);
    EXPECT_EQ(hitch->transform()->root(), root->transform());

    if (c.hitch == Hitch::Mounted) {
        ASSERT_NE(ic->topArm.get(), nullptr) << "the tractor's top link has nothing to reach for";
        EXPECT_GT(ic->topArm->transform()->position().y, hitch->transform()->position().y + 0.4f);
    }
    // Mounted implements and headers stand on legs, trailed ones on a jack under the drawbar.
    EXPECT_GE(ClipsNamed(*ic, WellKnownNames::moveSupportAnimation), 1) << "nothing it stands on folds away";

    if (c.works) {
        for (const auto* node : {&ic->start, &ic->width, &ic->height, &ic->groundReferenceNode})
            EXPECT_NE(node->get(), nullptr);
        EXPECT_GT(ic->requiredHP, 0.0f);
        EXPECT_GT(ic->force, 0.0f) << "no working drag";
        EXPECT_GT(ic->maxWorkMagnitude, 0.0f);
        // The work area spans the working width across and some length along.
        if (ic->start && ic->width && ic->height) {
            EXPECT_GT(
                Vector3::Distance(ic->start->transform()->position(), ic->width->transform()->position()),
                1.0f);
            EXPECT_GT(
                Vector3::Distance(ic->start->transform()->position(), ic->height->transform()->position()),
                0.3f);
        }
    }

    FillVolumeController* load = root->GetComponent<FillVolumeController>();
    if (c.showsLoad) {
        ASSERT_NE(load, nullptr);
        EXPECT_GT(ic->fillUnitCapacity, 0.0f);
        ASSERT_NE(load->fillVolume.get(), nullptr);
        EXPECT_FALSE(load->fillVolume->activeSelf()) << "an empty trailer shows a load";
        EXPECT_GT(load->maxheight, 0.3f) << "the load mesh is flat";
        // Half full shows, and the cut heap stays inside the box.
        ic->SetFillUnit(ic->fillUnitCapacity * 0.5f);
        EXPECT_TRUE(load->fillVolume->activeSelf());
        const Mesh* cut = load->fillVolume->GetComponent<MeshFilter>()->mesh.get();
        ASSERT_NE(cut, nullptr);
        float top = 0;
        for (const Vector3& v : cut->vertices())
            top = std::fmax(top, v.y);
        EXPECT_NEAR(top, load->maxheight * 0.5f, 0.05f);
    } else {
        EXPECT_EQ(load, nullptr);
    }

    AttacherJoint* rear = root->GetComponent<AttacherJoint>();
    if (c.rearHitch) {
        ASSERT_NE(rear, nullptr);
        ASSERT_NE(rear->attacherJoint.get(), nullptr);
        EXPECT_EQ(rear->attacherJoint->gameObject()->tag(), "trailer");
        EXPECT_EQ(rear->inputAttacherJoint.get(), hitch->transform());
        // A collider there would be offered to a towing vehicle as a drawbar of its own.
        EXPECT_EQ(rear->attacherJoint->gameObject()->GetComponent<Collider>(), nullptr);
        EXPECT_LT(rear->attacherJoint->localPosition().z, hitch->transform()->localPosition().z - 3.0f);
    } else {
        EXPECT_EQ(rear, nullptr);
    }

    if (c.wheels) {
        ASSERT_FALSE(ic->wheelColliders.empty());
        for (const auto& w : ic->wheelColliders) {
            ASSERT_TRUE(w);
            EXPECT_EQ(w->BrakeTorque, 500.0f) << "a parked trailer rolls away";
            EXPECT_EQ(w->attachedRigidbody(), body);
        }
    } else {
        EXPECT_TRUE(ic->wheelColliders.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Farm, MachineTemplates, ::testing::ValuesIn(kMachines),
                         [](const auto& info) { return std::string(info.param.name); });

// The hitch arms of the vehicles that carry mounted implements or headers.
struct ArmCase {
    const char* name;
    const Template& (*get)();
    bool lowersWithLargerAngles; // a harvester's header mount
};
const ArmCase kArms[] = {
    {"SmallTractor", &farming::SmallTractorTemplate, false},
    {"LargeTractor", &farming::LargeTractorTemplate, false},
    {"CombineHarvester", &farming::CombineHarvesterTemplate, true},
};

// The arm end's height in the vehicle's frame with the arm turned to `degrees`.
float ArmEndHeight(TractorController& tc, float degrees) {
    tc.BottomArmBack->SetLocalEulerAngles({degrees, 0, 0});
    return tc.transform()->InverseTransformPoint(tc.attacherJointBack->position()).y;
}

TEST_F(Headless, HitchArmsCarryTheirHitchPointAndReachEveryImplementsWorkAndTransportHeight) {
    for (const ArmCase& a : kArms) {
        SCOPED_TRACE(a.name);
        GameObject* root = Instantiate(a.get(), {0, 0, 0});
        TractorController* tc = root->GetComponent<TractorController>();
        ASSERT_NE(tc, nullptr);
        ASSERT_TRUE(tc->BottomArmBack && tc->attacherJointBack);
        EXPECT_EQ(tc->attacherJointBack->parent(), tc->BottomArmBack.get())
            << "the hitch point does not move with the arms";
        const float low = std::fmin(tc->BottomBackMinRot, tc->BottomBackMaxRot);
        const float high = std::fmax(tc->BottomBackMinRot, tc->BottomBackMaxRot);
        ASSERT_LT(low, high);
        const float lowest = ArmEndHeight(*tc, a.lowersWithLargerAngles ? high : low);
        const float highest = ArmEndHeight(*tc, a.lowersWithLargerAngles ? low : high);
        const float rest = ArmEndHeight(*tc, 0.0f);
        EXPECT_LT(lowest, rest);
        EXPECT_GT(highest, rest);

        const bool harvester = a.lowersWithLargerAngles;
        for (const MachineCase& m : kMachines) {
            if (m.hitch != (harvester ? Hitch::Header : Hitch::Mounted)) continue;
            SCOPED_TRACE(m.name);
            const ImplementController* ic = m.get().Inspect<ImplementController>();
            ASSERT_NE(ic, nullptr);
            EXPECT_LE(lowest, ic->minHeight + 0.02f) << "the arms stop before the implement works";
            EXPECT_GE(highest, ic->maxHeight) << "the arms stop before the implement is raised";
            // As it stands, the implement's hitch point is near where the arms rest, so coupling does
            // not jerk it far.
            EXPECT_NEAR(ic->inputAttacherJoint->transform()->position().y, rest, 0.25f);
        }
        if (!harvester) {
            ASSERT_TRUE(tc->attacherJointLow);
            EXPECT_LT(tc->attacherJointLow->position().y, rest) << "the drawbar sits under the linkage";
            ASSERT_TRUE(tc->topArm);
            EXPECT_FALSE(tc->topArm->movingParts.empty());
            EXPECT_GT(tc->topArm->transform()->position().y, rest + 0.4f);
        } else {
            EXPECT_GT(tc->tankCapacity, 0.0f);
            FillVolumeController* load = root->GetComponent<FillVolumeController>();
            ASSERT_NE(load, nullptr);
            ASSERT_NE(load->fillVolume.get(), nullptr);
            EXPECT_EQ(tc->harvestParts.size(), 2u);
        }
        DestroyImmediate(root);
    }
}

// Hung at a hitch height, where the implement's ground reference node is: the work pass casts from
// 0.5 above it to 0.5 below, so lowered it must reach the ground and raised it must not.
TEST_F(Headless, LoweredImplementsReachTheGroundAndRaisedOnesClearIt) {
    for (const MachineCase& m : kMachines) {
        if (m.hitch == Hitch::Drawbar) continue;
        SCOPED_TRACE(m.name);
        const ImplementController* ic = m.get().Inspect<ImplementController>();
        ASSERT_NE(ic, nullptr);
        const float hitchY = ic->inputAttacherJoint->transform()->position().y;
        const float nodeY = ic->groundReferenceNode->transform()->position().y;
        const float lowered = nodeY - hitchY + ic->minHeight;
        const float raised = nodeY - hitchY + ic->maxHeight;
        EXPECT_LT(std::fabs(lowered), 0.5f);
        EXPECT_LE(lowered, 0.05f) << "the tools do not reach into the ground";
        EXPECT_GT(raised, 0.5f) << "a raised implement would still paint";
    }
}

// What each machine does to the crops under its work: the plough and the cultivator clear them (the
// plough buries swaths too), the sowers sow their own seed and come full of it, a full fill sowing
// about a hectare (a cell is a quarter of a square metre; maize takes four cells of nine); nothing
// else touches the crops through the work pass.
TEST_F(Headless, PloughsClearAndSowersComeFullOfTheirSeed) {
    struct Case {
        const char* name;
        CropType seed;
        float capacity;
        float plantsPerCell;
    };
    const Case sowers[] = {{"Seeder", CropType::wheat, 1500, 1.0f},
                           {"Planter", CropType::maize, 600, 4.0f / 9.0f},
                           {"BeetDrill", CropType::sugarBeet, 400, 1.0f}};
    for (const MachineCase& m : kMachines) {
        SCOPED_TRACE(m.name);
        GameObject* root = Instantiate(m.get(), {0, 0, 0});
        const ImplementController* ic = root->GetComponent<ImplementController>();
        ASSERT_NE(ic, nullptr);
        const std::string name = m.name;
        const auto* clearing = root->GetComponent<SoilClearing>();
        EXPECT_EQ(clearing != nullptr, name == "Plough" || name == "Cultivator");
        if (clearing) {
            EXPECT_EQ(clearing->buriesStraw, name == "Plough");
        }
        const auto* sower = root->GetComponent<Sower>();
        const Case* c = nullptr;
        for (const Case& s : sowers)
            if (name == s.name) c = &s;
        EXPECT_EQ(sower != nullptr, c != nullptr);
        if (c && sower) {
            EXPECT_EQ(ic->cropType, c->seed);
            EXPECT_EQ(ic->FillType, FillType::seed);
            EXPECT_EQ(ic->fillUnitCapacity, c->capacity);
            EXPECT_EQ(ic->FillUnit(), c->capacity) << "delivered full";
            const float hectares = c->capacity / sower->seedPerCell / c->plantsPerCell * 0.25f / 10000.0f;
            EXPECT_NEAR(hectares, 1.0f, 0.1f);
            EXPECT_TRUE(ic->ShowsLoadBar());
        }
        DestroyImmediate(root);
    }
}

TEST(HarvesterTemplates, AreDrivenVehiclesOfTheirKind) {
    World world;
    PhysicsWorld physics{world};
    struct Case {
        const char* name;
        const Template& (*get)();
        VehicleType type;
    };
    for (const Case& c :
         {Case{"CombineHarvester", &farming::CombineHarvesterTemplate, VehicleType::CombineHarvester},
          Case{"ForageHarvester", &farming::ForageHarvesterTemplate, VehicleType::ForageHarvester}}) {
        SCOPED_TRACE(c.name);
        GameObject* root = Instantiate(c.get(), {0, 0, 0});
        EXPECT_EQ(root->tag(), "tractor");
        TractorController* tc = root->GetComponent<TractorController>();
        ASSERT_NE(tc, nullptr);
        EXPECT_EQ(tc->vehicleType, c.type);
        EXPECT_EQ(tc->wheels.size(), 4u);
        int driven = 0, steering = 0;
        for (const Wheels& w : tc->wheels) {
            driven += w.addTorque;
            steering += w.rotSpeed != 0.0f;
        }
        EXPECT_EQ(driven, 2);
        EXPECT_EQ(steering, 2);
        EXPECT_EQ(tc->rigidbodies.size(), 1u);
        EXPECT_TRUE(tc->exitPoint);
        EXPECT_EQ(tc->cameras.size(), 2u);
    }
}

} // namespace
