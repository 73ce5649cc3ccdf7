#pragma once
// The load step every machine template ends with: its static parts merged into one renderer per
// material and node (engine MergeStaticRenderers; colliders count as static), and shadows left off
// parts too small for theirs to show. The parts that move, turn, change colour, light up or are
// switched by a variant keep their own renderers: the builders hold handles to those.
#include "platform/core/Template.h"

namespace engine {
class GameObject;
}

namespace farming {

// Parts whose box is smaller than this on every side (metres) cast no shadow.
inline constexpr float kSmallestShadowCaster = 0.25f;

// Off: templates come out as their builders made them (the render bench compares both in one run).
struct StaticPartsSettings {
    static inline bool merge = true;
};

// Merges and sets the shadow flags under root; returns root.
engine::GameObject* FinishStaticParts(engine::GameObject* root);

// The builder, then FinishStaticParts on what it built.
engine::Template::Builder WithStaticParts(engine::Template::Builder build);

} // namespace farming
