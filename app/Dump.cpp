#include "app/Dump.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

#include "platform/device/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <map>

namespace app {

using nlohmann::ordered_json;

namespace {

// Four decimals: enough to tell colours and positions apart, short enough to read.
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

ordered_json ColorJson(engine::Color c) { return ordered_json::array({Round4(c.r), Round4(c.g), Round4(c.b), Round4(c.a)}); }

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
    for (const engine::GameObject* c = o->FirstChildObject(); c; c = c->NextSiblingObject()) DumpUiObject(c, ui, seen);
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
    for (const engine::GameObject* root : roots) DumpUiObject(root, ui, seen);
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
    // The farm's controller, vehicles and field join here as they are built; until then nobody walks
    // or drives, and there is nothing on the field.
    d["walking"] = nullptr;
    d["activeVehicle"] = nullptr;
    d["player"] = nullptr;
    d["vehicles"] = ordered_json::array();
    d["implements"] = ordered_json::array();
    d["field"] = ordered_json::object();
    d["language"] = engine::Device::systemLanguageCode();
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    d["audio"] = {{"backend", audio ? audio->backendName() : "none"},
                  {"masterVolume", Round4(engine::AudioListener::volume())}};
    d["ui"] = UiJson(world);
    return d;
}

bool WriteDump(engine::World& world, const std::string& path, std::string* error) {
    std::string text = BuildDump(world).dump(2) + "\n";
    if (!engine::FileSystem::WriteText(path, text)) {
        if (error) *error = "cannot write the dump to '" + path + "'";
        return false;
    }
    return true;
}

} // namespace app
