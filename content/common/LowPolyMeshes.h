#pragma once
// Procedural low-poly parts the farm's vehicles and buildings are put together from. Every mesh is
// built once per process and shared (templates instantiate many copies of the same part).
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string_view>

namespace engine {
class GameObject;
class Material;
class Mesh;
} // namespace engine

namespace farming {

// A tractor tyre rolling about its local X axis: submesh 0 the rubber (carcass and chevron lugs that
// stand out of it), submesh 1 the rim with its hub. radius and width in metres; lugs per side.
std::shared_ptr<engine::Mesh> TyreMesh(float radius, float width, int lugs);
// A steering wheel lying in the local XZ plane (it turns about local Y): a rim of small boxes and
// three spokes.
std::shared_ptr<engine::Mesh> SteeringWheelMesh(float radius);
// A pitched roof along Z: width (X), length (Z), ridge height above the eaves.
std::shared_ptr<engine::Mesh> GableRoofMesh(float width, float length, float ridge);

// Materials of the farm, one shared instance per name.
std::shared_ptr<engine::Material> PaintMaterial(std::string_view name, engine::Color color,
                                                float gloss = 0.55f);
std::shared_ptr<engine::Material> PlainMaterial(std::string_view name, engine::Color color,
                                                float gloss = 0.2f);
// Glass: blended, a little reflective.
std::shared_ptr<engine::Material> GlassMaterial();
// Lamp lenses start dark; their renderers' own material instances are lit by "_Emission".
std::shared_ptr<engine::Material> LampMaterial(std::string_view name, engine::Color color);

// A child object with a mesh and one material (or a list, one per submesh); local pose and scale.
engine::GameObject* AddPart(engine::GameObject* parent, std::string_view name,
                            std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                            engine::Vector3 localPosition, engine::Vector3 localEuler = {0, 0, 0});
engine::GameObject* AddBox(engine::GameObject* parent, std::string_view name, engine::Vector3 size,
                           std::shared_ptr<engine::Material> material, engine::Vector3 localPosition,
                           engine::Vector3 localEuler = {0, 0, 0});
// A cylinder lying along local X (wheels, axles) or standing along Y.
engine::GameObject* AddCylinder(engine::GameObject* parent, std::string_view name, float radius, float length,
                                std::shared_ptr<engine::Material> material, engine::Vector3 localPosition,
                                engine::Vector3 localEuler = {0, 0, 0}, int segments = 16);
// An empty node.
engine::GameObject* AddNode(engine::GameObject* parent, std::string_view name, engine::Vector3 localPosition,
                            engine::Vector3 localEuler = {0, 0, 0});

} // namespace farming
