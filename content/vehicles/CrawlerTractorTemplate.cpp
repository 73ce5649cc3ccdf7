#include "content/vehicles/StaticParts.h"
#include "content/vehicles/CrawlerTractorTemplate.h"

#include "content/common/FarmSounds.h"
#include "content/common/LowPolyMeshes.h"
#include "content/common/SharedWhileUsed.h"
#include "content/vehicles/VehicleParts.h"

#include "game/configurations/BaseColorConfiguration.h"
#include "game/configurations/DesignConfigurations.h"
#include "game/configurations/MotorConfigurations.h"
#include "game/equipment/CrawlerController.h"
#include "game/equipment/DirtAndWearController.h"
#include "game/equipment/WheelColliderExtension.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/MotorConfiguration.h"
#include "game/specializations/ObjectTags.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/WheelPhysics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;

namespace farming {

namespace {

// The tracks, in the root's frame (x across, z along, y up from the ground).
constexpr float kTrackX = 1.0f; // each track's middle off the centre line
constexpr float kBeltWidth = 0.6f;
constexpr float kBeltThickness = 0.06f;
constexpr float kEndZ = 1.6f;           // sprocket (rear) and idler (front) centres, +-
constexpr float kEndRadius = 0.58f;     // the belt's outer radius round them
constexpr float kContactRadius = 0.31f; // road wheel centre to the belt's outer face on the ground
constexpr float kRollerRadius = kContactRadius - kBeltThickness;
// Road wheel 0 under the track's middle, wheel 1 the next one ahead: the belt follows those two.
constexpr float kRoadWheelZ[] = {0.0f, 0.8f, -0.8f, 1.6f, -1.6f};
constexpr float kWheelTravel = 0.25f;
constexpr float kMass = 8200.0f;
constexpr float kSpring = 70000.0f;

// One loop of the belt: its outer face at the contact radius below the road wheels' centres, round the
// sprocket and idler (centred kEndRadius - kContactRadius above them). v runs once round the loop,
// forwards along the ground run, so a tread feature scrolling to smaller v moves back along the ground
// as the tractor drives forward; the crawler shader scrolls by track lengths.
float BeltLength() {
    return 4.0f * kEndZ + 2.0f * Mathf::PI * kEndRadius;
}

std::shared_ptr<Mesh> BeltMesh() {
    return SharedWhileUsed(0, [] {
        struct RingPoint {
            Vector3 p, n; // x unused
            float s;      // arc length from the start
        };
        const float a = kEndZ, r = kEndRadius, c = kEndRadius - kContactRadius;
        constexpr int kArc = 14;
        std::vector<RingPoint> ring;
        ring.push_back({{0, c - r, -a}, {0, -1, 0}, 0});
        auto arc = [&](float centreZ, float from, float to) {
            for (int i = 0; i <= kArc; ++i) {
                const float t = (from + (to - from) * i / kArc) * Mathf::Deg2Rad;
                const Vector3 n{0, std::sin(t), std::cos(t)};
                ring.push_back({{0, c + r * n.y, centreZ + r * n.z}, n, 0});
            }
        };
        arc(a, -90, 90);  // round the idler, up
        arc(-a, 90, 270); // back along the top, round the sprocket, down to the start
        for (size_t i = 1; i < ring.size(); ++i)
            ring[i].s = ring[i - 1].s + (ring[i].p - ring[i - 1].p).magnitude();
        const float length = ring.back().s;

        std::vector<Vector3> vertices, normals;
        std::vector<Vector2> uv;
        std::vector<uint32_t> triangles;
        auto vertex = [&](Vector3 p, Vector3 n, Vector2 t) {
            vertices.push_back(p);
            normals.push_back(n);
            uv.push_back(t);
            return static_cast<uint32_t>(vertices.size() - 1);
        };
        // Two triangles over the quad a-b-c-d, wound to face `outward` (clockwise seen from outside).
        auto quad = [&](uint32_t q0, uint32_t q1, uint32_t q2, uint32_t q3, Vector3 outward) {
            for (auto [i, j, k] : {std::tuple{q0, q1, q2}, std::tuple{q0, q2, q3}}) {
                const Vector3 n = Vector3::Cross(vertices[j] - vertices[i], vertices[k] - vertices[i]);
                if (Vector3::Dot(n, outward) >= 0)
                    triangles.insert(triangles.end(), {i, j, k});
                else
                    triangles.insert(triangles.end(), {i, k, j});
            }
        };
        const float hw = kBeltWidth * 0.5f;
        for (size_t i = 0; i + 1 < ring.size(); ++i) {
            const RingPoint& p = ring[i];
            const RingPoint& q = ring[i + 1];
            const float v0 = p.s / length, v1 = q.s / length;
            const Vector3 x{hw, 0, 0};
            // Outer face (the tread), inner face, and the two side walls.
            quad(vertex(p.p - x, p.n, {0, v0}), vertex(p.p + x, p.n, {1, v0}), vertex(q.p + x, q.n, {1, v1}),
                 vertex(q.p - x, q.n, {0, v1}), (p.n + q.n) * 0.5f);
            const Vector3 pi = p.p - p.n * kBeltThickness, qi = q.p - q.n * kBeltThickness;
            quad(vertex(pi - x, p.n * -1.0f, {0, v0}), vertex(pi + x, p.n * -1.0f, {1, v0}),
                 vertex(qi + x, q.n * -1.0f, {1, v1}), vertex(qi - x, q.n * -1.0f, {0, v1}),
                 (p.n + q.n) * -0.5f);
            for (float side : {-1.0f, 1.0f}) {
                const Vector3 sx{side * hw, 0, 0}, n{side, 0, 0};
                quad(vertex(p.p + sx, n, {0, v0}), vertex(q.p + sx, n, {0, v1}),
                     vertex(qi + sx, n, {0.1f, v1}), vertex(pi + sx, n, {0.1f, v0}), n);
            }
        }
        auto mesh = std::make_shared<Mesh>("TrackBelt");
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(0, std::move(uv));
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateBounds();
        return mesh;
    });
}

// Rubber with chevron lugs across the belt, 44 of them round the loop.
std::shared_ptr<Material> BeltMaterial() {
    return SharedWhileUsed(std::string("TrackBelt"), [] {
        constexpr int kW = 16, kLugs = 44, kPitch = 6;
        auto tread = std::make_shared<Texture2D>(kW, kLugs * kPitch, TextureFormat::RGBA8, false);
        for (int y = 0; y < kLugs * kPitch; ++y)
            for (int x = 0; x < kW; ++x) {
                const float fromMiddle = std::fabs(x + 0.5f - kW * 0.5f);
                const int phase = static_cast<int>(y + fromMiddle * 0.8f) % kPitch;
                const float g = phase < 3 ? 0.22f : 0.09f;
                tread->SetPixel(x, y, {g, g, g * 0.95f, 1});
            }
        tread->Apply(false);
        auto m = Material::Create("Custom/CrawlerShader");
        m->name = "TrackBelt";
        m->SetTexture("_MainTex", tread);
        m->SetColor({1, 1, 1, 1});
        m->SetVector("scrollPosition", {0, 0, 1, 0});
        m->doubleSided = true;
        return m;
    });
}

struct TrackParts {
    GameObject* track = nullptr;
    std::vector<WheelPhysics*> roadWheels;
};

// One track: the hidden road wheels that carry the tractor, the belt with its sprocket, idler and
// rollers, and a guard over its upper half for a person on foot.
TrackParts AddTrack(VehicleBuild& b, const char* side, float x) {
    const VehicleMaterials& m = b.materials;
    TrackParts parts;
    const float staticLoad = kMass * 9.81f / 10.0f;
    const float compression = std::fmin(staticLoad / kSpring, kWheelTravel * 0.8f);
    for (size_t i = 0; i < std::size(kRoadWheelZ); ++i) {
        const float z = kRoadWheelZ[i];
        GameObject* mount = AddNode(b.root, std::string("Physics_") + side + std::to_string(i),
                                    {x, kContactRadius + kWheelTravel - compression, z});
        auto* wheel = mount->AddComponent<WheelPhysics>();
        wheel->Radius = kContactRadius;
        wheel->suspensionDistance = kWheelTravel;
        wheel->suspensionSpring = kSpring;
        wheel->suspensionDamper = 9000;
        wheel->mass = 60;
        wheel->rollingResistance = 0.012f;
        // A long, stiff belt keeps a rubber track rolling over the field's surface.
        wheel->forwardFriction.stiffness = 1.2f;
        wheel->sidewaysFriction.stiffness = 1.1f;
        mount->AddComponent<WheelColliderExtension>()->supportWheelSink = false;
        Wheels w;
        w.wheelCollider.Reset(wheel);
        w.isLeft = x < 0;
        w.addTorque = true;
        // Front wheels steer with the wheel, rear ones against it: it turns about its middle.
        w.rotSpeed = z / kEndZ;
        b.tc->wheels.push_back(w);
        parts.roadWheels.push_back(wheel);
    }

    // The belt rides at road wheel 0's centre; the crawler controller keeps it there.
    GameObject* track =
        AddPart(b.root, std::string("Track_") + side, BeltMesh(), BeltMaterial(), {x, kContactRadius, 0});
    parts.track = track;
    auto* cc = track->AddComponent<CrawlerController>();
    cc->track.Reset(track);
    cc->trackLength = BeltLength();
    for (const auto& w : parts.roadWheels)
        cc->wheelIndices.emplace_back(w);
    const float endY = kEndRadius - kContactRadius;
    const float wheelRadius = kEndRadius - kBeltThickness;
    GameObject* sprocket = AddPart(track, std::string("Sprocket_") + side,
                                   TyreMesh(wheelRadius, kBeltWidth * 0.8f, 14), m.dark, {0, endY, -kEndZ});
    GameObject* idler =
        AddPart(track, std::string("Idler_") + side, TyreMesh(wheelRadius * 0.98f, kBeltWidth * 0.8f, 8),
                m.dark, {0, endY, kEndZ});
    for (GameObject* o : {sprocket, idler}) {
        o->GetComponent<MeshRenderer>()->SetSharedMaterials({m.black, m.dark});
        cc->rotatingParts.push_back({Handle<Transform>(o), wheelRadius});
    }
    for (float z : {-0.8f, 0.0f, 0.8f}) {
        GameObject* roller = AddPart(track, std::string("Roller_") + side,
                                     TyreMesh(kRollerRadius, kBeltWidth * 0.7f, 6), m.dark, {0, 0, z});
        roller->GetComponent<MeshRenderer>()->SetSharedMaterials({m.black, m.dark});
        cc->rotatingParts.push_back({Handle<Transform>(roller), kRollerRadius});
    }
    // The frame that holds the wheels, painted, between the belt's runs.
    b.Paint(AddBox(track, std::string("TrackFrame_") + side, {kBeltWidth * 0.35f, 0.34f, 2.0f * kEndZ - 0.4f},
                   b.materials.paint, {0, endY, 0}));

    // Upper half only: a guard reaching the ground would stand the tractor on it instead of its wheels.
    GameObject* guard =
        AddNode(b.root, std::string("TrackGuard_") + side, {x, endY + kContactRadius + 0.25f, 0});
    guard->AddComponent<BoxCollider>()->SetSize({kBeltWidth, kEndRadius, 2.0f * (kEndZ + kEndRadius)});
    return parts;
}

struct CrawlerModel {
    std::vector<Vector4> colours;
    std::vector<MotorConfiguration> motors;
};

GameObject* BuildCrawlerTractor() {
    const CrawlerModel s{
        .colours = {{0.93f, 0.68f, 0.06f, 1},
                    {0.13f, 0.42f, 0.15f, 1},
                    {0.78f, 0.1f, 0.07f, 1},
                    {0.12f, 0.28f, 0.62f, 1}},
        .motors = {{"Track 190", {}, 190, 12000, 7.5f, -3.0f, 7000},
                   {"Track 260", {}, 260, 16000, 8.5f, -3.5f, 9000}},
    };
    VehicleBuild b;
    b.root = GameObject::Create("CrawlerTractor");
    GameObject* root = b.root;
    root->SetTag(ObjectTags::tractor);
    root->SetLayer(Layers::Vehicle);
    auto* motors = root->AddComponent<MotorConfigurations>();
    b.tc = root->AddComponent<TractorController>();
    TractorController& tc = *b.tc;
    tc.vehicleType = VehicleType::Tractor;
    tc.SteeringType = ::SteeringType::Crawler;
    tc.maxSteeringAngle = 20;

    const HoodLayout hood{.size = {1.05f, 0.95f, 2.3f}, .frontZ = 2.45f, .bottomY = 1.05f};
    const CabLayout cab{.frontZ = 0.05f,
                        .rearZ = -1.6f,
                        .halfWidth = 0.75f,
                        .floorY = 1.5f,
                        .roofY = 3.05f,
                        .seat = {0, 1.82f, -1.0f}};
    // The body stands clear of the ground between the tracks; the road wheels carry it.
    AddVehicleBody(b, kMass, {0, 0.55f, 0.0f}, {2.0f * kTrackX - kBeltWidth - 0.05f, cab.roofY - 0.65f, 4.6f},
                   {0, (cab.roofY + 0.65f) * 0.5f, 0.2f});
    b.materials = VehicleMaterials::For("CrawlerTractor");
    const VehicleMaterials& m = b.materials;

    // Frame between the tracks, the engine under the hood, the hood with grille and the dashboard.
    AddBox(root, "Chassis", {1.3f, 0.5f, 4.4f}, m.dark, {0, 0.9f, 0.1f});
    AddBox(root, "TrackBeam", {2.0f * kTrackX, 0.25f, 0.5f}, m.dark, {0, 0.55f, 0});
    b.Paint(AddBox(root, "Hood", hood.size, m.paint, {0, hood.CentreY(), hood.CentreZ()}));
    b.Paint(AddCylinder(root, "HoodTop", hood.size.x * 0.5f, hood.size.z, m.paint,
                        {0, hood.TopY() - 0.02f, hood.CentreZ()}, {90, 0, 0}, 20))
        ->SetLocalScale({1, 1, 0.25f});
    AddBox(root, "Grille", {hood.size.x * 0.86f, hood.size.y * 0.78f, 0.04f}, m.black,
           {0, hood.CentreY() - 0.03f, hood.frontZ + 0.01f});
    for (int i = 0; i < 4; ++i)
        AddBox(root, "GrilleBar", {hood.size.x * 0.8f, 0.025f, 0.05f}, m.chrome,
               {0, hood.CentreY() - hood.size.y * 0.3f + i * hood.size.y * 0.18f, hood.frontZ + 0.02f});
    b.Paint(AddBox(root, "Dashboard", {cab.halfWidth * 1.6f, 0.45f, 0.3f}, m.paint,
                   {0, cab.floorY + 0.4f, cab.frontZ - 0.15f}));
    // Fenders over the tracks, from the cab back.
    for (float side : {-1.0f, 1.0f})
        b.Paint(AddBox(root, side < 0 ? "FenderL" : "FenderR", {kBeltWidth + 0.12f, 0.06f, 2.6f}, m.paint,
                       {side * kTrackX, 2.0f * kEndRadius + 0.12f, -0.9f}));

    const CabParts cabParts = AddCab(b, cab);
    GameObject* frontWeight = AddFrontWeight(b, hood);
    const Vector3 pipeBase{0.38f, hood.TopY(), hood.frontZ - hood.size.z * 0.55f};
    AddExhaust(b, pipeBase, 1.1f);
    AddMotors(b, *motors, s.motors, {-0.38f, pipeBase.y, pipeBase.z + 0.1f});
    AddLamps(b, {.headLamp = {hood.size.x * 0.3f, hood.CentreY() + hood.size.y * 0.12f, hood.frontZ + 0.03f},
                 .workLampParent = cabParts.cab,
                 .workLamp = {cab.halfWidth - 0.1f, cab.roofY + 0.02f, cab.frontZ + 0.28f},
                 .brakeLamp = {kTrackX - 0.05f, 1.3f, -2.25f}});
    // The hitch behind the tracks at the big wheeled tractor's heights: the same implements fit both.
    const AxleLayout hitchAxle{.radius = 0.95f, .width = 0.55f, .halfTrack = kTrackX, .z = -2.05f};
    AddHitchPoints(b, hitchAxle,
                   {.armLength = 0.95f,
                    .halfSpread = 0.42f,
                    .armMinRot = -25,
                    .armMaxRot = 35,
                    .topLinkHeight = 0.7f,
                    .topLinkLength = 0.8f});

    AddTrack(b, "L", -kTrackX);
    AddTrack(b, "R", kTrackX);

    AddVehicleCameras(b, {.lookAt = {0, cab.roofY * 0.6f, 0.2f},
                          .distance = 10.5f,
                          .height = 3.4f,
                          .cabCamera = cab.seat + Vector3{0, 0.95f, -0.1f},
                          .cabPitch = 12});
    AddEngineSounds(b, {24.0f, 0.65f}, {0, 1.2f, 1.0f});
    tc.exitPoint.Reset(AddNode(root, "ExitPoint", {-(kTrackX + kBeltWidth * 0.5f + 0.6f), 0.05f, -0.6f}));

    auto part = [](GameObject* node, bool shown) { return ObjectChange{Handle<GameObject>(node), shown}; };
    auto* designs = root->AddComponent<DesignConfigurations>();
    designs->designConfiguration = {
        {std::string(TextKeys::designStandard),
         {part(cabParts.cab, true), part(cabParts.rollBar, false), part(frontWeight, false)}},
        {std::string(TextKeys::designFrontWeight),
         {part(cabParts.cab, true), part(cabParts.rollBar, false), part(frontWeight, true)}},
    };
    auto* colours = root->AddComponent<BaseColorConfiguration>();
    colours->materials = b.paintRenderers;
    colours->parameter = "_Color";
    colours->color = s.colours;
    colours->currentColorConfigurationIndex = 0;
    root->AddComponent<DirtAndWearController>();
    return root;
}

} // namespace

const Template& CrawlerTractorTemplate() {
    static const Template* t = Template::Register("CrawlerTractor", WithStaticParts(BuildCrawlerTractor));
    return *t;
}

} // namespace farming
