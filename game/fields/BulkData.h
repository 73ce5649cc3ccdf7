#pragma once
// One cell of the swath grid: the swath lying there (if any), its kind and straw amount, and the pose
// and cell the swath file records. A value type: blocks of cells are handed out as copies.
#include "game/specializations/BulkType.h"
#include "platform/core/Handle.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace engine {
class GameObject;
}

struct BulkData {
    struct Index {
        int32_t x = 0, y = 0; // the cell's x and z
    };

    engine::Handle<engine::GameObject> bulkObject; // the swath; empty for a cell without one
    BulkType bulkType = BulkType::noBulk;
    float amount = 0.0f;
    bool added = false;  // the cell holds a swath
    engine::Vector3 pos; // world pose, refreshed before saving
    engine::Quaternion rot{0, 0, 0, 0};
    Index index; // refreshed before saving

    BulkData() = default;
    BulkData(engine::GameObject* bulkObject_, float amount_, bool added_, BulkType bulkType_,
             engine::Vector3 pos_, engine::Quaternion rot_, Index index_);

    // The swath object's own local scale (not its first child's).
    engine::Vector3 GetScale() const;
    // The straw's height: the first child's local Y scale = clamp(amount, 1, 2.5), X and Z kept.
    void SetScale();
    void SetPosRotAndIndex(int32_t x, int32_t z);
};

// The swath file's form of a cell: compact members in field order, the object as a reference that
// readers ignore.
nlohmann::ordered_json ToJson(const BulkData& data);
// Reads a cell back: any JSON number for the numbers (a number beyond float range reads as infinity,
// null as NaN, for the loader to refuse that entry); false (with why) when a member is missing or of
// the wrong kind. The object reference is ignored.
bool FromJson(const nlohmann::json& json, BulkData& data, std::string* why);
