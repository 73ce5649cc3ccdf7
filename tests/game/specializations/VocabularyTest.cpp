/*
 * Pins down the small shared types of the game: enumeration numbers, crop tags, colours and the
 * records that carry fill and save data. Each test compares the live definitions with numbers or
 * names written out here, so a change to a definition fails until the expectation is changed with
 * it. The tests share no state and can run in any order. The conversions are tried with valid
 * input and with input that has to fall back to no crop or an empty tag.
 */
#include "game/specializations/BulkType.h"
#include "game/specializations/CropType.h"
#include "game/specializations/CustomColors.h"
#include "game/specializations/FillType.h"
#include "game/specializations/FillTypeAndAmount.h"
#include "game/specializations/ObjectTags.h"
#include "game/specializations/SavedObjectData.h"
#include "game/specializations/SteeringType.h"
#include "game/specializations/TerrainPaintType.h"
#include "game/specializations/VehicleType.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace {

// The values reach save files and index arrays; a renumbered value would silently misread old saves.
struct EnumValue {
    const char* name;
    int32_t value;
    int32_t expected;
};

TEST(Vocabulary, EnumerationValuesAreFixed) {
    // The enumerations are separate types, so a generic lambda casts each of them to the one
    // integer type the table holds.
    auto v = [](auto e) { return static_cast<int32_t>(e); };
    // Most groups count up from 0, but the steering values go 0, 1, 2, 4, 8. Renumbering those in
    // sequence would change FourWheelDrive and Crawler.
    const EnumValue cases[] = {
        {"Tractor", v(VehicleType::Tractor), 0},
        {"CombineHarvester", v(VehicleType::CombineHarvester), 1},
        {"Cultivator", v(VehicleType::Cultivator), 2},
        {"Plow", v(VehicleType::Plow), 3},
        {"Seeder", v(VehicleType::Seeder), 4},
        {"Planter", v(VehicleType::Planter), 5},
        {"Cutter", v(VehicleType::Cutter), 6},
        {"MaizeCutter", v(VehicleType::MaizeCutter), 7},
        {"Trailer", v(VehicleType::Trailer), 8},
        {"BaleTrailer", v(VehicleType::BaleTrailer), 9},
        {"ForageHarvester", v(VehicleType::ForageHarvester), 10},
        {"noCrop", v(CropType::noCrop), 0},
        {"wheat", v(CropType::wheat), 1},
        {"barley", v(CropType::barley), 2},
        {"maize", v(CropType::maize), 3},
        {"sugarBeet", v(CropType::sugarBeet), 4},
        {"silage", v(CropType::silage), 5},
        {"empty", v(FillType::empty), 0},
        {"seed", v(FillType::seed), 1},
        {"fertilizer", v(FillType::fertilizer), 2},
        {"noBulk", v(BulkType::noBulk), 0},
        {"straw", v(BulkType::straw), 1},
        {"Tricycle", v(SteeringType::Tricycle), 0},
        {"Articulated", v(SteeringType::Articulated), 1},
        {"TwoWheelDrive", v(SteeringType::TwoWheelDrive), 2},
        {"FourWheelDrive", v(SteeringType::FourWheelDrive), 4},
        {"Crawler", v(SteeringType::Crawler), 8},
        {"Paint Plow", v(TerrainPaintType::Plow), 0},
        {"Paint Cultivator", v(TerrainPaintType::Cultivator), 1},
        {"Sow", v(TerrainPaintType::Sow), 2},
        {"PlantedRow", v(TerrainPaintType::PlantedRow), 3},
    };
    // The loop uses EXPECT and not ASSERT, so one run lists every changed value by name.
    for (const EnumValue& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST(Vocabulary, CropArraysStartAtWheat) {
    // The index is the crop's value less one: wheat 1 gives 0 and silage 5 gives 4. For noCrop the
    // same rule gives a negative index, so callers have to check before using it on an array.
    EXPECT_EQ(CropArrayIndex(CropType::wheat), 0);
    EXPECT_EQ(CropArrayIndex(CropType::silage), 4);
    EXPECT_LT(CropArrayIndex(CropType::noCrop), 0) << "noCrop must not index an icon";
}

struct TagCase {
    CropType crop;
    std::string_view tag;
};

TEST(Vocabulary, CropTagsNameTheirCropBothWays) {
    const TagCase cases[] = {
        {CropType::wheat, "wheat"},
        {CropType::barley, "barley"},
        {CropType::maize, "maize"},
        {CropType::sugarBeet, "sugarBeet"},
    };
    // Each pair is checked in both directions, since a tag changed on one side only would turn the
    // crop into noCrop on the way back.
    for (const TagCase& c : cases) {
        EXPECT_EQ(CropTag(c.crop), c.tag);
        EXPECT_EQ(CropTypeFromTag(c.tag), c.crop) << c.tag;
    }
    // Only the four field crops stand as objects; anything else reads as no crop.
    EXPECT_TRUE(CropTag(CropType::noCrop).empty());
    EXPECT_TRUE(CropTag(CropType::silage).empty());
    // The match is exact and case-sensitive, so "Wheat" and "sugarbeet" fail. "silage" is a real
    // crop but has no tag, and the empty string must not match the empty tag that silage and
    // noCrop return.
    for (std::string_view other : {"Wheat", "sugarbeet", "silage", "tractor", "", "Untagged"})
        EXPECT_EQ(CropTypeFromTag(other), CropType::noCrop) << other;
}

TEST(Vocabulary, CustomColorsAsBytes) {
    // ToRGBA8 writes four bytes in the order red, green, blue, alpha, so the array must hold at
    // least four.
    uint8_t rgba[4];
    CustomColors::turquise.ToRGBA8(rgba);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[1], 207);
    EXPECT_EQ(rgba[2], 255);
    EXPECT_EQ(rgba[3], 255);
    // The channels are compared as floats because rounding to bytes would hide small changes.
    EXPECT_FLOAT_EQ(CustomColors::orange.r, 0.9811321f);
    EXPECT_FLOAT_EQ(CustomColors::orange.g, 0.6708686f);
    EXPECT_FLOAT_EQ(CustomColors::orange.b, 0.0f);
    EXPECT_FLOAT_EQ(CustomColors::orange.a, 1.0f);
}

TEST(Vocabulary, FillTypeAndAmountStartsEmpty) {
    FillTypeAndAmount f;
    EXPECT_EQ(f.amount, 0.0f);
    EXPECT_EQ(f.cropType, CropType::noCrop);
}

// The constructor's argument order is not the field order; every argument must land in its own field.
TEST(Vocabulary, SavedObjectDataConstructorStoresEachArgumentInItsField) {
    // Every argument has a different value, and the two crops differ as well, so a swapped pair
    // shows in the checks below. The fractions 0.5, 0.25 and 7.5 are exact in binary, which lets
    // them be compared with plain equality.
    SavedObjectData d(/*templateIndex*/ 11, /*objectID*/ 22, /*attachedObjectID*/ 33, /*motorIndex*/ 44,
                      /*designIndex*/ 55, /*fuel*/ 0.5f, /*seedAndfert*/ 0.25f, /*fillVolume*/ 123.0f,
                      /*implementFillUnit*/ 7.5f, /*implementCropType*/ CropType::maize,
                      /*cropType*/ CropType::barley);
    EXPECT_EQ(d.templateIndex, 11);
    EXPECT_EQ(d.objectID, 22);
    EXPECT_EQ(d.attachedObjectID, 33);
    EXPECT_EQ(d.motorIndex, 44);
    EXPECT_EQ(d.designIndex, 55);
    EXPECT_EQ(d.fuel, 0.5f);
    EXPECT_EQ(d.seedAndfert, 0.25f);
    EXPECT_EQ(d.fillVolume, 123.0f);
    EXPECT_EQ(d.implementFillUnit, 7.5f);
    EXPECT_EQ(d.implementCropType, CropType::maize);
    EXPECT_EQ(d.cropType, CropType::barley);
    // The two lists are not constructor arguments. They start empty and have to be filled
    // separately.
    EXPECT_TRUE(d.positionDataList.empty());
    EXPECT_TRUE(d.rotationDataList.empty());
}

} // namespace
