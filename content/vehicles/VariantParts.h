#pragma once
// The variant parts every store template comes with, so a level designer gives a new template its
// colours and designs in a line or two: the body colours on the renderers that wear the paint, and the
// optional parts a design shows or hides (warning boards at an implement's rear corners, lamps on a
// cab roof). Lengths are metres in the root's frame, as in VehicleParts.h.
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
} // namespace engine

class BaseColorConfiguration;
class DesignConfigurations;

namespace farming {

// Every renderer under `root` (itself included) whose template material is `paint`.
std::vector<engine::Handle<engine::MeshRenderer>>
PaintedRenderers(engine::GameObject* root, const std::shared_ptr<engine::Material>& paint);

// The colour variants: `colours` written into "_Color" of `renderers`, starting at `start`.
BaseColorConfiguration* AddColourVariants(engine::GameObject* root,
                                          std::vector<engine::Handle<engine::MeshRenderer>> renderers,
                                          std::vector<engine::Vector4> colours, int start = 0);

// Two designs: "text_DesignStandard" without `part`, and `key` with it.
DesignConfigurations* AddOptionalPartDesigns(engine::GameObject* root, engine::GameObject* part,
                                             std::string_view key);

// Red and white striped boards with an amber lamp on each rear corner of what `paint` covers (the body
// as built, at the root's origin), facing backwards. Returns their common node.
engine::GameObject* AddWarningBoards(engine::GameObject* root,
                                     const std::shared_ptr<engine::Material>& paint);

// An amber beacon and a pair of extra work lamps on a cab roof at `roofCentre`, `halfWidth` across.
engine::GameObject* AddCabLamps(engine::GameObject* cab, engine::Vector3 roofCentre, float halfWidth);

// Colours an implement's body comes in: its own first, then two of the farm's paints that differ from it.
std::vector<engine::Vector4> ImplementColours(engine::Vector4 own);

} // namespace farming
