// The mission scenes as built: every mission text in both shipped tables, the dialogue wired to its
// panels, the goal completing for the driven vehicle the mission asks for and for nothing else, and the
// panels that show together laid out apart on the screens players have.
#include "tests/support/FarmSceneFixture.h"

#include "content/implements/ImplementTemplates.h"
#include "content/missions/Missions.h"

#include "game/farm/DayNightManager.h"
#include "game/farm/FirstRunGuide.h"
#include "content/farm/FarmStore.h"
#include "game/farm/GameController.h"
#include "game/specializations/FarmAccount.h"
#include "game/farm/MissionGoal.h"
#include "game/farm/PlayerController.h"
#include "game/frontend/DialogueController.h"
#include "game/frontend/DialogueUpdater.h"
#include "game/frontend/LocalizeText.h"
#include "game/fields/Bale.h"
#include "game/fields/BulkData.h"
#include "game/fields/GroundBales.h"
#include "game/fields/TerrainBulkExpansion.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/MathUtil.h"
#include "game/fields/TerrainDatas.h"
#include "game/frontend/TextKeys.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Time.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"

#include "../ScreenLayout.h"
#include "../farm/StorePreview.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Checks the shipped mission texts on their own, then plays the built mission scenes frame by
// frame with physics, input and UI attached. The scene tests share one path: Load registers the
// scene list and opens a mission, FinishIntroduction steps through the opening words, Drive puts
// the farmer in a vehicle, and Place sets an object down relative to the goal square. After a few
// frames the tests read the goal, the panels and the global time scale. The layout tests repeat
// that path at several screen sizes and compare rectangles at each stage.
std::string ReadShipped(const char* name) {
    return FileSystem::ReadText(std::string(FARM_TEST_RESOURCES) + "/stringtable/" + name + ".ini")
        .value_or("");
}

TEST(MissionTexts, BothTablesHoldEveryMissionKeyAndTurkishIsTranslated) {
    const StringTable english = LocalizeText::ParseINI(ReadShipped("lang-en"));
    const StringTable turkish = LocalizeText::ParseINI(ReadShipped("lang-tr"));
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(turkish.empty());
    for (std::string_view key : TextKeys::missionKeys) {
        SCOPED_TRACE(std::string(key));
        // Both lookups are settled first because at() throws on a missing key, which would end the
        // test without naming the table at fault.
        ASSERT_TRUE(english.contains(key));
        ASSERT_TRUE(turkish.contains(key));
        EXPECT_FALSE(english.at(std::string(key)).empty());
        // A text that reads the same in both tables is taken as not translated, so a mission text
        // that is rightly identical in both languages would fail here.
        EXPECT_NE(english.at(std::string(key)), turkish.at(std::string(key)));
    }
}

using screenlayout::Size;

class MissionScene : public farmtest::SceneTest {
protected:
    void Load(int mission, Size screen = {1280, 720}) {
        UseScreen(screen.width, screen.height, screen.lang);
        SceneTest::Load(
            [] {
                // Mission n at index n, as in the game's list.
                SceneManager::Register("MainMenu", [](SceneBuildContext&) {});
                for (int i = 1; i <= static_cast<int>(missions::All().size()); ++i)
                    SceneManager::Register(std::string(missions::All()[static_cast<size_t>(i - 1)].scene),
                                           [i](SceneBuildContext& c) { missions::BuildMission(c, i); });
            },
            mission);
        if (HasFatalFailure()) return;
        GameObject* canvas = GameObject::Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        goal = canvas->GetComponent<MissionGoal>();
        dialogue = canvas->GetComponentInChildren<DialogueController>(true);
        ASSERT_TRUE(gc && goal && dialogue);
    }
    void FinishIntroduction() {
        for (int i = 0; i < 3; ++i)
            dialogue->NextDialogue();
        Frame();
    }
    // Drives vehicle `number` (the walking player gets into the first, then changes along the list).
    void Drive(int number) {
        gc->ChangeTractor();
        for (int i = 0; i < number; ++i)
            gc->ChangeTractor();
        Frame(2);
        ASSERT_FALSE(gc->isWalking);
        ASSERT_EQ(gc->activeVehicleNumber, number);
    }
    // Every placement here faces the same way.
    static void Place(GameObject* object, Vector3 at) { SceneTest::Place(object, at, 270); }
    Vector3 GoalCentre() const { return goal->target->position() + Vector3{0, 0.3f, 0}; }
    static bool Shown(const char* name) {
        GameObject* o = GameObject::Find(name);
        return o && o->activeInHierarchy();
    }

    MissionGoal* goal = nullptr;
    DialogueController* dialogue = nullptr;
};

TEST_F(MissionScene, OpensPausedUnderItsDialogueWiredToItsPanels) {
    for (int mission : {1, 2, 3}) {
        SCOPED_TRACE(mission);
        Load(mission);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(dialogue->gameObject()->activeSelf());
        EXPECT_EQ(dialogue->gameObject()->name(), "dialoguePanel");
        GameObject* completed = dialogue->completedPanel.get();
        ASSERT_NE(completed, nullptr);
        EXPECT_EQ(completed->name(), "missionCompletedPanel");
        EXPECT_FALSE(completed->activeSelf());
        EXPECT_EQ(goal->dialoguePanel.get(), dialogue->gameObject());
        EXPECT_NE(completed->transform()->Find("completedRetryButton"), nullptr);
        EXPECT_EQ(completed->transform()->Find("completedNextButton") != nullptr,
                  mission < static_cast<int>(missions::All().size()))
            << "all but the last offer the next";

        auto* updater = dialogue->GetComponentInChildren<DialogueUpdater>(true);
        ASSERT_NE(updater, nullptr);
        EXPECT_EQ(updater->finaltext, 3);
        ASSERT_EQ(updater->dialogues.size(), 5u);
        const std::string prefix = "text_mission" + std::to_string(mission);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(updater->dialogues[static_cast<size_t>(i)].dialogueKey,
                      prefix + "Intro" + std::to_string(i + 1));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(updater->dialogues[static_cast<size_t>(3 + i)].dialogueKey,
                      prefix + "End" + std::to_string(i + 1));
        ASSERT_NE(updater->text.get(), nullptr);
        EXPECT_EQ(updater->text->name(), "dialogueNextButton");

        FinishIntroduction();
        EXPECT_FALSE(dialogue->gameObject()->activeSelf());
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(MissionScene, OnlyTheDrivenVehicleTheMissionAsksForCompletesIt) {
    enum class Who { Walker, ParkedSmallTractor, DrivenSmall, DrivenLarge };
    struct Case {
        const char* what;
        int mission;
        Who who;
        float offset; // metres past the square's side along x (negative: inside)
        bool completes;
    };
    // The refusals are near copies of a completing case with one thing changed: the position, who
    // arrives, whether anyone drives, or which tractor it is. Mission 1 accepts either tractor,
    // mission 2 only the large one.
    const Case cases[] = {
        {"mission 1, the small tractor driven in", 1, Who::DrivenSmall, -1.0f, true},
        {"mission 1, the large tractor driven in", 1, Who::DrivenLarge, -1.0f, true},
        {"mission 1, just outside the square", 1, Who::DrivenSmall, 0.5f, false},
        {"mission 1, the farmer walking in", 1, Who::Walker, -1.0f, false},
        {"mission 1, a tractor nobody drives", 1, Who::ParkedSmallTractor, -1.0f, false},
        {"mission 2, the small tractor driven in", 2, Who::DrivenSmall, -1.0f, false},
        {"mission 2, the large tractor driven in", 2, Who::DrivenLarge, -1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.mission);
        FinishIntroduction();
        // Measured from the centre along x only. With a half size of 5, an offset of -1 gives 4,
        // inside the square, and 0.5 gives 5.5, just outside.
        const Vector3 at = GoalCentre() + Vector3{goal->halfSize + c.offset, 0, 0};
        switch (c.who) {
        case Who::Walker:
            Place(gc->playerController->gameObject(), at);
            break;
        // The same tractor and place as in the first case but without Drive, so the farmer stays
        // on foot and only the missing driver can account for the refusal.
        case Who::ParkedSmallTractor:
            Place(gc->tractorController[0]->gameObject(), at);
            break;
        case Who::DrivenSmall:
            // Driving comes before placing, so the vehicle already has its driver when it reaches
            // the square. The number given to Drive is also the vehicle's index in
            // tractorController.
            Drive(0);
            Place(gc->tractorController[0]->gameObject(), at);
            break;
        case Who::DrivenLarge:
            Drive(1);
            Place(gc->tractorController[1]->gameObject(), at);
            break;
        }
        Frame(3);
        EXPECT_EQ(goal->completed, c.completes);
        EXPECT_EQ(Shown("missionCompletedPanel"), c.completes);
        EXPECT_EQ(Shown("levelCompletedPanel"), c.completes);
        EXPECT_EQ(dialogue->gameObject()->activeSelf(), c.completes) << "the closing words come back";
        // Completion stops time again, while a refusal leaves it running as it was after the
        // introduction.
        EXPECT_EQ(Time::timeScale(), c.completes ? 0.0f : 1.0f);
    }
}

// The ploughing mission counts the plough's red on the field texels of its strip only, and holds at its
// share: red beside the strip, another layer's colour or too small a share leave it running.
TEST_F(MissionScene, ThePloughMissionCompletesAtItsShareOfTheStripPloughed) {
    enum class Paint { Red, Green };
    struct Case {
        const char* what;
        int firstColumn; // texel columns from the strip's west side (the strip is four texels wide)
        int columns;
        Paint paint;
        float progress;
        bool completes;
    };
    const Case cases[] = {
        {"nothing ploughed", 0, 0, Paint::Red, 0.0f, false},
        {"half the strip", 0, 2, Paint::Red, 0.5f, false},
        {"three quarters", 0, 3, Paint::Red, 0.75f, true},
        {"the whole strip cultivated", 0, 4, Paint::Green, 0.0f, false},
        {"ploughed just beside it", 4, 4, Paint::Red, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(3);
        ASSERT_EQ(goal->kind, MissionGoalKind::PloughArea);
        EXPECT_EQ(goal->requiredShare, 0.6f);
        FinishIntroduction();
        Texture2D* state = TerrainDatas::detailMap1.get();
        ASSERT_NE(state, nullptr);
        const Vector3 centre = goal->target->position();
        const Vector3 corner =
            MathUtil::WorldToTerrainPosition(centre - Vector3{goal->halfSize, 0, goal->halfLength},
                                             TerrainDatas::terrain.get(), TerrainDatas::textureSize);
        const int x0 = static_cast<int>(corner.x), z0 = static_cast<int>(corner.z);
        const int rows = static_cast<int>(goal->halfLength * 2 * 2); // half a metre a texel
        uint8_t* bytes = state->data32();
        for (int z = z0; z < z0 + rows; ++z)
            for (int x = x0 + c.firstColumn; x < x0 + c.firstColumn + c.columns; ++x) {
                uint8_t* texel = bytes + (static_cast<size_t>(z) * state->width() + x) * 4;
                ASSERT_GE(texel[3], 128) << "the strip lies on field ground";
                texel[0] = c.paint == Paint::Red ? 255 : 0;
                texel[1] = c.paint == Paint::Green ? 255 : 0;
                texel[2] = 0;
            }
        Frame(goal->countEveryFrames + 1);
        EXPECT_NEAR(goal->progress, c.progress, 0.01f);
        EXPECT_EQ(goal->completed, c.completes);
        EXPECT_EQ(Shown("missionCompletedPanel"), c.completes);
    }
}

// Escape twice is what opened the pause menu under the dialogue (or the completion panel) and then
// resumed the game under it. Neither panel may be left that way: during the introduction and after the
// end the world stands, and the key opens nothing.
TEST_F(MissionScene, TheBackKeyNeverSetsTheGameRunningUnderTheDialogueOrTheEnd) {
    Load(1);
    const float start = Time::time();
    for (int i = 0; i < 2; ++i)
        Key("Escape");
    Frame(60);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Time::time(), start) << "the world ran under the introduction";
    EXPECT_FALSE(Shown("pauseMenu"));
    EXPECT_TRUE(Shown("dialoguePanel"));

    FinishIntroduction();
    Drive(0);
    Place(gc->tractorController[0]->gameObject(), GoalCentre());
    gc->accelerateSlider->SetValue(1.0f); // full throttle held: the end freezes it where it stands
    Frame(3);
    ASSERT_TRUE(goal->completed);
    const Vector3 at = gc->tractorController[0]->transform()->position();
    for (int i = 0; i < 2; ++i)
        Key("Escape");
    Frame(60);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(Shown("pauseMenu"));
    EXPECT_TRUE(Shown("missionCompletedPanel"));
    EXPECT_EQ(gc->tractorController[0]->transform()->position(), at) << "the tractor drove on";
}

// Whatever hour the free farm was saved at (22:10 here), each mission opens in daylight at its own time
// of day, and saving or playing it leaves the farm's stored clock as it was.
TEST_F(MissionScene, OpensAtItsOwnTimeOfDayAndLeavesTheFarmsClockAlone) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mission-clock-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    PreferenceStore::Open((folder / "prefs.txt").string());
    PreferenceStore::DeleteAll();
    PreferenceStore::SetInt("Days", 5);
    PreferenceStore::SetInt("Hours", 22);
    PreferenceStore::SetInt("Minutes", 10);
    for (int mission : {1, 2}) {
        SCOPED_TRACE(mission);
        Load(mission);
        const DayNightManager* clock = gc->GetComponent<DayNightManager>();
        ASSERT_NE(clock, nullptr);
        EXPECT_GE(clock->Hours(), 7);
        EXPECT_LE(clock->Hours(), 18);
        EXPECT_EQ(clock->Days(), 0);
        EXPECT_FALSE(gc->isNight);
        FinishIntroduction();
        Frame(30);
        gc->SaveGame();
        EXPECT_EQ(PreferenceStore::GetInt("Days", -1), 5);
        EXPECT_EQ(PreferenceStore::GetInt("Hours", -1), 22);
        EXPECT_EQ(PreferenceStore::GetInt("Minutes", -1), 10);
    }
    PreferenceStore::DeleteAll();
    PreferenceStore::Close();
    std::filesystem::remove_all(folder);
}

// A mission's money is its own: every try starts from the mission's figure, whatever the free farm
// saved, and a save there keeps the free farm's balance as it was.
TEST_F(MissionScene, StartsFromItsOwnMoneyAndLeavesTheFarmsBalanceAlone) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mission-money-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    PreferenceStore::Open((folder / "prefs.txt").string());
    PreferenceStore::DeleteAll();
    PreferenceStore::SetInt(FarmAccount::kPreferenceKey, 777);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Load(1);
        FarmAccount* account = gc->GetComponent<FarmAccount>();
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->Balance(), farming::kMissionStartingMoney);
        account->Credit(500);
        gc->SaveGame();
        EXPECT_EQ(PreferenceStore::GetInt(FarmAccount::kPreferenceKey, -1), 777);
    }
    PreferenceStore::DeleteAll();
    PreferenceStore::Close();
    std::filesystem::remove_all(folder);
}

// The farm's first-run guide keeps out of the missions: its card stays hidden however the mission is
// played, and its progress is neither moved on nor stored.
TEST_F(MissionScene, TheFarmsFirstRunGuideNeverShows) {
    for (int mission : {1, 2}) {
        SCOPED_TRACE(mission);
        Load(mission);
        auto* guide = gc->GetComponent<FirstRunGuide>();
        ASSERT_NE(guide, nullptr);
        EXPECT_FALSE(guide->onFarm());
        EXPECT_FALSE(guide->panel->activeInHierarchy());
        FinishIntroduction();
        Drive(0);
        Frame(30);
        EXPECT_FALSE(guide->panel->activeInHierarchy());
        EXPECT_EQ(guide->step(), GuideStep::enterTractor);
        EXPECT_FALSE(PreferenceStore::HasKey("guideStep"));
    }
}

// The files a mission's field would be kept in, among those in the data folder.
std::vector<std::string> MissionFieldFiles(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("Mission")) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

// A mission's field is never saved (and its pause menu offers no save), and a field saved by an
// earlier build, whatever was worked in it, is not read: the next start, a restart too, opens on the
// scene's own field.
TEST_F(MissionScene, NeitherReadsNorWritesFieldSavesAndOffersNoSave) {
    Load(1);
    GameObject* ground = GameObject::Find("BaseTerrain");
    ASSERT_NE(ground, nullptr);
    auto* crops = ground->GetComponent<TerrainCropExpansion>();
    auto* swaths = ground->GetComponent<TerrainBulkExpansion>();
    ASSERT_TRUE(crops && swaths);
    const int64_t plants = crops->CropCounts().total;
    const int64_t rows = swaths->SwathCount();
    GameObject* save = nullptr;
    for (Button* b : gc->pauseMenu->GetComponentsInChildren<Button>(true))
        if (b->gameObject()->name() == "saveButton") save = b->gameObject();
    ASSERT_NE(save, nullptr);
    gc->PauseButton();
    Frame();
    EXPECT_FALSE(save->activeInHierarchy()) << "a save button that keeps nothing";
    gc->BackButton();

    FinishIntroduction();
    for (int x = 0; x < 6; x += 3)
        crops->CreateCropObject(x, 0, 3, CropType::wheat);
    BulkData mark;
    mark.added = true;
    mark.bulkType = BulkType::straw;
    swaths->SetBulk(10, 10, {{mark}}, 1, 2.0f, 0.0f);
    auto* bales = ground->GetComponent<GroundBales>();
    ASSERT_NE(bales, nullptr);
    Instantiate(farming::BaleTemplate(), {-20, 4, 30});
    ASSERT_NE(crops->CropCounts().total, plants);
    ASSERT_NE(swaths->SwathCount(), rows);
    EXPECT_TRUE(gc->SaveGame()) << "nothing to keep is nothing failed";
    EXPECT_TRUE(MissionFieldFiles(data.path()).empty());

    // The worked field as a save would have kept it.
    crops->usesSavedField = swaths->usesSavedField = bales->usesSavedField = true;
    ASSERT_TRUE(crops->SaveCrops() && crops->SaveTerrainData() && swaths->SaveBulk() && bales->SaveBales());
    const std::vector<std::string> saved = MissionFieldFiles(data.path());
    ASSERT_FALSE(saved.empty());

    Load(1);
    ground = GameObject::Find("BaseTerrain");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetComponent<TerrainCropExpansion>()->CropCounts().total, plants);
    EXPECT_EQ(ground->GetComponent<TerrainBulkExpansion>()->SwathCount(), rows);
    int balesLying = 0;
    Bale::ForEach(*world->activeScene(), [&](const Bale&) { ++balesLying; });
    EXPECT_EQ(balesLying, 0);
    EXPECT_EQ(MissionFieldFiles(data.path()), saved) << "left where they are, neither read nor moved";
}

// A finger on the control's centre lands on the control (or something inside it), not on a panel over it.
bool Reachable(const GameObject* control) {
    // For a control starting at x 100 and 40 wide, the ray goes through x 120. Hitting nothing
    // counts as unreachable.
    const Rect r = RectTransform::LayoutOf(control).ScreenRect();
    const GameObject* hit = UISystem::Raycast({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    return hit && hit->transform()->IsChildOf(control->transform());
}

// Paused during the introduction, the pause menu's buttons answer over the dialogue; at the end the
// closing words' Next and the way home both answer.
TEST_F(MissionScene, ThePauseMenuAndTheEndPanelsAnswerOverTheDialogue) {
    Load(1);
    // Pressed before the introduction is finished, so the dialogue is still open underneath.
    gc->PauseButton();
    Frame();
    int buttons = 0;
    for (Button* b : gc->pauseMenu->GetComponentsInChildren<Button>()) {
        ++buttons;
        EXPECT_TRUE(Reachable(b->gameObject())) << b->gameObject()->name();
    }
    // Without the count, a pause menu holding no buttons would pass, as the loop would check
    // nothing.
    EXPECT_GT(buttons, 0);
    // The pause menu is closed before the mission is played on, leaving the end panels to be
    // tested without it.
    gc->BackButton();
    FinishIntroduction();
    Drive(0);
    Place(gc->tractorController[0]->gameObject(), GoalCentre());
    Frame(3);
    ASSERT_TRUE(goal->completed);
    for (const char* name : {"dialogueNextButton", "completedHomeButton"}) {
        GameObject* o = GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_TRUE(Reachable(o)) << name;
    }
}

// A missing name is recorded as a failure and an empty rectangle returned, so the remaining
// controls are still checked.
Rect RectOf(const char* name) {
    GameObject* o = GameObject::Find(name);
    if (!o) {
        ADD_FAILURE() << "no " << name;
        return {};
    }
    return RectTransform::LayoutOf(o).ScreenRect();
}

// Both axes must share more than half a pixel, so controls side by side in one row are apart. A
// control ending at x 60 and one starting at 59 do overlap, since 60 is above 59.5.
bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.xMax(), b.xMax()) > std::max(a.xMin(), b.xMin()) + 0.5f &&
           std::min(a.yMax(), b.yMax()) > std::max(a.yMin(), b.yMin()) + 0.5f;
}

class MissionLayout : public MissionScene, public ::testing::WithParamInterface<Size> {
protected:
    Rect Screen() const {
        return {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    }
    // What shows over the game: every child of the canvas short of the whole screen, and the control
    // panel in use.
    std::vector<const GameObject*> Hud() const {
        std::vector<const GameObject*> out;
        for (const GameObject* c = gc->gameObject()->FirstChildObject(); c; c = c->NextSiblingObject()) {
            if (!c->activeInHierarchy() || c->name() == "HelpOverlay") continue;
            const Rect r = RectTransform::LayoutOf(c).ScreenRect();
            const bool whole = r.width >= GetParam().width && r.height >= GetParam().height;
            if (whole && c != gc->playerControlPanel.get() && c != gc->vehicleControlPanel.get()) continue;
            out.push_back(c);
        }
        return out;
    }
    void ExpectApartAndOnScreen(const std::vector<const char*>& names) {
        const Size s = GetParam();
        std::vector<Rect> rects;
        for (const char* name : names) {
            rects.push_back(RectOf(name));
            const Rect& r = rects.back();
            EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= s.width + 0.5f &&
                        r.yMax() <= s.height + 0.5f)
                << name << " leaves the screen";
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << names[i] << " overlaps " << names[j];
    }
};

// The goal line clear of the corner controls while walking and driving; at the end the way home, the
// title and the closing words apart.
TEST_P(MissionLayout, TheMissionPanelsStayApart) {
    Load(1, GetParam());
    {
        SCOPED_TRACE("introduction");
        ExpectApartAndOnScreen(
            {"missionGoalBox", "PauseButton", "tractorChangeButton", "text_HelpToggle", "DialogueCard"});
        // The goal readable among the HUD's texts, the dialogue's over the HUD it covers.
        screenlayout::ExpectTextsReadable(Hud(), Screen());
        GameObject* panel = GameObject::Find("dialoguePanel");
        screenlayout::ExpectOnScreen(panel, Screen());
        screenlayout::ExpectTextsReadable({panel}, Screen());
        screenlayout::ExpectHidesWhatLiesBeneath(panel, Hud(), Screen());
    }
    FinishIntroduction();
    {
        SCOPED_TRACE("in the store");
        gc->OpenStore();
        Frame(2);
        std::vector<const GameObject*> under = Hud();
        std::erase(under, gc->storeMenu.get());
        screenlayout::ExpectHidesWhatLiesBeneath(gc->storeMenu.get(), under, Screen(), /*whole=*/true);
        // The goal line keeps out of the view of the preview.
        gc->TypeSelectorButton(true);
        Frame(2);
        Rect shown;
        ASSERT_TRUE(storepreview::SweptOnScreen(*gc, shown));
        for (const screenlayout::Text& t : screenlayout::TextsUnder(gc->gameObject(), Screen()))
            if (t.path.find("storeMenu") == std::string::npos) {
                EXPECT_FALSE(screenlayout::Overlap(shown, t.lines))
                    << t.path << " stands in front of the preview";
            }
        gc->CloseStore();
        Frame();
    }
    Drive(0);
    {
        SCOPED_TRACE("driving");
        ExpectApartAndOnScreen({"missionGoalBox", "PauseButton", "ChangeCamerButton", "changeTractorButton"});
        // With every driving read-out that can show at once: the load bar and the hitch marker.
        for (GameObject* o : {gc->fillVolumeBar.get(), gc->attachButton.get(), gc->workButton.get()})
            o->SetActive(true);
        if (Transform* marker = gc->vehicleControlPanel->transform()->Find("hitchMarker"))
            marker->gameObject()->SetActive(true);
        Frame();
        screenlayout::ExpectTextsReadable(Hud(), Screen());
    }
    Place(gc->tractorController[0]->gameObject(), GoalCentre());
    Frame(3);
    ASSERT_TRUE(goal->completed);
    {
        SCOPED_TRACE("completed");
        ExpectApartAndOnScreen({"missionGoalBox", "completedHomeButton", "completedRetryButton",
                                "completedNextButton", "text_MissionComplete", "DialogueCard"});
        screenlayout::ExpectTextsReadable(
            {GameObject::Find("dialoguePanel"), GameObject::Find("missionCompletedPanel")}, Screen());
    }
}

// The ploughing goal's line carries its progress, longer than the goal alone, in both languages.
TEST_P(MissionLayout, ThePloughGoalLineWithItsProgressStaysReadable) {
    Load(3, GetParam());
    FinishIntroduction();
    Drive(0);
    Frame(goal->countEveryFrames + 1);
    const GameObject* box = GameObject::Find("missionGoalBox");
    ASSERT_NE(box, nullptr);
    const auto* text = box->GetComponentInChildren<TextLabel>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text().find("60"), std::string::npos) << text->text();
    ExpectApartAndOnScreen({"missionGoalBox", "PauseButton", "ChangeCamerButton", "changeTractorButton"});
    screenlayout::ExpectTextsReadable(Hud(), Screen());
    // Driven onto the field, the field entry line shows for a while beside the goal.
    Transform* line = gc->vehicleControlPanel->transform()->Find("fieldEntryLine");
    ASSERT_NE(line, nullptr);
    line->gameObject()->SetActive(true);
    Frame();
    ExpectApartAndOnScreen(
        {"missionGoalBox", "fieldEntryLine", "PauseButton", "ChangeCamerButton", "changeTractorButton"});
}

INSTANTIATE_TEST_SUITE_P(Screens, MissionLayout, ::testing::ValuesIn(screenlayout::kScreens),
                         screenlayout::SizeName);

} // namespace
