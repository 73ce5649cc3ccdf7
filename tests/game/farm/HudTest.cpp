// The HUD read-outs that vehicles and implements update: load bar, crop and seed icons, work icon,
// hitch sound.
#include "FarmFixture.h"

#include "game/specializations/CustomColors.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Sprite.h"

using namespace farmtest;

namespace {

// Calls the controller's read-out methods directly on a built farm and checks what the UI objects
// then show. SetUp gives the controller a list of named sprites and puts a marker sprite on both
// icons, so a test can tell an ignored call from one that changed the picture. Shown turns an
// icon's sprite into its name for comparison.
class HudFixture : public FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        Build({});
        // The order is the lookup rule: crop value 1 (wheat) shows entry 0 and value 5 (silage)
        // entry 4. The sprites are appended, so this holds only if the list was empty before.
        for (const char* name : {"wheat", "barley", "maize", "sugarBeet", "silage"}) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = name;
            gc->cropIcons.push_back(sprite);
        }
        start = std::make_shared<engine::Sprite>();
        start->name = "start";
        gc->cropIcon->SetSprite(start);
        gc->seedIcon->SetSprite(start);
    }
    // An image without a sprite reads as an empty name instead of following a null pointer.
    std::string Shown(const engine::Handle<engine::Image>& image) const {
        return image->sprite() ? image->sprite()->name : "";
    }
    std::shared_ptr<engine::Sprite> start;
};

} // namespace

TEST_F(HudFixture, LoadBarScalesAndShowsThePercentage) {
    struct Case {
        float fill, capacity;
        float scale;
        const char* label;
    };
    // The thirds pin the rounding: 33.3 goes down to 33 and 66.7 up to 67, where truncating would
    // give 66. The bar itself keeps the unrounded fraction.
    for (Case c :
         {Case{30, 120, 0.25f, "%25"}, Case{60, 120, 0.5f, "%50"}, Case{0, 500, 0.0f, "%0"},
          Case{120, 120, 1.0f, "%100"}, Case{1, 3, 1.0f / 3.0f, "%33"}, Case{2, 3, 2.0f / 3.0f, "%67"}}) {
        SCOPED_TRACE(c.label);
        gc->UpdateFillVolume(c.fill, c.capacity);
        EXPECT_FLOAT_EQ(gc->volumePercentageBar->transform()->localScale().x, c.scale);
        EXPECT_EQ(gc->volumePercentageBar->transform()->localScale().y, 1.0f);
        EXPECT_EQ(gc->volumePercentageText->text(), c.label);
    }
}

TEST_F(HudFixture, LoadBarIgnoresAZeroCapacity) {
    // Sets a known 25% first, so the calls below have something to leave unchanged.
    gc->UpdateFillVolume(30, 120);
    // With capacity 0 the division would give NaN for fill 0 and infinity for the others.
    for (float fill : {0.0f, 30.0f, 1000.0f}) {
        gc->UpdateFillVolume(fill, 0);
        EXPECT_FLOAT_EQ(gc->volumePercentageBar->transform()->localScale().x, 0.25f);
        EXPECT_EQ(gc->volumePercentageText->text(), "%25");
    }
}

TEST_F(HudFixture, LoadBarGroupShowsAndHides) {
    // Hiding before showing forces a visible change at the second call, whatever state the group
    // started in.
    gc->FillVolumeBarShowHide(false);
    EXPECT_FALSE(fillGroup->activeSelf());
    gc->FillVolumeBarShowHide(true);
    EXPECT_TRUE(fillGroup->activeSelf());
}

TEST_F(HudFixture, CropIconIsIndexedFromWheatAndIgnoresNoCrop) {
    struct Case {
        CropType crop;
        const char* shown;
    };
    // noCrop comes first and last to show that it keeps the current sprite, be it the marker or
    // silage, and does not clear it.
    for (Case c : {Case{CropType::noCrop, "start"}, Case{CropType::wheat, "wheat"},
                   Case{CropType::sugarBeet, "sugarBeet"}, Case{CropType::silage, "silage"},
                   Case{CropType::noCrop, "silage"}}) {
        gc->UpdateCropIcon(c.crop);
        EXPECT_EQ(Shown(gc->cropIcon), c.shown) << static_cast<int>(c.crop);
    }
    // Both icons draw on the same sprite list, so this checks that only the crop icon was touched.
    EXPECT_EQ(Shown(gc->seedIcon), "start");
}

TEST_F(HudFixture, SeedIconIsIndexedByCropValueAndIgnoresZero) {
    struct Case {
        int index;
        const char* shown;
    };
    for (Case c :
         {Case{0, "start"}, Case{1, "wheat"}, Case{3, "maize"}, Case{0, "maize"}, Case{5, "silage"}}) {
        gc->UpdateSeedIcon(c.index);
        EXPECT_EQ(Shown(gc->seedIcon), c.shown) << c.index;
    }
    EXPECT_EQ(Shown(gc->cropIcon), "start");
}

TEST_F(HudFixture, WorkIconTurnsOrangeWhileWorking) {
    // A colour that is neither orange nor white, so neither check can pass on a leftover tint.
    gc->workIcon->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    gc->workButtonChecked = true;
    gc->UpdateWorkIcon();
    EXPECT_EQ(gc->workIcon->color(), CustomColors::orange);
    gc->workButtonChecked = false;
    gc->UpdateWorkIcon();
    EXPECT_EQ(gc->workIcon->color(), engine::Color::white());
}

TEST_F(HudFixture, HitchSoundPlaysOnceAtTheHitchAtFullVolume) {
    gc->attachDetachSound = engine::AudioClip::FromFloat(std::vector<float>(441, 0.0f), 1, 44100, "hitch");
    // The record of one-shots is static, so it is emptied for the count of 1 to mean this call
    // alone.
    engine::AudioSystem::ClearRecentOneShots();
    gc->PlayAttachSound({3, 0.5f, -7});
    auto shots = engine::AudioSystem::RecentOneShots();
    // Stops the test here if nothing played, since shots[0] would read past an empty list.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clipName, "hitch");
    EXPECT_EQ(shots[0].position, engine::Vector3(3, 0.5f, -7));
    EXPECT_TRUE(shots[0].spatial);
    EXPECT_EQ(shots[0].volume, 1.0f);
}
