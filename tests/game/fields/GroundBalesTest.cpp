// The bale file: the bales lying on the field come back where they lay with their straw after a save
// and a restart; no bales removes the file; a damaged file is kept aside and told, and the field starts
// without bales; an entry no bale can have is skipped alone; a mission's field neither reads nor
// writes it.
#include "BaleFixture.h"

#include "game/fields/GroundBales.h"
#include "platform/device/Device.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace fieldtest;
using namespace engine;

namespace {

struct GroundBalesTest : BaleFixture {
    GroundBales* bales = nullptr;

    std::string BaleFile() const { return DataPath("FarmingBaseTerrain_Bales.json"); }

    // The field with its bale keeper, which loads the file as it wakes.
    void Open(bool usesSavedField = true) {
        BuildWithGround();
        field->SetActive(false);
        bales = field->AddComponent<GroundBales>();
        bales->baleTemplate = &bale;
        bales->usesSavedField = usesSavedField;
        field->SetActive(true);
    }
    void Reopen(bool usesSavedField = true) {
        bales = nullptr;
        crops = nullptr;
        swaths = nullptr;
        physics.reset();
        driver.reset();
        world.reset();
        world = std::make_unique<World>();
        driver = std::make_unique<ManualDriver>(*world, 1.0f / 60.0f);
        physics = std::make_unique<PhysicsWorld>(*world);
        Open(usesSavedField);
    }
    struct Seen {
        Vector3 position;
        float yaw, straw;
    };
    std::vector<Seen> Lying() const {
        std::vector<Seen> seen;
        Bale::ForEach(*world->activeScene(), [&](const Bale& b) {
            seen.push_back({b.transform()->position(), b.transform()->eulerAngles().y, b.straw});
        });
        return seen;
    }
    std::vector<std::string> KeptAside() const {
        std::vector<std::string> kept;
        for (const auto& e : std::filesystem::directory_iterator(folder + "/data"))
            if (e.path().string().rfind(BaleFile() + ".damaged-", 0) == 0) kept.push_back(e.path().string());
        return kept;
    }
};

TEST_F(GroundBalesTest, BalesComeBackWhereTheyLayAfterASaveAndARestart) {
    Open();
    BaleAt(-3, 2, 4.0f, 30);
    BaleAt(4, -1, 2.5f, 90);
    Step(60); // settled on the ground
    const std::vector<Seen> before = Lying();
    ASSERT_EQ(before.size(), 2u);
    ASSERT_TRUE(bales->SaveBales());
    ASSERT_TRUE(FileSystem::Exists(BaleFile()));

    Reopen();
    const std::vector<Seen> after = Lying();
    ASSERT_EQ(after.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_LT(Vector3::Distance(after[i].position, before[i].position), 1e-3f) << i;
        EXPECT_NEAR(after[i].yaw, before[i].yaw, 0.01f) << i;
        EXPECT_FLOAT_EQ(after[i].straw, before[i].straw) << i;
    }
    // They lie still where they came back.
    Step(60);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_LT(Vector3::Distance(Lying()[i].position, before[i].position), 0.01f) << i;

    // No bales left: the file goes, and the next start has none.
    Bale::ForEach(*world->activeScene(), [](Bale& b) { Destroy(b.gameObject()); });
    Step();
    ASSERT_TRUE(bales->SaveBales());
    EXPECT_FALSE(FileSystem::Exists(BaleFile()));
    Reopen();
    EXPECT_EQ(BalesLying(), 0);
}

TEST_F(GroundBalesTest, ADamagedFileIsKeptAsideAndTold) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "[{\"pos\":{\"x\":1"},
        {"not an array", "{\"pos\":{}}"},
        {"an entry without its straw",
         "[{\"pos\":{\"x\":1,\"y\":1,\"z\":1},\"rot\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1}}]"},
        {"nested too deep", "[[[[[1]]]]]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileSystem::CreateDirectories(folder + "/data");
        ASSERT_TRUE(FileSystem::WriteText(BaleFile(), c.text));
        warnings.clear();
        Reopen();
        EXPECT_EQ(BalesLying(), 0);
        EXPECT_EQ(WarningsNaming(BaleFile()), 1);
        const std::vector<std::string> kept = KeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_FALSE(FileSystem::Exists(BaleFile())) << "moved, not left for the next save to replace";
        Step(); // the field's start tells the player, which takes the note of the kept file
        ASSERT_FALSE(Device::toasts().empty());
        EXPECT_EQ(Device::toasts().back().text, "text_savedFileKeptAside");
        EXPECT_TRUE(FileSystem::TakeKeptAside().empty());
        std::filesystem::remove(kept[0]);
    }
}

TEST_F(GroundBalesTest, AnImpossibleEntryIsSkippedAlone) {
    FileSystem::CreateDirectories(folder + "/data");
    const std::string good =
        "{\"pos\":{\"x\":1,\"y\":1,\"z\":2},\"rot\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},\"straw\":4}";
    const std::string entries[] = {
        "{\"pos\":{\"x\":1,\"y\":1,\"z\":2},\"rot\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},\"straw\":-1}",
        "{\"pos\":{\"x\":1e9,\"y\":1,\"z\":2},\"rot\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},\"straw\":4}",
        "{\"pos\":{\"x\":1,\"y\":null,\"z\":2},\"rot\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},\"straw\":4}",
        "{\"pos\":{\"x\":1,\"y\":1,\"z\":2},\"rot\":{\"x\":0,\"y\":3,\"z\":0,\"w\":1},\"straw\":4}",
    };
    std::string text = "[" + good;
    for (const std::string& e : entries)
        text += "," + e;
    text += "]";
    ASSERT_TRUE(FileSystem::WriteText(BaleFile(), text));
    Reopen();
    const std::vector<Seen> lying = Lying();
    ASSERT_EQ(lying.size(), 1u);
    EXPECT_FLOAT_EQ(lying[0].straw, 4.0f);
    EXPECT_EQ(WarningsNaming(BaleFile()), 1);
    EXPECT_TRUE(KeptAside().empty()) << "a file that reads is not moved for one bad entry";
}

TEST_F(GroundBalesTest, AMissionFieldNeitherReadsNorWritesTheFile) {
    FileSystem::CreateDirectories(folder + "/data");
    const std::string text =
        "[{\"pos\":{\"x\":1,\"y\":1,\"z\":2},\"rot\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},\"straw\":4}]";
    ASSERT_TRUE(FileSystem::WriteText(BaleFile(), text));
    Open(false);
    EXPECT_EQ(BalesLying(), 0);
    BaleAt(0, 0);
    BaleAt(3, 0);
    EXPECT_TRUE(bales->SaveBales());
    EXPECT_EQ(*FileSystem::ReadText(BaleFile(), 1 << 20), text);
}

} // namespace
