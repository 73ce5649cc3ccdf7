/*
 * Turns two lists of string-table keys into compile-time string constants, plus arrays that hold
 * the same keys for checking. Each list is a macro that takes another macro and applies it to its
 * (constant, key) pairs, so one pass declares the constants and a later pass gathers them into an
 * array. The order matters: the constants have to exist before the arrays, the table of graphics
 * levels and the crop lookup, which refer to them by name. Everything is worked out at compile
 * time, so nothing here depends on start-up order, and the code holds keys only, not the
 * translated texts.
 */
#pragma once
// The string-table keys the game and its scenes use, so code and content name them one way and the tests
// can check that every shipped table holds each of them. Keys are case-sensitive.
#include "game/specializations/CropType.h"

#include <array>
#include <string_view>

// Each list names every key once: the constants and the lists the tests check are both made from
// it, so a key cannot be declared and then missed from its list.
#define FARM_TEXT_KEYS(X)                                                                                    \
    /* Store, loading screen and settings values */                                                          \
    X(select, "text_Select")                                                                                 \
    X(purchaseSuccesfull, "text_purchaseSuccesfull")                                                         \
    X(purchaseFailure, "text_purchaseFailure")                                                               \
    X(loading, "text_loading")                                                                               \
    X(loadingPleaseWait, "text_loadingPleaseWait")                                                           \
    X(loadingLongWait, "text_loadingLongWait")                                                               \
    X(veryLow, "text_VeryLow")                                                                               \
    X(low, "text_Low")                                                                                       \
    X(medium, "text_Medium")                                                                                 \
    X(high, "text_High")                                                                                     \
    X(veryHigh, "text_VeryHigh")                                                                             \
    X(on, "text_On")                                                                                         \
    X(off, "text_Off")                                                                                       \
    /* Main menu and settings panel */                                                                       \
    X(freeFarm, "text_FreeFarm")                                                                             \
    X(missions, "text_Missions")                                                                             \
    X(settings, "text_Settings")                                                                             \
    X(quit, "text_Quit")                                                                                     \
    X(website, "text_Website")                                                                               \
    X(back, "text_Back")                                                                                     \
    X(close, "text_Close")                                                                                   \
    X(graphicsProfile, "text_GraphicsProfile")                                                               \
    X(viewDistance, "text_ViewDistance")                                                                     \
    X(shadows, "text_Shadows")                                                                               \
    X(shadowDistance, "text_ShadowDistance")                                                                 \
    X(soundLevel, "text_SoundLevel")                                                                         \
    X(fullScreen, "text_FullScreen")                                                                         \
    /* A setting the device could not store (it still holds until the game closes) */                        \
    X(settingNotSaved, "text_settingNotSaved")                                                               \
    /* Pause menu */                                                                                         \
    X(paused, "text_Paused")                                                                                 \
    X(resume, "text_Resume")                                                                                 \
    X(mainMenu, "text_MainMenu")                                                                             \
    X(save, "text_Save")                                                                                     \
    X(gameSaved, "text_GameSaved")                                                                           \
    X(timeSpeed, "text_TimeSpeed")                                                                           \
    X(map, "text_Map")                                                                                       \
    /* Store panel */                                                                                        \
    X(store, "text_Store")                                                                                   \
    X(vehicles, "text_Vehicles")                                                                             \
    X(equipment, "text_Equipment")                                                                           \
    X(motor, "text_Engine")                                                                                  \
    X(design, "text_Design")                                                                                 \
    X(colour, "text_Colour")                                                                                 \
    X(power, "text_Power")                                                                                   \
    X(topSpeed, "text_TopSpeed")                                                                             \
    X(horsepower, "text_hp")                                                                                 \
    X(kilometresPerHour, "text_kmh")                                                                         \
    /* HUD read-outs */                                                                                      \
    X(speed, "text_Speed")                                                                                   \
    X(fuel, "text_Fuel")                                                                                     \
    X(seed, "text_Seed")                                                                                     \
    X(fertilizer, "text_Fertilizer")                                                                         \
    X(load, "text_Load")                                                                                     \
    X(grainTank, "text_GrainTank")                                                                           \
    X(day, "text_Day")                                                                                       \
    X(clockTime, "text_Time")                                                                                \
    /* Button captions */                                                                                    \
    X(getIn, "text_GetIn")                                                                                   \
    X(getOut, "text_GetOut")                                                                                 \
    X(attach, "text_Attach")                                                                                 \
    X(detach, "text_Detach")                                                                                 \
    X(startWork, "text_StartWork")                                                                           \
    X(stopWork, "text_StopWork")                                                                             \
    X(camera, "text_Camera")                                                                                 \
    X(changeVehicle, "text_ChangeVehicle")                                                                   \
    X(lights, "text_Lights")                                                                                 \
    X(flashlight, "text_Flashlight")                                                                         \
    X(jump, "text_Jump")                                                                                     \
    X(help, "text_Help")                                                                                     \
    X(unload, "text_Unload")                                                                                 \
    X(pause, "text_Pause")                                                                                   \
    X(next, "text_Next")                                                                                     \
    X(previous, "text_Previous")                                                                             \
    /* Crops and loads (named after the crop kinds) */                                                       \
    X(wheat, "text_wheat")                                                                                   \
    X(barley, "text_barley")                                                                                 \
    X(maize, "text_maize")                                                                                   \
    X(sugarBeet, "text_sugarBeet")                                                                           \
    X(silage, "text_silage")                                                                                 \
    X(straw, "text_straw")                                                                                   \
    /* Vehicle and implement names (named after the vehicle kinds) */                                        \
    X(tractor, "text_Tractor")                                                                               \
    X(combineHarvester, "text_CombineHarvester")                                                             \
    X(forageHarvester, "text_ForageHarvester")                                                               \
    X(cultivator, "text_Cultivator")                                                                         \
    X(plow, "text_Plow")                                                                                     \
    X(seeder, "text_Seeder")                                                                                 \
    X(planter, "text_Planter")                                                                               \
    X(cutter, "text_Cutter")                                                                                 \
    X(maizeCutter, "text_MaizeCutter")                                                                       \
    X(trailer, "text_Trailer")                                                                               \
    X(baleTrailer, "text_BaleTrailer")                                                                       \
    /* Bales: the baler's name, the bale trailer's full deck, bales unloaded at the straw stack */           \
    X(baler, "text_Baler")                                                                                   \
    X(baleDeckFull, "text_baleDeckFull")                                                                     \
    X(balesStacked, "text_balesStacked")                                                                     \
    /* Design variant names */                                                                               \
    X(designStandard, "text_DesignStandard")                                                                 \
    X(designClassic, "text_DesignClassic")                                                                   \
    X(designModern, "text_DesignModern")                                                                     \
    X(designCab, "text_DesignCab")                                                                           \
    X(designNoCab, "text_DesignNoCab")                                                                       \
    X(designFrontWeight, "text_DesignFrontWeight")                                                           \
    X(designTwinWheels, "text_DesignTwinWheels")                                                             \
    X(designWarningBoards, "text_DesignWarningBoards")                                                       \
    X(designCabLamps, "text_DesignCabLamps")                                                                 \
    /* Store panel, once more: the kind choice's question, the motor data's title and the buy button */      \
    X(storeChooseKind, "text_StoreChooseKind")                                                               \
    X(motorData, "text_EngineData")                                                                          \
    X(buyHint, "text_StoreBuyHint")                                                                          \
    /* Help overlay for the desktop controls */                                                              \
    X(helpTitle, "text_HelpTitle")                                                                           \
    X(helpAccelerate, "text_HelpAccelerate")                                                                 \
    X(helpSteer, "text_HelpSteer")                                                                           \
    X(helpWalk, "text_HelpWalk")                                                                             \
    X(helpEnterLeave, "text_HelpEnterLeave")                                                                 \
    X(helpCamera, "text_HelpCamera")                                                                         \
    X(helpChangeVehicle, "text_HelpChangeVehicle")                                                           \
    X(helpJump, "text_HelpJump")                                                                             \
    X(helpFlashlight, "text_HelpFlashlight")                                                                 \
    X(helpBack, "text_HelpBack")                                                                             \
    X(helpLook, "text_HelpLook")                                                                             \
    X(helpToggle, "text_HelpToggle")                                                                         \
    X(helpAttachWork, "text_HelpAttachWork")                                                                 \
    X(helpIndexSeed, "text_HelpIndexSeed")                                                                   \
    /* Messages */                                                                                           \
    X(noVehicleNearby, "text_NoVehicleNearby")                                                               \
    X(nothingToAttach, "text_NothingToAttach")                                                               \
    X(tankFull, "text_TankFull")                                                                             \
    X(trailerFull, "text_TrailerFull")                                                                       \
    X(missionComplete, "text_MissionComplete")                                                               \
    X(saveFailed, "text_saveFailed")                                                                         \
    X(restart, "text_Restart")                                                                               \
    /* The restart button's question, and the way out of it */                                               \
    X(restartQuestion, "text_RestartQuestion")                                                               \
    X(cancel, "text_Cancel")                                                                                 \
    /* A saved file that did not load: "{file}" is its name, "{kept}" the name it was moved to */            \
    X(savedFileKeptAside, "text_savedFileKeptAside")                                                         \
    X(savedFileUnreadable, "text_savedFileUnreadable")                                                       \
    /* The driving panel's button that puts a tipped vehicle back on its wheels */                           \
    X(resetVehicle, "text_ResetVehicle")                                                                     \
    /* The web page could not be opened (followed by its address) */                                         \
    X(websiteNotOpened, "text_websiteNotOpened")                                                             \
    /* The two grain trailers of the store, each by a name of its own */                                     \
    X(tippingTrailer, "text_TippingTrailer")                                                                 \
    X(smallTrailer, "text_SmallTrailer")                                                                     \
    /* Sowing: the beet drill's name, and what a sower tells the player */                                   \
    X(beetDrill, "text_BeetDrill")                                                                           \
    X(groundNotWorked, "text_GroundNotWorked")                                                               \
    X(outOfSeed, "text_OutOfSeed")                                                                           \
    X(seedFull, "text_SeedFull")                                                                             \
    /* Harvesting: a machine over a crop it cannot cut ("{machine}", "{crop}"), a tank holding */            \
    /* another crop ("{crop}") */                                                                            \
    X(cannotCutCrop, "text_CannotCutCrop")                                                                   \
    X(tankHoldsOtherCrop, "text_TankHoldsOtherCrop")                                                         \
    /* Unloading into trailers: the pipe button folding the pipe back, a trailer loaded with */              \
    /* another crop ("{crop}"), the forage harvester with no trailer beside its spout */                     \
    X(foldPipe, "text_FoldPipe")                                                                             \
    X(trailerHoldsOtherCrop, "text_TrailerHoldsOtherCrop")                                                   \
    X(noTrailerInReach, "text_NoTrailerInReach")                                                             \
    /* First-run guide on a new farm: one hint a step, and the closing line */                               \
    X(guideEnterTractor, "text_guideEnterTractor")                                                           \
    X(guideDriveToPlough, "text_guideDriveToPlough")                                                         \
    X(guideHitchPlough, "text_guideHitchPlough")                                                             \
    X(guidePloughStrip, "text_guidePloughStrip")                                                             \
    X(guideSow, "text_guideSow")                                                                             \
    X(guideWait, "text_guideWait")                                                                           \
    X(guideHarvest, "text_guideHarvest")                                                                     \
    X(guideFinished, "text_guideFinished")                                                                   \
    /* The HUD's line on entering a field: "{crop} - {state}" ("{stage}" the growth stage in growing) */     \
    X(fieldLine, "text_FieldLine")                                                                           \
    X(bareGround, "text_BareGround")                                                                         \
    X(cropSown, "text_CropSown")                                                                             \
    X(cropGrowing, "text_CropGrowing")                                                                       \
    X(cropRipe, "text_CropRipe")                                                                             \
    X(cropStubble, "text_CropStubble")                                                                       \
    X(groundPloughed, "text_GroundPloughed")                                                                 \
    X(groundCultivated, "text_GroundCultivated")                                                             \
    X(groundUnworked, "text_GroundUnworked")                                                                 \
    /* Money and selling: the sell points' names, tipping ("{crop}", "{place}", "{price}", "{amount}", */    \
    /* "{money}"), the balance and price list of the pause menu, the store's price and its refusal */        \
    X(grainSilo, "text_GrainSilo")                                                                           \
    X(silageBunker, "text_SilageBunker")                                                                     \
    X(strawStackName, "text_StrawStackName")                                                                 \
    X(tipAt, "text_TipAt")                                                                                   \
    X(noSellPoint, "text_NoSellPoint")                                                                       \
    X(sellPointPrice, "text_SellPointPrice")                                                                 \
    X(sold, "text_Sold")                                                                                     \
    X(balance, "text_Balance")                                                                               \
    X(priceList, "text_PriceList")                                                                           \
    X(storePrice, "text_StorePrice")                                                                         \
    X(notEnoughMoney, "text_NotEnoughMoney")

// Missions: the main menu's title, the missions list, and each mission's goal line, introduction and
// closing dialogues.
#define FARM_MISSION_TEXT_KEYS(X)                                                                            \
    X(gameTitle, "text_GameTitle")                                                                           \
    X(chooseMission, "text_ChooseMission")                                                                   \
    X(mission1Name, "text_mission1Name")                                                                     \
    X(mission1Goal, "text_mission1Goal")                                                                     \
    X(mission1Intro1, "text_mission1Intro1")                                                                 \
    X(mission1Intro2, "text_mission1Intro2")                                                                 \
    X(mission1Intro3, "text_mission1Intro3")                                                                 \
    X(mission1End1, "text_mission1End1")                                                                     \
    X(mission1End2, "text_mission1End2")                                                                     \
    X(mission2Name, "text_mission2Name")                                                                     \
    X(mission2Goal, "text_mission2Goal")                                                                     \
    X(mission2Intro1, "text_mission2Intro1")                                                                 \
    X(mission2Intro2, "text_mission2Intro2")                                                                 \
    X(mission2Intro3, "text_mission2Intro3")                                                                 \
    X(mission2End1, "text_mission2End1")                                                                     \
    X(mission2End2, "text_mission2End2")                                                                     \
    X(mission3Name, "text_mission3Name")                                                                     \
    X(mission3Goal, "text_mission3Goal")                                                                     \
    X(mission3Intro1, "text_mission3Intro1")                                                                 \
    X(mission3Intro2, "text_mission3Intro2")                                                                 \
    X(mission3Intro3, "text_mission3Intro3")                                                                 \
    X(mission3End1, "text_mission3End1")                                                                     \
    X(mission3End2, "text_mission3End2")                                                                     \
    X(missionPloughProgress, "text_missionPloughProgress")                                                   \
    X(nextMission, "text_NextMission")                                                                       \
    X(retryMission, "text_RetryMission")                                                                     \
    X(missionDoneMark, "text_MissionDoneMark")

namespace TextKeys {
// Makes one list entry into one declaration: X(low, "text_Low") becomes inline constexpr
// std::string_view low = "text_Low"; with the semicolon supplied here, which is why the entries
// carry no separator of their own. The key can't be worked out from the constant's name: wheat
// stands for "text_wheat" but low for "text_Low", motor for "text_Engine" and horsepower for
// "text_hp". Renaming a constant therefore leaves the tables alone, while changing the quoted key
// needs the same change in every table. With inline, all source files that include the header
// share one object per key.
#define FARM_TEXT_KEY_CONSTANT(name, key) inline constexpr std::string_view name = key;
// Makes the same entry into an array element and drops the quoted key: X(low, "text_Low") becomes
// low followed by a comma, which names the constant declared by the other macro. It can therefore
// be used only after the constants have been expanded, and inside the namespace that holds them.
// The last entry leaves a comma before the closing brace, which a braced list allows.
// std::to_array counts the elements itself, so adding an entry needs no size to be updated, and
// the array keeps the order of the list: the first one runs from select to notEnoughMoney.
#define FARM_TEXT_KEY_ENTRY(name, key) name,
FARM_TEXT_KEYS(FARM_TEXT_KEY_CONSTANT)
FARM_MISSION_TEXT_KEYS(FARM_TEXT_KEY_CONSTANT)

// The graphics profile levels 1 to 5, at index level - 1.
inline constexpr std::array<std::string_view, 5> graphicsProfileLevels = {veryLow, low, medium, high,
                                                                          veryHigh};

// Every key of the first list.
inline constexpr auto all = std::to_array<std::string_view>({FARM_TEXT_KEYS(FARM_TEXT_KEY_ENTRY)});
// Every mission key (the shipped tables hold each of them too).
inline constexpr auto missionKeys =
    std::to_array<std::string_view>({FARM_MISSION_TEXT_KEYS(FARM_TEXT_KEY_ENTRY)});
#undef FARM_TEXT_KEY_CONSTANT
#undef FARM_TEXT_KEY_ENTRY

// The key of a crop's name; empty for no crop.
constexpr std::string_view CropName(CropType crop) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a crop kind is added to CropType. A default would silence that warning, and the
    // new crop would quietly get an empty key. A new kind with a name needs an entry in the first
    // key list as well as a case here. As the function is constexpr, the mapping can be checked
    // while compiling: CropName(CropType::maize) == "text_maize" holds in a static_assert.
    switch (crop) {
    // The same word means two things in each of these cases. After CropType:: it is the crop kind;
    // alone in the return it is the string constant of this namespace, which is found before
    // anything of that name outside it. The constants for the crops must therefore keep these
    // names, or the returns here must change with them.
    case CropType::wheat:
        // The view returned points at the string literal behind the constant, which lives as long
        // as the program. A caller may keep it without copying the characters, and there is
        // nothing to release. What comes back is the key "text_wheat", not a text to show: it
        // still has to be looked up in the string table of the current language.
        return wheat;
    case CropType::barley:
        return barley;
    case CropType::maize:
        return maize;
    // The kinds are matched by name and not by number, so reordering the enumerators in CropType
    // doesn't change which key a crop gets. An array indexed by the crop's value would tie the two
    // orders together. Here sugarBeet gives "text_sugarBeet", with the capital B kept, since the
    // tables are matched case by case.
    case CropType::sugarBeet:
        return sugarBeet;
    // The last kind here that has a name. The key list also holds straw beside the crops, but no
    // case returns it: code that needs that name uses the straw constant directly. Being in the
    // list under the crops does not by itself make a key reachable through this function.
    case CropType::silage:
        return silage;
    // Listed although it has no key, so that the switch names this value on purpose and a warning
    // about a missing case stays meaningful for kinds that were really forgotten. It leaves the
    // switch and takes the common exit below.
    case CropType::noCrop:
        break;
    }
    // Reached for noCrop and for a value that matches none of the cases, such as a number cast to
    // CropType that has no enumerator. Without this return such a value would run off the end of a
    // function that must return something, which is undefined behaviour. The result is a default
    // view: empty() is true, its size is 0 and its data pointer is null, so test it with empty()
    // before using it as a key, and don't hand data() to code that expects a C string.
    return {};
}
} // namespace TextKeys
