// The work buttons on the scene controller: attaching what a search offers, unhitching the active
// hitched object with what hangs behind it (the rear hitches' hand-over, the joint, the list, the
// index label and the load bar), the index, the work button's choice between the rear hitch lift and
// a trailed implement, the seed, and which buttons show.
//
// Real components on real physics without gravity: the farm fixture's tractor gets a body and a
// drawbar hitch; trailers carry the real implement controller and rear hitch.
#include "FarmFixture.h"

#include "game/farm/WorkButtonCaption.h"
#include "game/fields/ImplementController.h"
#include "game/frontend/LocalizeText.h"
#include "game/specializations/CustomColors.h"
#include "game/vehicles/AttacherJoint.h"
#include "platform/core/FileSystem.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Sprite.h"

using namespace farmtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// One implement or trailer: body at the root, its hitch point two levels below (the body is its
// grandparent), 1.5 m ahead of the centre, and optionally a rear hitch 1.5 m behind.
struct Hitchable {
    // Every pointer here is a plain observer. `rear` stays null when Make is told to build no rear
    // hitch, so only tests that ask for one may follow it.
    GameObject* root = nullptr;
    ImplementController* ic = nullptr;
    GameObject* hitch = nullptr;
    AttacherJoint* rear = nullptr;
    // Looked up afresh on each call, because the joint component comes with hitching and goes with
    // unhitching. Null means this object is not pulled by anything through a joint of its own.
    engine::ConfigurableJoint* joint() const { return root->GetComponent<engine::ConfigurableJoint>(); }
};

// Tests work at two depths. Make with HitchTwoTrailers couples real bodies through the searches
// and the attach button, while List only fills the tractor's list and index, for rules that need
// no joint. The list holds hitch points, not roots, and the active index counts from 0 at the
// object nearest the tractor.
class WorkControls : public FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        Build({TractorSpec{}});
        tractor = tractors[0];
        GameObject* t = tractor->gameObject();
        auto* body = t->AddComponent<engine::Rigidbody>();
        body->SetMass(5000.0f);
        body->SetUseGravity(false);
        tractor->rigidbodies.emplace_back(body);
        // The tractor's drawbar point lies 1 m behind its centre. Trailers are placed from this:
        // one centred 3 m behind has its hitch 1.5 m behind, half a metre from this point.
        tractor->attacherJointLow.Reset(Child(t, "attacherJointLow", {0, 0, -1})->transform());

        // Makes one button under the vehicle panel and returns its object, as the controller's
        // fields hold objects rather than button components.
        auto button = [this](const char* name, float y) {
            return engine::UIFactory::CreateButton(vehiclePanel, name, name, {1, 0}, {-400, y}, {200, 80})
                ->gameObject();
        };
        gc->attachButton.Reset(button("attachButton", 100));
        gc->indexButton.Reset(button("indexButton", 200));
        gc->workButton.Reset(button("workButton", 300));
        gc->changeSeedButton.Reset(button("changeSeedButton", 400));
        // The order follows the crop values from wheat on, as in the names table of the seed test
        // without its empty first entry. Reordering it would put the wrong picture beside a crop.
        for (const char* name : {"wheat", "barley", "maize", "sugarBeet", "silage"}) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = name;
            gc->cropIcons.push_back(sprite);
        }
        Frame();
    }

    // The offset is local to the parent, so it turns and moves with the parent afterwards.
    static GameObject* Child(GameObject* parent, const char* name, Vector3 local) {
        GameObject* o = GameObject::Create(name);
        o->SetParent(parent, false);
        o->SetLocalPosition(local);
        return o;
    }

    // Built inactive and woken at the end, as a template is.
    Hitchable Make(const std::string& name, Vector3 position, VehicleType type = VehicleType::Trailer,
                   const char* hitchTag = "trailer", bool rearHitch = true) {
        Hitchable h;
        h.root = GameObject::Create(name);
        // Inactive until every field below is set, so that components waking with the object find
        // their type, hitch point and rear hitch already in place.
        h.root->SetActive(false);
        h.root->SetPosition(position);
        h.root->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 2});
        auto* body = h.root->AddComponent<engine::Rigidbody>();
        body->SetMass(500.0f);
        body->SetUseGravity(false);
        h.ic = h.root->AddComponent<ImplementController>();
        h.ic->vehicleType = type;
        // The middle object adds depth and no offset, so the hitch still ends up 1.5 m ahead of
        // the root. The prefix gives each hitch point a name of its own.
        h.hitch = Child(Child(h.root, "drawbar", {0, 0, 0}), (name + "Hitch").c_str(), {0, 0, 1.5f});
        h.hitch->SetTag(hitchTag);
        auto* sphere = h.hitch->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.1f);
        // A trigger can be found by a search without pushing other bodies away.
        sphere->SetIsTrigger(true);
        h.ic->inputAttacherJoint.Reset(h.hitch);
        if (rearHitch) {
            GameObject* rear = Child(h.root, "rearHitch", {0, 0, -1.5f});
            rear->SetTag("trailer");
            // The component sits on the root and refers to two points: the rear one, where the
            // next trailer couples, and this object's own front hitch. The rear point is tagged
            // "trailer" whatever hitchTag says.
            h.rear = h.root->AddComponent<AttacherJoint>();
            h.rear->attacherJoint.Reset(rear->transform());
            h.rear->inputAttacherJoint.Reset(h.hitch->transform());
        }
        h.root->SetActive(true);
        return h;
    }

    // Listed on the tractor as hitched, without coupling anything: for the rules that only read the list.
    void List(std::initializer_list<GameObject*> points, int active = 0) {
        // Replaces the whole list and sets the index directly, bypassing the setter and the label.
        // The index is not checked against the list, so the caller must pass one that fits.
        tractor->attachedObjects.clear();
        for (GameObject* p : points)
            tractor->attachedObjects.emplace_back(p);
        tractor->activeAttachedObject = active;
    }

    // Drives the tractor, hitches a trailer behind it through its own search and a second one behind
    // that through the first's rear hitch, both with the attach button.
    void HitchTwoTrailers() {
        // Both gaps come out at half a metre along z. The first hitch is at -3 + 1.5 = -1.5
        // against the drawbar at -1; the second is at -6.5 + 1.5 = -5 against the first trailer's
        // rear hitch at -3 - 1.5 = -4.5. The results go into members because ASSERT macros need a
        // function returning void.
        const Vector3 at = tractor->transform()->position();
        first = Make("first", at + Vector3{0, 0, -3});
        second = Make("second", at + Vector3{0, 0, -6.5f});
        DriveVehicle(0);
        // Delegates compare by object and method, so this also proves which hitch made the offer.
        // Here it must be the tractor, and after the wait below the first trailer's rear hitch.
        ASSERT_EQ(gc->attachDelegate, MethodDelegate(tractor, &TractorController::Attach));
        gc->AttachButton();
        ASSERT_EQ(tractor->attachedObjects.size(), 1u);
        EXPECT_EQ(tractor->ActiveAttachedObject(), 0) << "with nothing before, the new object is active";
        // Waits one full search interval and a small margin, so that the rear hitch's next look is
        // certain to be due.
        driver.Run(AttacherJoint::kSearchInterval + 0.1f);
        ASSERT_EQ(gc->attachDelegate, MethodDelegate(first.rear, &AttacherJoint::Attach));
        gc->AttachButton();
        ASSERT_EQ(tractor->attachedObjects.size(), 2u);
        EXPECT_EQ(tractor->attachedObjects[1].get(), second.hitch);
        EXPECT_EQ(tractor->ActiveAttachedObject(), 1) << "with one before, the new object is active";
        EXPECT_FALSE(gc->attachDelegate);
        Frame();
    }

    // Gives an empty name when the icon has no sprite, so a test can compare it without checking
    // for null.
    std::string SeedShown() const { return gc->seedIcon->sprite() ? gc->seedIcon->sprite()->name : ""; }
    engine::Color AttachTint() const { return gc->attachButton->GetComponent<engine::Image>()->color(); }
    bool Shown(const engine::Handle<GameObject>& o) const { return o->activeSelf(); }

    TractorController* tractor = nullptr;
    Hitchable first, second;
};

TEST_F(WorkControls, PressingWhileOfferedHitchesAndTheButtonTurnsFromGreenToRed) {
    const Vector3 at = tractor->transform()->position();
    Hitchable trailer = Make("trailer", at + Vector3{0, 0, -3});
    DriveVehicle(0);
    ASSERT_TRUE(gc->attachDelegate);
    Frame();
    EXPECT_TRUE(Shown(gc->attachButton));
    EXPECT_EQ(AttachTint(), gc->work().settings.attachColor);

    gc->AttachButton();
    ASSERT_NE(trailer.joint(), nullptr);
    EXPECT_TRUE(trailer.ic->IsAttached());
    EXPECT_EQ(gc->activeImplementIndexText->text(), "1/1");
    EXPECT_TRUE(fillGroup->activeSelf()) << "a trailer shows its load";
    Frame();
    EXPECT_EQ(AttachTint(), gc->work().settings.detachColor);
}

TEST_F(WorkControls, UnhitchingTheFirstOfTwoTrailersParksItWithTheSecondStillCoupledBehind) {
    HitchTwoTrailers();
    gc->IndexButton();
    ASSERT_EQ(tractor->ActiveAttachedObject(), 0);
    gc->workButtonChecked = true;

    gc->AttachButton();
    EXPECT_FALSE(first.ic->IsAttached()) << "support legs down";
    ASSERT_EQ(first.rear->_attachedObjects.size(), 1u);
    EXPECT_EQ(first.rear->_attachedObjects[0].get(), second.hitch);
    // The tractor's own unhitch restarts its search, which finds the parked trailer at once.
    EXPECT_TRUE(tractor->hitch().AttachRoutine().IsRunning());
    EXPECT_EQ(gc->attachDelegate, MethodDelegate(tractor, &TractorController::Attach));
    EXPECT_FALSE(gc->workButtonChecked);
    EXPECT_TRUE(tractor->attachedObjects.empty());
    EXPECT_EQ(tractor->ActiveAttachedObject(), 0);
    EXPECT_EQ(gc->activeImplementIndexText->text(), "1/0");
    EXPECT_FALSE(fillGroup->activeSelf());
    // Neither trailer is pulled by the tractor any more, the second stays coupled to the first.
    EXPECT_EQ(first.ic->AttachedJoint(), nullptr);
    EXPECT_EQ(second.ic->AttachedJoint(), nullptr);
    Frame();
    EXPECT_EQ(first.joint(), nullptr);
    ASSERT_NE(second.joint(), nullptr);
    EXPECT_TRUE(second.ic->IsAttached());
}

TEST_F(WorkControls, UnhitchingTheSecondTrailerLeavesTheFirstHitchedAndActive) {
    HitchTwoTrailers();
    ASSERT_EQ(tractor->ActiveAttachedObject(), 1);
    // Makes the later check meaningful: the search must be seen stopped here for its running after
    // the press to count as a restart.
    ASSERT_FALSE(first.rear->AttachRoutine().IsRunning()) << "a rear hitch stops looking once it couples";

    gc->AttachButton();
    EXPECT_FALSE(second.ic->IsAttached());
    EXPECT_TRUE(second.rear->_attachedObjects.empty());
    // The first trailer's rear hitch looks again and offers the trailer just let go.
    EXPECT_TRUE(first.rear->AttachRoutine().IsRunning());
    EXPECT_EQ(gc->attachDelegate, MethodDelegate(first.rear, &AttacherJoint::Attach));
    // Only the tail goes. The list shrinks from two to one and the index steps back from 1 to 0,
    // since 1 would now point past the end.
    ASSERT_EQ(tractor->attachedObjects.size(), 1u);
    EXPECT_EQ(tractor->attachedObjects[0].get(), first.hitch);
    EXPECT_EQ(tractor->ActiveAttachedObject(), 0);
    EXPECT_EQ(gc->activeImplementIndexText->text(), "1/1");
    EXPECT_TRUE(fillGroup->activeSelf()) << "the active object is a trailer";
    Frame();
    EXPECT_EQ(second.joint(), nullptr);
    EXPECT_NE(first.joint(), nullptr);
    EXPECT_TRUE(first.ic->IsAttached());
}

TEST_F(WorkControls, UnhitchingAWorkingObjectDownTheChainGivesTheSpeedCapBack) {
    HitchTwoTrailers();
    ASSERT_EQ(tractor->ActiveAttachedObject(), 1);
    // The implement's working limit becomes the tractor's cap once it is switched on. If
    // unhitching did not lift it, the tractor would stay held to 1.5 with nothing working behind
    // it.
    second.ic->maxWorkMagnitude = 1.5f;
    tractor->TrailedImplementStartStop();
    ASSERT_TRUE(second.ic->isActive);
    ASSERT_FLOAT_EQ(tractor->maxMagnitude, 1.5f);

    gc->AttachButton();
    EXPECT_FLOAT_EQ(tractor->maxMagnitude, tractor->SaveMaxMagnitude()) << "nothing hitched holds it to 1.5";
}

// A search that withdrew its offer keeps the point it found; the unhitch press must not couple it.
TEST_F(WorkControls, AnUnhitchPressNeverHitchesAWithdrawnOffer) {
    HitchTwoTrailers();
    const Vector3 at = tractor->transform()->position();
    // Parked 30 m to the side, beyond the half-metre gaps at which the trailers couple, so it
    // could only be hitched through the stored points set below.
    Hitchable faraway = Make("faraway", at + Vector3{30, 0, 0});
    struct Case {
        const char* name;
        int active;
    };
    // Both cases share one chain, so their order matters. Unhitching index 1 takes the list from
    // two to one, then index 0 takes it from one to none. The other way round the first press
    // would drop both, and the count would not fall by exactly one.
    for (Case c : {Case{"behind a trailer", 1}, Case{"on the tractor", 0}}) {
        SCOPED_TRACE(c.name);
        tractor->SetActiveAttachedObject(c.active);
        // The stale point goes into the tractor and both rear hitches, because the active index
        // decides which of them handles the press.
        tractor->readyObjectToAttach.Reset(faraway.hitch);
        first.rear->readyObjectToAttach.Reset(faraway.hitch);
        second.rear->readyObjectToAttach.Reset(faraway.hitch);
        // With no offer the press means unhitch. It must be cleared in each round, since the
        // search restarted by the previous unhitch may have made a new one.
        gc->attachDelegate = nullptr;
        const size_t before = tractor->attachedObjects.size();
        gc->AttachButton();
        Frame();
        EXPECT_EQ(faraway.joint(), nullptr);
        EXPECT_FALSE(faraway.ic->IsAttached());
        EXPECT_EQ(tractor->attachedObjects.size(), before - 1);
    }
}

TEST_F(WorkControls, TheIndexWrapsPastTheLastHitchedObject) {
    DriveVehicle(0);
    // Bare objects without an implement, so the step has to manage with the list and index alone.
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    struct Case {
        int from, to;
        const char* label;
    };
    // With three entries the index goes 0 to 1, 1 to 2, then 2 back to 0. The label shows the new
    // index plus one, so the last case reads "1/3".
    for (Case k : {Case{0, 1, "2/3"}, Case{1, 2, "3/3"}, Case{2, 0, "1/3"}}) {
        List({a, b, c}, k.from);
        gc->IndexButton();
        EXPECT_EQ(tractor->ActiveAttachedObject(), k.to);
        EXPECT_EQ(gc->activeImplementIndexText->text(), k.label);
    }
}

// The index press hands the work button to the newly active object: checked, and the icon lit, only
// while that one works.
TEST_F(WorkControls, TheIndexShowsTheWorkStateOfTheNewlyActiveObject) {
    DriveVehicle(0);
    Hitchable working = Make("working", {20, 1, 0}, VehicleType::Plow, "implement", false);
    Hitchable idle = Make("idle", {-20, 1, 0}, VehicleType::Seeder, "trailer", false);
    working.ic->isActive = true;
    GameObject* bare = GameObject::Create("bareHitchPoint");
    struct Case {
        const char* name;
        std::vector<GameObject*> hitched;
        int from;
        bool checked;
    };
    const Case cases[] = {
        {"from a working plough to an idle seeder", {working.hitch, idle.hitch}, 0, false},
        {"from an idle seeder round to a working plough", {working.hitch, idle.hitch}, 1, true},
        {"from an idle seeder to a working plough", {idle.hitch, working.hitch}, 0, true},
        {"from a working plough to a hitch point without an implement", {working.hitch, bare}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List({}, 0);
        for (GameObject* p : c.hitched)
            tractor->attachedObjects.emplace_back(p);
        tractor->activeAttachedObject = c.from;
        gc->workButtonChecked = !c.checked;
        gc->UpdateWorkIcon();
        gc->IndexButton();
        EXPECT_EQ(gc->workButtonChecked, c.checked);
        EXPECT_EQ(gc->workIcon->color(), c.checked ? CustomColors::orange : engine::Color::white());
    }
}

// Unhitching the object at work (the second of two, then the first) leaves the work button unchecked
// and its icon showing so.
TEST_F(WorkControls, UnhitchingAWorkingObjectShowsTheWorkIconIdle) {
    HitchTwoTrailers();
    for (int active : {1, 0}) {
        SCOPED_TRACE(active);
        tractor->activeAttachedObject = active;
        gc->workButtonChecked = false;
        gc->WorkButton();
        ASSERT_TRUE(gc->workButtonChecked);
        ASSERT_EQ(gc->workIcon->color(), CustomColors::orange);
        gc->attachDelegate = nullptr;
        gc->AttachButton();
        ASSERT_EQ(tractor->attachedObjects.size(), static_cast<size_t>(active));
        EXPECT_FALSE(gc->workButtonChecked);
        EXPECT_EQ(gc->workIcon->color(), engine::Color::white());
    }
}

TEST_F(WorkControls, ChangeSeedStepsASeederAndKeepsAPlanterOnMaize) {
    DriveVehicle(0);
    Hitchable seeder = Make("seeder", {20, 1, 0}, VehicleType::Seeder, "implement", false);
    Hitchable planter = Make("planter", {-20, 1, 0}, VehicleType::Planter, "implement", false);
    struct Case {
        Hitchable* implement;
        CropType from;
        std::vector<CropType> presses;
    };
    // A seeder swaps between wheat and barley, and anything else, no crop or maize included, goes
    // to wheat first. A planter goes to maize and stays there on the second press.
    const Case cases[] = {
        {&seeder, CropType::wheat, {CropType::barley, CropType::wheat, CropType::barley}},
        {&seeder, CropType::noCrop, {CropType::wheat}},
        {&seeder, CropType::maize, {CropType::wheat}},
        {&planter, CropType::wheat, {CropType::maize, CropType::maize}},
    };
    // Indexed by the crop's numeric value. The empty first entry stands for no crop, so this must
    // keep the order of the enum.
    const char* names[] = {"", "wheat", "barley", "maize", "sugarBeet", "silage"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.implement->root->name());
        List({c.implement->hitch});
        // Written straight to the implement, so the icon does not follow until the press. The icon
        // check therefore tests what the press shows.
        c.implement->ic->cropType = c.from;
        for (CropType expected : c.presses) {
            gc->ChangeSeed();
            EXPECT_EQ(c.implement->ic->cropType, expected);
            EXPECT_EQ(SeedShown(), names[static_cast<int>(expected)]);
        }
    }
}

// Which operation the work button reaches: the lift for a mounted implement while it is active or for
// a header whatever is active, a trailed implement's switch otherwise.
TEST_F(WorkControls, TheWorkButtonLowersTheMountOrSwitchesTheTrailedImplement) {
    DriveVehicle(0);
    Hitchable plough = Make("plough", {20, 1, 0}, VehicleType::Plow, "implement");
    Hitchable header = Make("header", {-20, 1, 0}, VehicleType::Cutter, "cutter", false);
    Hitchable seeder = Make("seeder", {20, 1, 20}, VehicleType::Seeder, "trailer", false);
    struct Case {
        const char* name;
        Hitchable* object0;
        int active;
        bool lowered; // the lift was asked and found a mount to lower
        bool seederWorks;
    };
    const Case cases[] = {
        {"plough active", &plough, 0, true, false},
        {"seeder behind a plough", &plough, 1, false, true},
        {"seeder behind a header: the lift is asked, the seeder is not its object", &header, 1, false, false},
        {"seeder alone", &seeder, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.object0 == &seeder)
            List({seeder.hitch});
        else
            List({c.object0->hitch, seeder.hitch}, c.active);
        tractor->backBottomArmLower = false;
        for (Hitchable* h : {&plough, &header, &seeder})
            if (h->ic->isActive) h->ic->StopWork();
        gc->workButtonChecked = false;

        gc->WorkButton();
        EXPECT_TRUE(gc->workButtonChecked);
        EXPECT_EQ(gc->workIcon->color(), CustomColors::orange);
        EXPECT_EQ(tractor->backBottomArmLower, c.lowered);
        if (c.object0 != &seeder) {
            EXPECT_EQ(c.object0->ic->isActive, c.lowered);
        }
        EXPECT_EQ(seeder.ic->isActive, c.seederWorks);

        gc->WorkButton();
        EXPECT_FALSE(gc->workButtonChecked);
        EXPECT_EQ(gc->workIcon->color(), engine::Color::white());
        EXPECT_FALSE(seeder.ic->isActive);
    }
}

TEST_F(WorkControls, APressWithNothingHitchedHidesTheLoadBarExceptOnACombine) {
    DriveVehicle(0);
    for (VehicleType type : {VehicleType::Tractor, VehicleType::CombineHarvester}) {
        SCOPED_TRACE(static_cast<int>(type));
        tractor->vehicleType = type;
        List({});
        gc->attachDelegate = nullptr;
        // Shown first, so that for the tractor the press is what hides it, and for the combine
        // staying visible is a real result.
        gc->FillVolumeBarShowHide(true);
        gc->AttachButton();
        EXPECT_EQ(fillGroup->activeSelf(), type == VehicleType::CombineHarvester);
    }
}

// A sower's seed shows on the load bar while it is the active hitched object, as a trailer's load does,
// and the bar follows the seed as it drains; choosing something that carries nothing hides it again.
TEST_F(WorkControls, TheLoadBarShowsASowersSeedWhileItIsTheActiveObject) {
    DriveVehicle(0);
    Hitchable plough = Make("plough", {20, 1, 0}, VehicleType::Plow, "implement", false);
    Hitchable seeder = Make("seeder", {-20, 1, 0}, VehicleType::Seeder, "trailer", false);
    seeder.ic->FillType = FillType::seed;
    seeder.ic->fillUnitCapacity = 1500.0f;
    seeder.ic->fillUnit = 1500.0f;
    seeder.ic->cropType = CropType::barley;
    for (Hitchable* h : {&plough, &seeder}) {
        h->ic->SetAttachedJoint(tractor->gameObject());
        h->ic->MoveSupport();
    }
    List({plough.hitch, seeder.hitch}, 0);
    gc->FillVolumeBarShowHide(false);

    gc->IndexButton();
    ASSERT_EQ(tractor->ActiveAttachedObject(), 1);
    EXPECT_TRUE(fillGroup->activeSelf());
    EXPECT_EQ(gc->volumePercentageText->text(), "%100");
    EXPECT_EQ(gc->cropIcon->sprite()->name, "barley");
    seeder.ic->SetFillUnit(600.0f);
    EXPECT_EQ(gc->volumePercentageText->text(), "%40") << "the bar follows the seed";

    gc->IndexButton();
    ASSERT_EQ(tractor->ActiveAttachedObject(), 0);
    EXPECT_FALSE(fillGroup->activeSelf()) << "a plough carries nothing";
}

// The pass after each driving frame. Buttons the pass leaves alone keep what they had: every case runs
// once from all shown and once from all hidden.
TEST_F(WorkControls, TheWorkButtonsShowForWhatIsOfferedAndHitched) {
    DriveVehicle(0);
    Hitchable plough = Make("plough", {20, 1, 0}, VehicleType::Plow, "implement", false);
    Hitchable seeder = Make("seeder", {-20, 1, 0}, VehicleType::Seeder, "trailer", false);
    Hitchable planter = Make("planter", {20, 1, 20}, VehicleType::Planter, "implement", false);
    Hitchable idle = Make("idle", {-20, 1, 20}, VehicleType::Trailer, "trailer", false);
    idle.ic->CanWork = false;
    Hitchable idleSeeder = Make("idleSeeder", {0, 1, 20}, VehicleType::Seeder, "trailer", false);
    idleSeeder.ic->CanWork = false;
    // A planter that sows beet: a seed press would turn it to maize.
    Hitchable beetDrill = Make("beetDrill", {0, 1, -20}, VehicleType::Planter, "implement", false);
    beetDrill.ic->cropType = CropType::sugarBeet;
    GameObject* bare = GameObject::Create("bareHitchPoint");
    enum State { Keep, On, Off };
    struct Case {
        const char* name;
        bool offered;
        std::vector<GameObject*> hitched;
        int active;
        State attach, index, work, seed;
    };
    const Case cases[] = {
        {"nothing at all", false, {}, 0, Off, Off, Off, Off},
        {"only an offer", true, {}, 0, On, Off, Off, Off},
        {"a plough", false, {plough.hitch}, 0, On, Off, On, Off},
        {"a seeder behind the plough", false, {plough.hitch, seeder.hitch}, 1, On, On, On, On},
        {"a planter", true, {planter.hitch}, 0, On, Off, On, On},
        {"a beet drill", false, {beetDrill.hitch}, 0, On, Off, On, Off},
        {"a trailer that cannot work", false, {plough.hitch, idle.hitch}, 1, On, On, Off, Off},
        {"a seeder that cannot work", false, {plough.hitch, idleSeeder.hitch}, 1, On, On, Off, On},
        {"a hitch point without an implement", false, {bare}, 0, On, Off, Off, Off},
    };
    for (const Case& c : cases)
        for (bool before : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (before ? ", all shown before" : ", all hidden before"));
            List({}, 0);
            for (GameObject* p : c.hitched)
                tractor->attachedObjects.emplace_back(p);
            tractor->activeAttachedObject = c.active;
            gc->attachDelegate =
                c.offered ? MethodDelegate(tractor, &TractorController::Attach) : MethodDelegate();
            for (const auto& b : {gc->attachButton, gc->indexButton, gc->workButton, gc->changeSeedButton})
                b->SetActive(before);
            Frame();
            auto expect = [before](State s) { return s == Keep ? before : s == On; };
            EXPECT_EQ(Shown(gc->attachButton), expect(c.attach)) << "attach";
            EXPECT_EQ(Shown(gc->indexButton), expect(c.index)) << "index";
            EXPECT_EQ(Shown(gc->workButton), expect(c.work)) << "work";
            EXPECT_EQ(Shown(gc->changeSeedButton), expect(c.seed)) << "change seed";
            if (c.attach == On) {
                EXPECT_EQ(AttachTint(),
                          c.offered ? gc->work().settings.attachColor : gc->work().settings.detachColor);
            }
        }
}

TEST_F(WorkControls, AfterUnhitchingEverythingNoWorkButtonShows) {
    const Vector3 at = tractor->transform()->position();
    Hitchable seeder = Make("seeder", at + Vector3{0, 0, -3}, VehicleType::Seeder);
    DriveVehicle(0);
    gc->AttachButton();
    Frame();
    ASSERT_TRUE(Shown(gc->workButton));
    ASSERT_TRUE(Shown(gc->changeSeedButton));
    ASSERT_FALSE(Shown(gc->indexButton));

    gc->AttachButton();
    // Pulled away before the restarted search sees it again.
    seeder.root->SetPosition(at + Vector3{0, 0, -30});
    gc->attachDelegate = nullptr;
    Frame();
    EXPECT_FALSE(Shown(gc->attachButton));
    EXPECT_FALSE(Shown(gc->workButton)) << "nothing left to work";
    EXPECT_FALSE(Shown(gc->changeSeedButton));
    EXPECT_FALSE(Shown(gc->indexButton));
}

// The caption names what a press will do, in the language of the string table.
TEST_F(WorkControls, TheWorkButtonsCaptionReadsStopWorkWhileWorking) {
    engine::TextLabel* caption = engine::UIFactory::CreateLabel(gc->workButton.get(), "caption", "",
                                                                {0.5f, 0.5f}, {0, 0}, {200, 60}, 30);
    auto* follower = vehiclePanel->AddComponent<WorkButtonCaption>();
    follower->gameController.Reset(gc);
    follower->caption.Reset(caption);
    const Vector3 at = tractor->transform()->position();
    Make("seeder", at + Vector3{0, 0, -3}, VehicleType::Seeder);
    DriveVehicle(0);
    gc->AttachButton();
    Frame();
    ASSERT_TRUE(Shown(gc->workButton));

    const std::optional<StringTable> saved = LocalizeText::keyValuePairs;
    struct Language {
        const char* table;
        const char* start;
        const char* stop;
    };
    for (Language l : {Language{"stringtable/lang-en", "Start Work", "Stop Work"},
                       Language{"stringtable/lang-tr", "Çalışmaya Başla", "Çalışmayı Durdur"}}) {
        SCOPED_TRACE(l.table);
        const auto text = engine::Resources::LoadText(l.table);
        ASSERT_TRUE(text);
        LocalizeText::keyValuePairs = LocalizeText::ParseINI(*text);
        // Flipped once by hand so that the caption is written in this language.
        gc->workButtonChecked = !gc->workButtonChecked;
        Frame();
        gc->workButtonChecked = !gc->workButtonChecked;
        Frame();
        EXPECT_EQ(caption->text(), l.start) << "hitched, idle";
        gc->WorkButton();
        Frame();
        EXPECT_EQ(caption->text(), l.stop) << "working";
        gc->WorkButton();
        Frame();
        EXPECT_EQ(caption->text(), l.start) << "stopped";
    }
    LocalizeText::keyValuePairs = saved;
}

// Getting in shows what the active hitched object sows, whether it works and, for a trailer, its load.
TEST_F(WorkControls, EnteringShowsTheActiveHitchedObjectsSeedWorkAndLoad) {
    Hitchable seeder = Make("seeder", {20, 1, 0}, VehicleType::Seeder, "trailer", false);
    Hitchable trailer = Make("trailer", {-20, 1, 0}, VehicleType::Trailer, "trailer", false);
    trailer.ic->fillUnitCapacity = 120;
    for (Hitchable* h : {&seeder, &trailer}) {
        // Marked as attached by hand without a physical joint, since entering only has to read
        // this state.
        h->ic->SetAttachedJoint(tractor->gameObject());
        h->ic->SetIsAttached(true);
    }
    seeder.ic->cropType = CropType::barley;
    seeder.ic->isActive = true;
    List({seeder.hitch, trailer.hitch}, 0);

    DriveVehicle(0);
    EXPECT_EQ(SeedShown(), "barley");
    EXPECT_TRUE(gc->workButtonChecked);
    EXPECT_EQ(gc->workIcon->color(), CustomColors::orange);
    EXPECT_FALSE(fillGroup->activeSelf()) << "a seeder carries no load";

    // Getting out and in again is what refreshes the display. The load and the index are changed
    // in between, with the index written directly, so the checks below rest on entering.
    gc->ExitTractor();
    Frame();
    trailer.ic->SetFillUnit(30);
    tractor->activeAttachedObject = 1;
    gc->ChangeTractor();
    Frame();
    EXPECT_FALSE(gc->workButtonChecked);
    EXPECT_EQ(gc->workIcon->color(), engine::Color::white());
    EXPECT_TRUE(fillGroup->activeSelf());
    // 30 of a capacity of 120 is a quarter, and the text puts the percent sign first.
    EXPECT_EQ(gc->volumePercentageText->text(), "%25");
}

// While walking the pass does not run: the buttons keep whatever they showed.
TEST_F(WorkControls, WalkingLeavesTheButtonsAlone) {
    ASSERT_TRUE(gc->isWalking);
    // Nothing is offered or hitched here, so while driving the pass would hide this button. Its
    // staying visible over three frames shows that the pass did not run.
    gc->attachButton->SetActive(true);
    Frame(3);
    EXPECT_TRUE(Shown(gc->attachButton));
}

// A baler's chamber and a bale trailer's bales show on the load bar while each is the active hitched
// object, as a trailer's load does; a plough carries nothing and hides it.
TEST_F(WorkControls, TheLoadBarShowsABalersChamberAndABaleTrailersBales) {
    DriveVehicle(0);
    Hitchable plough = Make("plough", {20, 1, 0}, VehicleType::Plow, "implement", false);
    Hitchable baler = Make("baler", {-20, 1, 0}, VehicleType::Baler, "trailerLow", false);
    baler.ic->fillUnitCapacity = 4.0f;
    baler.ic->fillUnit = 3.0f;
    Hitchable trailer = Make("baleTrailer", {-20, 1, 20}, VehicleType::BaleTrailer, "trailerLow", false);
    trailer.ic->fillUnitCapacity = 8.0f;
    trailer.ic->fillUnit = 2.0f;
    for (Hitchable* h : {&plough, &baler, &trailer}) {
        h->ic->SetAttachedJoint(tractor->gameObject());
        h->ic->MoveSupport();
    }
    List({plough.hitch, baler.hitch, trailer.hitch}, 0);
    gc->FillVolumeBarShowHide(false);

    gc->IndexButton();
    ASSERT_EQ(tractor->ActiveAttachedObject(), 1);
    EXPECT_TRUE(fillGroup->activeSelf()) << "the baler's chamber";
    EXPECT_EQ(gc->volumePercentageText->text(), "%75");
    gc->IndexButton();
    ASSERT_EQ(tractor->ActiveAttachedObject(), 2);
    EXPECT_TRUE(fillGroup->activeSelf()) << "the bales on the deck";
    EXPECT_EQ(gc->volumePercentageText->text(), "%25");
    gc->IndexButton();
    ASSERT_EQ(tractor->ActiveAttachedObject(), 0);
    EXPECT_FALSE(fillGroup->activeSelf()) << "a plough carries nothing";
}

} // namespace
