#pragma once
// Object tags the components look for. Tags compare exactly (case matters). The scene content must put
// each tag on the object named in its comment.
#include "game/specializations/CropType.h"

#include <string_view>

namespace ObjectTags {
// The root of every driven vehicle: the object with its TractorController and a collider. One per vehicle.
inline constexpr std::string_view tractor = "tractor";
// The root of the walking player character.
inline constexpr std::string_view player = "Player";
// The hitch point of a three-point-hitch implement.
inline constexpr std::string_view implement = "implement";
// The hitch point of a combine header.
inline constexpr std::string_view cutter = "cutter";
// A trailer's drawbar hitch point, and the rear hitch node of a trailer that takes a further trailer.
inline constexpr std::string_view trailer = "trailer";
// A drawbar hitch point that only a driven vehicle may hitch (rear hitches look for "trailer" only).
inline constexpr std::string_view trailerLow = "trailerLow";
// The terrain's collider.
inline constexpr std::string_view terrain = "terrain";
// Colliders that the vehicle camera's collision volume passes through.
inline constexpr std::string_view ignoreCollision = "ignoreCollision";
// Crop objects carry the name of their crop as tag.
inline constexpr std::string_view wheat = "wheat";
inline constexpr std::string_view barley = "barley";
inline constexpr std::string_view maize = "maize";
inline constexpr std::string_view sugarBeet = "sugarBeet";
} // namespace ObjectTags

// The tag of a crop object of that crop; empty for kinds that never stand on the field (noCrop, silage).
constexpr std::string_view CropTag(CropType crop) {
    switch (crop) {
    case CropType::wheat:
        return ObjectTags::wheat;
    case CropType::barley:
        return ObjectTags::barley;
    case CropType::maize:
        return ObjectTags::maize;
    case CropType::sugarBeet:
        return ObjectTags::sugarBeet;
    case CropType::noCrop:
    case CropType::silage:
        break;
    }
    return {};
}

// The crop a crop object's tag names; noCrop for any other tag.
constexpr CropType CropTypeFromTag(std::string_view tag) {
    for (CropType c : {CropType::wheat, CropType::barley, CropType::maize, CropType::sugarBeet})
        if (tag == CropTag(c)) return c;
    return CropType::noCrop;
}
