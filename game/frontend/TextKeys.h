#pragma once
// The string-table keys the game and its scenes use, so code and content name them one way and the tests
// can check that every shipped table holds each of them. Keys are case-sensitive.
#include <array>
#include <string_view>

namespace TextKeys {
// Store, loading screen and settings values
inline constexpr std::string_view select = "text_Select";
inline constexpr std::string_view purchaseSuccesfull = "text_purchaseSuccesfull";
inline constexpr std::string_view purchaseFailure = "text_purchaseFailure";
inline constexpr std::string_view loading = "text_loading";
inline constexpr std::string_view loadingPleaseWait = "text_loadingPleaseWait";
inline constexpr std::string_view loadingLongWait = "text_loadingLongWait";
inline constexpr std::string_view veryLow = "text_VeryLow";
inline constexpr std::string_view low = "text_Low";
inline constexpr std::string_view medium = "text_Medium";
inline constexpr std::string_view high = "text_High";
inline constexpr std::string_view veryHigh = "text_VeryHigh";
inline constexpr std::string_view on = "text_On";
inline constexpr std::string_view off = "text_Off";

// Main menu and settings panel
inline constexpr std::string_view freeFarm = "text_FreeFarm";
inline constexpr std::string_view missions = "text_Missions";
inline constexpr std::string_view settings = "text_Settings";
inline constexpr std::string_view quit = "text_Quit";
inline constexpr std::string_view website = "text_Website";
// The web page could not be opened (followed by its address)
inline constexpr std::string_view websiteNotOpened = "text_websiteNotOpened";
inline constexpr std::string_view back = "text_Back";
inline constexpr std::string_view close = "text_Close";
inline constexpr std::string_view graphicsProfile = "text_GraphicsProfile";
inline constexpr std::string_view viewDistance = "text_ViewDistance";
inline constexpr std::string_view shadows = "text_Shadows";
inline constexpr std::string_view shadowDistance = "text_ShadowDistance";
inline constexpr std::string_view soundLevel = "text_SoundLevel";
inline constexpr std::string_view fullScreen = "text_FullScreen";
// A setting the device could not store (it still holds until the game closes)
inline constexpr std::string_view settingNotSaved = "text_settingNotSaved";

// Pause menu
inline constexpr std::string_view paused = "text_Paused";
inline constexpr std::string_view resume = "text_Resume";
inline constexpr std::string_view mainMenu = "text_MainMenu";
inline constexpr std::string_view save = "text_Save";
inline constexpr std::string_view gameSaved = "text_GameSaved";
inline constexpr std::string_view timeSpeed = "text_TimeSpeed";
inline constexpr std::string_view map = "text_Map";

// Store panel
inline constexpr std::string_view store = "text_Store";
inline constexpr std::string_view vehicles = "text_Vehicles";
inline constexpr std::string_view equipment = "text_Equipment";
inline constexpr std::string_view motor = "text_Engine";
inline constexpr std::string_view design = "text_Design";
inline constexpr std::string_view colour = "text_Colour";
inline constexpr std::string_view power = "text_Power";
inline constexpr std::string_view topSpeed = "text_TopSpeed";
inline constexpr std::string_view horsepower = "text_hp";
inline constexpr std::string_view kilometresPerHour = "text_kmh";

// HUD read-outs
inline constexpr std::string_view speed = "text_Speed";
inline constexpr std::string_view fuel = "text_Fuel";
inline constexpr std::string_view seed = "text_Seed";
inline constexpr std::string_view fertilizer = "text_Fertilizer";
inline constexpr std::string_view load = "text_Load";
inline constexpr std::string_view grainTank = "text_GrainTank";
inline constexpr std::string_view day = "text_Day";
inline constexpr std::string_view clockTime = "text_Time";

// Button captions
inline constexpr std::string_view getIn = "text_GetIn";
inline constexpr std::string_view getOut = "text_GetOut";
inline constexpr std::string_view attach = "text_Attach";
inline constexpr std::string_view detach = "text_Detach";
inline constexpr std::string_view startWork = "text_StartWork";
inline constexpr std::string_view stopWork = "text_StopWork";
inline constexpr std::string_view camera = "text_Camera";
inline constexpr std::string_view changeVehicle = "text_ChangeVehicle";
inline constexpr std::string_view lights = "text_Lights";
inline constexpr std::string_view flashlight = "text_Flashlight";
inline constexpr std::string_view jump = "text_Jump";
inline constexpr std::string_view help = "text_Help";
inline constexpr std::string_view unload = "text_Unload";
inline constexpr std::string_view pause = "text_Pause";
inline constexpr std::string_view next = "text_Next";
inline constexpr std::string_view previous = "text_Previous";

// Crops and loads (named after the crop kinds)
inline constexpr std::string_view wheat = "text_wheat";
inline constexpr std::string_view barley = "text_barley";
inline constexpr std::string_view maize = "text_maize";
inline constexpr std::string_view sugarBeet = "text_sugarBeet";
inline constexpr std::string_view silage = "text_silage";
inline constexpr std::string_view straw = "text_straw";

// Vehicle and implement names (named after the vehicle kinds)
inline constexpr std::string_view tractor = "text_Tractor";
inline constexpr std::string_view combineHarvester = "text_CombineHarvester";
inline constexpr std::string_view forageHarvester = "text_ForageHarvester";
inline constexpr std::string_view cultivator = "text_Cultivator";
inline constexpr std::string_view plow = "text_Plow";
inline constexpr std::string_view seeder = "text_Seeder";
inline constexpr std::string_view planter = "text_Planter";
inline constexpr std::string_view cutter = "text_Cutter";
inline constexpr std::string_view maizeCutter = "text_MaizeCutter";
inline constexpr std::string_view trailer = "text_Trailer";
inline constexpr std::string_view baleTrailer = "text_BaleTrailer";
// The two grain trailers of the store, each by a name of its own
inline constexpr std::string_view tippingTrailer = "text_TippingTrailer";
inline constexpr std::string_view smallTrailer = "text_SmallTrailer";

// Design variant names
inline constexpr std::string_view designStandard = "text_DesignStandard";
inline constexpr std::string_view designClassic = "text_DesignClassic";
inline constexpr std::string_view designModern = "text_DesignModern";
inline constexpr std::string_view designCab = "text_DesignCab";
inline constexpr std::string_view designNoCab = "text_DesignNoCab";
inline constexpr std::string_view designFrontWeight = "text_DesignFrontWeight";
inline constexpr std::string_view designTwinWheels = "text_DesignTwinWheels";
inline constexpr std::string_view designWarningBoards = "text_DesignWarningBoards";
inline constexpr std::string_view designCabLamps = "text_DesignCabLamps";

// Store panel, once more: the kind choice's question, the motor data's title and the buy button
inline constexpr std::string_view storeChooseKind = "text_StoreChooseKind";
inline constexpr std::string_view motorData = "text_EngineData";
inline constexpr std::string_view buyHint = "text_StoreBuyHint";

// Help overlay for the desktop controls
inline constexpr std::string_view helpTitle = "text_HelpTitle";
inline constexpr std::string_view helpAccelerate = "text_HelpAccelerate";
inline constexpr std::string_view helpSteer = "text_HelpSteer";
inline constexpr std::string_view helpWalk = "text_HelpWalk";
inline constexpr std::string_view helpEnterLeave = "text_HelpEnterLeave";
inline constexpr std::string_view helpCamera = "text_HelpCamera";
inline constexpr std::string_view helpChangeVehicle = "text_HelpChangeVehicle";
inline constexpr std::string_view helpJump = "text_HelpJump";
inline constexpr std::string_view helpFlashlight = "text_HelpFlashlight";
inline constexpr std::string_view helpBack = "text_HelpBack";
inline constexpr std::string_view helpLook = "text_HelpLook";
inline constexpr std::string_view helpToggle = "text_HelpToggle";
inline constexpr std::string_view helpAttachWork = "text_HelpAttachWork";
inline constexpr std::string_view helpIndexSeed = "text_HelpIndexSeed";

// Messages
inline constexpr std::string_view noVehicleNearby = "text_NoVehicleNearby";
inline constexpr std::string_view nothingToAttach = "text_NothingToAttach";
inline constexpr std::string_view tankFull = "text_TankFull";
inline constexpr std::string_view trailerFull = "text_TrailerFull";
inline constexpr std::string_view missionComplete = "text_MissionComplete";
inline constexpr std::string_view saveFailed = "text_saveFailed";
inline constexpr std::string_view restart = "text_Restart";

// The graphics profile levels 1 to 5, at index level - 1.
inline constexpr std::array<std::string_view, 5> graphicsProfileLevels = {veryLow, low, medium, high, veryHigh};

// Every key above.
inline constexpr std::array<std::string_view, 121> all = {
    select, purchaseSuccesfull, purchaseFailure, loading, loadingPleaseWait, loadingLongWait, veryLow, low,
    medium, high, veryHigh, on, off, freeFarm, missions, settings, quit, website, back, close,
    graphicsProfile, viewDistance, shadows, shadowDistance, soundLevel, fullScreen, settingNotSaved, paused, resume, mainMenu, save,
    gameSaved, timeSpeed, map, store, vehicles, equipment, motor, design, colour, power, topSpeed,
    horsepower, kilometresPerHour, speed, fuel, seed, fertilizer, load, grainTank, day, clockTime, getIn,
    getOut, attach, detach, startWork, stopWork, camera, changeVehicle, lights, flashlight, jump, help,
    unload, pause, next, previous, wheat, barley, maize, sugarBeet, silage, straw, tractor, combineHarvester,
    forageHarvester, cultivator, plow, seeder, planter, cutter, maizeCutter, trailer, baleTrailer,
    designStandard, designClassic, designModern, designCab, designNoCab, designFrontWeight, designTwinWheels,
    helpTitle, helpAccelerate, helpSteer, helpWalk, helpEnterLeave, helpCamera, helpChangeVehicle, helpJump,
    helpFlashlight, helpBack, helpLook, helpToggle, noVehicleNearby, nothingToAttach, tankFull, trailerFull,
    missionComplete, saveFailed, restart, helpAttachWork, helpIndexSeed, designWarningBoards, designCabLamps,
    storeChooseKind, motorData, buyHint, websiteNotOpened, tippingTrailer, smallTrailer
};
} // namespace TextKeys

// Missions: the main menu's title, the missions list, and each mission's goal line, introduction and
// closing dialogues.
namespace TextKeys {
inline constexpr std::string_view gameTitle = "text_GameTitle";
inline constexpr std::string_view chooseMission = "text_ChooseMission";
inline constexpr std::string_view mission1Name = "text_mission1Name";
inline constexpr std::string_view mission1Goal = "text_mission1Goal";
inline constexpr std::string_view mission1Intro1 = "text_mission1Intro1";
inline constexpr std::string_view mission1Intro2 = "text_mission1Intro2";
inline constexpr std::string_view mission1Intro3 = "text_mission1Intro3";
inline constexpr std::string_view mission1End1 = "text_mission1End1";
inline constexpr std::string_view mission1End2 = "text_mission1End2";
inline constexpr std::string_view mission2Name = "text_mission2Name";
inline constexpr std::string_view mission2Goal = "text_mission2Goal";
inline constexpr std::string_view mission2Intro1 = "text_mission2Intro1";
inline constexpr std::string_view mission2Intro2 = "text_mission2Intro2";
inline constexpr std::string_view mission2Intro3 = "text_mission2Intro3";
inline constexpr std::string_view mission2End1 = "text_mission2End1";
inline constexpr std::string_view mission2End2 = "text_mission2End2";

// Every key of this section (the shipped tables hold each of them too).
inline constexpr std::array<std::string_view, 16> missionKeys = {
    gameTitle,      chooseMission,  mission1Name,   mission1Goal,   mission1Intro1, mission1Intro2,
    mission1Intro3, mission1End1,   mission1End2,   mission2Name,   mission2Goal,   mission2Intro1,
    mission2Intro2, mission2Intro3, mission2End1,   mission2End2};
} // namespace TextKeys
