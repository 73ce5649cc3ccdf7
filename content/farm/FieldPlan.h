#pragma once
// The farm's fields as a land plan: each field an outline on the ground (world metres, corners in
// order) with what stands on it at the start of a new game. The terrain's field mask is drawn from the
// outlines, and the crop map tool sows the default crop map from the crops, so the two always agree.
//
// Header only and free of engine calls, so the build-time tool can read it without the game.
#include "game/specializations/CropType.h"

#include <array>
#include <string_view>

namespace farming {

struct FieldCorner {
    float x, z;
};

// What a part of a field holds: the part is the band of the field between two world X values.
struct FieldCrop {
    CropType kind;
    int stage;    // 0 ... 10; 9 ripe, 10 cut stubble
    float x0, x1; // world X band of the field this crop covers
};

struct FieldOutline {
    std::string_view name;
    std::array<FieldCorner, 4> corners; // a quadrilateral, corners in order (either winding)
    std::array<FieldCrop, 2> crops;     // kind noCrop: nothing sown in that band
};

// Field 1, next to the yard, is bare for the player's first ploughing; the others are sown at mixed
// stages. About 3.1 hectares in all.
inline constexpr std::array<FieldOutline, 5> kFieldPlan{{
    {"field1",
     {{{30, -50}, {110, -50}, {110, 50}, {30, 50}}},
     {{{CropType::noCrop, 0, 0, 0}, {CropType::noCrop, 0, 0, 0}}}},
    {"field2",
     {{{30, 62}, {110, 62}, {110, 128}, {30, 128}}},
     {{{CropType::wheat, 9, 30, 80}, {CropType::wheat, 10, 80, 110}}}},
    {"field3",
     {{{122, -50}, {196, -50}, {204, 50}, {130, 50}}},
     {{{CropType::maize, 7, 122, 204}, {CropType::noCrop, 0, 0, 0}}}},
    {"field4",
     {{{122, 62}, {204, 62}, {204, 140}, {160, 140}}},
     {{{CropType::barley, 4, 122, 170}, {CropType::barley, 2, 170, 204}}}},
    {"field5",
     {{{30, -128}, {110, -128}, {110, -62}, {30, -62}}},
     {{{CropType::sugarBeet, 6, 30, 70}, {CropType::wheat, 3, 70, 110}}}},
}};

// Whether a world point lies inside a field's outline (edges included).
constexpr bool InsideOutline(const FieldOutline& field, float x, float z) {
    bool inside = false;
    const auto& c = field.corners;
    for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
        if ((c[i].z > z) != (c[j].z > z)) {
            const float crossX = c[j].x + (z - c[j].z) * (c[i].x - c[j].x) / (c[i].z - c[j].z);
            if (x < crossX) inside = !inside;
        }
    }
    return inside;
}

// The field under a world point, or null.
constexpr const FieldOutline* FieldAt(float x, float z) {
    for (const FieldOutline& f : kFieldPlan)
        if (InsideOutline(f, x, z)) return &f;
    return nullptr;
}

// What the plan sows at a world point: noCrop off the fields and on bare bands.
constexpr FieldCrop PlannedCropAt(float x, float z) {
    if (const FieldOutline* f = FieldAt(x, z))
        for (const FieldCrop& c : f->crops)
            if (c.kind != CropType::noCrop && x >= c.x0 && x < c.x1) return c;
    return {CropType::noCrop, 0, 0, 0};
}

} // namespace farming
