// The field's files: the crop map, the field-state image and the swath file. Round trips through a
// restart, the pixel and text forms, damaged files, and saves that cannot be written.
#include "FieldFixture.h"

#include "game/fields/BulkData.h"
#include "game/fields/JsonHelper.h"
#include "game/fields/TerrainCropExpansionMap.h"

#include "platform/device/Device.h"

#include <spng.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <cstring>
#include <optional>

using namespace fieldtest;
using namespace engine;

namespace {

// The PNG's rows as stored in the file, top row first, RGBA8: read with the decoder itself, not through
// the texture, so the file's own row order is what is checked.
struct FileRows {
    // The size comes from the PNG header, and rgba holds width * height * 4 bytes, left to right
    // within a row.
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Row 0 is the top of the image. In a 32-wide file, At(3, 31) starts at byte (31 * 32 + 3) * 4
    // = 3980. Both indices must lie inside the image, and the pointer is good only while rgba
    // keeps its storage.
    const uint8_t* At(int column, int fileRow) const { return &rgba[(size_t(fileRow) * width + column) * 4]; }
};
// Empty when the file cannot be read or when any decoding step fails, so a test can assert on the
// result before it looks at pixels.
std::optional<FileRows> DecodeFile(const std::string& path) {
    auto bytes = FileSystem::ReadBytes(path);
    if (!bytes) return std::nullopt;
    spng_ctx* ctx = spng_ctx_new(0);
    // The decoder reads straight from this buffer and takes no copy, so bytes has to outlive ctx.
    spng_set_png_buffer(ctx, bytes->data(), bytes->size());
    spng_ihdr ihdr{};
    size_t size = 0;
    FileRows rows;
    // The header must be read before the size can be asked for; the && stops at the first failure,
    // and rows is then left empty.
    bool ok = spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
    if (ok) {
        rows.width = static_cast<int>(ihdr.width);
        rows.height = static_cast<int>(ihdr.height);
        rows.rgba.resize(size);
        ok = spng_decode_image(ctx, rows.rgba.data(), size, SPNG_FMT_RGBA8, 0) == 0;
    }
    // Freed ahead of both returns, so a failed decode releases the context too.
    spng_ctx_free(ctx);
    if (!ok) return std::nullopt;
    return rows;
}

// ASSERT_TRUE needs a function returning void. A failure here fails the test but leaves only this
// helper; the calling test runs on.
void WriteFile(const std::string& path, const std::string& text) {
    ASSERT_TRUE(FileSystem::WriteText(path, text));
}

struct FieldFilesTest : FieldFixture {
    std::string CropMap() const { return DataPath("FarmingBaseTerrain_Crops.png"); }
    std::string FieldState() const { return DataPath("FarmingBaseTerrain.png"); }
    std::string SwathFile() const { return DataPath("FarmingBaseTerrain_Bulk.dat"); }

    void Swath(int x, int z, float amount, float yRot = 0.0f) {
        BulkData mark;
        mark.added = true;
        mark.bulkType = BulkType::straw;
        swaths->SetBulk(x, z, {{mark}}, 1, amount, yRot);
    }
    Texture2D& Control(int k) const { return *crops->terrain.get()->terrainData()->alphamapTexture(k); }
    std::string DefaultMap() const {
        return folder + "/resources/TerrainData/Crops/Farming/FarmingBaseTerrain_Crops.png";
    }
    // The default crop map: wheat at stage 9 on cell (2, 1) of the 32 x 32 grid.
    void WriteDefaultMap() const {
        Texture2D image(32, 32, TextureFormat::RGBA8, false);
        uint8_t* px = image.data32();
        for (int i = 0; i < 32 * 32; ++i)
            cropmap::EncodePixel(CropType::noCrop, 0, px + 4 * i);
        cropmap::EncodePixel(CropType::wheat, 9, px + (1 * 32 + 2) * 4);
        ASSERT_TRUE(FileSystem::WriteBytes(DefaultMap(), image.EncodeToPNG()));
    }
    // Files beside the path that a load moved aside.
    std::vector<std::string> KeptAside(const std::string& path) const {
        std::vector<std::string> kept;
        for (const auto& e : std::filesystem::directory_iterator(folder + "/data"))
            if (e.path().string().rfind(path + ".damaged-", 0) == 0) kept.push_back(e.path().string());
        return kept;
    }
};

// File names join the scene name "Farming" and the terrain name "BaseTerrain" without a separator.
// The resource name of the default map carries no extension, while the path on disk does.
TEST_F(FieldFilesTest, PathsFollowTheSceneAndTerrainNames) {
    Build();
    EXPECT_EQ(crops->cropFilePng, CropMap());
    EXPECT_EQ(crops->filePath, FieldState());
    EXPECT_EQ(swaths->filePath, SwathFile());
    EXPECT_EQ(crops->filePathStart,
              DataPath("Resources/TerrainData/Crops/Farming/FarmingBaseTerrain_Crops.png"));
    EXPECT_EQ(TerrainCropExpansion::DefaultCropMapResource("Farming", "BaseTerrain"),
              "TerrainData/Crops/Farming/FarmingBaseTerrain_Crops");
}

// Red carries the kind and green the stage; blue and alpha stay at 255. Both values must survive
// rounding to a byte.
TEST_F(FieldFilesTest, PixelCodingKeepsEveryKindAndStageThroughEightBits) {
    for (CropType kind : {CropType::wheat, CropType::barley, CropType::maize, CropType::sugarBeet})
        for (int stage = 0; stage <= 10; ++stage) {
            uint8_t p[4];
            cropmap::EncodePixel(kind, stage, p);
            EXPECT_EQ(cropmap::DecodeKind(p[0]), kind);
            EXPECT_EQ(cropmap::DecodeStage(p[1]), stage);
            EXPECT_EQ(p[2], 255);
            EXPECT_EQ(p[3], 255);
        }
    // Out-of-range stages are clamped; no crop and silage write nothing.
    const struct {
        CropType kind;
        int state;
        uint8_t red, green;
    } cases[] = {{CropType::wheat, -1, 26, 0},
                 {CropType::wheat, 14, 26, 255},
                 {CropType::noCrop, 5, 0, 0},
                 {CropType::silage, 5, 0, 0}};
    // Stage -1 is raised to 0 and 14 lowered to 10, which is green 255. For noCrop and silage the
    // stage 5 is dropped as well, so both bytes are 0.
    for (const auto& c : cases) {
        uint8_t p[4];
        cropmap::EncodePixel(c.kind, c.state, p);
        EXPECT_EQ(p[0], c.red);
        EXPECT_EQ(p[1], c.green);
    }
    // Reading thresholds: halfway between the written reds; above 0.45 reads as nothing.
    const struct {
        uint8_t red;
        CropType kind;
    } reds[] = {{12, CropType::noCrop},  {13, CropType::wheat},     {38, CropType::wheat},
                {39, CropType::barley},  {63, CropType::barley},    {64, CropType::maize},
                {89, CropType::maize},   {90, CropType::sugarBeet}, {114, CropType::sugarBeet},
                {115, CropType::noCrop}, {255, CropType::noCrop}};
    // The reds come in pairs on either side of each threshold: 0.05 * 255 = 12.75 puts 12 below
    // wheat and 13 in it, and 0.45 * 255 = 114.75 makes 114 the last beet value.
    for (const auto& r : reds)
        EXPECT_EQ(cropmap::DecodeKind(r.red), r.kind) << int(r.red);
}

// Stages sit on columns 0, 3 ... 30 and kinds on rows 0, 3, 6, 9. Multiples of 3 are cells where
// maize may stand, so one layout serves all four kinds.
TEST_F(FieldFilesTest, CropMapRoundTripKeepsEveryKindAndStage) {
    Build();
    // Every kind at every stage 0 ... 10 in its own row (maize on lattice cells), and one fresh plant.
    const CropType kinds[] = {CropType::wheat, CropType::barley, CropType::maize, CropType::sugarBeet};
    for (int k = 0; k < 4; ++k)
        for (int stage = 0; stage <= 10; ++stage)
            crops->CreateCropObject(3 * stage, 3 * k, stage, kinds[k]);
    // SetCrops plants at state -1, unlike CreateCropObject, which takes a stage. Row 30 is clear
    // of the rows used above.
    crops->SetCrops(1, 30, Block(1, 1, 1.0f), CropType::wheat);
    Step();
    ASSERT_TRUE(crops->SaveCrops());

    Restart();
    Step();
    for (int k = 0; k < 4; ++k)
        for (int stage = 0; stage <= 10; ++stage) {
            const CropController* c = crops->CropAt(3 * stage, 3 * k);
            ASSERT_NE(c, nullptr) << "kind " << k << " stage " << stage;
            EXPECT_EQ(c->gameObject()->tag(), CropTag(kinds[k]));
            EXPECT_EQ(c->cropState, stage);
        }
    // Cut comes back as stubble; a plant never grown saves as stage 0.
    EXPECT_EQ(Filter(crops->CropObjectAt(30, 0))->sharedMesh(), Look(CropType::wheat).crop6_cut.get());
    // The state -1 was clamped to 0 when the pixel was written, so the fresh look is not restored.
    EXPECT_EQ(crops->CropAt(1, 30)->cropState, 0);
    EXPECT_EQ(CropTotal(), 4 * 11 + 1);
}

// Grid row z is stored in file row 31 - z. The two plants are in opposite corners of the image, so
// a flip on either axis would be caught.
TEST_F(FieldFilesTest, CropMapRowsRunFromTheBottomOfTheImage) {
    Build();
    crops->CreateCropObject(3, 0, 9, CropType::maize);    // bottom row
    crops->CreateCropObject(30, 31, 2, CropType::barley); // top row
    // An object in a cell whose tag names no crop saves as an empty cell.
    GameObject* stray = GameObject::Create("Stray");
    // Cells are indexed x + z * 32, so this is cell (5, 5), written directly to get past the
    // planting rules.
    crops->crops[5 + 5 * 32] = stray;
    ASSERT_TRUE(crops->SaveCrops());
    // The cell is emptied again so that nothing later takes the stray for a plant.
    crops->crops[5 + 5 * 32] = nullptr;

    const auto rows = DecodeFile(CropMap());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->width, 32);
    ASSERT_EQ(rows->height, 32);
    const uint8_t* bottom = rows->At(3, 31); // the file's last row is grid row 0
    EXPECT_EQ(cropmap::DecodeKind(bottom[0]), CropType::maize);
    EXPECT_EQ(cropmap::DecodeStage(bottom[1]), 9);
    const uint8_t* top = rows->At(30, 0);
    EXPECT_EQ(cropmap::DecodeKind(top[0]), CropType::barley);
    EXPECT_EQ(cropmap::DecodeStage(top[1]), 2);
    // File pixel (0, 0) is grid cell (0, 31), which was never planted: red and green are 0, but
    // blue and alpha are still 255.
    const uint8_t* empty = rows->At(0, 0);
    EXPECT_EQ(empty[0], 0);
    EXPECT_EQ(empty[1], 0);
    EXPECT_EQ(empty[2], 255);
    EXPECT_EQ(empty[3], 255);
    const uint8_t* strayPixel = rows->At(5, 31 - 5);
    EXPECT_EQ(strayPixel[0], 0);
    EXPECT_EQ(strayPixel[1], 0);
}

TEST_F(FieldFilesTest, DefaultCropMapSeedsTheFieldOnlyWithoutASavedOne) {
    WriteDefaultMap();
    Build();
    EXPECT_EQ(CropTotal(), 1);
    ASSERT_NE(crops->CropAt(2, 1), nullptr);
    EXPECT_EQ(crops->CropAt(2, 1)->cropState, 9);

    // Once saved, the saved map wins (even an empty field).
    crops->SetCrops(2, 1, Block(1, 1, 2.0f), CropType::noCrop);
    Step();
    ASSERT_TRUE(crops->SaveCrops());
    Restart();
    EXPECT_EQ(CropTotal(), 0);
    EXPECT_TRUE(warnings.empty());
}

// A missing map is an ordinary new field and logs nothing, unlike a damaged one, which logs one
// line.
TEST_F(FieldFilesTest, NoCropMapAnywhereStartsAnEmptyFieldQuietly) {
    Build();
    EXPECT_EQ(CropTotal(), 0);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(FieldFilesTest, FieldStateRoundTripWritesLayersTwelveToFifteenBack) {
    Build();
    // One texel for each channel at full weight, so a swapped or lost channel shows up.
    const Color painted[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}};
    for (int i = 0; i < 4; ++i)
        Control(3).SetPixel(2 + i, 7, painted[i]);
    // A mixed texel checks that alpha is kept as a layer weight of its own and not treated as
    // opacity.
    Control(3).SetPixel(0, 0, {0.4f, 0.4f, 0.4f, 0.2f});
    ASSERT_TRUE(crops->SaveTerrainData());
    const auto rows = DecodeFile(FieldState());
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->At(2, 31 - 7)[0], 255) << "the image keeps the texture's bottom row last";

    // From here on the texels come from the saved image, not from the painting above.
    Restart();
    for (int i = 0; i < 4; ++i) {
        const Color c = Control(3).GetPixel(2 + i, 7);
        EXPECT_EQ(c, painted[i]) << "texel " << i;
    }
    // The image has eight bits a channel, so a weight may come back off by up to one step of
    // 1/255.
    EXPECT_NEAR(Control(3).GetPixel(0, 0).a, 0.2f, 1.0f / 255);
    // Layers 0 ... 11 are the scene's own: untouched by the load.
    EXPECT_EQ(Control(0).GetPixel(2, 7), Color(1, 0, 0, 0));
    // Loading must also queue the texture for upload, or the new weights would stay in memory
    // unseen. Either a changed rectangle with some width or the full flag counts.
    EXPECT_GT(Control(3).pendingUpload().w + (Control(3).pendingUpload().full ? 1 : 0), 0);
}

TEST_F(FieldFilesTest, SwathFileIsCompactJsonInFieldOrder) {
    Build();
    Swath(4, 6, 1.5f, 90);
    Swath(2, 8, 0.5f);
    ASSERT_TRUE(swaths->SaveBulk());
    const auto text = FileSystem::ReadText(SwathFile());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->front(), '[');
    EXPECT_EQ(text->back(), ']');
    // No key contains white space, so any found would come from formatting.
    EXPECT_EQ(text->find_first_of(" \n\t"), std::string::npos);
    // The sequence "},{" occurs only between entries, since a nested object is followed by a key
    // or a closing brace. One separator therefore means two swaths.
    size_t separators = 0;
    for (size_t at = text->find("},{"); at != std::string::npos; at = text->find("},{", at + 1))
        ++separators;
    EXPECT_EQ(separators, 1u);
    // Row by row: the swath on z 6 comes first.
    EXPECT_EQ(
        text->rfind(
            "[{\"bulkObject\":{\"instanceID\":0},\"bulkType\":1,\"amount\":1.5,\"added\":true,\"pos\":{", 0),
        0u)
        << *text;
    // The index's y holds the grid's z, and the double brace shows that index is the last member
    // of the entry.
    EXPECT_NE(text->find("\"index\":{\"x\":4,\"y\":6}}"), std::string::npos);
    EXPECT_NE(text->find("\"rot\":{\"x\":"), std::string::npos);
}

TEST_F(FieldFilesTest, SwathsComeBackWhereTheyLayWithTheirHeightShownAtOnce) {
    Build();
    Swath(4, 6, 2.0f, 90);
    Swath(2, 8, 0.5f);
    // Position and rotation are kept by value to be compared with the rebuilt swath after the
    // restart.
    const Vector3 pos = swaths->BulkAt(4, 6).bulkObject.get()->position();
    const Quaternion rot = swaths->BulkAt(4, 6).bulkObject.get()->rotation();
    // A newly laid swath still has its template's height here, although its amount is 2.0.
    EXPECT_FLOAT_EQ(swaths->BulkAt(4, 6).bulkObject.get()->FirstChildObject()->localScale().y,
                    kStrawTemplateScale.y);
    ASSERT_TRUE(swaths->SaveBulk());

    Restart();
    EXPECT_EQ(swaths->SwathCount(), 2);
    const BulkData& b = swaths->BulkAt(4, 6);
    ASSERT_NE(b.bulkObject.get(), nullptr);
    EXPECT_FLOAT_EQ(b.amount, 2.0f);
    EXPECT_EQ(b.bulkType, BulkType::straw) << "the kind survives a reload";
    EXPECT_NEAR((b.bulkObject.get()->position() - pos).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(b.bulkObject.get()->rotation(), rot), 0.0f, 0.01f);
    // After a reload the height follows the amount with no frame in between: 2.0 shows as 2.0,
    // while 0.5 shows as 1.0.
    EXPECT_FLOAT_EQ(b.bulkObject.get()->FirstChildObject()->localScale().y, 2.0f);
    EXPECT_FLOAT_EQ(swaths->BulkAt(2, 8).bulkObject.get()->FirstChildObject()->localScale().y, 1.0f);
}

TEST_F(FieldFilesTest, SavingNoSwathsRemovesTheFile) {
    // An empty array is a valid file with no swaths; it is here so that the first save has
    // something to remove.
    WriteFile(SwathFile(), "[]");
    Build();
    ASSERT_TRUE(swaths->SaveBulk());
    EXPECT_FALSE(FileSystem::Exists(SwathFile()));
    ASSERT_TRUE(swaths->SaveBulk()) << "nothing to remove is not a failure";
    Restart();
    EXPECT_EQ(swaths->SwathCount(), 0);
}

TEST_F(FieldFilesTest, SwathReaderTakesAnyNumberAndSkipsCellsOffTheLattice) {
    // The first entry mixes number forms: 15e-1 is 1.5 and 4.0 is cell 4. The second is refused
    // for its odd x of 3. The third has even numbers, 64 and -2, so only the range check can
    // refuse it.
    WriteFile(SwathFile(), "[{\"bulkObject\":null,\"bulkType\":1.0,\"amount\":15e-1,\"added\":true,\"pos\":{"
                           "\"x\":1,\"y\":2.5,\"z\":-3},"
                           "\"rot\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1.0},\"index\":{\"x\":4.0,\"y\":2}},"
                           "{\"bulkType\":1,\"amount\":1,\"added\":true,\"pos\":{\"x\":0,\"y\":0,\"z\":0},"
                           "\"rot\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},\"index\":{\"x\":3,\"y\":2}},"
                           "{\"bulkType\":1,\"amount\":1,\"added\":true,\"pos\":{\"x\":0,\"y\":0,\"z\":0},"
                           "\"rot\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},\"index\":{\"x\":64,\"y\":-2}}]");
    Build();
    EXPECT_EQ(swaths->SwathCount(), 1);
    const BulkData& b = swaths->BulkAt(4, 2);
    EXPECT_FLOAT_EQ(b.amount, 1.5f);
    EXPECT_NEAR((b.bulkObject.get()->position() - Vector3{1, 2.5f, -3}).magnitude(), 0.0f, 1e-6f);
    // Two entries were skipped, yet the file is named in a single warning.
    EXPECT_EQ(WarningsNaming(SwathFile()), 1);
}

// A result without a value means the text was refused, and the optional second argument receives
// the reason. An empty array is a success with no elements.
TEST(JsonHelperTest, ReadsOnlyATopLevelArrayOfGoodElements) {
    EXPECT_EQ(JsonHelper::getJsonArray<BulkData>("[]")->size(), 0u);
    std::string why;
    EXPECT_FALSE(JsonHelper::getJsonArray<BulkData>("{}", &why));
    EXPECT_FALSE(why.empty());
    // The array itself is well formed but its elements are not objects; the reason names the first
    // bad one, counted from 0.
    EXPECT_FALSE(JsonHelper::getJsonArray<BulkData>("[1, 2]", &why));
    EXPECT_NE(why.find("entry 0"), std::string::npos);
    // Wrapped in an outer {"array": ...}, this text would have balanced brackets. It must still be
    // refused, because more follows the top-level array.
    EXPECT_FALSE(JsonHelper::getJsonArray<BulkData>("[]} , {\"array\": []", &why));
}

// Damaged files of each kind load nothing from that file, say so once naming it, and the game goes on.
enum class FieldFile { CropMap, FieldState, Swaths };
// One case: which file is spoiled, and how. The other two files stay good, so the test can also
// see that they still load.
struct Damage {
    FieldFile file;
    bool truncated; // else garbage
};
struct DamagedFiles : FieldFilesTest, ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFiles, LoadNothingAndLogOneLineNamingTheFile) {
    const Damage d = GetParam();
    // Good files first, from a field with a crop, a painted texel and a swath.
    Build();
    crops->CreateCropObject(1, 1, 5, CropType::wheat);
    Control(3).SetPixel(3, 3, {1, 0, 0, 1});
    Swath(2, 2, 1.0f);
    ASSERT_TRUE(crops->SaveCrops());
    ASSERT_TRUE(crops->SaveTerrainData());
    ASSERT_TRUE(swaths->SaveBulk());
    // A default map that a damaged saved map falls back on: wheat on another cell.
    WriteDefaultMap();
    const std::string path = d.file == FieldFile::CropMap      ? CropMap()
                             : d.file == FieldFile::FieldState ? FieldState()
                                                               : SwathFile();
    auto bytes = *FileSystem::ReadBytes(path);
    if (d.truncated)
        bytes.resize(bytes.size() * 2 / 3);
    else
        bytes.assign({'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e', 0, 1, 2});
    ASSERT_TRUE(FileSystem::WriteBytes(path, bytes));

    Restart();
    EXPECT_EQ(WarningsNaming(path), 1) << (warnings.empty() ? "" : warnings.front().message);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(CropTotal(), 1);
    EXPECT_EQ(crops->CropAt(d.file == FieldFile::CropMap ? 2 : 1, 1) != nullptr, true) << "saved or default";
    // Moved out of the way of the next save, whole.
    const std::vector<std::string> kept = KeptAside(path);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(*FileSystem::ReadBytes(kept[0]), bytes);
    EXPECT_FALSE(FileSystem::Exists(path));
    EXPECT_EQ(Control(3).GetPixel(3, 3) == Color(1, 0, 0, 1), d.file != FieldFile::FieldState);
    EXPECT_EQ(swaths->SwathCount(), d.file == FieldFile::Swaths ? 0 : 1);
    Step(3); // and the game goes on
}

INSTANTIATE_TEST_SUITE_P(
    EachFile, DamagedFiles,
    ::testing::Values(Damage{FieldFile::CropMap, false}, Damage{FieldFile::CropMap, true},
                      Damage{FieldFile::FieldState, false}, Damage{FieldFile::FieldState, true},
                      Damage{FieldFile::Swaths, false}, Damage{FieldFile::Swaths, true}));

// A save that cannot be written (here: the file size limit) leaves the last good file as it was.
struct FileSizeLimit {
    // Holds the old limit and signal handler for the destructor. The limit applies to the whole
    // process, so any file written during this object's life is subject to it.
    rlimit saved{};
    void (*previous)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write fail with an error the save can report.
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Only the soft limit is lowered; with the hard limit unchanged, the destructor may raise
        // it again.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is restored before the handler, so the signal is never deadly while the small
        // limit still holds.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
};

TEST_F(FieldFilesTest, FailedSavesKeepTheOldFiles) {
    Build();
    // A full grid, twenty swaths and a painted diagonal give each save content that cannot fit in
    // 64 bytes.
    crops->SetCrops(0, 0, Block(32, 32, 1.0f), CropType::wheat);
    for (int i = 0; i < 20; ++i)
        Swath(2 * i, 4, 1.0f + i);
    for (int i = 0; i < 32; ++i)
        Control(3).SetPixel(i, i, {1, 0, 0, 1});
    const std::string old = "the last good save";
    // Written after Build, so this text is never loaded, and before the limit is set.
    for (const std::string& path : {CropMap(), FieldState(), SwathFile()})
        WriteFile(path, old);
    {
        // The inner scope lifts the limit before the files are read back and compared.
        FileSizeLimit limit(64);
        EXPECT_FALSE(crops->SaveCrops());
        EXPECT_FALSE(crops->SaveTerrainData());
        EXPECT_FALSE(swaths->SaveBulk());
    }
    for (const std::string& path : {CropMap(), FieldState(), SwathFile()}) {
        EXPECT_EQ(FileSystem::ReadText(path).value_or(""), old) << path;
        // No temporary file left beside it either.
        int files = 0;
        // Counts the regular files directly in the data folder: the three old saves and nothing
        // else, so a leftover temporary file would make it four.
        for (const auto& e : std::filesystem::directory_iterator(folder + "/data"))
            files += e.is_regular_file();
        EXPECT_EQ(files, 3);
    }
}

uint32_t Crc32(const uint8_t* data, size_t n) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<uint8_t> CropMapPng(int w, int h) {
    Texture2D image(w, h, TextureFormat::RGBA8, false);
    uint8_t* px = image.data32();
    for (int i = 0; i < w * h; ++i)
        cropmap::EncodePixel(i % 3 ? CropType::barley : CropType::noCrop, 4, px + 4 * i);
    return image.EncodeToPNG();
}

// A crop map that cannot be used no longer empties the field for the next save to keep: it is moved
// aside whole, the default map seeds the field, the player is told, and the save writes beside it.
TEST_F(FieldFilesTest, UnusableCropMapsAreKeptAsideAndTheDefaultSeedsTheField) {
    WriteDefaultMap();
    auto png = [this](const std::vector<uint8_t>& bytes) {
        return [this, bytes] { ASSERT_TRUE(FileSystem::WriteBytes(CropMap(), bytes)); };
    };
    std::vector<uint8_t> claims16384 = CropMapPng(32, 32);
    for (int i = 0; i < 2; ++i)
        for (int b = 0; b < 4; ++b)
            claims16384[16 + 4 * i + b] = uint8_t(16384u >> (24 - 8 * b));
    const uint32_t crc = Crc32(&claims16384[12], 17);
    for (int b = 0; b < 4; ++b)
        claims16384[29 + b] = uint8_t(crc >> (24 - 8 * b));
    std::vector<uint8_t> oneByte = CropMapPng(32, 32);
    oneByte[oneByte.size() / 2] ^= 0x01;

    struct Case {
        const char* what;
        std::function<void()> make;
        const char* why;
    };
    std::vector<Case> cases = {
        {"a folder", [this] { std::filesystem::create_directories(CropMap()); }, "it is a folder"},
        {"a pipe", [this] { ASSERT_EQ(::mkfifo(CropMap().c_str(), 0644), 0); }, "it is a pipe"},
        {"a link to a device", [this] { std::filesystem::create_symlink("/dev/zero", CropMap()); },
         "it is a device"},
        {"larger than any image",
         [this] {
             WriteFile(CropMap(), "x");
             std::filesystem::resize_file(CropMap(), FileSystem::kDefaultReadLimit + 1);
         },
         "it is larger than"},
        {"1 x 1", png(CropMapPng(1, 1)), "1 x 1 pixels, not 32 x 32"},
        {"32 x 16", png(CropMapPng(32, 16)), "32 x 16 pixels, not 32 x 32"},
        {"a header claiming 16384 x 16384", png(claims16384), "16384 x 16384 pixels"},
        {"one byte of its image data changed", png(oneByte), "damaged"},
    };
    if (::geteuid() != 0) // root reads whatever the permissions say
        cases.push_back({"unreadable",
                         [this] {
                             WriteFile(CropMap(), "x");
                             std::filesystem::permissions(CropMap(), std::filesystem::perms::none);
                         },
                         "ermission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& kept : KeptAside(CropMap()))
            std::filesystem::remove_all(kept);
        std::filesystem::remove_all(CropMap());
        c.make();
        const auto type = std::filesystem::symlink_status(CropMap()).type();
        warnings.clear();
        Restart();
        EXPECT_EQ(CropTotal(), 1);
        EXPECT_NE(crops->CropAt(2, 1), nullptr) << "the default map";
        ASSERT_EQ(WarningsNaming(CropMap()), 1);
        EXPECT_NE(warnings[0].message.find(c.why), std::string::npos) << warnings[0].message;
        const std::vector<std::string> kept = KeptAside(CropMap());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(warnings[0].message.find(kept[0]), std::string::npos) << warnings[0].message;
        Step(); // the field's start tells the player
        ASSERT_FALSE(Device::toasts().empty());
        EXPECT_EQ(Device::toasts().back().text, "text_savedFileKeptAside") << "the key: no string table here";

        ASSERT_TRUE(crops->SaveCrops());
        EXPECT_EQ(std::filesystem::symlink_status(kept[0]).type(), type) << "the save leaves it alone";
        const auto saved = DecodeFile(CropMap());
        ASSERT_TRUE(saved);
        EXPECT_EQ(cropmap::DecodeKind(saved->At(2, 31 - 1)[0]), CropType::wheat);
        std::error_code ec; // the unreadable one, so the fixture can clean up
        if (type == std::filesystem::file_type::regular)
            std::filesystem::permissions(kept[0], std::filesystem::perms::owner_all, ec);
    }
}

// One swath with a value no swath can have (here written as a number past float range, which read as
// infinity and was saved as null) used to make the next start refuse the whole file.
TEST_F(FieldFilesTest, SwathEntriesWithImpossibleValuesLoadNothingOnTheirOwn) {
    Build();
    for (int i = 0; i < 10; ++i)
        Swath(2 * i, 4, 1.0f + i);
    ASSERT_TRUE(swaths->SaveBulk());
    std::string text = *FileSystem::ReadText(SwathFile());
    auto entry = [](int x, const std::string& amount, const std::string& pos, const std::string& rot) {
        return ",{\"bulkType\":1,\"amount\":" + amount + ",\"added\":true,\"pos\":" + pos +
               ",\"rot\":" + rot + ",\"index\":{\"x\":" + std::to_string(x) + ",\"y\":10}}";
    };
    const std::string onField = "{\"x\":0,\"y\":2,\"z\":-3}", level = "{\"x\":0,\"y\":0,\"z\":0,\"w\":1}";
    const std::string bad[] = {
        entry(0, "1e39", onField, level),
        entry(2, "null", onField, level),
        entry(4, "-1", onField, level),
        entry(6, "1", "{\"x\":1e39,\"y\":2,\"z\":-3}", level),
        entry(8, "1", "{\"x\":0,\"y\":null,\"z\":-3}", level),
        entry(10, "1", "{\"x\":0,\"y\":1000,\"z\":-3}", level), // far above the terrain
        entry(12, "1", "{\"x\":-40,\"y\":2,\"z\":-3}", level),  // beside it
        entry(14, "1", onField, "{\"x\":0,\"y\":0,\"z\":0,\"w\":1e39}"),
        entry(16, "1", onField, "{\"x\":0,\"y\":3,\"z\":0,\"w\":1}"),
    };
    text.pop_back();
    for (const std::string& b : bad)
        text += b;
    text += ",{\"bulkType\":1,\"amount\":2,\"added\":true,\"pos\":" + onField + ",\"rot\":" + level +
            ",\"index\":{\"x\":20,\"y\":10}}]";
    WriteFile(SwathFile(), text);

    warnings.clear();
    Restart();
    EXPECT_EQ(swaths->SwathCount(), 11);
    EXPECT_EQ(WarningsNaming(SwathFile()), 1);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(KeptAside(SwathFile()).empty()) << "the file itself read well";
    for (int x = 0; x <= 16; x += 2)
        EXPECT_FALSE(swaths->BulkAt(x, 10).added) << x;
    EXPECT_FLOAT_EQ(swaths->BulkAt(20, 10).amount, 2.0f);
    EXPECT_TRUE(std::isfinite(swaths->TotalAmount()));

    ASSERT_TRUE(swaths->SaveBulk());
    EXPECT_EQ(FileSystem::ReadText(SwathFile())->find("null"), std::string::npos);
    warnings.clear();
    Restart();
    EXPECT_EQ(swaths->SwathCount(), 11);
    EXPECT_TRUE(warnings.empty());
}

// Bounded before parsing: a file with room for more swaths than the lattice has cells, or nested deeper
// than an entry (a few megabytes of brackets took a gigabyte to refuse), is refused and kept aside.
TEST_F(FieldFilesTest, SwathFilesBeyondWhatTheLatticeHoldsAreRefusedUnparsed) {
    Build();
    const size_t limit = swaths->MaxFileBytes();
    EXPECT_EQ(limit, 16u * 16u * 256u + 2u) << "the 32 x 32 grid has 16 x 16 swath cells";
    const struct {
        const char* what;
        std::string text;
        const char* why;
    } cases[] = {
        {"too large", "[" + std::string(limit, ' ') + "]", "it is larger than"},
        {"nested deep", std::string(20000, '[') + std::string(20000, ']'), "nests deeper than"},
        {"an entry nested one level too deep",
         "[{\"bulkType\":1,\"amount\":1,\"added\":true,\"pos\":{\"x\":{\"deeper\":{}},\"y\":2,\"z\":-3},"
         "\"rot\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},\"index\":{\"x\":2,\"y\":2}}]",
         "nests deeper than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(SwathFile(), c.text);
        warnings.clear();
        Restart();
        EXPECT_EQ(swaths->SwathCount(), 0);
        ASSERT_EQ(WarningsNaming(SwathFile()), 1);
        EXPECT_NE(warnings[0].message.find(c.why), std::string::npos) << warnings[0].message.substr(0, 300);
        const std::vector<std::string> kept = KeptAside(SwathFile());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(FileSystem::ReadText(kept[0], limit + 64).value_or(""), c.text);
        std::filesystem::remove(kept[0]);
    }
}

// The heading each texel was worked in comes back with the painted ground: furrows keep their
// direction across a restart instead of all turning to 0 degrees.
TEST_F(FieldFilesTest, WorkHeadingsSurviveARestart) {
    Build();
    const float headings[] = {0,       11.25f,   22.5f,    90.0f,  168.75f, 180.0f,  -168.75f,
                              -157.5f, -123.75f, -101.25f, -90.0f, -45.0f,  -11.25f, 146.25f};
    for (int i = 0; i < 14; ++i)
        rotationMask->SetPixel(3 + i, 5, {headings[i], 0, 0, 1});
    rotationMask->SetPixel(31, 31, {-22.5f, 0, 0, 1});
    ASSERT_TRUE(crops->SaveTerrainData());
    EXPECT_TRUE(FileSystem::Exists(DataPath("FarmingBaseTerrain_Headings.png")));

    Restart();
    for (int i = 0; i < 14; ++i)
        EXPECT_FLOAT_EQ(rotationMask->GetPixel(3 + i, 5).r, headings[i]) << i;
    EXPECT_FLOAT_EQ(rotationMask->GetPixel(31, 31).r, -22.5f);
    EXPECT_FLOAT_EQ(rotationMask->GetPixel(0, 0).r, 0.0f);
    EXPECT_TRUE(rotationMask->pendingUpload().pending);
    EXPECT_TRUE(warnings.empty());

    // A pixel that is no heading: the file is refused whole and kept aside, the headings stay as the
    // scene made them.
    Texture2D damaged(32, 32, TextureFormat::RGBA8, false);
    damaged.SetPixel(4, 4, Color::FromRGBA8(200, 0, 255, 255));
    ASSERT_TRUE(FileSystem::WriteBytes(DataPath("FarmingBaseTerrain_Headings.png"), damaged.EncodeToPNG()));
    Restart();
    EXPECT_EQ(WarningsNaming(DataPath("FarmingBaseTerrain_Headings.png")), 1);
    EXPECT_EQ(KeptAside(DataPath("FarmingBaseTerrain_Headings.png")).size(), 1u);
    EXPECT_FLOAT_EQ(rotationMask->GetPixel(3 + 3, 5).r, 0.0f);
}

// The heading file does not depend on how the mask keeps its floats: the farm's one-channel mask and a
// four-channel one holding the same headings write the same bytes, and each reads them back.
TEST_F(FieldFilesTest, OneAndFourChannelMasksWriteAndReadTheSameHeadingFile) {
    const float headings[] = {0, 11.25f, 90.0f, 180.0f, -168.75f, -90.0f, -11.25f, 146.25f};
    const std::string path = DataPath("FarmingBaseTerrain_Headings.png");
    const TextureFormat formats[] = {TextureFormat::RGBAFloat, TextureFormat::RFloat};
    std::vector<uint8_t> files[2];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "four channels" : "one channel");
        maskFormat = formats[k];
        std::filesystem::remove(path);
        if (k == 0)
            Build();
        else
            Restart();
        ASSERT_EQ(rotationMask->format(), formats[k]);
        // Only red is a heading; what the other channels hold is nobody's.
        for (int i = 0; i < 8; ++i)
            rotationMask->SetPixel(2 + i, 7 + i, {headings[i], 0.25f, 0.5f, 0.75f});
        ASSERT_TRUE(crops->SaveTerrainData());
        files[k] = FileSystem::ReadBytes(path).value_or(std::vector<uint8_t>{});
        ASSERT_FALSE(files[k].empty());

        Restart();
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ(rotationMask->GetPixel(2 + i, 7 + i).r, headings[i]) << i;
        EXPECT_FLOAT_EQ(rotationMask->GetPixel(3, 7).r, 0.0f);
        EXPECT_FLOAT_EQ(rotationMask->GetPixel(31, 31).r, 0.0f);
    }
    EXPECT_EQ(files[0], files[1]);
    EXPECT_TRUE(warnings.empty());
}

} // namespace
