/*
 * Turns the bales in the scene into JSON text and back. Awake() settles the file path and loads at
 * once; saving gathers the bales afresh through BalesText(), so no list is kept between the two.
 * Loading has two gates: FromJson() decides whether an entry reads at all, and Usable() whether
 * its values make sense on this terrain. Entries that pass both become objects made from the bale
 * template.
 */
#include "game/fields/GroundBales.h"

#include "game/fields/Bale.h"
#include "game/fields/FieldFileStore.h"
#include "game/fields/JsonHelper.h"
#include "game/frontend/SavedFileNotice.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

constexpr std::string_view kWhat = "Bale file";
// An array of entries, each an object with two objects in it.
constexpr int kMaxDepth = 3;
// A bale lies on the ground: further off the terrain than this is damage.
constexpr float kPositionMargin = 5.0f;
// The components of a unit rotation lie within -1 to 1; the extra thousandth lets rounding
// through.
constexpr float kMaxRotationComponent = 1.001f;

// Six significant digits: a millimetre on the farm, and a file a person can read.
double Short(float v) {
    // Keeps five decimals: 12.345678 is written as 12.34568. A value that is not finite becomes 0,
    // as JSON has no number for it.
    return std::isfinite(v) ? std::round(static_cast<double>(v) * 1e5) / 1e5 : 0.0;
}

} // namespace

// Fills the bale only once all eight numbers have read, so a failure leaves it untouched. Ranges
// are not checked here but in Usable().
bool FromJson(const nlohmann::json& json, SavedBale& bale, std::string* why) {
    if (!json.is_object()) {
        if (why) *why = "an entry is not an object";
        return false;
    }
    const nlohmann::json* pos = JsonHelper::Member(json, "pos", why);
    // Looked up only when "pos" was found, so the reason given is that of the first failure.
    const nlohmann::json* rot = pos ? JsonHelper::Member(json, "rot", why) : nullptr;
    if (!rot) return false;
    double px, py, pz, rx, ry, rz, rw, straw;
    if (!JsonHelper::Number(*pos, "x", px, why) || !JsonHelper::Number(*pos, "y", py, why) ||
        !JsonHelper::Number(*pos, "z", pz, why) || !JsonHelper::Number(*rot, "x", rx, why) ||
        !JsonHelper::Number(*rot, "y", ry, why) || !JsonHelper::Number(*rot, "z", rz, why) ||
        !JsonHelper::Number(*rot, "w", rw, why) || !JsonHelper::Number(json, "straw", straw, why))
        return false;
    bale.pos = {static_cast<float>(px), static_cast<float>(py), static_cast<float>(pz)};
    bale.rot = {static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz),
                static_cast<float>(rw)};
    bale.straw = static_cast<float>(straw);
    return true;
}

// usesSavedField and baleTemplate have to be set before this runs, because the load happens here
// and needs both.
void GroundBales::Awake() {
    const engine::Scene* scene = gameObject()->scene();
    filePath = engine::FileSystem::Combine(engine::ApplicationPaths::dataFolder(),
                                           (scene ? scene->name() : std::string()) + gameObject()->name() +
                                               "_Bales.json");
    LoadBales();
}

void GroundBales::Start() {
    // A file the load had to move aside is told once the texts are there.
    SavedFileNotice::ShowPending();
}

// Without a terrain or its data the position only has to be finite. With one, each axis gets the
// margin at both ends: a terrain from x = 0 with a size of 1000 takes -5 to 1005.
bool GroundBales::Usable(const SavedBale& b) const {
    if (!std::isfinite(b.straw) || b.straw < 0.0f) return false;
    for (float c : {b.pos.x, b.pos.y, b.pos.z})
        if (!std::isfinite(c)) return false;
    for (float c : {b.rot.x, b.rot.y, b.rot.z, b.rot.w})
        if (!std::isfinite(c) || std::fabs(c) > kMaxRotationComponent) return false;
    const engine::Terrain* t = GetComponent<engine::Terrain>();
    if (!t || !t->terrainData()) return true;
    const engine::Vector3 corner = t->transform()->position();
    const engine::Vector3 size = t->terrainData()->size();
    auto within = [](float v, float from, float length) {
        return v >= from - kPositionMargin && v <= from + length + kPositionMargin;
    };
    return within(b.pos.x, corner.x, size.x) && within(b.pos.y, corner.y, size.y) &&
           within(b.pos.z, corner.z, size.z);
}

std::string GroundBales::BalesText() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    if (const engine::Scene* scene = gameObject()->scene())
        Bale::ForEach(*scene, [&](const Bale& bale) {
            const engine::Vector3 p = bale.transform()->position();
            const engine::Quaternion r = bale.transform()->rotation();
            nlohmann::ordered_json j;
            j["pos"] = {{"x", Short(p.x)}, {"y", Short(p.y)}, {"z", Short(p.z)}};
            j["rot"] = {{"x", Short(r.x)}, {"y", Short(r.y)}, {"z", Short(r.z)}, {"w", Short(r.w)}};
            j["straw"] = Short(bale.straw);
            list.push_back(std::move(j));
        });
    return list.dump();
}

bool GroundBales::SaveBales() {
    if (!usesSavedField) return true;
    const std::string text = BalesText();
    // An empty list dumps as "[]", two characters, so longer text holds at least one bale.
    if (text.size() > 2) return FieldFileStore::WriteText(kWhat, filePath, text);
    return FieldFileStore::Remove(kWhat, filePath);
}

// Adds to the bales already in the scene and removes none, so a second call would restore the same
// bales twice.
void GroundBales::LoadBales() {
    if (!usesSavedField) return;
    std::string text;
    // The bound is 8192 * 160 bytes plus 2 for the array's brackets: 1310722.
    if (FieldFileStore::ReadText(kWhat, filePath, kMaxBales * kMaxEntryBytes + 2, text) !=
        FieldFileStore::Read::Loaded)
        return;
    std::string why;
    const auto entries = JsonHelper::getJsonArray<SavedBale>(text, &why, kMaxDepth);
    if (!entries) {
        FieldFileStore::Refuse(kWhat, filePath, why);
        return;
    }
    // Checked after parsing, so a damaged file is refused even when there is no template; a good
    // one stays where it is.
    if (!baleTemplate || !baleTemplate->valid()) {
        engine::Log::WarnOnce("GroundBales.noTemplate", "GroundBales: no bale template; no bales restored");
        return;
    }
    int skipped = 0;
    for (const SavedBale& entry : *entries) {
        if (!Usable(entry)) {
            ++skipped;
            continue;
        }
        engine::Quaternion rot = entry.rot;
        // Rounding in the file leaves the rotation slightly off unit length, so it is scaled back:
        // (0, 0.6, 0, 0.6) has length 0.849 and becomes (0, 0.707, 0, 0.707). One near zero has no
        // direction to keep and turns into no rotation.
        const float length = std::sqrt(engine::Quaternion::Dot(rot, rot));
        rot = length > 1e-6f
                  ? engine::Quaternion{rot.x / length, rot.y / length, rot.z / length, rot.w / length}
                  : engine::Quaternion::identity();
        engine::GameObject* o = engine::Instantiate(*baleTemplate, entry.pos, rot);
        if (Bale* bale = o ? o->GetComponent<Bale>() : nullptr) bale->straw = entry.straw;
    }
    if (skipped > 0)
        engine::Log::Warning("Bale file '" + filePath + "': " + std::to_string(skipped) +
                             " entries with values no bale can have skipped");
}
