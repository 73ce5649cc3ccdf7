// Crawler tracks: the tread scrolls with the first grounded road wheel, the sprocket turns with it, and
// the track rides at road wheel 0's height sloping towards road wheel 1.
#include "GroundFixture.h"

#include "game/equipment/CrawlerController.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace equipmenttest {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::WheelPhysics;

class CrawlerTrack : public GroundFixture {
protected:
    static constexpr float kTrackLength = 4.0f;
    static constexpr float kSprocketRadius = 0.35f;
    static constexpr float kWheelRadius = 0.3f;
    static constexpr float kWheelZ1 = 1.2f; // road wheel 1 ahead of wheel 0 (under the track's origin)

    // A carrier (no body) with one track and two road wheels on its right; its origin at `at`.
    // wheel1Raise lifts road wheel 1's mount above wheel 0's.
    void BuildCrawler(Vector3 at, float yaw = 0, float wheel1Raise = 0) {
        carrier = GameObject::Create("Crawler");
        carrier->SetPosition(at);
        carrier->SetRotation(Quaternion::Euler(0, yaw, 0));
        trackObject = GameObject::Create("Track");
        trackObject->SetParent(carrier, false);
        trackObject->SetLocalPosition({0.8f, 0.3f, 0});
        mesh = engine::Meshes::Box({0.5f, 0.8f, 3.0f});
        trackObject->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
        shared = engine::Material::Create("Custom/CrawlerShader");
        trackObject->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
        GameObject* sprocket = GameObject::Create("Sprocket");
        sprocket->SetParent(trackObject, false);
        sprocket->SetLocalPosition({0, 0.2f, 1.5f});
        for (int i = 0; i < 2; ++i) {
            GameObject* mount = GameObject::Create("RoadWheel" + std::to_string(i));
            mount->SetParent(carrier, false);
            mount->SetLocalPosition({0.8f, 0.45f + (i == 1 ? wheel1Raise : 0.0f), i == 1 ? kWheelZ1 : 0.0f});
            auto* w = mount->AddComponent<WheelPhysics>();
            w->Radius = kWheelRadius;
            w->suspensionDistance = 0.3f;
            wheels[i] = w;
        }
        cc = trackObject->AddComponent<CrawlerController>();
        cc->track.Reset(trackObject);
        cc->trackLength = kTrackLength;
        cc->rotatingParts.push_back({engine::Handle<engine::Transform>(sprocket), kSprocketRadius});
        cc->wheelIndices = {engine::Handle<WheelPhysics>(wheels[0]), engine::Handle<WheelPhysics>(wheels[1])};
        this->sprocket = sprocket;
    }

    // Spins both road wheels up in the air, out of reach of the ground, then puts the crawler back.
    void SpinWheels(float rpm0, float rpm1) {
        const Vector3 at = carrier->position();
        carrier->SetPosition(at + Vector3{0, 50, 0});
        Frame();
        const float inertia = 0.5f * wheels[0]->mass * kWheelRadius * kWheelRadius;
        const float rpms[2] = {rpm0, rpm1};
        for (int i = 0; i < 2; ++i)
            wheels[i]->MotorTorque = rpms[i] * 2.0f * engine::Mathf::PI / 60.0f * inertia / kDt;
        Frame();
        for (WheelPhysics* w : wheels)
            w->MotorTorque = 0.0f;
        carrier->SetPosition(at);
        Frame();
    }

    // Moves the crawler along its own forward axis by d each frame.
    void Drive(float d, int frames) {
        for (int i = 0; i < frames; ++i) {
            carrier->SetPosition(carrier->position() + carrier->forward() * d);
            Frame();
        }
    }

    float Scroll() const { return cc->material ? cc->material->GetVector("scrollPosition").x : 0.0f; }
    // The sprocket's turn for a belt travel, as the part's own rotation.
    static Quaternion SprocketTurn(float travelled) {
        return Quaternion::Euler(travelled / (2.0f * engine::Mathf::PI * kSprocketRadius) * 360.0f, 0, 0);
    }
    // The track's forward in the carrier's frame.
    Vector3 TrackForward() const { return trackObject->localRotation() * Vector3::forward(); }

    GameObject* carrier = nullptr;
    GameObject* trackObject = nullptr;
    GameObject* sprocket = nullptr;
    WheelPhysics* wheels[2] = {nullptr, nullptr};
    CrawlerController* cc = nullptr;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> shared;
};

TEST_F(CrawlerTrack, ScrollsWithTheGroundItCoversForwardsAndReversing) {
    struct Case {
        const char* what;
        float yaw, perFrame, rpm;
    };
    const Case cases[] = {
        {"forwards", 0, 0.05f, 30},
        {"reversing", 0, -0.05f, -30},
        {"forwards, turned to face +x", 90, 0.05f, 30},
        {"reversing, turned round", 180, -0.08f, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildCrawler({4, 0, 4}, c.yaw);
        SpinWheels(c.rpm, c.rpm);
        ASSERT_EQ(Scroll(), 0.0f) << "standing still scrolls nothing";
        Drive(c.perFrame, 20);
        const float travelled = 20 * c.perFrame;
        EXPECT_NEAR(Scroll(), travelled / kTrackLength, 1e-4f);
        EXPECT_FLOAT_EQ(cc->scrollPosition, Scroll());
        EXPECT_EQ(cc->material->GetVector("scrollPosition").y, 0.0f);
        EXPECT_EQ(cc->material->GetVector("scrollPosition").z, 1.0f);
        EXPECT_LT(Quaternion::Angle(sprocket->localRotation(), SprocketTurn(travelled)), 0.05f);
        EXPECT_EQ(cc->wheelIndex, 0);
        EXPECT_EQ(shared->GetVector("scrollPosition").x, 0.0f) << "the template's material stays as it was";
        engine::Destroy(carrier);
        Frame();
    }
}

TEST_F(CrawlerTrack, AWheelTurningSlowerThanATenthOfAnRpmDoesNotScroll) {
    struct Case {
        float rpm;
        bool scrolls;
    };
    const Case cases[] = {{0.05f, false}, {-0.05f, false}, {0.0f, false}, {0.12f, true}, {-0.12f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        BuildCrawler({4, 0, 4});
        SpinWheels(c.rpm, c.rpm);
        Drive(0.05f, 10);
        EXPECT_EQ(Scroll() != 0.0f, c.scrolls);
        if (!c.scrolls) {
            EXPECT_LT(Quaternion::Angle(sprocket->localRotation(), Quaternion::identity()), 1e-3f);
        }
        engine::Destroy(carrier);
        Frame();
    }
}

TEST_F(CrawlerTrack, TheFirstGroundedRoadWheelDrivesTheBelt) {
    // Road wheel 0 hangs beyond the terrain's south edge while wheel 1 stands on it; only wheel 1 turns.
    BuildCrawler({4, 0, -0.6f});
    SpinWheels(0, 30);
    ASSERT_FALSE(wheels[0]->IsGrounded());
    ASSERT_TRUE(wheels[1]->IsGrounded());
    Drive(0.02f, 10);
    EXPECT_EQ(cc->wheelIndex, 1);
    EXPECT_NEAR(Scroll(), 0.2f / kTrackLength, 1e-4f);
}

TEST_F(CrawlerTrack, WithEveryRoadWheelInTheAirNothingTurnsButTheTrackIsStillPlaced) {
    BuildCrawler({4, 5, 4});
    SpinWheels(30, 30);
    Drive(0.05f, 10);
    EXPECT_EQ(cc->wheelIndex, -1);
    EXPECT_EQ(Scroll(), 0.0f);
    EXPECT_LT(Quaternion::Angle(sprocket->localRotation(), Quaternion::identity()), 1e-3f);
    // Hanging at full extension: the wheel centre is the whole travel below the mount.
    EXPECT_NEAR(trackObject->localPosition().y, 0.45f - 0.3f, 1e-4f);
    EXPECT_NEAR(trackObject->localPosition().x, 0.8f, 1e-6f);
    EXPECT_NEAR(trackObject->localPosition().z, 0.0f, 1e-6f);
    EXPECT_NEAR(TrackForward().y, 0.0f, 1e-4f);
}

TEST_F(CrawlerTrack, RidesAtRoadWheelZerosHeightSlopingTowardsRoadWheelOne) {
    struct Case {
        const char* what;
        float step;        // a kerb under road wheel 1, metres
        float wheel1Raise; // road wheel 1's mount above wheel 0's
        float rise;        // expected rise of the track over wheel 1's distance
    };
    const Case cases[] = {
        {"level ground", 0, 0, 0},
        {"road wheel 1 on a kerb", 0.12f, 0, 0.12f},
        // Both stand on the same ground; the mount offset taken at start is added as it stands.
        {"road wheel 1 mounted higher", 0, 0.1f, -0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* kerb = nullptr;
        if (c.step > 0) {
            kerb = GameObject::Create("Kerb");
            kerb->SetLayer(engine::Layers::Terrain);
            kerb->SetPosition({4.8f, c.step * 0.5f, 4 + kWheelZ1});
            kerb->AddComponent<engine::BoxCollider>()->SetSize({1, c.step, 0.6f});
        }
        BuildCrawler({4, 0, 4}, 0, c.wheel1Raise);
        Frame(3);
        EXPECT_NEAR(cc->posDifference, -c.wheel1Raise, 1e-6f);
        EXPECT_NEAR(trackObject->localPosition().y, kWheelRadius, 1e-3f)
            << "road wheel 0 stands on the ground";
        const Vector3 f = TrackForward();
        EXPECT_NEAR(f.y / f.z, c.rise / kWheelZ1, 1e-3f);
        EXPECT_NEAR(f.x, 0.0f, 1e-4f);
        engine::Destroy(carrier);
        if (kerb) engine::Destroy(kerb);
        Frame();
    }
}

TEST_F(CrawlerTrack, TheTrackMeshGetsFixedBoundsAndTheRendererItsOwnMaterial) {
    BuildCrawler({4, 0, 4});
    Frame();
    EXPECT_EQ(mesh->bounds().center, Vector3(0, 0, 0));
    EXPECT_EQ(mesh->bounds().extents, Vector3(0.5f, 1, 2.5f));
    ASSERT_NE(cc->material, nullptr);
    EXPECT_NE(cc->material.get(), shared.get());
    EXPECT_EQ(cc->material.get(), trackObject->GetComponent<engine::MeshRenderer>()->material());
}

} // namespace
} // namespace equipmenttest
