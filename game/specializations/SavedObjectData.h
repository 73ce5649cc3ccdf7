#pragma once
// The saved state of one spawned vehicle or implement, a plain value. Spawned objects are not saved yet
// (only the field is); the record fixes the layout for when they are.
#include "game/specializations/CropType.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

struct SavedObjectData {
    int32_t objectID = 0;                             // identity of the saved object
    int32_t templateIndex = 0;                        // index into the store's template list
    std::vector<engine::Vector3> positionDataList;    // positions of its parts, world units
    std::vector<engine::Quaternion> rotationDataList; // rotations of its parts
    int32_t attachedObjectID = 0;                     // objectID of the object it hangs on
    int32_t motorIndex = 0;                           // selected motor variant
    int32_t designIndex = 0;                          // selected design variant
    float fuel = 0.0f;                                // fuel level
    float seedAndfert = 0.0f;                         // seed and fertilizer level
    float fillVolume = 0.0f;                          // load of its own tank
    CropType cropType = CropType::noCrop;             // kind of that load
    float implementFillUnit = 0.0f;                   // fill unit of an implement
    CropType implementCropType = CropType::noCrop;    // kind held by that fill unit

    SavedObjectData() = default;
    // Callers pass template, identities, variants, levels, then the two kinds: not the field order, so
    // mind it when adding an argument.
    SavedObjectData(int32_t templateIndex_, int32_t objectID_, int32_t attachedObjectID_, int32_t motorIndex_,
                    int32_t designIndex_, float fuel_, float seedAndfert_, float fillVolume_,
                    float implementFillUnit_, CropType implementCropType_, CropType cropType_)
        : objectID(objectID_), templateIndex(templateIndex_), attachedObjectID(attachedObjectID_),
          motorIndex(motorIndex_), designIndex(designIndex_), fuel(fuel_), seedAndfert(seedAndfert_),
          fillVolume(fillVolume_), cropType(cropType_), implementFillUnit(implementFillUnit_),
          implementCropType(implementCropType_) {}
};
