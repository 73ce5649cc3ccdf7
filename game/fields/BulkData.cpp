/*
 * Holds one swath cell's behaviour and its conversion to and from JSON. While the swath object
 * lives, SetScale shows the amount as height and SetPosRotAndIndex copies the object's pose into
 * the plain fields. ToJson writes those fields, so the pose has to be refreshed before it runs.
 * FromJson rebuilds the fields without an object, leaving the handle empty.
 */
#include "game/fields/BulkData.h"
#include "game/fields/JsonHelper.h"

#include "platform/core/GameObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <string>

BulkData::BulkData(engine::GameObject* bulkObject_, float amount_, bool added_, BulkType bulkType_,
                   engine::Vector3 pos_, engine::Quaternion rot_, Index index_)
    : bulkObject(bulkObject_), bulkType(bulkType_), amount(amount_), added(added_), pos(pos_), rot(rot_),
      index(index_) {}

engine::Vector3 BulkData::GetScale() const {
    const engine::GameObject* o = bulkObject.get();
    return o ? o->localScale() : engine::Vector3::zero();
}

void BulkData::SetScale() {
    engine::GameObject* o = bulkObject.get();
    engine::GameObject* first = o ? o->FirstChildObject() : nullptr;
    if (!first) return;
    engine::Vector3 s = first->localScale();
    // Amount 0.4 gives height 1, 1.8 gives 1.8 and 4 gives 2.5, so the height can't be read back
    // as the amount.
    s.y = std::clamp(amount, 1.0f, 2.5f);
    first->SetLocalScale(s);
}

void BulkData::SetPosRotAndIndex(int32_t x, int32_t z) {
    // A swath whose object has gone keeps the pose it was last seen with.
    if (const engine::GameObject* o = bulkObject.get()) {
        pos = o->position();
        rot = o->rotation();
    }
    index = {x, z};
}

namespace {

// The shortest decimal that reads back as the same float: 1.5 stays "1.5" instead of the seventeen
// digits of its double.
double Short(float f) {
    // The shortest text of a float is well under 32 characters, which leaves room for the
    // terminating zero strtod needs. For 0.1f the text is "0.1", where a plain cast to double
    // would be written as 0.10000000149011612.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), f).ptr;
    *end = 0;
    return std::strtod(text, nullptr);
}

} // namespace

nlohmann::ordered_json ToJson(const BulkData& d) {
    nlohmann::ordered_json j;
    j["bulkObject"] = {{"instanceID", 0}};
    j["bulkType"] = static_cast<int32_t>(d.bulkType);
    j["amount"] = Short(d.amount);
    j["added"] = d.added;
    j["pos"] = {{"x", Short(d.pos.x)}, {"y", Short(d.pos.y)}, {"z", Short(d.pos.z)}};
    j["rot"] = {{"x", Short(d.rot.x)}, {"y", Short(d.rot.y)}, {"z", Short(d.rot.z)}, {"w", Short(d.rot.w)}};
    j["index"] = {{"x", d.index.x}, {"y", d.index.y}};
    return j;
}

namespace {} // namespace

// Checks the whole entry before touching data, so a false return leaves the caller's cell as it
// was.
bool FromJson(const nlohmann::json& json, BulkData& data, std::string* why) {
    if (!json.is_object()) {
        if (why) *why = "an entry is not an object";
        return false;
    }
    double amount = 0, bulkType = 0;
    if (!JsonHelper::Number(json, "amount", amount, why, "swath")) return false;
    // The kind survives a reload when it is one the game knows; anything else reads as no kind.
    if (const auto it = json.find("bulkType"); it != json.end() && it->is_number())
        bulkType = it->get<double>();
    const auto added = json.find("added");
    if (added == json.end() || !added->is_boolean()) {
        if (why) *why = "member added is missing or not true/false";
        return false;
    }
    // Each lookup runs only if the one before it succeeded, so a null index covers a failure of
    // any of the three, and why keeps the first reason.
    const nlohmann::json* pos = JsonHelper::Member(json, "pos", why);
    const nlohmann::json* rot = pos ? JsonHelper::Member(json, "rot", why) : nullptr;
    const nlohmann::json* index = rot ? JsonHelper::Member(json, "index", why) : nullptr;
    if (!index) return false;
    double px, py, pz, rx, ry, rz, rw, ix, iy;
    if (!JsonHelper::Number(*pos, "x", px, why, "pos") || !JsonHelper::Number(*pos, "y", py, why, "pos") ||
        !JsonHelper::Number(*pos, "z", pz, why, "pos") || !JsonHelper::Number(*rot, "x", rx, why, "rot") ||
        !JsonHelper::Number(*rot, "y", ry, why, "rot") || !JsonHelper::Number(*rot, "z", rz, why, "rot") ||
        !JsonHelper::Number(*rot, "w", rw, why, "rot") ||
        !JsonHelper::Number(*index, "x", ix, why, "index") ||
        !JsonHelper::Number(*index, "y", iy, why, "index"))
        return false;
    // Starting from a fresh cell also drops any object handle the caller's data held.
    data = BulkData();
    data.amount = static_cast<float>(amount);
    data.added = added->get<bool>();
    // A missing or non-numeric bulkType is still 0 here and becomes noBulk without failing the
    // entry.
    data.bulkType = bulkType == 1.0 ? BulkType::straw : BulkType::noBulk;
    data.pos = {static_cast<float>(px), static_cast<float>(py), static_cast<float>(pz)};
    data.rot = {static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz),
                static_cast<float>(rw)};
    // Cells are whole numbers; one written as 4.0 is still cell 4, and one far out of range is off the
    // grid rather than an overflow.
    auto cell = [](double v) {
        // NaN and infinity become -1. A value such as 1e12 becomes 2000000000, which still fits
        // int32_t, so the cast is defined.
        return std::isfinite(v) ? static_cast<int32_t>(std::clamp(std::nearbyint(v), -2.0e9, 2.0e9)) : -1;
    };
    data.index = {cell(ix), cell(iy)};
    return true;
}
