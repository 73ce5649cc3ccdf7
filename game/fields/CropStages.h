#pragma once
// What a crop shows at each growth stage, as one table. A plant's look (the stage mesh and the local
// scale of its first child) changes in two ways: a growth step shows the stage it has just reached, and
// a plant's first frame shows the stage it was restored at. The two differ on purpose, and the table
// says where: a growth step to stage 2 only rescales the seedling it already shows, steps to 6 ... 8 and
// the cut stage 10 leave the look as it is (the plant reached them already looking right), while a
// restored plant must be given its whole look, so stages 2, 6 ... 8 and 10 spell it out.
//
// Both the crop objects (CropController) and the grid's compact plant records (CropChunks) read this
// table, so the two can never disagree about a stage.
#include "game/fields/CropController.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Mesh;
}

namespace CropStages {

// The stage mesh a look sets. Keep leaves the mesh shown; None clears it (nothing visible); Own is the
// template's own mesh, which only a plant that has never been shown a stage wears.
enum class StageMesh : uint8_t { Keep, None, Own, Crop1, Crop2, Crop3, Crop4, Crop5, Cut };
// The first child's local scale a look sets; Own is the template's own scale.
enum class StageScale : uint8_t { Keep, Own, Grow1, Grow2, Grow3, Grow4, Grow5 };

struct Look {
    StageMesh mesh = StageMesh::Keep;
    StageScale scale = StageScale::Keep;
    bool changes() const { return mesh != StageMesh::Keep || scale != StageScale::Keep; }
};

struct Stage {
    Look growth; // shown by the growth step that reaches the stage
    Look load;   // shown on a plant's first frame at the stage
};

using M = StageMesh;
using S = StageScale;
inline constexpr std::array<Stage, 11> kStages{{
    /* 0 */ {{M::None, S::Keep}, {M::None, S::Keep}}, // nothing visible, scale untouched
    /* 1 */ {{M::Crop1, S::Grow1}, {M::Crop1, S::Grow1}},
    /* 2 */ {{M::Keep, S::Grow2}, {M::Crop1, S::Grow2}}, // the seedling grows taller
    /* 3 */ {{M::Crop2, S::Grow3}, {M::Crop2, S::Grow3}},
    /* 4 */ {{M::Crop3, S::Grow4}, {M::Crop3, S::Grow4}},
    /* 5 */ {{M::Crop4, S::Grow5}, {M::Crop4, S::Grow5}},
    /* 6 */ {{M::Keep, S::Keep}, {M::Crop4, S::Grow5}}, // 5 ... 8 look alike
    /* 7 */ {{M::Keep, S::Keep}, {M::Crop4, S::Grow5}},
    /* 8 */ {{M::Keep, S::Keep}, {M::Crop4, S::Grow5}},
    /* 9 */ {{M::Crop5, S::Grow5}, {M::Crop5, S::Grow5}}, // re-shown by every step, since 9 stays 9
    /* 10 */ {{M::Keep, S::Keep}, {M::Cut, S::Grow5}},    // already stubble when it got there
}};

// Past the last growth stage a crop is stubble, whatever the number (shown as soon as it is set).
inline constexpr Look kCut{M::Cut, S::Grow5};
inline constexpr int32_t kLastGrowthStage = 9;

// Stages outside 0 ... 10 (-1 before a plant is first set) change nothing.
constexpr Look GrowthLook(int32_t stage) {
    return stage >= 0 && stage <= 10 ? kStages[static_cast<size_t>(stage)].growth : Look{};
}
constexpr Look LoadLook(int32_t stage) {
    return stage >= 0 && stage <= 10 ? kStages[static_cast<size_t>(stage)].load : Look{};
}

// One growth step of a stage: up to the last growth stage by one; 9 and above never advance.
constexpr int32_t Grown(int32_t stage) {
    return stage < kLastGrowthStage ? stage + 1 : stage;
}
constexpr bool IsCut(int32_t stage) {
    return stage > kLastGrowthStage;
}

// The mesh and scale a look names, from a template's stage look (null for Keep, None and Own, which
// the caller handles: it alone knows the template's own look).
inline const std::shared_ptr<engine::Mesh>* MeshOf(const CropLook& l, StageMesh m) {
    switch (m) {
    case M::Crop1:
        return &l.crop1;
    case M::Crop2:
        return &l.crop2;
    case M::Crop3:
        return &l.crop3;
    case M::Crop4:
        return &l.crop4;
    case M::Crop5:
        return &l.crop5;
    case M::Cut:
        return &l.crop6_cut;
    default:
        return nullptr;
    }
}
inline const engine::Vector3* ScaleOf(const CropLook& l, StageScale s) {
    switch (s) {
    case S::Grow1:
        return &l.growState1;
    case S::Grow2:
        return &l.growState2;
    case S::Grow3:
        return &l.growState3;
    case S::Grow4:
        return &l.growState4;
    case S::Grow5:
        return &l.growState5;
    default:
        return nullptr;
    }
}

} // namespace CropStages
