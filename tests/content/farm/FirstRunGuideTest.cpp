// The first-run guide on the real farm: a new farm shows the first hint, and what the player does moves
// it on step by step (getting in, driving to the plough, hitching it, a ploughed strip, sown plants, a
// faster clock, grain in the combine's tank); its progress outlives the scene, so a restart carries on
// where it was, and once finished or closed it never comes back. The back key stays the pause key, and
// the hint keeps out from under the menus that cover the game.
#include "tests/support/FarmSceneFixture.h"

#include "game/farm/FirstRunGuide.h"
#include "game/farm/GameController.h"
#include "game/fields/MathUtil.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/TerrainDatas.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/LocalizeText.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/GameObject.h"
#include "platform/core/PreferenceStore.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

class FirstRunGuideTest : public farmtest::FarmSceneTest {
protected:
    FirstRunGuide* Guide() const { return gc->GetComponent<FirstRunGuide>(); }
    bool Shown() const { return Guide()->panel->activeInHierarchy(); }
    std::string Hint() const { return Guide()->hintText->text(); }
    static std::string HintOf(GuideStep step) {
        return LocalizeText::GetValueFromKey(GuideSteps::HintKeyOf(step));
    }
    static int Stored() { return GameSettings::Read(Setting::GuideStep); }

    // At the wheel of the named vehicle.
    TractorController* Drive(const std::string& name) {
        for (size_t i = 0; i <= gc->tractorController.size(); ++i) {
            gc->ChangeTractor();
            Frame();
            if (gc->ActiveVehicle() && gc->ActiveVehicle()->gameObject()->name() == name)
                return gc->ActiveVehicle();
        }
        ADD_FAILURE() << "cannot get into " << name;
        return nullptr;
    }

    void ExpectAt(GuideStep step, bool shown = true) {
        EXPECT_EQ(Guide()->step(), step) << GuideSteps::NameOf(Guide()->step());
        EXPECT_EQ(Shown(), shown);
        if (shown) EXPECT_EQ(Hint(), HintOf(step));
    }

    // Paints texels `first` to `first + n` of a patch of the bare first field red.
    static void PloughTexels(int first, int n) {
        const Terrain* terrain = TerrainDatas::terrain.get();
        Texture2D* state = TerrainDatas::detailMap1.get();
        ASSERT_TRUE(terrain && state);
        const Vector3 at = MathUtil::WorldToTerrainPosition({40, 0, 0}, terrain, TerrainDatas::textureSize);
        const int x0 = static_cast<int>(at.x), z0 = static_cast<int>(at.z);
        for (int i = first; i < first + n; ++i) {
            const int x = x0 + i % 40, z = z0 + i / 40; // 20 m across the field, row by row
            uint8_t* t = state->data32() + (static_cast<size_t>(z) * state->width() + x) * 4;
            ASSERT_GE(t[3], 128) << "not field ground";
            ASSERT_NE(t[0], 255) << "already ploughed";
            t[0] = 255, t[1] = 0, t[2] = 0;
        }
    }
};

TEST_F(FirstRunGuideTest, ANewFarmLeadsThroughTheRoundStepByStep) {
    EXPECT_FALSE(PreferenceStore::HasKey("guideStep")) << "a new farm";
    ExpectAt(GuideStep::enterTractor);

    TractorController* tractor = Drive("SmallTractor");
    ASSERT_NE(tractor, nullptr);
    Frame();
    ExpectAt(GuideStep::driveToPlough);
    EXPECT_EQ(Stored(), static_cast<int>(GuideStep::driveToPlough)) << "stored as it moves on";

    // Out on the field the plough is far off; backed up to it in the yard, it is near.
    Place(tractor->gameObject(), {45, 4.05f, 0}, 90);
    Frame(10);
    ExpectAt(GuideStep::driveToPlough);
    Place(tractor->gameObject(), {-15, 4.05f, -10}, 0);
    Frame();
    ExpectAt(GuideStep::hitchPlough);

    Frame(90); // the hitch search offers the plough
    ASSERT_TRUE(gc->attachDelegate) << "nothing offered";
    gc->AttachButton();
    Frame(90);
    ASSERT_EQ(tractor->attachedObjects.size(), 1u);
    ExpectAt(GuideStep::ploughStrip);

    // The strip counts from what was ploughed when the step began: 90 texels more.
    Frame(70); // two whole counts of the texture, 32 frames each
    PloughTexels(0, 89);
    Frame(70);
    ExpectAt(GuideStep::ploughStrip);
    PloughTexels(89, 1);
    Frame(70);
    ExpectAt(GuideStep::sow);

    // A few plants on the bare field (the sowers plant through the same grid).
    Frame(2);
    auto* crops = TerrainDatas::terrain->gameObject()->GetComponent<TerrainCropExpansion>();
    ASSERT_NE(crops, nullptr);
    const int x = static_cast<int>((40 - crops->startX) * 2), z = static_cast<int>((10 - crops->startZ) * 2);
    crops->SetCrops(x, z, {{1, 1, 1}}, CropType::wheat);
    Frame(70);
    ExpectAt(GuideStep::wait);

    // One step up the pause menu's time speed.
    gc->timeSpeedChanger->SetValue(gc->timeSpeedChanger->value() + 1);
    Frame();
    ExpectAt(GuideStep::harvest);

    // Its first look at the tanks is what the harvest adds to.
    Frame();
    TractorController* combine = Vehicle("CombineHarvester");
    ASSERT_NE(combine, nullptr);
    combine->SetCurrentFillUnit(50);
    Frame();
    // The closing line shows for a while, then the card goes for good.
    ExpectAt(GuideStep::finished);
    EXPECT_EQ(Stored(), static_cast<int>(GuideStep::finished));
    Frame(5 * 60);
    EXPECT_TRUE(Shown());
    Frame(2 * 60);
    ExpectAt(GuideStep::finished, false);
}

TEST_F(FirstRunGuideTest, ARestartCarriesOnAtTheStepReached) {
    ASSERT_NE(Drive("SmallTractor"), nullptr);
    Frame();
    ASSERT_EQ(Guide()->step(), GuideStep::driveToPlough);
    LoadFarm();
    ExpectAt(GuideStep::driveToPlough);
    EXPECT_TRUE(gc->isWalking) << "a scene anew";

    Guide()->GoTo(GuideStep::sow);
    LoadFarm();
    ExpectAt(GuideStep::sow);
}

// Finished or closed, the next farm shows nothing, and getting in or playing on does not bring it back.
TEST_F(FirstRunGuideTest, FinishedOrClosedItNeverShowsAgain) {
    struct Case {
        const char* how;
        GuideStep after;
    };
    for (const Case& c : {Case{"finished", GuideStep::finished}, Case{"closed", GuideStep::dismissed}}) {
        SCOPED_TRACE(c.how);
        Guide()->GoTo(GuideStep::wait);
        Frame();
        ASSERT_TRUE(Shown());
        if (c.after == GuideStep::dismissed) {
            GameObject* close = Guide()->panel->transform()->Find("guideCloseButton")->gameObject();
            close->GetComponent<Button>()->onClick.Invoke();
            EXPECT_FALSE(Shown()) << "closing hides it at once";
        } else {
            Guide()->GoTo(GuideStep::finished);
        }
        EXPECT_EQ(Stored(), static_cast<int>(c.after));
        LoadFarm();
        ExpectAt(c.after, false);
        ASSERT_NE(Drive("SmallTractor"), nullptr);
        gc->timeSpeedChanger->SetValue(6);
        Frame(30);
        ExpectAt(c.after, false);
        EXPECT_EQ(Stored(), static_cast<int>(c.after));
    }
}

// The back key pauses as ever with the hint up (it does not close the guide); the pause menu and the
// store cover the hint while they show, and it is back as they go.
TEST_F(FirstRunGuideTest, TheBackKeyStaysThePauseKeyAndTheMenusCoverTheHint) {
    ASSERT_TRUE(Shown());
    Key("Escape");
    EXPECT_TRUE(gc->pauseMenu->activeInHierarchy());
    ExpectAt(GuideStep::enterTractor, false);
    Key("Escape");
    EXPECT_FALSE(gc->pauseMenu->activeInHierarchy());
    ExpectAt(GuideStep::enterTractor);

    gc->OpenStore();
    Frame();
    ExpectAt(GuideStep::enterTractor, false);
    gc->CloseStore();
    Frame();
    ExpectAt(GuideStep::enterTractor);
    EXPECT_FALSE(PreferenceStore::HasKey("guideStep"));
}

} // namespace
