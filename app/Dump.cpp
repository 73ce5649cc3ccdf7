#include "app/Dump.h"

#include "game/configurations/BaseColorConfiguration.h"
#include "game/configurations/DesignConfigurations.h"
#include "game/configurations/MotorConfigurations.h"
#include "game/equipment/DirtAndWearController.h"
#include "game/equipment/GateController.h"
#include "game/fillvolume/FillVolumeController.h"
#include "platform/math/Mathf.h"
#include "game/fields/ForageChopper.h"
#include "game/fields/GrainPipe.h"
#include "game/fields/GrainStream.h"
#include "game/fields/Bale.h"
#include "game/fields/BaleLoader.h"
#include "game/fields/BalerPickup.h"
#include "game/fields/CropPrices.h"
#include "game/specializations/DayTime.h"
#include "game/fields/SellPoint.h"
#include "game/fields/StrawStack.h"
#include "game/fields/TrailerTipping.h"
#include "game/specializations/FarmAccount.h"
#include "game/fields/TerrainBulkExpansion.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/farm/CropGrowthClock.h"
#include "game/farm/DayNightManager.h"
#include "game/farm/FirstRunGuide.h"
#include "game/farm/FieldEntryLine.h"
#include "game/farm/GameController.h"
#include "game/farm/MissionGoal.h"
#include "game/frontend/DialogueController.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/MainMenuController.h"
#include "game/farm/PlayerController.h"
#include "game/fields/ImplementController.h"
#include "game/fields/MathUtil.h"
#include "game/fields/TerrainColors.h"
#include "game/fields/TerrainDatas.h"
#include "game/vehicles/AttacherJoint.h"
#include "game/vehicles/TractorController.h"
#include "game/specializations/WellKnownNames.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeapStats.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderStats.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace app {

using nlohmann::ordered_json;

namespace {

// Four decimals: enough to tell colours and positions apart, short enough to read.
double Round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

ordered_json ColorJson(engine::Color c) {
    return ordered_json::array({Round4(c.r), Round4(c.g), Round4(c.b), Round4(c.a)});
}

void DumpUiObject(const engine::GameObject* o, ordered_json& ui, std::map<std::string, int>& seen) {
    const std::string& name = o->name();
    if (!name.empty()) {
        int n = ++seen[name];
        std::string key = n == 1 ? name : name + "#" + std::to_string(n);
        ordered_json entry;
        entry["active"] = o->activeInHierarchy();
        if (auto* text = o->GetComponent<engine::TextGraphic>()) {
            entry["text"] = text->text();
            entry["fontSize"] = Round4(text->fontSize);
        }
        if (auto* graphic = o->GetComponent<engine::Graphic>()) entry["color"] = ColorJson(graphic->color());
        if (auto* image = o->GetComponent<engine::Image>())
            if (image->type == engine::ImageType::Filled) entry["fillAmount"] = Round4(image->fillAmount());
        if (auto* slider = o->GetComponent<engine::Slider>()) entry["value"] = Round4(slider->value());
        if (auto* stick = o->GetComponent<engine::Joystick>()) {
            entry["horizontal"] = Round4(stick->Horizontal());
            entry["vertical"] = Round4(stick->Vertical());
        }
        engine::Rect r = engine::RectTransform::LayoutOf(o).ScreenRect();
        entry["rect"] = ordered_json::array({Round4(r.x), Round4(r.y), Round4(r.width), Round4(r.height)});
        ui[key] = std::move(entry);
    }
    for (const engine::GameObject* c = o->FirstChildObject(); c; c = c->NextSiblingObject())
        DumpUiObject(c, ui, seen);
}

ordered_json Vec3Json(engine::Vector3 v) {
    return ordered_json::array({Round4(v.x), Round4(v.y), Round4(v.z)});
}

// Heading about the vertical axis, 0 ... 360 degrees, 0 along +Z and 90 along +X.
double Yaw(const engine::Transform* t) {
    const engine::Vector3 f = t->forward();
    double yaw = std::atan2(f.x, f.z) * 180.0 / 3.14159265358979323846;
    if (yaw < 0) yaw += 360.0;
    yaw = Round4(yaw);
    return yaw >= 360.0 ? 0.0 : yaw;
}

const char* CropName(CropType crop) {
    switch (crop) {
    case CropType::noCrop:
        return "noCrop";
    case CropType::wheat:
        return "wheat";
    case CropType::barley:
        return "barley";
    case CropType::maize:
        return "maize";
    case CropType::sugarBeet:
        return "sugarBeet";
    case CropType::silage:
        return "silage";
    }
    return "noCrop";
}

// The name of the object a hitch point belongs to: its root's.
const std::string& RootName(const engine::Transform* t) {
    while (t->parent())
        t = t->parent();
    return t->gameObject()->name();
}

// The variant indices of an object: its motor, design and colour (null where it has no such variants).
void VariantsJson(const engine::GameObject* o, ordered_json& j) {
    const auto* motors = o ? o->GetComponentInChildren<MotorConfigurations>(true) : nullptr;
    const auto* designs = o ? o->GetComponentInChildren<DesignConfigurations>(true) : nullptr;
    const auto* colours = o ? o->GetComponentInChildren<BaseColorConfiguration>(true) : nullptr;
    j["motor"] = motors ? ordered_json(motors->CurrentMotorConfigurationIndex()) : ordered_json(nullptr);
    j["design"] = designs ? ordered_json(designs->CurrentDesignConfigurationIndex()) : ordered_json(nullptr);
    j["color"] = colours ? ordered_json(colours->CurrentColorConfigurationIndex()) : ordered_json(nullptr);
}

// One section a unit of the vehicle controller: what each owns of the vehicle's state.
void DriveJson(const TractorController& tc, ordered_json& j) {
    const VehicleDrive& d = tc.drive();
    j["hp"] = d.Hp();
    j["maxTorque"] = Round4(d.MaxTorque());
    j["saveMaxMagnitude"] = Round4(d.SaveMaxMagnitude());
    j["verticalInput"] = Round4(d.verticalInput);
    j["horizontalInput"] = Round4(d.horizontalInput);
    j["verticalInputMagnitude"] = Round4(d.verticalInputMagnitude);
    j["currentTorque"] = Round4(d.currentTorque);
    j["currentBrakeTorque"] = Round4(d.currentBrakeTorque);
    j["isBrake"] = d.IsBrake();
    j["tractorDirection"] = Round4(d.TractorDirection());
    j["currentMagnitude"] = Round4(d.CurrentMagnitude());
}

void CamerasJson(const TractorController& tc, ordered_json& j) {
    j["activeCam"] = tc.activeCam;
    j["distance"] = Round4(tc.distanceBetweenTractorAndCamera);
}

void HitchJson(const TractorController& tc, ordered_json& j) {
    const VehicleHitch& h = tc.hitch();
    j["searching"] = h.AttachRoutine().IsRunning();
    const engine::GameObject* ready = tc.readyObjectToAttach.get();
    j["ready"] = ready ? ordered_json(ready->name()) : ordered_json(nullptr);
    j["mountedJoints"] = h.BottomAttacherJoints().size();
}

void ArmsJson(const TractorController& tc, ordered_json& j) {
    const VehicleArms& a = tc.arms();
    j["rotationAmount"] = Round4(a.RotationAmount());
    j["min"] = Round4(a.BottomArmMinRot());
    j["max"] = Round4(a.BottomArmMaxRot());
    j["lowered"] = tc.backBottomArmLower;
    j["travelling"] = a.UpdatingJoints();
}

// Where the tank goes: a combine's pipe (how far it is out, 0 folded to 1 out, whether grain runs and
// into which trailer, the spout's mouth) and a forage harvester's spout (the trailer in reach, whether
// the intake stopped for want of one, what the last step blew over); null for what a vehicle lacks.
void UnloadingJson(const TractorController& tc, ordered_json& j) {
    auto name = [](const ImplementController* ic) {
        return ic ? ordered_json(RootName(ic->transform())) : ordered_json(nullptr);
    };
    if (const auto* pipe = tc.GetComponent<GrainPipe>()) {
        const GrainStream* stream = pipe->stream.get();
        j["pipe"] = {{"opening", Round4(pipe->Opening())},
                     {"out", pipe->IsOut()},
                     {"extending", pipe->Extending()},
                     {"flowing", pipe->flowing()},
                     {"streamShown", stream ? ordered_json(stream->pouring()) : ordered_json(nullptr)},
                     {"trailer", name(pipe->trailer())},
                     {"spout", Vec3Json(pipe->SpoutPosition())}};
    } else {
        j["pipe"] = nullptr;
    }
    if (const auto* chopper = tc.GetComponent<ForageChopper>()) {
        const GrainStream* stream = chopper->stream.get();
        j["spout"] = {{"trailer", name(chopper->trailer())},
                      {"stopped", chopper->stopped()},
                      {"lastFed", Round4(chopper->lastFed())},
                      {"streamShown", stream ? ordered_json(stream->pouring()) : ordered_json(nullptr)},
                      {"position", Vec3Json(chopper->SpoutPosition())}};
    } else {
        j["spout"] = nullptr;
    }
}

void TankJson(const TractorController& tc, ordered_json& j) {
    const VehicleTank& t = tc.tank();
    j["capacity"] = Round4(tc.tankCapacity);
    j["fill"] = Round4(t.CurrentFillUnit());
    j["crop"] = CropName(t.CurrentCrop());
    j["tempWindrow"] = Round4(t.TempWindrow());
    // Whether the load shows inside the tank (null without a load display), and whether a forage
    // harvester's intake is chopping.
    const auto* load = tc.GetComponent<FillVolumeController>();
    const engine::GameObject* heap = load ? load->fillVolume.get() : nullptr;
    j["loadShown"] = heap ? ordered_json(heap->activeSelf()) : ordered_json(nullptr);
    const auto* chopper = tc.GetComponent<ForageChopper>();
    j["chopping"] = chopper ? ordered_json(chopper->chopping()) : ordered_json(nullptr);
    UnloadingJson(tc, j);
}

void PresentationJson(const TractorController& tc, ordered_json& j) {
    j["colorCode"] = Round4(tc.presentation().ColorCode());
    const engine::AudioSource* idle = tc.idleAudio.get();
    const engine::AudioSource* load = tc.loadAudio.get();
    j["idleVolume"] = idle ? ordered_json(Round4(idle->volume())) : ordered_json(nullptr);
    j["loadVolume"] = load ? ordered_json(Round4(load->volume())) : ordered_json(nullptr);
    bool lit = false;
    for (const auto& lamp : tc.lights)
        if (lamp && lamp->activeSelf()) lit = true;
    j["lights"] = lit;
}

ordered_json VehicleJson(const TractorController& tc) {
    ordered_json v;
    const engine::GameObject* o = tc.gameObject();
    v["name"] = o->name();
    v["position"] = Vec3Json(o->position());
    v["yaw"] = Yaw(o);
    // Degrees between the vehicle's up and the world's: 0 upright, 90 on its side, 180 on its roof.
    v["tilt"] = Round4(engine::Vector3::Angle(o->up(), engine::Vector3::up()));
    const engine::Rigidbody* body = tc.MainBody();
    v["speed"] = Round4(body ? body->velocity().magnitude() : 0.0);
    v["kph"] = tc.Kph();
    v["entered"] = tc.isEntered;
    ordered_json attached = ordered_json::array();
    for (const auto& point : tc.attachedObjects)
        if (const engine::GameObject* p = point.get()) attached.push_back(p->name());
    v["attached"] = std::move(attached);
    // The same objects by the name of the implement or trailer they belong to (their root).
    ordered_json hitched = ordered_json::array();
    for (const auto& point : tc.attachedObjects)
        if (const engine::GameObject* p = point.get()) hitched.push_back(RootName(p->transform()));
    v["hitched"] = std::move(hitched);
    v["activeAttached"] = tc.ActiveAttachedObject();
    // The speed cap of the moment (m/s: the motor's, or an implement's while it works), the rear arms'
    // angle in degrees and where the drawbar and the rear hitch are: what hitching and work change.
    v["maxMagnitude"] = Round4(tc.maxMagnitude);
    v["rotationAmount"] = Round4(tc.arms().RotationAmount());
    const engine::Transform* low = tc.attacherJointLow.get();
    v["lowHitch"] = low ? Vec3Json(low->position()) : ordered_json(nullptr);
    const engine::Transform* back = tc.attacherJointBack.get();
    v["backHitch"] = back ? Vec3Json(back->position()) : ordered_json(nullptr);
    v["tankFill"] = Round4(tc.CurrentFillUnit());
    v["tankCrop"] = CropName(tc.CurrentCrop());
    const engine::Transform* exit = tc.exitPoint.get();
    v["exitPoint"] = exit ? Vec3Json(exit->position()) : ordered_json(nullptr);
    VariantsJson(o, v);
    // Six places: off the field a long drive dirties a vehicle by ten-thousandths only.
    const auto* dirt = o->GetComponent<DirtAndWearController>();
    v["dirt"] = dirt ? std::round(dirt->dirtState * 1e6) / 1e6 : 0.0;
    v["wear"] = dirt ? std::round(dirt->wearState * 1e6) / 1e6 : 0.0;
    DriveJson(tc, v["drive"]);
    CamerasJson(tc, v["cameras"]);
    HitchJson(tc, v["hitch"]);
    ArmsJson(tc, v["arms"]);
    TankJson(tc, v["tank"]);
    PresentationJson(tc, v["presentation"]);
    return v;
}

const char* VehicleTypeName(VehicleType type) {
    switch (type) {
    case VehicleType::Tractor:
        return "Tractor";
    case VehicleType::CombineHarvester:
        return "CombineHarvester";
    case VehicleType::ForageHarvester:
        return "ForageHarvester";
    case VehicleType::Cultivator:
        return "Cultivator";
    case VehicleType::Plow:
        return "Plow";
    case VehicleType::Seeder:
        return "Seeder";
    case VehicleType::Planter:
        return "Planter";
    case VehicleType::Cutter:
        return "Cutter";
    case VehicleType::MaizeCutter:
        return "MaizeCutter";
    case VehicleType::Trailer:
        return "Trailer";
    case VehicleType::BaleTrailer:
        return "BaleTrailer";
    case VehicleType::Baler:
        return "Baler";
    }
    return "Tractor";
}

const char* FillTypeName(FillType type) {
    switch (type) {
    case FillType::empty:
        return "empty";
    case FillType::seed:
        return "seed";
    case FillType::fertilizer:
        return "fertilizer";
    }
    return "empty";
}

// One implement or trailer, named after its root object: where it stands, what pulls it (the head of
// its chain, or null when parked), whether it works, and its load.
ordered_json ImplementJson(const ImplementController& ic) {
    ordered_json j;
    j["name"] = RootName(ic.transform());
    j["type"] = VehicleTypeName(ic.vehicleType);
    j["position"] = Vec3Json(ic.transform()->position());
    j["yaw"] = Yaw(ic.transform());
    const engine::GameObject* tower = ic.AttachedJoint();
    j["attachedTo"] = tower ? ordered_json(tower->name()) : ordered_json(nullptr);
    j["attached"] = ic.IsAttached();
    j["working"] = ic.isActive && ic.IsAttached();
    j["maxWorkMagnitude"] = Round4(ic.maxWorkMagnitude);
    j["minHeight"] = Round4(ic.minHeight);
    j["maxHeight"] = Round4(ic.maxHeight);
    // Its own hitch point, its rear hitch (null without one) and, while a vehicle heads its chain, the
    // hitch point's height in that vehicle's frame: what the arms lower and lift.
    const engine::GameObject* input = ic.inputAttacherJoint.get();
    j["hitchPoint"] = input ? Vec3Json(input->position()) : ordered_json(nullptr);
    const AttacherJoint* rear = ic.transform()->root()->gameObject()->GetComponentInChildren<AttacherJoint>();
    const engine::Transform* rearPoint = rear ? rear->attacherJoint.get() : nullptr;
    j["rearHitch"] = rearPoint ? Vec3Json(rearPoint->position()) : ordered_json(nullptr);
    j["hitchHeight"] =
        tower && input ? ordered_json(Round4(tower->transform()->InverseTransformPoint(input->position()).y))
                       : ordered_json(nullptr);
    j["seed"] = CropName(ic.cropType);
    j["fill"] = Round4(ic.FillUnit());
    j["fillCapacity"] = Round4(ic.fillUnitCapacity);
    j["fillType"] = FillTypeName(ic.FillType);
    j["fillCrop"] = CropName(ic.TrailerCropType());
    // Whether the load shows in the body (null without a load display).
    const auto* load = ic.GetComponent<FillVolumeController>();
    const engine::GameObject* heap = load ? load->fillVolume.get() : nullptr;
    j["loadShown"] = heap ? ordered_json(heap->activeSelf()) : ordered_json(nullptr);
    VariantsJson(ic.transform()->root()->gameObject(), j);
    return j;
}

// Every implement and trailer of the scene, in creation order.
// The store's preview on its stand is a look at a template, not an implement of the farm: left out.
ordered_json ImplementsJson(engine::World& world) {
    ordered_json list = ordered_json::array();
    const engine::GameObject* canvas = engine::GameObject::Find(WellKnownNames::canvas);
    const GameController* gc = canvas ? canvas->GetComponent<GameController>() : nullptr;
    const engine::GameObject* preview = gc ? gc->previewObject.get() : nullptr;
    if (engine::Scene* scene = world.activeScene())
        scene->ForEachObject([&](engine::GameObject* o) {
            if (preview && o->transform()->IsChildOf(preview->transform())) return;
            if (const auto* ic = o->GetComponent<ImplementController>()) list.push_back(ImplementJson(*ic));
        });
    return list;
}

// The store (null in scenes without a scene controller): open or not, the kind and place browsed, the
// preview's variant indices (null without a preview or without such variants) and the name line.
ordered_json StoreJson() {
    const engine::GameObject* canvas = engine::GameObject::Find(WellKnownNames::canvas);
    const GameController* gc = canvas ? canvas->GetComponent<GameController>() : nullptr;
    if (!gc) return nullptr;
    ordered_json s;
    const engine::GameObject* menu = gc->storeMenu.get();
    s["open"] = menu && menu->activeInHierarchy();
    s["isTractorSelected"] = gc->isTractorSelected;
    s["index"] = gc->currentSelectedIndex;
    const engine::GameObject* preview = gc->previewObject.get();
    s["preview"] = preview ? ordered_json(preview->name()) : ordered_json(nullptr);
    VariantsJson(preview, s);
    const engine::TextGraphic* line = gc->store().StoreNameLine();
    s["nameLine"] = line ? ordered_json{{"text", line->text()}, {"color", ColorJson(line->color())}}
                         : ordered_json(nullptr);
    // The purchase's result: a label of its own under the name line, where the panel has one.
    const engine::TextGraphic* result = nullptr;
    if (const engine::GameObject* nameLine = gc->store().StorePanelPart({2, 0, 0}))
        for (const engine::TextGraphic* label : nameLine->GetComponentsInChildren<engine::TextGraphic>(true))
            if (label != line) {
                result = label;
                break;
            }
    s["result"] = result ? ordered_json{{"text", result->text()}, {"color", ColorJson(result->color())}}
                         : ordered_json(nullptr);
    // The shown object's price with the preview's motor, and the line that shows it.
    s["price"] = preview ? ordered_json(gc->store().ShownPrice()) : ordered_json(nullptr);
    const engine::TextGraphic* price = gc->store().PriceLine();
    s["priceLine"] = price ? ordered_json{{"text", price->text()}, {"color", ColorJson(price->color())}}
                           : ordered_json(nullptr);
    return s;
}

const GameController* SceneController() {
    const engine::GameObject* canvas = engine::GameObject::Find(WellKnownNames::canvas);
    return canvas ? canvas->GetComponent<GameController>() : nullptr;
}

bool Shown(const engine::Handle<engine::GameObject>& panel);

ordered_json LabelText(const engine::Handle<engine::TextGraphic>& label) {
    const engine::TextGraphic* t = label.get();
    return t ? ordered_json(t->text()) : ordered_json(nullptr);
}

ordered_json SpriteName(const engine::Handle<engine::Image>& image) {
    const engine::Image* i = image.get();
    return i && i->sprite() ? ordered_json(i->sprite()->name) : ordered_json(nullptr);
}

// Walking or driving (null in scenes without a scene controller): the active vehicle (null on foot), the
// vehicle the enter button would take, the sliders' spring-back, the steering value read last frame
// and the night state the lamps follow.
ordered_json DrivingJson() {
    const GameController* gc = SceneController();
    if (!gc) return nullptr;
    ordered_json j;
    j["walking"] = gc->isWalking;
    j["activeVehicle"] = gc->isWalking ? ordered_json(nullptr) : ordered_json(gc->activeVehicleNumber);
    const engine::GameObject* closest = gc->closestTractor.get();
    j["closestVehicle"] = closest ? ordered_json(closest->name()) : ordered_json(nullptr);
    j["resetAccelerate"] = gc->resetAccelerate;
    j["resetSteering"] = gc->resetSteering;
    j["horizontal"] = Round4(gc->horizontal);
    j["isNight"] = gc->isNight;
    return j;
}

// The driving HUD's read-outs (null without a scene controller): the load bar, the icons by sprite name,
// the work icon's tint, the implement index and the speed.
ordered_json HudJson() {
    const GameController* gc = SceneController();
    if (!gc) return nullptr;
    ordered_json j;
    j["loadBar"] = Shown(gc->fillVolumeBar);
    j["load"] = LabelText(gc->volumePercentageText);
    j["cropIcon"] = SpriteName(gc->cropIcon);
    j["seedIcon"] = SpriteName(gc->seedIcon);
    const engine::Image* work = gc->workIcon.get();
    j["workIcon"] = work ? ColorJson(work->color()) : ordered_json(nullptr);
    j["implementIndex"] = LabelText(gc->activeImplementIndexText);
    j["kph"] = LabelText(gc->kphText);
    return j;
}

// The work buttons (null without a scene controller): whether a hitch is offered, the work state, and
// which buttons show.
ordered_json WorkJson() {
    const GameController* gc = SceneController();
    if (!gc) return nullptr;
    ordered_json j;
    j["offered"] = gc->attachDelegate.IsSet();
    j["working"] = gc->workButtonChecked;
    j["buttons"] = {{"attach", Shown(gc->attachButton)},
                    {"index", Shown(gc->indexButton)},
                    {"work", Shown(gc->workButton)},
                    {"changeSeed", Shown(gc->changeSeedButton)}};
    return j;
}

// The pause menu (null without a scene controller): shown or not, the map routine, and the time-speed
// slider's step and label.
ordered_json PauseJson() {
    const GameController* gc = SceneController();
    if (!gc) return nullptr;
    ordered_json j;
    j["paused"] = Shown(gc->pauseMenu);
    j["mapRoutine"] = gc->pause().MapUpdaterRunning();
    const engine::Slider* speed = gc->timeSpeedChanger.get();
    j["timeSpeed"] = speed ? ordered_json(Round4(speed->value())) : ordered_json(nullptr);
    j["timeSpeedLabel"] = LabelText(gc->timeMultiplierText);
    return j;
}

// The first-run guide (null without one): whether it runs here (the free farm only), the step it is at,
// whether its hint shows, and the step as stored.
ordered_json GuideJson() {
    const GameController* gc = SceneController();
    const FirstRunGuide* guide = gc ? gc->GetComponent<FirstRunGuide>() : nullptr;
    if (!guide) return nullptr;
    return {{"running", guide->onFarm()},
            {"step", std::string(GuideSteps::NameOf(guide->step()))},
            {"shown", guide->shown()},
            {"stored", GameSettings::Read(Setting::GuideStep)}};
}

// walking, activeVehicle, player and vehicles from the scene controller; null and empty without one.
void FarmJson(ordered_json& d) {
    d["walking"] = nullptr;
    d["activeVehicle"] = nullptr;
    d["player"] = nullptr;
    d["vehicles"] = ordered_json::array();
    const engine::GameObject* canvas = engine::GameObject::Find(WellKnownNames::canvas);
    const GameController* gc = canvas ? canvas->GetComponent<GameController>() : nullptr;
    if (!gc) return;
    d["walking"] = gc->isWalking;
    if (!gc->isWalking) d["activeVehicle"] = gc->activeVehicleNumber;
    if (gc->isWalking)
        if (const PlayerController* pc = gc->playerController.get())
            d["player"] = {{"position", Vec3Json(pc->transform()->position())},
                           {"yaw", Yaw(pc->transform())}};
    for (const auto& handle : gc->tractorController)
        if (const TractorController* tc = handle.get()) d["vehicles"].push_back(VehicleJson(*tc));
}

const char* TextureName(const engine::Texture2D* t) {
    return t ? t->name.c_str() : "";
}

// The game clock and the lighting it sets (null in scenes without one): "sky" names the two blended
// pictures and how far the blend is, "sunAngle" is the sun's turn in degrees.
ordered_json ClockJson() {
    const engine::GameObject* canvas = engine::GameObject::Find(WellKnownNames::canvas);
    const DayNightManager* clock = canvas ? canvas->GetComponent<DayNightManager>() : nullptr;
    if (!clock) return nullptr;
    ordered_json c;
    c["days"] = clock->Days();
    c["hours"] = clock->Hours();
    c["minutes"] = clock->Minutes();
    c["timeMultiplier"] = Round4(clock->TimeMultiplier());
    const GameController* gc = canvas->GetComponent<GameController>();
    c["isNight"] = gc ? gc->isNight : false;
    c["sunAngle"] = Round4(clock->RotationOfSunLight());
    const engine::Light* sun = clock->SunLight();
    c["sunColor"] = sun ? ColorJson(sun->color) : ordered_json(nullptr);
    c["ambient"] = ColorJson(engine::RenderSettings::ambientSkyColor);
    c["fog"] = ColorJson(engine::RenderSettings::fogColor);
    c["reflection"] = TextureName(engine::RenderSettings::customReflection.get());
    if (const engine::Material* sky = engine::RenderSettings::skybox.get())
        c["sky"] = {{"tex", TextureName(sky->GetTexture("_Tex"))},
                    {"tex2", TextureName(sky->GetTexture("_Tex2"))},
                    {"blend", Round4(sky->GetFloat("_Blend"))}};
    else
        c["sky"] = nullptr;
    return c;
}

// The camera the scene is seen through (the farmer's eye on foot, the vehicle's active camera while
// driving); null when none is active.
ordered_json CameraJson() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    const engine::Transform* t = camera->transform();
    return {{"position", Vec3Json(t->position())}, {"forward", Vec3Json(t->forward())}};
}

template <class T> T* FindInScene(engine::World& world) {
    engine::Scene* scene = world.activeScene();
    T* found = nullptr;
    if (scene)
        scene->ForEachObject([&](engine::GameObject* o) {
            if (!found) found = o->GetComponent<T>();
        });
    return found;
}

bool Shown(const engine::Handle<engine::GameObject>& panel) {
    const engine::GameObject* o = panel.get();
    return o && o->activeInHierarchy();
}

// In the main menu: every setting as the game reads it from the preference store (the default where
// none is stored or the stored one is out of range), and which of the menu's panels show. Null
// elsewhere.
ordered_json SettingsJson(engine::World& world) {
    const MainMenuController* menu = FindInScene<MainMenuController>(world);
    if (!menu) return nullptr;
    ordered_json s;
    for (const SettingInfo& info : GameSettings::All())
        s[std::string(info.key)] = GameSettings::Read(info.setting);
    s["settingsPanel"] = Shown(menu->settingsPanel);
    s["missionsPanel"] = Shown(menu->missionsPanel);
    return s;
}

// In a mission: whether its goal is reached, whether the dialogue panel shows, the goal's kind and, for a
// ploughing goal, the share of the marked area ploughed and the share asked. Null elsewhere.
ordered_json MissionJson(engine::World& world) {
    const MissionGoal* goal = FindInScene<MissionGoal>(world);
    if (!goal) return nullptr;
    const DialogueController* dialogue = FindInScene<DialogueController>(world);
    const bool ploughing = goal->kind == MissionGoalKind::PloughArea;
    return {{"completed", goal->completed},
            {"dialoguePanel", dialogue && dialogue->gameObject()->activeInHierarchy()},
            {"goal", ploughing ? "plough" : "drive"},
            {"progress", ploughing ? ordered_json(goal->progress) : ordered_json(nullptr)},
            {"requiredShare", ploughing ? ordered_json(goal->requiredShare) : ordered_json(nullptr)}};
}

// Every gate of the scene by its trigger's name: whether it opens or closes, how far the motion has got
// (seconds, 0 shut) and where each leaf stands in its gate's frame.
ordered_json GatesJson(engine::World& world) {
    ordered_json gates = ordered_json::array();
    engine::Scene* scene = world.activeScene();
    if (!scene) return gates;
    scene->ForEachObject([&](engine::GameObject* o) {
        const GateController* gc = o->GetComponent<GateController>();
        if (!gc) return;
        ordered_json leaves = ordered_json::array();
        for (const Gate& leaf : gc->gates)
            if (const engine::GameObject* l = leaf.gate.get())
                leaves.push_back({{"name", l->name()}, {"localPosition", Vec3Json(l->localPosition())}});
        gates.push_back({{"name", o->name()},
                         {"isOpen", gc->isOpen},
                         {"elapsedTime", Round4(gc->elapsedTime)},
                         {"inside", gc->triggerredObjects.size()},
                         {"leaves", std::move(leaves)}});
    });
    return gates;
}

// Points asked about by `probe`, waiting for the next dump.
std::vector<engine::Vector2>& PendingProbes() {
    static std::vector<engine::Vector2> probes;
    return probes;
}

// One probe: the world point on the ground, the texel the game reads for it (as wheels and dirt do),
// that texel's RGBA and heading; null where the point is off the texture. "crop" and "swath" stay null
// until the field grids report them.
ordered_json ProbeJson(engine::Vector2 at) {
    const engine::Terrain* terrain = TerrainDatas::terrain.get();
    const engine::Texture2D* state = TerrainDatas::detailMap1.get();
    const engine::Texture2D* rotation = TerrainDatas::rotMask.get();
    engine::Vector3 point{at.x, 0.0f, at.y};
    if (terrain) point.y = terrain->GetPosition().y + terrain->SampleHeight(point);
    ordered_json j;
    j["point"] = Vec3Json(point);
    j["texel"] = nullptr;
    j["state"] = nullptr;
    j["heading"] = nullptr;
    const int n = TerrainDatas::textureSize;
    if (terrain && state && n > 0) {
        const engine::Vector3 texel = MathUtil::WorldToTerrainPosition(point, terrain, n);
        const int x = static_cast<int>(texel.x), z = static_cast<int>(texel.z);
        j["texel"] = ordered_json::array({x, z});
        if (x >= 0 && z >= 0 && x < state->width() && z < state->height()) {
            j["state"] = ColorJson(state->GetPixel(x, z));
            if (rotation && x < rotation->width() && z < rotation->height())
                j["heading"] = Round4(rotation->GetPixel(x, z).r);
        }
    }
    j["crop"] = nullptr;
    j["swath"] = nullptr;
    const engine::GameObject* ground = terrain ? terrain->gameObject() : nullptr;
    if (const auto* crops = ground ? ground->GetComponent<TerrainCropExpansion>() : nullptr) {
        // The cell whose centre is nearest: cells stand half a metre apart from the terrain's corner.
        const int x = engine::Mathf::RoundToInt((point.x - crops->startX) * 2.0f);
        const int z = engine::Mathf::RoundToInt((point.z - crops->startZ) * 2.0f);
        // Read from the grid's record: a probe makes no crop object.
        if (const auto c = crops->CropInfoAt(x, z); c && c->grows)
            j["crop"] = {{"kind", std::string(c->tag)}, {"stage", c->stage}, {"cell", {x, z}}};
    }
    if (const auto* bulks = ground ? ground->GetComponent<TerrainBulkExpansion>() : nullptr) {
        // Swaths lie on the even cells only: a one-metre lattice.
        const int x = 2 * engine::Mathf::RoundToInt(point.x - bulks->startX);
        const int z = 2 * engine::Mathf::RoundToInt(point.z - bulks->startZ);
        if (bulks->InGrid(x, z) && bulks->BulkAt(x, z).added)
            j["swath"] = {{"amount", Round4(bulks->BulkAt(x, z).amount)}, {"cell", {x, z}}};
    }
    return j;
}

// Crops by kind and stage (only the stages that occur, stage -1 for a plant not yet grown), and the
// swaths: how many and how much straw.
void CropAndSwathJson(const engine::Terrain* terrain, ordered_json& f) {
    f["crops"] = nullptr;
    f["swaths"] = nullptr;
    const engine::GameObject* ground = terrain ? terrain->gameObject() : nullptr;
    if (const auto* crops = ground ? ground->GetComponent<TerrainCropExpansion>() : nullptr) {
        const TerrainCropExpansion::Counts counts = crops->CropCounts();
        static constexpr const char* kinds[] = {"other", "wheat", "barley", "maize", "sugarBeet"};
        ordered_json c;
        c["total"] = counts.total;
        for (size_t k = 0; k < counts.byKindAndStage.size(); ++k) {
            ordered_json stages = ordered_json::object();
            for (size_t s = 0; s < counts.byKindAndStage[k].size(); ++s)
                if (counts.byKindAndStage[k][s] > 0)
                    stages[std::to_string(static_cast<int>(s) - 1)] = counts.byKindAndStage[k][s];
            c[kinds[k]] = std::move(stages);
        }
        f["crops"] = std::move(c);
    }
    if (const auto* bulks = ground ? ground->GetComponent<TerrainBulkExpansion>() : nullptr)
        f["swaths"] = {{"count", bulks->SwathCount()}, {"totalAmount", Round4(bulks->TotalAmount())}};
}

// The field terrain and its field-state texture: where the terrain lies, how many texels are field
// ground (alpha above 0.5) and how many of those each paint layer covers. Empty counts without a field.
ordered_json FieldJson() {
    ordered_json f;
    const engine::Terrain* terrain = TerrainDatas::terrain.get();
    if (terrain && terrain->terrainData())
        f["terrain"] = {{"position", Vec3Json(terrain->GetPosition())},
                        {"size", Vec3Json(terrain->terrainData()->size())},
                        {"alphamapResolution", terrain->terrainData()->alphamapResolution()}};
    else
        f["terrain"] = nullptr;
    std::array<long, 4> painted{};
    long fieldTexels = 0;
    // The texture outlives its scene; without the terrain it belonged to it is nobody's field.
    const engine::Texture2D* state = terrain ? TerrainDatas::detailMap1.get() : nullptr;
    if (state) {
        const long texels = static_cast<long>(state->width()) * state->height();
        const uint8_t* bytes = state->data32();
        for (long i = 0; i < texels; ++i) {
            const uint8_t* t = bytes + i * 4;
            if (t[3] < 128) continue; // alpha 0.5 or less: not field ground
            ++fieldTexels;
            const int layer = TerrainColors::NearestLayer(t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f);
            if (layer >= 0) ++painted[layer];
        }
    }
    f["fieldTexels"] = fieldTexels;
    f["painted"] = {
        {"plow", painted[0]}, {"cultivator", painted[1]}, {"sow", painted[2]}, {"plantedRow", painted[3]}};
    CropAndSwathJson(terrain, f);
    ordered_json probes = ordered_json::array();
    for (engine::Vector2 at : PendingProbes())
        probes.push_back(ProbeJson(at));
    f["probes"] = std::move(probes);
    return f;
}

// Bales: each one lying loose (where, and its straw), every baler's chamber and the bales it made,
// every bale trailer's load (bales on the deck and their straw), every straw stack's store.
ordered_json BalesJson(engine::World& world) {
    ordered_json j;
    ordered_json ground = ordered_json::array(), balers = ordered_json::array(),
                 trailers = ordered_json::array(), stacks = ordered_json::array();
    if (const engine::Scene* scene = world.activeScene()) {
        Bale::ForEach(*scene, [&](const Bale& b) {
            ground.push_back({{"position", Vec3Json(b.transform()->position())}, {"straw", Round4(b.straw)}});
        });
        scene->ForEachObject([&](engine::GameObject* o) {
            const auto* ic = o->GetComponent<ImplementController>();
            if (const auto* pickup = o->GetComponent<BalerPickup>(); pickup && ic)
                balers.push_back({{"name", o->name()},
                                  {"chamber", Round4(ic->FillUnit())},
                                  {"strawPerBale", Round4(ic->fillUnitCapacity)},
                                  {"balesMade", pickup->balesMade}});
            if (const auto* loader = o->GetComponent<BaleLoader>()) {
                double straw = 0;
                for (float s : loader->deck())
                    straw += s;
                trailers.push_back(
                    {{"name", o->name()},
                     {"bales", loader->deck().size()},
                     {"capacity", loader->capacity()},
                     {"straw", Round4(straw)},
                     {"fill", ic ? ordered_json(Round4(ic->FillUnit())) : ordered_json(nullptr)}});
            }
            if (const auto* stack = o->GetComponent<StrawStack>())
                stacks.push_back({{"name", o->name()},
                                  {"position", Vec3Json(o->transform()->position())},
                                  {"bales", stack->balesStored},
                                  {"straw", Round4(stack->storedStraw)}});
        });
    }
    j["count"] = ground.size();
    j["ground"] = std::move(ground);
    j["balers"] = std::move(balers);
    j["baleTrailers"] = std::move(trailers);
    j["strawStacks"] = std::move(stacks);
    return j;
}

// The last rendered frame's figures as the render system counted them (null when nothing renders:
// headless without --null-render), and the heap's when the binary carries the counting heap.
ordered_json StatsJson() {
    ordered_json s;
    if (const engine::RenderSystem* render = engine::RenderSystem::Current()) {
        // The scene's passes as collected, the same on every backend (the UI overlay aside).
        const engine::RenderStats& f = render->stats();
        s["render"] = {{"frames", render->framesRendered()},
                       {"drawCalls", f.drawCalls},
                       {"shadowDrawCalls", f.shadowDrawCalls},
                       {"triangles", f.triangles},
                       {"instances", f.instances}};
    } else {
        s["render"] = nullptr;
    }
    if (engine::HeapStats::available())
        s["heap"] = {{"allocations", engine::HeapStats::allocations()},
                     {"liveBytes", engine::HeapStats::liveBytes()}};
    else
        s["heap"] = nullptr;
    return s;
}

// The crops' growth on the clock (null without it): passes started since the scene began, and the game
// time the next one starts at. The HUD's field line: its text while it shows ("" hidden) and for how
// many more seconds.
ordered_json GrowthJson(engine::World& world) {
    const CropGrowthClock* growth = FindInScene<CropGrowthClock>(world);
    if (!growth) return nullptr;
    ordered_json j;
    j["passesStarted"] = growth->growthPassesStarted();
    CropGrowthClock::Time next;
    j["nextPass"] = growth->NextPass(next)
                        ? ordered_json{{"days", next.days}, {"hours", next.hours}, {"minutes", 0}}
                        : ordered_json(nullptr);
    j["intervalHours"] = CropGrowthClock::kGrowthIntervalHours;
    return j;
}
ordered_json FieldLineJson(engine::World& world) {
    const FieldEntryLine* line = FindInScene<FieldEntryLine>(world);
    if (!line) return nullptr;
    return {{"text", line->CurrentText()}, {"secondsLeft", Round4(line->SecondsLeft())}};
}

// The farm's money (null without an account): the balance, the game day whose prices hold, the price
// list of every good, each sell point with what it takes at the day's price and what it bought, and
// each tipping trailer's tip.
ordered_json FarmMoneyJson(engine::World& world) {
    const FarmAccount* account = FarmAccount::Find();
    if (!account) return nullptr;
    ordered_json j;
    j["money"] = account->Balance();
    j["day"] = DayTime::Days;
    ordered_json list = ordered_json::object();
    for (SaleGood good : CropPrices::kGoods)
        list[std::string(CropPrices::Id(good))] = CropPrices::Price(good, DayTime::Days);
    j["priceList"] = std::move(list);
    ordered_json points = ordered_json::array(), tippers = ordered_json::array();
    if (engine::Scene* scene = world.activeScene())
        scene->ForEachObject([&](engine::GameObject* o) {
            if (const auto* point = o->GetComponent<SellPoint>()) {
                ordered_json prices = ordered_json::object();
                for (SaleGood good : point->takes)
                    prices[std::string(CropPrices::Id(good))] = CropPrices::Price(good, DayTime::Days);
                points.push_back({{"name", o->name()},
                                  {"position", Vec3Json(o->transform()->position())},
                                  {"prices", std::move(prices)},
                                  {"unitsSold", Round4(point->unitsSold)},
                                  {"takings", point->takings}});
            }
            if (const auto* tipper = o->GetComponent<TrailerTipping>()) {
                const char* phase = tipper->phase() == TrailerTipping::Phase::raising    ? "raising"
                                    : tipper->phase() == TrailerTipping::Phase::lowering ? "lowering"
                                                                                         : "resting";
                tippers.push_back({{"name", o->name()},
                                   {"phase", phase},
                                   {"tilt", Round4(tipper->tilt())},
                                   {"lastSold", Round4(tipper->lastSoldUnits())},
                                   {"lastTakings", tipper->lastTakings()}});
            }
        });
    j["sellPoints"] = std::move(points);
    j["tippers"] = std::move(tippers);
    return j;
}

ordered_json UiJson(engine::World& world) {
    ordered_json ui = ordered_json::object();
    std::map<std::string, int> seen;
    engine::Scene* scene = world.activeScene();
    if (!scene) return ui;
    // Root canvases in creation order, active or not: a hidden panel still reports active = false.
    std::vector<const engine::GameObject*> roots;
    scene->ForEachObject([&](engine::GameObject* o) {
        if (!o->GetComponent<engine::Canvas>()) return;
        for (const engine::GameObject* p = o->ParentObject(); p; p = p->ParentObject())
            if (p->GetComponent<engine::Canvas>()) return;
        roots.push_back(o);
    });
    for (const engine::GameObject* root : roots)
        DumpUiObject(root, ui, seen);
    return ui;
}

} // namespace

ordered_json BuildDump(engine::World& world) {
    ordered_json d;
    engine::Scene* scene = world.activeScene();
    d["scene"] = scene ? scene->name() : std::string();
    d["sceneIndex"] = scene ? scene->buildIndex() : -1;
    d["loading"] = engine::SceneManager::isLoading();
    d["timeScale"] = world.timeScale();
    d["frame"] = world.frameCount();
    d["time"] = {{"seconds", Round4(world.time())}, {"unscaledSeconds", Round4(world.unscaledTime())}};
    // Who walks or drives and where the vehicles are, from the farm's scene controller (null and empty
    // in scenes without one). The field joins here as it is built.
    FarmJson(d);
    d["clock"] = ClockJson();
    d["camera"] = CameraJson();
    d["implements"] = ImplementsJson(world);
    d["field"] = FieldJson();
    d["growth"] = GrowthJson(world);
    d["fieldLine"] = FieldLineJson(world);
    d["bales"] = BalesJson(world);
    d["store"] = StoreJson();
    d["farm"] = FarmMoneyJson(world);
    // The scene controller's other concerns, one section each.
    d["driving"] = DrivingJson();
    d["hud"] = HudJson();
    d["work"] = WorkJson();
    d["pause"] = PauseJson();
    d["guide"] = GuideJson();
    d["gates"] = GatesJson(world);
    d["settings"] = SettingsJson(world);
    d["mission"] = MissionJson(world);
    d["language"] = engine::Device::systemLanguageCode();
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    d["audio"] = {{"backend", audio ? audio->backendName() : "none"},
                  {"masterVolume", Round4(engine::AudioListener::volume())}};
    d["ui"] = UiJson(world);
    d["stats"] = StatsJson();
    return d;
}

void AddFieldProbe(float x, float z) {
    PendingProbes().push_back({x, z});
}

bool WriteDump(engine::World& world, const std::string& path, std::string* error) {
    std::string text = BuildDump(world).dump(2) + "\n";
    // Reported once: a later dump answers only the probes asked after this one.
    PendingProbes().clear();
    if (!engine::FileSystem::WriteText(path, text)) {
        if (error) *error = "cannot write the dump to '" + path + "'";
        return false;
    }
    return true;
}

} // namespace app
