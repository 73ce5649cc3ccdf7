// A caller's mistake stops a test build at the call, one representative site from each engine folder:
// each of these used to return quietly (or only log), so a faulty caller went on unnoticed. In the
// player's build the same sites log once with file and line and return (AssertsOffTest.cpp).
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/terrain/TerrainData.h"
#include "platform/ui/EventTrigger.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace engine;

#if FARM_ASSERTS

namespace {

// One row of the table: a call that must abort and the line it must abort with. The failure text
// is a regular expression searched for in the child's error output, so a literal bracket is
// escaped, as in entry\\(0\\), and [0-9]+ stands where the line number goes, so the rows survive
// edits that move a site within its file.
struct Misuse {
    const char* what;
    // Runs inside the death test's child process, so the objects it creates never reach the parent
    // or a later row.
    std::function<void()> call;
    const char* failure; // the start of the abort's line: the site's file, then the reason
};

// Registers no operations of its own, so the name given to Invoke has nothing to match.
struct Plain : Component {};

// Holds the world that the rows' objects need: GameObject::Create names no world, so one has to be
// up before the test body starts.
struct EngineMisuseDeathTest : ::testing::Test {
    std::unique_ptr<World> world = std::make_unique<World>();
};

} // namespace

TEST_F(EngineMisuseDeathTest, EachSiteStopsAtTheFaultyCall) {
    // In this style the child starts the test binary again and runs this test up to the death
    // statement it is meant for, instead of only forking. Everything before that statement
    // therefore runs again in each child and must do the same thing every time.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Misuse cases[] = {
        {"a parent under its own child",
         [] {
             GameObject* parent = GameObject::Create("parent");
             GameObject* child = GameObject::Create("child");
             // This link is legal; only the next one closes the ring of parent, child and parent
             // again.
             child->SetParent(parent);
             parent->SetParent(child);
         },
         "platform/core/Transform.cpp:[0-9]+: assertion failed: .*'parent' its own ancestor"},
        {"a layer that NameToLayer did not find", [] { GameObject::Create("o")->SetLayer(-1); },
         "platform/core/GameObject.h:[0-9]+: assertion failed: .*SetLayer of a layer outside 0..31"},
        {"an Invoke of an operation nobody registered",
         [] { GameObject::Create("o")->AddComponent<Plain>()->Invoke("Nothing", 0.0f); },
         "platform/core/Component.cpp:[0-9]+: assertion failed: .*'Nothing' is not an operation"},
        {"a layer past the last", [] { Layers::IgnoreLayerCollision(Layers::Count, 0, true); },
         "platform/physics/Layers.cpp:[0-9]+: assertion failed: .*layers 32 and 0"},
        {"a heightfield region with too few heights",
         [] {
             auto* field = GameObject::Create("field")->AddComponent<HeightfieldCollider>();
             // A valid 4 x 4 field of 16 heights comes first, so that the region call gets past
             // the check for a field without heights and fails on its own count: 2 x 2 needs four
             // values and gets three.
             field->SetHeights(4, 4, std::vector<float>(16, 1.0f), {3, 0, 3});
             field->SetHeightsRegion(1, 1, 2, 2, {5, 5, 5});
         },
         "platform/physics/Shapes.cpp:[0-9]+: assertion failed: .*a region of 2 x 2 with 3 heights"},
        {"a heightfield region before the field has heights",
         [] {
             // One height is the right count for a 1 x 1 region, which leaves the missing
             // SetHeights as the only mistake.
             GameObject::Create("none")->AddComponent<HeightfieldCollider>()->SetHeightsRegion(0, 0, 1, 1,
                                                                                               {2});
         },
         "platform/physics/Shapes.cpp:[0-9]+: assertion failed: .*before the field has heights"},
        {"a terrain block with too few heights",
         [] {
             TerrainData data;
             // A 2 x 2 block needs four values and three are given.
             data.SetHeights(0, 0, 2, 2, {0.5f, 0.5f, 0.5f});
         },
         "platform/terrain/TerrainData.cpp:[0-9]+: assertion failed: .*3 values for a block of 2 x 2"},
        {"an event trigger entry past the last",
         [] { (void)GameObject::Create("trigger")->AddComponent<EventTrigger>()->entry(0); },
         "platform/ui/EventTrigger.cpp:[0-9]+: assertion failed: .*entry\\(0\\) of 'trigger', which has 0"},
        {"half a stereo frame",
         [] {
             (void)AudioClip::FromPcm16({1, 2, 3}, 2, 44100);
         },
         "platform/audio/AudioClip.cpp:[0-9]+: assertion failed: .*2 channels, 44100 Hz, 3 samples"},
        {"three channels",
         [] {
             (void)AudioClip::FromPcm16({1, 2}, 3, 44100);
         },
         "platform/audio/AudioClip.cpp:[0-9]+: assertion failed: .*3 channels"},
        {"no sample rate",
         [] {
             (void)AudioClip::FromPcm16({1, 2}, 1, 0);
         },
         "platform/audio/AudioClip.cpp:[0-9]+: assertion failed: .*1 channels, 0 Hz"},
        {"a scene load with no scene manager", [] { (void)SceneManager::LoadScene(0); },
         "platform/scene/SceneManager.cpp:[0-9]+: assertion failed: .*without a scene manager"},
        {"a window listener that is null", [] { Window::CreateNull({})->AddListener(nullptr); },
         "platform/window/Window.cpp:[0-9]+: assertion failed: .*AddListener of no listener"},
        {"an instance past the last",
         [] {
             auto* crops = GameObject::Create("crops")->AddComponent<InstancedRenderer>();
             // One Add makes index 0 the only valid one, so index 1 is the nearest index past the
             // end.
             crops->Add(Vector3{}, Quaternion::identity(), Vector3::one());
             crops->Set(1, Vector3{}, Quaternion::identity(), Vector3::one());
         },
         "platform/render/MeshRenderer.cpp:[0-9]+: assertion failed: .*instance 1 of 1"},
        {"triangles for a submesh before the first",
         [] {
             Mesh mesh;
             // The expected message quotes this name, which shows that the abort tells the caller
             // which mesh was at fault.
             mesh.name = "quad";
             mesh.SetTriangles({0, 1, 2}, -1);
         },
         "platform/render/Mesh.cpp:[0-9]+: assertion failed: .*'quad': submesh -1"},
        {"a block of pixels that is not there",
         [] {
             Texture2D texture(4, 4, TextureFormat::RGBA8, false);
             texture.name = "mask";
             // The 2 x 2 block lies well inside the 4 x 4 texture, so the null pointer is the only
             // thing wrong with the call.
             texture.SetPixels(0, 0, 2, 2, nullptr);
         },
         "platform/render/Texture2D.cpp:[0-9]+: assertion failed: .*'mask': SetPixels of no block"},
    };
    // A row that fails to die, or dies with other words, is reported under its description and the
    // loop goes on to the next row.
    for (const Misuse& m : cases)
        EXPECT_DEATH(m.call(), m.failure) << m.what;
}

#endif
