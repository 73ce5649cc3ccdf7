// The far hitch cue: which free hitch point in sight the driven vehicle could take next, and from
// which of its hitches, for a vehicle with nothing hitched and for one whose chain has a free rear
// hitch. Real physics queries; the implements are stand-ins of the face vehicles see.
#include "VehicleFixture.h"
#include "tests/support/StandInImplement.h"

#include "game/vehicles/AttacherJoint.h"
#include "game/vehicles/HitchCue.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

using farmtest::StandInImplement;

struct HitchCueTest : VehicleFixture {
    GameObject* low = nullptr;
    GameObject* back = nullptr;
    HitchCue cue;

    void SetUp() override {
        Ground();
        Build();
        low = Child(root, "drawbar", {0, 0.5f, -2.4f});
        back = Child(root, "armEnd", {0, 0.8f, -3.0f});
        tc->attacherJointLow.Reset(low->transform());
        tc->attacherJointBack.Reset(back->transform());
        tc->vehicleType = VehicleType::Tractor;
    }

    // An object with its hitch point (tagged `tag`) at `hitch`, two levels under the body that carries
    // the implement, as the templates build them. Without an implement when `implement` is false.
    GameObject* Hitchable(const std::string& name, std::string_view tag, Vector3 hitch, bool implement = true,
                          bool hitched = false) {
        GameObject* body = GameObject::Create(name);
        body->SetPosition(hitch - Vector3(0, 0, 2));
        if (implement) body->AddComponent<StandInImplement>()->Hitched(hitched);
        GameObject* point = Child(Child(body, "frame"), (name + "Hitch").c_str(), {0, 0, 2});
        point->SetTag(tag);
        point->AddComponent<BoxCollider>()->SetSize({0.12f, 0.12f, 0.12f});
        return point;
    }

    // Behind the vehicle's drawbar (the vehicle faces +z), `metres` away, `side` metres to the right.
    Vector3 BehindTheDrawbar(float metres, float side = 0) const {
        return low->transform()->position() + Vector3(side, 0, -metres);
    }

    // The name of the point the cue finds and the hitch it is measured from ("" for none).
    std::pair<std::string, std::string> Found() {
        HitchCue::Target t;
        if (!cue.FindNearest(*tc, t)) return {"", ""};
        return {t.point->name(), t.from->gameObject()->name()};
    }
};

TEST_F(HitchCueTest, PointsAtTheNearestFreePointTheVehicleCanTakeWithinSight) {
    struct Case {
        const char* name;
        VehicleType type;
        std::vector<std::function<void()>> place;
        const char* point; // "" for none
        const char* from;
    };
    const Case cases[] = {
        {"nothing in sight", VehicleType::Tractor, {}, "", ""},
        {"a trailer 10 m behind",
         VehicleType::Tractor,
         {[&] { Hitchable("trailer", "trailer", BehindTheDrawbar(10)); }},
         "trailerHitch",
         "drawbar"},
        {"a trailer 16 m behind is out of sight",
         VehicleType::Tractor,
         {[&] { Hitchable("trailer", "trailer", BehindTheDrawbar(16)); }},
         "",
         ""},
        {"of two, the nearer, not the first found",
         VehicleType::Tractor,
         {[&] { Hitchable("far", "trailer", BehindTheDrawbar(12)); },
          [&] { Hitchable("near", "trailerLow", BehindTheDrawbar(6, 3)); }},
         "nearHitch",
         "drawbar"},
        {"one hitched elsewhere is passed over",
         VehicleType::Tractor,
         {[&] { Hitchable("taken", "trailer", BehindTheDrawbar(4), true, true); },
          [&] { Hitchable("free", "trailer", BehindTheDrawbar(9)); }},
         "freeHitch",
         "drawbar"},
        {"a point without an implement is none",
         VehicleType::Tractor,
         {[&] { Hitchable("bare", "trailer", BehindTheDrawbar(3), false); }},
         "",
         ""},
        {"a mounted implement is measured from the rear hitch",
         VehicleType::Tractor,
         {[&] { Hitchable("plough", "implement", BehindTheDrawbar(5)); }},
         "ploughHitch",
         "armEnd"},
        {"a tractor takes no header",
         VehicleType::Tractor,
         {[&] { Hitchable("header", "cutter", BehindTheDrawbar(3)); }},
         "",
         ""},
        {"a combine takes only a header",
         VehicleType::CombineHarvester,
         {[&] { Hitchable("trailer", "trailer", BehindTheDrawbar(2)); },
          [&] { Hitchable("header", "cutter", BehindTheDrawbar(7)); }},
         "headerHitch",
         "armEnd"},
        {"a forage harvester takes nothing",
         VehicleType::ForageHarvester,
         {[&] { Hitchable("trailer", "trailer", BehindTheDrawbar(2)); }},
         "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tc->vehicleType = c.type;
        for (const auto& place : c.place)
            place();
        Step(); // the colliders join the physics world
        const auto [point, from] = Found();
        EXPECT_EQ(point, c.point);
        EXPECT_EQ(from, c.from);
        for (const char* tag : {"trailer", "trailerLow", "implement", "cutter"})
            for (GameObject* p : GameObject::FindGameObjectsWithTag(tag))
                DestroyImmediate(p->transform()->root()->gameObject());
        Step();
    }
}

// With a trailer hitched, the vehicle's own hitches take nothing more: the free rear hitch at the end
// of its chain takes the next trailer, one with its own tag only, and a rear hitch that holds one
// already looks no further.
TEST_F(HitchCueTest, WithSomethingHitchedTheFreeRearHitchOfTheChainTakesTheNext) {
    GameObject* first = Hitchable("first", "trailer", BehindTheDrawbar(0));
    GameObject* firstBody = first->transform()->root()->gameObject();
    firstBody->GetComponent<StandInImplement>()->Hitched(true);
    GameObject* hook = Child(firstBody, "rearHook", {0, 0, -2.5f});
    hook->SetTag("trailer");
    auto* rear = firstBody->AddComponent<AttacherJoint>();
    rear->attacherJoint.Reset(hook->transform());
    rear->inputAttacherJoint.Reset(first->transform());
    tc->attachedObjects.emplace_back(first);

    const Vector3 behindHook = hook->transform()->position() + Vector3(0, 0, -5);
    Hitchable("low", "trailerLow", behindHook + Vector3(0, 0, 3)); // only a vehicle's drawbar takes it
    Hitchable("next", "trailer", behindHook);
    // Nearer the tractor's own drawbar (4.1 m) than the next trailer is to the hook (5 m), but 5.3 m
    // from the hook.
    Hitchable("byTheTractor", "trailer", BehindTheDrawbar(-1, 4));
    Step();
    EXPECT_EQ(Found(), std::make_pair(std::string("nextHitch"), std::string("rearHook")));

    rear->attachedObject.Reset(first); // anything: the hook holds one
    EXPECT_EQ(Found().first, "") << "a rear hitch that holds a trailer takes no second";
}

} // namespace
