// The crawler tractor: how its template is wired, and on the farm (loaded in-process, headless, 1/60 s
// frames) that it stands still, drives and steers with its tracks following the ground, and pulls the
// plough on its three-point hitch the way the big wheeled tractor does.
#include "tests/support/FarmSceneFixture.h"

#include "content/farm/FarmTerrain.h"
#include "content/vehicles/CrawlerTractorTemplate.h"

#include "game/equipment/CrawlerController.h"
#include "game/equipment/DirtAndWearController.h"
#include "game/equipment/WheelColliderExtension.h"
#include "game/farm/GameController.h"
#include "game/fields/TerrainDatas.h"
#include "game/fields/ImplementController.h"
#include "game/fields/MathUtil.h"
#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelPhysics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace engine;

namespace {

// The checks read the prototype itself and no frame is run, so they see the values as wired,
// before start-up code can change them. That is why each road wheel still has its
// WheelColliderExtension here, while the crawler standing on the farm no longer does.
TEST(CrawlerTractorTemplate, RidesOnTenDrivenRoadWheelsUnderTwoTracks) {
    auto world = std::make_unique<World>();
    const Template& t = farming::CrawlerTractorTemplate();
    GameObject* p = t.Prototype();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name(), "CrawlerTractor");
    const auto* tc = p->GetComponent<TractorController>();
    ASSERT_NE(tc, nullptr);
    EXPECT_EQ(tc->SteeringType, ::SteeringType::Crawler);
    ASSERT_EQ(tc->wheels.size(), 10u);
    // The steering factors are signed, so a sum of zero means that the wheels turning one way are
    // balanced by those turning the other.
    float steerSum = 0;
    for (const Wheels& w : tc->wheels) {
        EXPECT_TRUE(w.addTorque);
        EXPECT_FALSE(w.wheel) << "the road wheels are hidden";
        steerSum += w.rotSpeed;
        // The tracks spread the load: their road wheels do not sink.
        auto* sink = w.wheelCollider->GetComponent<WheelColliderExtension>();
        ASSERT_NE(sink, nullptr);
        EXPECT_FALSE(sink->supportWheelSink);
    }
    EXPECT_NEAR(steerSum, 0.0f, 1e-5f) << "it turns about its middle";
    EXPECT_TRUE(t.Has<DirtAndWearController>());

    for (const char* side : {"Track_L", "Track_R"}) {
        SCOPED_TRACE(side);
        GameObject* track = nullptr;
        // The prototype holds a controller for each side, so the name of its game object decides
        // which one this pass checks.
        for (auto* cc : p->GetComponentsInChildren<CrawlerController>(true))
            if (cc->gameObject()->name() == side) track = cc->gameObject();
        ASSERT_NE(track, nullptr);
        auto* cc = track->GetComponent<CrawlerController>();
        EXPECT_EQ(cc->track.get(), track);
        ASSERT_EQ(cc->wheelIndices.size(), 5u);
        // Road wheel 0 under the track's middle, wheel 1 ahead of it on the same side.
        const Vector3 w0 = cc->wheelIndices[0]->transform()->localPosition();
        const Vector3 w1 = cc->wheelIndices[1]->transform()->localPosition();
        // The two local positions can be compared directly only as long as wheel and track hang in
        // the same parent frame; moving one of them under another parent breaks these checks.
        EXPECT_NEAR(w0.z, track->localPosition().z, 1e-6f);
        EXPECT_NEAR(w0.x, track->localPosition().x, 1e-6f);
        EXPECT_GT(w1.z, w0.z);
        EXPECT_FLOAT_EQ(w0.y, w1.y);
        EXPECT_EQ(cc->rotatingParts.size(), 5u);
        // The farm tests multiply the scroll by this length to get metres, so it has to be a real
        // belt length and not zero.
        EXPECT_GT(cc->trackLength, 8.0f);
        const auto* renderer = track->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->sharedMaterial()->shader()->name(), "Custom/CrawlerShader");
    }
}

class CrawlerOnTheFarm : public farmtest::FarmSceneTest {
protected:
    void SetUp() override {
        FarmSceneTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lookups below would run on a farm that did not load.
        if (HasFatalFailure()) return;
        crawler = GameObject::Find("CrawlerTractor");
        ASSERT_NE(crawler, nullptr);
        tc = crawler->GetComponent<TractorController>();
        for (auto* cc : crawler->GetComponentsInChildren<CrawlerController>())
            tracks.push_back(cc);
        ASSERT_EQ(tracks.size(), 2u);
    }
    // The scroll is read from the track's own material, in track lengths: a value of 0.5 on a 10 m
    // belt means that 5 m have run past.
    static float Scroll(const CrawlerController* cc) { return cc->material->GetVector("scrollPosition").x; }
    // Yaw in degrees from -180 to 180, zero along +z and growing towards +x: a forward of (1, 0,
    // 0) gives atan2(1, 0), which is 90.
    static float Heading(const Transform* t) {
        return std::atan2(t->forward().x, t->forward().z) * Mathf::Rad2Deg;
    }

    // Plain pointers into the farm that SetUp loaded. A test that calls LoadFarm again must look
    // its objects up anew.
    GameObject* crawler = nullptr;
    TractorController* tc = nullptr;
    std::vector<CrawlerController*> tracks;
};

TEST_F(CrawlerOnTheFarm, StandsStillWithItsTracksOnTheGround) {
    const Vector3 start = crawler->transform()->position();
    driver.Run(3.0f);
    EXPECT_LT(Vector3::Distance(crawler->transform()->position(), start), 0.05f);
    EXPECT_NEAR(crawler->transform()->position().y, farming::kPlateauHeight, 0.1f);
    for (const CrawlerController* cc : tracks) {
        EXPECT_EQ(cc->wheelIndex, 0);
        // Compared exactly, not within a tolerance: even a slow creep of the belt on a parked
        // tractor would show here.
        EXPECT_EQ(Scroll(cc), 0.0f);
        // The belt's bottom run (the road wheels' radius below the track's origin) lies on the ground.
        const float belly = cc->transform()->position().y - cc->wheelIndices[0]->Radius;
        EXPECT_NEAR(belly, farming::kPlateauHeight, 0.06f);
    }
    // Its own road wheels stay at full size wherever it stands: they gave their sinking up.
    for (const Wheels& w : tc->wheels)
        EXPECT_EQ(w.wheelCollider->GetComponent<WheelColliderExtension>(), nullptr);
}

TEST_F(CrawlerOnTheFarm, DrivesForwardAndBackWithTheTreadScrollingAlong) {
    // Out on the open field, heading east.
    Place(crawler, {45.0f, farming::kPlateauHeight, 0.0f}, 90);
    // It settles for a second first, so that the drop onto the ground does not count in the
    // distance measured from start.
    driver.Run(1.0f);
    const Vector3 start = crawler->transform()->position();
    tc->EnterTractor();
    tc->SetVerticalInput(1.0f);
    driver.Run(5.0f);
    // With a yaw of 90 forward is +x, so moved.x is the progress and moved.z the sideways drift.
    const Vector3 moved = crawler->transform()->position() - start;
    EXPECT_GT(moved.x, 8.0f);
    EXPECT_LT(std::fabs(moved.z), 1.0f);
    for (const CrawlerController* cc : tracks)
        EXPECT_GT(Scroll(cc) * cc->trackLength, 5.0f);
    // Driving straight, both belts run alike, so the first one's reading serves as the mark for
    // both after reversing.
    const float forwardScroll = Scroll(tracks[0]);

    tc->SetVerticalInput(-1.0f);
    // Twice the forward time, because it must first lose its forward speed. Having come 10 m from
    // x = 45, it has to end below 53, which is 2 m back from where the input changed.
    driver.Run(10.0f);
    EXPECT_LT(crawler->transform()->position().x, start.x + moved.x - 2.0f) << "did not reverse";
    for (const CrawlerController* cc : tracks)
        EXPECT_LT(Scroll(cc), forwardScroll);
    tc->SetVerticalInput(0.0f);
}

TEST_F(CrawlerOnTheFarm, Steers) {
    // Each pass starts again from yaw 0, so the heading at the end is the turn itself. Multiplying
    // by the input folds both directions into one check: -20 degrees with input -1 gives 20.
    for (float input : {1.0f, -1.0f}) {
        SCOPED_TRACE(input);
        Place(crawler, {-9.0f, farming::kPlateauHeight, 1.0f}, 0);
        driver.Run(0.5f);
        tc->EnterTractor();
        tc->SetVerticalInput(1.0f);
        tc->SetHorizontalInput(input);
        // The turn must stay below half a circle, as Heading wraps: 190 degrees would read as -170
        // and fail the check.
        driver.Run(3.0f);
        tc->SetVerticalInput(0.0f);
        tc->SetHorizontalInput(0.0f);
        // A right turn (positive input) turns the heading clockwise seen from above: positive yaw.
        EXPECT_GT(Heading(crawler->transform()) * input, 15.0f);
        tc->ExitTractor();
    }
}

TEST_F(CrawlerOnTheFarm, PullsThePloughLikeTheBigTractor) {
    for (const char* name : {"LargeTractor", "CrawlerTractor"}) {
        SCOPED_TRACE(name);
        // Each tractor gets a fresh farm, so the second does not find the plough hitched, lowered
        // or moved by the first. From here on the fixture's own pointers are left alone.
        LoadFarm();
        if (HasFatalFailure()) return;
        GameObject* tractor = GameObject::Find(name);
        GameObject* plough = GameObject::Find("Plough");
        ASSERT_TRUE(tractor && plough);
        TractorController* t = tractor->GetComponent<TractorController>();
        ImplementController* ic = plough->GetComponent<ImplementController>();
        Transform* hitch = ic->inputAttacherJoint->transform();

        // Backed up to it, the arms' end a hand's width short of the plough's hitch point.
        const Vector3 local = tractor->transform()->InverseTransformPoint(t->attacherJointBack->position());
        // At yaw 0 the tractor's axes match the world's, so the local offset can be subtracted
        // without turning it. With the arms' end 2 m behind the origin and the hitch at z = 10,
        // the tractor goes to 12.3 and the arms end at 10.3.
        Vector3 at = hitch->position() - Vector3{local.x, 0, local.z} + Vector3{0, 0, 0.3f};
        at.y = farming::kPlateauHeight;
        Place(tractor, at, 0);
        driver.Run(1.0f);
        t->EnterTractor();
        // The offer to attach comes up while frames run with the driver seated, so it is looked
        // for only after a short wait.
        driver.Run(0.6f);
        ASSERT_TRUE(gc->AttachDelegate().IsSet()) << "no attach offer";
        gc->AttachDelegate().Invoke();
        driver.Run(3.0f);
        ASSERT_EQ(t->attachedObjects.size(), 1u);
        // The height is taken in the tractor's frame, the one the arms' limits are given in, so
        // the ground's height does not enter into it.
        EXPECT_GE(tractor->transform()->InverseTransformPoint(hitch->position()).y, ic->maxHeight - 0.02f)
            << "the arms lift it to its transport height";

        t->LowerBackBottomArms();
        driver.Run(4.0f);
        EXPECT_TRUE(ic->isActive);
        EXPECT_LE(tractor->transform()->InverseTransformPoint(hitch->position()).y, ic->minHeight + 0.02f);
        const Vector3 before = tractor->transform()->position();
        t->SetVerticalInput(1.0f);
        driver.Run(4.0f);
        t->SetVerticalInput(0.0f);
        // Still at yaw 0, so the way forward is simply the gain in z.
        EXPECT_GT(tractor->transform()->position().z - before.z, 4.0f) << "the plough holds it back";
        EXPECT_LT(Vector3::Distance(plough->transform()->position(), before), 30.0f);
        // The 4 m cancel out: the plough, which began behind the tractor, must now be past the
        // spot where the tractor started pulling.
        EXPECT_GT(plough->transform()->position().z - (before.z - 4.0f), 4.0f) << "the plough stayed behind";
        // No frame has run since the input was cleared, so this is still the working speed, which
        // the lowered plough limits.
        EXPECT_LT(t->MainBody()->velocity().magnitude(), ic->maxWorkMagnitude + 0.3f);
    }
}

TEST_F(CrawlerOnTheFarm, EveryWheelOnTheFarmKeepsItsSinkingButTheCrawlers) {
    // The farm registers its terrain before it builds its machines, so their wheels keep the component.
    int wheels = 0;
    for (GameObject* root : GameObject::FindGameObjectsWithTag("tractor")) {
        for (auto* w : root->GetComponentsInChildren<WheelPhysics>()) {
            SCOPED_TRACE(root->name() + "/" + w->gameObject()->name());
            const bool kept = w->GetComponent<WheelColliderExtension>() != nullptr;
            // One comparison checks both ways: the other tractors must have kept the component and
            // the crawler must have lost it.
            EXPECT_EQ(kept, root != crawler);
            ++wheels;
        }
        EXPECT_NE(root->GetComponent<DirtAndWearController>(), nullptr) << root->name();
    }
    // Guards against loops that found nothing to check: at least 26 wheels, four tractors with
    // four each and the crawler's ten.
    EXPECT_GE(wheels, 4 * 4 + 10);
    for (const char* name : {"Plough", "TippingTrailer", "Seeder"}) {
        GameObject* root = GameObject::Find(name);
        ASSERT_NE(root, nullptr) << name;
        EXPECT_NE(root->GetComponent<DirtAndWearController>(), nullptr) << name;
        for (auto* w : root->GetComponentsInChildren<WheelPhysics>())
            EXPECT_NE(w->GetComponent<WheelColliderExtension>(), nullptr)
                << name << "/" << w->gameObject()->name();
    }
}

TEST_F(CrawlerOnTheFarm, OnPloughedGroundTheBigTractorsWheelsSinkAndItGetsDirty) {
    // The field-state texture is the terrain's control texture 3: plough a strip across the field.
    auto* terrain = GameObject::Find(WellKnownNames::baseTerrain)->GetComponent<Terrain>();
    ASSERT_NE(terrain, nullptr);
    std::shared_ptr<Texture2D> field = terrain->terrainData()->alphamapTexture(3);
    // These statics outlive the fixture, so the end of the test clears them again for the tests
    // that follow.
    TerrainDatas::detailMap1 = field;
    TerrainDatas::textureSize = field->width();
    // Metres per texel. Stepping by exactly one texel paints the strip without gaps.
    const float texel = farming::kTerrainSize / field->width();
    for (float x = 40; x < 80; x += texel)
        for (float z = -6; z < 6; z += texel) {
            const Vector3 t = MathUtil::WorldToTerrainPosition({x, 0, z}, terrain, field->width());
            // Full red with the other channels at zero marks the texel as ploughed.
            field->SetPixel(static_cast<int>(t.x), static_cast<int>(t.z), {1, 0, 0, 1});
        }

    GameObject* tractor = GameObject::Find("LargeTractor");
    auto* big = tractor->GetComponent<TractorController>();
    auto* dirt = tractor->GetComponent<DirtAndWearController>();
    Place(tractor, {42.0f, farming::kPlateauHeight, 0.0f}, 90);
    driver.Run(1.0f);
    big->EnterTractor();
    big->SetVerticalInput(1.0f);
    driver.Run(4.0f);
    for (const Wheels& w : big->wheels) {
        auto* sink = w.wheelCollider->GetComponent<WheelColliderExtension>();
        ASSERT_NE(sink, nullptr);
        // The radius must have reached its target, not just be on the way there.
        EXPECT_FLOAT_EQ(w.wheelCollider->Radius, sink->targetRadiusAcre)
            << w.wheelCollider->gameObject()->name();
    }
    const float travelled = tractor->transform()->position().x - 42.0f;
    ASSERT_GT(travelled, 10.0f);
    // Starting at 42, less than 37 m keeps the tractor's origin short of 79, inside the strip that
    // ends at 80.
    ASSERT_LT(travelled, 37.0f) << "left the ploughed strip";
    // Over 20 m this expects 0.016, give or take 0.004, so a quarter either way. Wear then follows
    // at a tenth of the dirt, 0.0016.
    EXPECT_NEAR(dirt->dirtState, travelled * 0.001f * 0.8f, travelled * 0.0002f);
    EXPECT_NEAR(dirt->wearState, dirt->dirtState * 0.1f, 1e-4f);
    big->SetVerticalInput(0.0f);
    TerrainDatas::detailMap1.reset();
    TerrainDatas::textureSize = 0;
}

} // namespace
