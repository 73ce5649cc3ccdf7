/*
 * Carries out scene loads for tests: process-wide state is reset and set up first, then the scene
 * is requested, then frames are stepped by hand. Both Load overloads run PrepareLoad before the
 * request and Loaded after it. The screen size and language wait in the fixture's fields, so
 * UseScreen has no effect until the next Load. TearDown resets the static state, which would
 * otherwise outlive the test.
 */
#include "tests/support/FarmSceneFixture.h"

#include "content/farm/FarmingScene.h"
#include "game/farm/GameController.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/OriginalResoluiton.h"
#include "game/frontend/SavedFileNotice.h"
#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Overlay2D.h"

namespace farmtest {

using namespace engine;

// The old data folder is read in the initialiser list, before the body redirects it, so the
// destructor has the value to put back.
SceneDataFolder::SceneDataFolder() : folder_("farm-scene"), previous_(ApplicationPaths::dataFolder()) {
    ApplicationPaths::SetDataFolder(folder_.path().string());
    PreferenceStore::Open((folder_.path() / "preferences.txt").string());
}

SceneDataFolder::~SceneDataFolder() {
    // The preferences file lies in folder_, which is removed only after this body ends, so the
    // store closes while its folder still exists.
    PreferenceStore::Close();
    ApplicationPaths::SetDataFolder(previous_);
}

void SceneTest::TearDown() {
    SceneManager::ResetForTesting();
    LocalizeText::ResetForTesting();
    Device::SetLanguageOverride("");
    Time::SetTimeScale(1.0f);
    Overlay2D::Get().Clear();
    Overlay2D::Get().SetScreenSize(1280, 720);
}

void SceneTest::UseScreen(int width, int height, std::string language) {
    width_ = width;
    height_ = height;
    language_ = std::move(language);
}

namespace {

void PrepareLoad(const std::function<void()>& registerScenes, int width, int height,
                 const std::string& language) {
    Overlay2D::Get().SetScreenSize(width, height);
    SceneManager::ResetForTesting();
    registerScenes();
    LocalizeText::ResetForTesting();
    Device::SetLanguageOverride(language);
    // What the game's start-up runs (app/Game.cpp, LoadFirstScene): the string table of the device
    // language, the screen size the graphics profiles scale from, and word of saved files set aside.
    SceneManager::SetStartupHook([] {
        LocalizeText::GetTextFile();
        OriginalResoluiton::SetResolution();
        SavedFileNotice::ShowPending();
    });
}

} // namespace

void SceneTest::Load(const std::function<void()>& registerScenes, int index) {
    PrepareLoad(registerScenes, width_, height_, language_);
    Loaded(SceneManager::LoadScene(index));
}

void SceneTest::Load(const std::function<void()>& registerScenes, std::string_view name) {
    PrepareLoad(registerScenes, width_, height_, language_);
    Loaded(SceneManager::LoadScene(name));
}

void SceneTest::Loaded(bool found) {
    // ASSERT_TRUE returns from this function on failure, so clearing gc first keeps a failed load
    // from leaving a pointer to the previous scene's controller.
    gc = nullptr;
    ASSERT_TRUE(found) << "the scene is not in the list";
    Frame(2);
    gc = Controller();
}

void SceneTest::Frame(int n) {
    for (int i = 0; i < n; ++i) {
        Overlay2D::Get().Clear();
        driver.Step();
    }
}

// Takes two frames in all, about 0.033 s at the fixture's 1/60 s step.
void SceneTest::Key(const char* name) {
    Input::InjectKey(name, true);
    Frame();
    Input::InjectKey(name, false);
    Frame();
}

void SceneTest::Place(GameObject* object, Vector3 at, float yaw) {
    // Given a child object, the whole hierarchy moves and `at` is where the root lands, not the
    // child.
    Transform* root = object->transform()->root();
    root->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    for (Rigidbody* body : root->gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
}

GameObject* SceneTest::Place(const std::string& name, Vector3 at, float yaw) {
    GameObject* object = GameObject::Find(name);
    if (!object) {
        // ADD_FAILURE does not end the test, so the caller carries on with a null result.
        ADD_FAILURE() << "no object " << name << " to place";
        return nullptr;
    }
    Place(object, at, yaw);
    return object;
}

GameController* SceneTest::Controller() {
    GameObject* canvas = GameObject::Find(WellKnownNames::canvas);
    return canvas ? canvas->GetComponent<GameController>() : nullptr;
}

TractorController* SceneTest::Vehicle(const std::string& name) {
    GameObject* o = GameObject::Find(name);
    return o ? o->GetComponent<TractorController>() : nullptr;
}

// Registers the scene under the same name it then asks for, so the lookup by name finds it.
void FarmSceneTest::LoadFarm() {
    Load(
        [] { SceneManager::Register(std::string(WellKnownNames::farmingScene), farming::BuildFarmingScene); },
        WellKnownNames::farmingScene);
}

} // namespace farmtest
