#pragma once
// The parts an implement's or trailer's template is assembled from: the body with its controller, the
// hitch point a vehicle's hitch search finds, the top-link point, support legs that fold away on
// attach, clips, wheels with their brakes, the work area and the load heap of the load display.
//
// The hitch search and the couplings rely on one layout: the hitch point is a child of a node that is
// a child of the root, so its grandparent is the root, which carries the rigid body and the
// ImplementController. Every collider of the implement belongs to that one body.
//
// Lengths are metres in the root's frame: x across, z along (the hitch end forward, +z), y up from the
// ground the implement stands on, which is where the root sits.
#include "game/specializations/TerrainPaintType.h"
#include "game/specializations/VehicleType.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Material;
class Mesh;
class Rigidbody;
class WheelPhysics;
} // namespace engine

class ImplementController;

namespace farming {

class WheelVisuals;

// The materials one implement's parts share; `paint` is its own colour.
struct ImplementMaterials {
    std::shared_ptr<engine::Material> paint, dark, steel, rubber, rim, black, grain;
};

struct ImplementBuild {
    engine::GameObject* root = nullptr;
    ImplementController* ic = nullptr;
    engine::Rigidbody* body = nullptr;
    ImplementMaterials materials;
    WheelVisuals* visuals = nullptr; // made with the first wheel
    engine::Color paintColor;        // the body's own colour, the first of its colour variants
};

// The root: its name, the rigid body (kilograms, centre of mass), the controller with its kind and
// display key. Implements sit on the "implement" layer.
ImplementBuild BeginImplement(std::string_view name, VehicleType type, std::string_view displayKey,
                              float mass, engine::Vector3 centerOfMass, engine::Color paint);

// A collider of the body without a mesh (the visible parts are finer than what collides).
engine::GameObject* AddSolid(ImplementBuild& b, engine::GameObject* parent, std::string_view name,
                             engine::Vector3 size, engine::Vector3 centre);

// The hitch point, tagged `tag`, with a small solid box the searches can find; under a "Hitch" node that
// sits at the root's origin, so the point's local position is its place in the body's frame (the
// couplings anchor their joints there). It becomes the controller's inputAttacherJoint.
engine::GameObject* AddHitchPoint(ImplementBuild& b, std::string_view tag, engine::Vector3 at);

// The point the towing vehicle's top link reaches for: the controller's topArm.
engine::GameObject* AddTopLinkPoint(ImplementBuild& b, engine::Vector3 at);

// A clip named `name` on `part`: forward play goes from the part's pose as built to (toPosition,
// toEuler) within `seconds`. Backward play returns it.
void AddClip(ImplementBuild& b, std::string_view name, engine::GameObject* part, engine::Vector3 toPosition,
             engine::Vector3 toEuler, float seconds);

// A telescopic support leg whose foot stands on the ground below `top` (the frame it hangs from).
// Its "moveSupport" clip slides it up by `lift` on attach and back down on detach; the foot's collider
// goes with it.
engine::GameObject* AddSupportLeg(ImplementBuild& b, std::string_view name, engine::Vector3 top, float lift);

// A wheel on a physics wheel of the implement: the mount sits where the spring carries `load`
// kilograms, the tyre is the mount's sibling and WheelVisuals keeps it in step. It joins the
// controller's wheelColliders (so it brakes when parked).
engine::WheelPhysics* AddImplementWheel(ImplementBuild& b, std::string_view name, engine::Vector3 centre,
                                        float radius, float width, float load);

// The work area: corner `start` on the left at the rear edge, `width` on the right at the same edge,
// `height` on the left at the front edge, all at height y; the ground reference node in the middle of
// the front edge. All under `parent` (a part that lowers carries the area down with it).
void AddWorkArea(ImplementBuild& b, engine::GameObject* parent, float halfWidth, float frontZ, float rearZ,
                 float y, TerrainPaintType paint);

// The store's variants, last of every build: warning boards on the rear corners that a design shows,
// and the body paint in three colours. Returns the root.
engine::GameObject* FinishImplement(ImplementBuild& b);

} // namespace farming
