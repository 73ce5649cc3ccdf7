#pragma once
// The bales lying on the farm, kept across a restart: the bale file beside the field's files in the
// data folder ("<scene><terrain object>_Bales.json", on the farm "FarmingBaseTerrain_Bales.json"), a
// JSON array with one object per bale: its pose ("pos" x y z, "rot" x y z w) and its "straw". Written
// whole by the pause menu's save (an empty farm removes the file), read once when the field terrain
// wakes. Bales on a bale trailer's deck are not written: like every other load on a vehicle, they are
// not saved.
//
// A file that is too large, nested deeper than an entry, not JSON, or with an entry that does not read
// loads nothing, says so naming the file, and is kept aside and told to the player (FieldFileStore,
// SavedFileNotice); an entry with values no bale can have (not finite, negative straw, off the
// terrain, a rotation component past 1) is skipped alone.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>

namespace engine {
class Template;
class Terrain;
} // namespace engine

// One bale as the file holds it.
struct SavedBale {
    engine::Vector3 pos{0, 0, 0};
    engine::Quaternion rot{0, 0, 0, 1};
    float straw = 0.0f;
};
bool FromJson(const nlohmann::json& json, SavedBale& bale, std::string* why);

class GroundBales : public engine::Component {
public:
    const engine::Template* baleTemplate = nullptr; // template: a restored bale
    std::string filePath;                           // set on waking
    // False (set before the object wakes): no bale file is read or written, as for the swaths.
    bool usesSavedField = true;

    // The most bales a file may hold, and so its size bound.
    static constexpr size_t kMaxBales = 8192;
    static constexpr size_t kMaxEntryBytes = 160;

    void Awake() override;
    void Start() override;

    // False when the file was neither written nor (no bales) removed; true without usesSavedField.
    bool SaveBales();
    void LoadBales();
    // The file's text for the bales lying in the scene now ("[]" when there are none).
    std::string BalesText() const;

private:
    bool Usable(const SavedBale& bale) const;
};
