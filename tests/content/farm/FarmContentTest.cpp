// The farm scene loaded in-process on the real engine (headless, fixed 1/60 s frames): what the two
// tractor templates are made of and how they differ, that their visible wheels follow the physics
// wheels, that the HUD is wired to the scene controller under the names scripts use, that every label
// that localizes itself names a key both string tables hold, that the clock has its sky, gradients and
// sun, and that the engine loops are seamless.
#include "tests/support/FarmSceneFixture.h"

#include "content/common/FarmSounds.h"
#include "content/farm/FarmTerrain.h"
#include "game/fields/TerrainDatas.h"
#include "content/vehicles/TractorTemplates.h"
#include "content/vehicles/WheelVisuals.h"

#include "game/farm/DayNightManager.h"
#include "game/farm/GameController.h"
#include "game/frontend/LocalizeText.h"
#include "game/farm/PlayerController.h"
#include "game/frontend/TextUpdater.h"
#include "game/vehicles/TractorController.h"
#include "game/configurations/BaseColorConfiguration.h"
#include "game/configurations/DesignConfigurations.h"
#include "game/configurations/MotorConfigurations.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelPhysics.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A named object under root, hidden ones too.
const GameObject* FindUnder(const GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (const GameObject* c = root->FirstChildObject(); c; c = c->NextSiblingObject())
        if (const GameObject* found = FindUnder(c, name)) return found;
    return nullptr;
}

class FarmScene : public farmtest::FarmSceneTest {};

struct TractorCase {
    const char* name;
    ::SteeringType steering;
    int drivenWheels;
};
void PrintTo(const TractorCase& c, std::ostream* os) {
    *os << c.name;
}

class FarmTractors : public FarmScene, public ::testing::WithParamInterface<TractorCase> {};

TEST_P(FarmTractors, CarryEverythingTheDriveAndPresentationNeed) {
    const TractorCase& c = GetParam();
    TractorController* tc = Vehicle(c.name);
    ASSERT_NE(tc, nullptr);
    GameObject* root = tc->gameObject();
    // The tag sits on the object with the controller and the body's collider: what the enter search finds.
    EXPECT_EQ(root->tag(), "tractor");
    EXPECT_NE(root->GetComponent<BoxCollider>(), nullptr);
    ASSERT_EQ(tc->rigidbodies.size(), 1u);
    EXPECT_EQ(tc->rigidbodies[0].get(), root->GetComponent<Rigidbody>());
    EXPECT_GE(tc->rigidbodies[0]->mass(), 3000.0f);
    EXPECT_LE(tc->rigidbodies[0]->mass(), 6000.0f);
    EXPECT_EQ(tc->SteeringType, c.steering);

    ASSERT_EQ(tc->wheels.size(), 4u);
    int driven = 0, steered = 0;
    for (const Wheels& w : tc->wheels) {
        ASSERT_NE(w.wheelCollider.get(), nullptr);
        ASSERT_NE(w.wheel.get(), nullptr);
        // The visible wheel is not the physics wheel's object: that one must not spin or steer.
        EXPECT_NE(w.wheel.get(), w.wheelCollider->transform());
        driven += w.addTorque;
        steered += w.rotSpeed != 0.0f;
    }
    EXPECT_EQ(driven, c.drivenWheels);
    EXPECT_EQ(steered, 2);
    EXPECT_GT(tc->maxSteeringAngle, 20.0f);

    auto* motors = root->GetComponent<MotorConfigurations>();
    ASSERT_NE(motors, nullptr);
    ASSERT_GE(motors->motorConfiguration.size(), 2u);
    for (const MotorConfiguration& m : motors->motorConfiguration) {
        EXPECT_GT(m.hp, 0);
        EXPECT_GT(m.maxMagnitude, 2.0f);
        // reversing: minMagnitude x a negative smoothed throttle caps positive
        EXPECT_LT(m.minMagnitude, 0.0f);
        EXPECT_GT(m.brakeTorque, 0.0f);
        EXPECT_NE(m.parts.get(), nullptr);
    }
    EXPECT_NE(motors->motorConfiguration[0].hp, motors->motorConfiguration[1].hp);
    // The selected variant reached the drive model before the first frame.
    EXPECT_EQ(tc->drive().Hp(), motors->motorConfiguration[0].hp);
    EXPECT_FLOAT_EQ(tc->drive().MaxTorque(), 200.0f * tc->drive().Hp());

    auto* designs = root->GetComponent<DesignConfigurations>();
    ASSERT_NE(designs, nullptr);
    ASSERT_GE(designs->designConfiguration.size(), 2u);
    for (const DesignConfiguration& d : designs->designConfiguration) {
        EXPECT_FALSE(d.parts.empty());
        for (const ObjectChange& change : d.parts)
            ASSERT_NE(change.node.get(), nullptr);
    }
    // The starting design was applied before the first frame.
    const DesignConfiguration& current =
        designs->designConfiguration[size_t(designs->CurrentDesignConfigurationIndex())];
    for (const ObjectChange& change : current.parts)
        EXPECT_EQ(change.node->activeSelf(), change.visibilityActive);
    auto* colours = root->GetComponent<BaseColorConfiguration>();
    ASSERT_NE(colours, nullptr);
    EXPECT_GE(colours->color.size(), 2u);
    EXPECT_FALSE(colours->materials.empty());

    ASSERT_EQ(tc->cameras.size(), 2u);
    for (const auto& cam : tc->cameras) {
        ASSERT_NE(cam.get(), nullptr);
        EXPECT_NE(cam->gameObject()->GetComponent<Camera>(), nullptr);
        EXPECT_FALSE(cam->gameObject()->activeSelf()); // parked: both cameras off
    }
    ASSERT_NE(tc->outdoorCameraTarget.get(), nullptr);
    EXPECT_LT(tc->cameraMinDistance, tc->cameraMaxDistance);
    for (const Handle<AudioSource>* s : {&tc->startAudio, &tc->stopAudio, &tc->idleAudio, &tc->loadAudio}) {
        ASSERT_NE(s->get(), nullptr);
        EXPECT_NE((*s)->clip(), nullptr);
    }
    EXPECT_TRUE(tc->idleAudio->loop());
    EXPECT_TRUE(tc->loadAudio->loop());
    EXPECT_FALSE(tc->startAudio->loop());
    EXPECT_NE(tc->exitPoint.get(), nullptr);
    EXPECT_NE(tc->steeringWheel.get(), nullptr);
    EXPECT_NE(tc->needleRpm.get(), nullptr);
    EXPECT_NE(tc->exhaustFlap.get(), nullptr);
    EXPECT_GT(tc->exhaustFlapMaxRot, 0.0f);
    EXPECT_NE(tc->exhaustEffect.get(), nullptr);
    EXPECT_FALSE(tc->lights.empty());
    EXPECT_FALSE(tc->lightsSellfulum.empty());
    EXPECT_FALSE(tc->brakeLights.empty());
}

INSTANTIATE_TEST_SUITE_P(Farm, FarmTractors,
                         ::testing::Values(TractorCase{"SmallTractor", ::SteeringType::TwoWheelDrive, 2},
                                           TractorCase{"LargeTractor", ::SteeringType::FourWheelDrive, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FarmScene, TerrainHasAFlatYardHillsAroundAndTheFieldsOfThePlanMarked) {
    GameObject* o = GameObject::Find("BaseTerrain");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag(), "terrain");
    EXPECT_EQ(o->layer(), Layers::NameToLayer("terrain"));
    EXPECT_NE(o->GetComponent<HeightfieldCollider>(), nullptr);
    Terrain* terrain = o->GetComponent<Terrain>();
    ASSERT_NE(terrain, nullptr);
    const TerrainData& data = *terrain->terrainData();
    EXPECT_FLOAT_EQ(data.size().x, 512.0f);
    EXPECT_FLOAT_EQ(data.size().z, 512.0f);
    EXPECT_EQ(data.alphamapResolution(), 1024);
    // A height sample at every texel corner: crop cell (x, z) stands on sample (x, z).
    EXPECT_EQ(data.heightmapResolution(), 1025);
    // Flat where the tractors stand and across field 1; higher ground towards the edges.
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{7, 0, 1.5f}, Vector3{70, 0, 0}, Vector3{100, 0, 40}})
        EXPECT_NEAR(terrain->SampleHeight(p), farming::kPlateauHeight, 0.01f) << p.x << ", " << p.z;
    EXPECT_GT(terrain->SampleHeight({-200, 0, 200}), farming::kPlateauHeight + 3.0f);
    // The collider answers a wheel's ray on the terrain layer.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({70, 20, 0}, {0, -1, 0}, 40, hit, 1u << Layers::Terrain));
    EXPECT_NEAR(hit.point.y, farming::kPlateauHeight, 0.01f);
    // The field mask (control texture 3's alpha) marks the plan's fields and nothing else.
    Texture2D& mask = *data.alphamapTexture(3);
    auto texel = [](float world) { return int((world + 256.0f) / 0.5f); };
    struct Spot {
        float x, z;
        bool field;
    };
    for (const Spot& s :
         {Spot{70, 0, true}, Spot{31, -49, true}, Spot{109, 49, true}, Spot{0, 0, false}, Spot{28, 0, false},
          Spot{112, 0, false}, Spot{70, 52, false}, Spot{70, 100, true}, Spot{160, 0, true},
          Spot{125, 45, false}, Spot{200, 45, true}, Spot{190, 100, true}, Spot{130, 130, false},
          Spot{70, -100, true}, Spot{70, -56, false}, Spot{-100, -100, false}}) {
        SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.z));
        EXPECT_EQ(mask.GetPixel(texel(s.x), texel(s.z)).a > 0.5f, s.field);
        EXPECT_EQ(farming::OnField(s.x, s.z), s.field);
        // Unworked field ground shows no paint layer's colour.
        if (s.field) {
            EXPECT_EQ(mask.GetPixel(texel(s.x), texel(s.z)), farming::kUnworkedField);
        }
    }
}

// Every field lies level or on a gentle slope a tractor works: the ground across each outline rises
// by at most 3 % between neighbouring samples, and no field stands more than a few metres above or
// below the yard.
TEST_F(FarmScene, TheFieldsAreLevelOrGentlySloping) {
    const Terrain* terrain = GameObject::Find("BaseTerrain")->GetComponent<Terrain>();
    for (const farming::FieldOutline& field : farming::kFieldPlan) {
        SCOPED_TRACE(std::string(field.name));
        float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
        for (const farming::FieldCorner& c : field.corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            z0 = std::min(z0, c.z);
            z1 = std::max(z1, c.z);
        }
        float steepest = 0.0f, lowest = 1e9f, highest = -1e9f;
        constexpr float kStep = 2.0f;
        for (float z = z0; z <= z1; z += kStep)
            for (float x = x0; x <= x1; x += kStep) {
                if (!farming::InsideOutline(field, x, z)) continue;
                const float h = terrain->SampleHeight({x, 0, z});
                lowest = std::min(lowest, h);
                highest = std::max(highest, h);
                steepest =
                    std::max({steepest, std::fabs(terrain->SampleHeight({x + kStep, 0, z}) - h) / kStep,
                              std::fabs(terrain->SampleHeight({x, 0, z + kStep}) - h) / kStep});
            }
        EXPECT_LE(steepest, 0.03f);
        EXPECT_GT(lowest, farming::kPlateauHeight - 3.0f);
        EXPECT_LT(highest, farming::kPlateauHeight + 3.0f);
    }
}

// The terrain material holds the two field textures, and the field terrain is known from the moment
// the terrain is built: vehicles built before the scene controller starts find it.
TEST_F(FarmScene, TheTerrainMaterialHoldsTheFieldStateAndTheRotationMask) {
    const Terrain* terrain = GameObject::Find("BaseTerrain")->GetComponent<Terrain>();
    const Material& material = *terrain->materialTemplate();
    EXPECT_EQ(material.GetTexture("_detailMap1"), terrain->terrainData()->alphamapTexture(3).get());
    const Texture2D* rotation = material.GetTexture("_RotationMask");
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->format(), TextureFormat::RFloat)
        << "headings from -168.75 to 180, unscaled, one float each";
    EXPECT_EQ(rotation->width(), 1024);
    EXPECT_EQ(rotation->height(), 1024);
    EXPECT_EQ(rotation->filterMode, FilterMode::Point) << "two headings blended are no heading";
    EXPECT_EQ(TerrainDatas::terrain.get(), terrain);
    EXPECT_EQ(TerrainDatas::detailMap1.get(), material.GetTexture("_detailMap1"));
    EXPECT_EQ(TerrainDatas::rotMask.get(), rotation);
    EXPECT_EQ(TerrainDatas::textureSize, 1024);
    EXPECT_EQ(TerrainDatas::textureSize2, 1025);
}

TEST_F(FarmScene, TheTwoTractorsAreOfClearlyDifferentBuild) {
    TractorController* small = Vehicle("SmallTractor");
    TractorController* large = Vehicle("LargeTractor");
    ASSERT_TRUE(small && large);
    EXPECT_GT(large->rigidbodies[0]->mass(), 1.5f * small->rigidbodies[0]->mass());
    EXPECT_GT(large->wheels[2].wheelCollider->Radius, 1.2f * small->wheels[2].wheelCollider->Radius);
    // Small front wheels on the small one, nearly rear-sized ones on the big one.
    EXPECT_LT(small->wheels[0].wheelCollider->Radius / small->wheels[2].wheelCollider->Radius, 0.65f);
    EXPECT_GT(large->wheels[0].wheelCollider->Radius / large->wheels[2].wheelCollider->Radius, 0.7f);
    EXPECT_GT(large->drive().Hp(), small->drive().Hp());
}

TEST_F(FarmScene, VisibleWheelsRollWithThePhysicsWheelsAndSteer) {
    TractorController* tc = Vehicle("SmallTractor");
    ASSERT_NE(tc, nullptr);
    // Drive it by hand on the wheels (the drive model is not entered here).
    Wheels& front = tc->wheels[0];
    Wheels& rear = tc->wheels[2];
    for (Wheels& w : tc->wheels) {
        w.wheelCollider->BrakeTorque = 0;
        if (w.addTorque) w.wheelCollider->MotorTorque = 3000;
    }
    front.wheelCollider->SteerAngle = 20;
    tc->wheels[1].wheelCollider->SteerAngle = 20;
    const Quaternion rearBefore = rear.wheel->localRotation();
    driver.Step(60);
    EXPECT_GT(rear.wheelCollider->RPM(), 1.0f);
    // The rear tyre turned about its axle, and sits on the wheel centre of the physics wheel.
    EXPECT_GT(Quaternion::Angle(rearBefore, rear.wheel->localRotation()), 5.0f);
    EXPECT_LT((rear.wheel->position() - rear.wheelCollider->WheelPosition()).magnitude(), 1e-3f);
    // The front tyre points 20 degrees to the right of the body: its axle (local X) is turned.
    const Vector3 axle =
        Quaternion::Inverse(tc->transform()->rotation()) * (front.wheel->rotation() * Vector3::right());
    EXPECT_NEAR(std::atan2(-axle.z, axle.x) * 180.0 / 3.14159265, 20.0, 1.0);
}

TEST_F(FarmScene, HudIsWiredToTheControllerUnderTheFieldNames) {
    GameController* gc = Controller();
    ASSERT_NE(gc, nullptr);
    EXPECT_TRUE(gc->isWalking);
    // The two tractors, then the harvesters parked in the yard, then the crawler.
    ASSERT_EQ(gc->tractorController.size(), 5u);
    EXPECT_EQ(gc->tractorController[0].get(), Vehicle("SmallTractor"));
    EXPECT_EQ(gc->tractorController[1].get(), Vehicle("LargeTractor"));
    ASSERT_NE(gc->playerController.get(), nullptr);
    EXPECT_EQ(gc->playerController->gameObject()->tag(), "Player");
    // The player spawns close enough to the small tractor to be offered it.
    EXPECT_EQ(gc->closestTractor.get(), Vehicle("SmallTractor")->gameObject());

    struct Named {
        const char* name;
        const GameObject* object;
    };
    const Named fields[] = {
        {"accelerateSlider", gc->accelerateSlider->gameObject()},
        {"steeringSlider", gc->steeringSlider->gameObject()},
        {"kphText", gc->kphText->gameObject()},
        {"activeImplementIndexText", gc->activeImplementIndexText->gameObject()},
        {"vehicleControlPanel", gc->vehicleControlPanel.get()},
        {"playerControlPanel", gc->playerControlPanel.get()},
        {"playerMoveJoyStick", gc->playerMoveJoyStick->gameObject()},
        {"fillVolumeBar", gc->fillVolumeBar.get()},
        {"volumePercentageText", gc->volumePercentageText->gameObject()},
        {"volumePercentageBar", gc->volumePercentageBar->gameObject()},
        {"cropIcon", gc->cropIcon->gameObject()},
        {"seedIcon", gc->seedIcon->gameObject()},
        {"workIcon", gc->workIcon->gameObject()},
        {"enterTractorButton", gc->enterTractorButton.get()},
        {"exitTractorButton", gc->exitTractorButton.get()},
        {"changeTractorButton", gc->changeTractorButton.get()},
        {"tractorChangeButton", gc->tractorChangeButton.get()},
        {"attachButton", gc->attachButton.get()},
        {"workButton", gc->workButton.get()},
        {"pauseMenu", gc->pauseMenu.get()},
        {"storeMenu", gc->storeMenu.get()},
        {"timeSpeedChanger", gc->timeSpeedChanger->gameObject()},
    };
    for (const Named& f : fields) {
        SCOPED_TRACE(f.name);
        ASSERT_NE(f.object, nullptr);
        EXPECT_EQ(f.object->name(), f.name);
    }
    EXPECT_FLOAT_EQ(gc->accelerateSlider->minValue(), -0.2f);
    EXPECT_FLOAT_EQ(gc->accelerateSlider->maxValue(), 1.0f);
    EXPECT_TRUE(gc->accelerateSlider->direction() == SliderDirection::BottomToTop);
    EXPECT_FLOAT_EQ(gc->steeringSlider->minValue(), -1.0f);
    EXPECT_FLOAT_EQ(gc->steeringSlider->maxValue(), 1.0f);
    EXPECT_TRUE(gc->steeringSlider->direction() == SliderDirection::LeftToRight);
    EXPECT_EQ(gc->cropIcons.size(), 5u); // wheat ... silage
    EXPECT_NE(gc->attachDetachSound, nullptr);
    // Controls bound to operations without a field carry the operation's name (hidden panels included).
    for (const char* op : {"PauseButton", "ChangeCamerButton", "PlayerJump", "PlayerFlasLight"})
        EXPECT_NE(FindUnder(GameObject::Find("Canvas"), op), nullptr) << op;
}

// A finger on the control's centre lands on the control (or something inside it), not on a panel over it.
bool Reachable(const GameObject* control) {
    const Rect r = RectTransform::LayoutOf(control).ScreenRect();
    const GameObject* hit = UISystem::Raycast({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    return hit && hit->transform()->IsChildOf(control->transform());
}

// The help card and the restart question draw over the pause menu and the game: the back key closes
// them first, without pausing or resuming anything under them.
TEST_F(FarmScene, TheBackKeyClosesTheHelpCardAndTheRestartQuestionFirst) {
    auto key = [this](const char* name) {
        Input::InjectKey(name, true);
        driver.Step();
        Input::InjectKey(name, false);
        driver.Step();
    };
    auto shown = [](const char* name) {
        const GameObject* o = GameObject::Find(name);
        return o && o->activeInHierarchy();
    };
    key("F1");
    ASSERT_TRUE(shown("HelpOverlay"));
    key("Escape");
    EXPECT_FALSE(shown("HelpOverlay"));
    EXPECT_FALSE(shown("pauseMenu")) << "the card closed, nothing under it opened";
    EXPECT_EQ(Time::timeScale(), 1.0f);

    key("Escape");
    ASSERT_TRUE(shown("pauseMenu"));
    GameObject::Find("restartButton")->GetComponent<Button>()->onClick.Invoke();
    driver.Step();
    ASSERT_TRUE(shown("restartQuestion")) << "the restart button asks";
    for (const char* answer : {"restartConfirmButton", "restartCancelButton"})
        EXPECT_TRUE(Reachable(GameObject::Find(answer))) << answer;
    EXPECT_FALSE(Reachable(GameObject::Find("resumeButton"))) << "the pause menu waits for the answer";
    key("F1");
    key("Escape");
    EXPECT_FALSE(shown("HelpOverlay"));
    EXPECT_TRUE(shown("restartQuestion")) << "one press, one panel: the card over the question first";
    key("Escape");
    EXPECT_FALSE(shown("restartQuestion"));
    EXPECT_TRUE(shown("pauseMenu"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    key("Escape");
    EXPECT_FALSE(shown("pauseMenu"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The clock has every picture and gradient it blends between, the sky is the blended sky, the sun hangs
// under the node the clock turns, and each transition starts where the previous one ended, so the light
// never jumps when a blend begins.
TEST_F(FarmScene, TheClockHasItsPicturesGradientsAndSun) {
    GameObject* canvas = GameObject::Find("Canvas");
    auto* clock = canvas->GetComponent<DayNightManager>();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->clock.get(), FindUnder(canvas, "clock")->GetComponent<TextGraphic>());
    EXPECT_EQ(clock->clock2.get(), FindUnder(canvas, "clock2")->GetComponent<TextGraphic>());
    EXPECT_EQ(clock->clock->text(), "06:30");

    std::set<const Texture2D*> pictures;
    for (const auto* t : {&clock->skyboxNight, &clock->skyboxSunRise, &clock->skyboxDay, &clock->skyboxSunset,
                          &clock->cubeMapDay, &clock->cubeMapSunset, &clock->cubeMapNight}) {
        ASSERT_TRUE(*t);
        pictures.insert(t->get());
    }
    EXPECT_EQ(pictures.size(), 7u);
    // Overhead, the night is far darker than the day.
    const Color nightTop = clock->skyboxNight->GetPixelBilinear(0.5f, 0.99f);
    const Color dayTop = clock->skyboxDay->GetPixelBilinear(0.5f, 0.99f);
    EXPECT_LT(nightTop.r + nightTop.g + nightTop.b, 0.3f * (dayTop.r + dayTop.g + dayTop.b));

    ASSERT_TRUE(RenderSettings::skybox);
    ASSERT_NE(RenderSettings::skybox->shader(), nullptr);
    EXPECT_EQ(RenderSettings::skybox->shader()->name(), "Skybox/Blended");
    EXPECT_EQ(RenderSettings::skybox->GetTexture("_Tex"), clock->skyboxSunRise.get());

    ASSERT_NE(clock->SunLight(), nullptr);
    const Transform* pivot = clock->SunLight()->transform()->parent();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->localRotation(), Quaternion::Euler(0, 0, clock->RotationOfSunLight()));

    const Gradient* cycles[][4] = {
        {&clock->gradientNightToSunrise, &clock->gradientSunriseToDay, &clock->gradientDayToSunset,
         &clock->gradientSunsetToNight},
        {&clock->sunLightGradientNightToSunrise, &clock->sunLightGradientSunriseToDay,
         &clock->sunLightGradientDayToSunset, &clock->sunLightGradientSunsetToNight},
    };
    for (const auto& cycle : cycles)
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            ASSERT_FALSE(cycle[i]->colorKeys().empty());
            EXPECT_EQ(cycle[i]->Evaluate(1.0f), cycle[(i + 1) % 4]->colorKeys().front().color);
        }
}

TEST_F(FarmScene, CamerasSeeAsFarAsTheDefaultViewDistance) {
    // No stored setting: "viewDistance" 7, so 700 m for the player's eye and both tractor cameras.
    GameController* gc = Controller();
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(gc->playerController.get(), nullptr);
    Camera* eye = gc->playerController->_camera->gameObject()->GetComponent<Camera>();
    ASSERT_NE(eye, nullptr);
    EXPECT_FLOAT_EQ(eye->farClipPlane, 700.0f);
    for (const char* name : {"SmallTractor", "LargeTractor"})
        for (const auto& cam : Vehicle(name)->cameras) {
            SCOPED_TRACE(std::string(name) + " " + cam->gameObject()->name());
            EXPECT_FLOAT_EQ(cam->gameObject()->GetComponent<Camera>()->farClipPlane, 700.0f);
        }
    // The ground ray starts inside the reach of its 0.12 m test while the player stands.
    const float rayHeight = gc->playerController->rayCastTransform->position().y -
                            gc->playerController->transform()->position().y;
    EXPECT_GT(rayHeight, 0.0f);
    EXPECT_LT(rayHeight, 0.12f);
}

TEST_F(FarmScene, SelfLocalizingLabelsNameKeysOfBothTables) {
    std::vector<StringTable> tables;
    for (const char* path : {"stringtable/lang-en", "stringtable/lang-tr"}) {
        auto text = Resources::LoadText(path);
        ASSERT_TRUE(text) << path;
        tables.push_back(LocalizeText::ParseINI(*text));
    }
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<TextUpdater*> updaters = canvas->GetComponentsInChildren<TextUpdater>(true);
    EXPECT_GT(updaters.size(), 10u);
    for (TextUpdater* u : updaters) {
        const std::string& key = u->gameObject()->name();
        SCOPED_TRACE(key);
        for (const StringTable& t : tables)
            EXPECT_TRUE(t.count(key)) << "missing in a table";
    }
}

TEST(FarmSounds, EngineLoopsRepeatWithoutAClick) {
    const farming::EngineVoice voices[] = {{34.0f, 0.45f}, {26.0f, 0.6f}};
    for (const farming::EngineVoice& v : voices)
        for (auto make : {farming::EngineIdleClip, farming::EngineLoadClip}) {
            auto clip = make(v);
            ASSERT_NE(clip, nullptr);
            const std::vector<int16_t>& s = clip->data();
            ASSERT_EQ(clip->samples(), farming::kSoundRate); // one second
            // The jump from the last sample back to the first is no bigger than the note's own steps.
            int largestStep = 0;
            long long energy = 0;
            for (size_t i = 1; i < s.size(); ++i) {
                largestStep = std::max(largestStep, std::abs(int(s[i]) - int(s[i - 1])));
                energy += std::llabs(s[i]);
            }
            EXPECT_LE(std::abs(int(s.front()) - int(s.back())), largestStep);
            EXPECT_GT(energy / static_cast<long long>(s.size()), 1000) << "silent";
        }
    auto start = farming::EngineStartClip({34.0f, 0.45f});
    auto stop = farming::EngineStopClip({34.0f, 0.45f});
    ASSERT_TRUE(start && stop);
    EXPECT_GT(start->length(), 1.0f);
    EXPECT_GT(stop->length(), 0.5f);
    // The stop sound dies away: its last tenth is far quieter than its first.
    auto loudness = [](const std::vector<int16_t>& s, size_t from, size_t to) {
        long long e = 0;
        for (size_t i = from; i < to; ++i)
            e += std::llabs(s[i]);
        return double(e) / double(to - from);
    };
    const std::vector<int16_t>& st = stop->data();
    EXPECT_LT(loudness(st, st.size() * 9 / 10, st.size()), 0.3 * loudness(st, 0, st.size() / 10));
}

} // namespace
