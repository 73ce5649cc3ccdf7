#pragma once
// Mesh filter (which mesh) and mesh renderer (with which materials). A renderer's shared materials
// can be the template's; material() / materials() give the renderer its own copies on first access,
// so changing one vehicle's dirt does not change another's.
#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Bounds.h"
#include "platform/render/ResourceId.h"

#include <memory>
#include <vector>

namespace engine {

class Mesh;
class Material;

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    Mesh* sharedMesh() const { return mesh.get(); }
    void SetMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }
};

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    // Template materials, one per submesh (the last repeats for extra submeshes).
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own instance(s); made on first call by copying the shared ones.
    Material* material();
    const std::vector<std::shared_ptr<Material>>& materials();
    bool hasInstancedMaterials() const { return ownsMaterials_; }

    bool castShadows = true;
    bool receiveShadows = true;
    // Renderer-level visibility independent of the component's enabled flag.
    bool visible = true;

    Bounds worldBounds() const;   // mesh bounds through the object's world matrix

    static const std::vector<MeshRenderer*>& all();   // enabled, on active objects
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsMaterials_ = false;
};

// Many copies of one mesh with one material, each with its own transform, drawn in one instanced
// call. Crops and swaths use one of these per field chunk, so draw calls follow the chunks and not
// the number of plants.
class InstancedRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadows = false;

    // Instances in world space (not relative to the object). The compact form (position, rotation,
    // scale) is what crops and swaths use; a matrix is taken apart into the same three.
    int Add(Vector3 position, Quaternion rotation, Vector3 scale);   // returns the index
    void Set(int index, Vector3 position, Quaternion rotation, Vector3 scale);
    int Add(const Matrix4x4& m);                  // returns the index
    void Set(int index, const Matrix4x4& m);
    void RemoveAtSwapBack(int index);             // the last instance takes its place
    void SetAll(std::vector<Matrix4x4> m);
    void Clear();
    int count() const { return static_cast<int>(instances_.size()); }
    const std::vector<Matrix4x4>& instances() const { return instances_; }
    uint32_t version() const { return version_; }
    Bounds worldBounds() const;                   // around every instance's mesh bounds

    // The instance list as a GPU resource: a backend keeps its buffer under this id.
    ResourceId id() const { return id_; }

    static const std::vector<InstancedRenderer*>& all();
    ~InstancedRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Matrix4x4> instances_;
    mutable Bounds bounds_;
    mutable bool boundsDirty_ = true;
    ResourceId id_ = ResourceIds::Next();
    uint32_t version_ = 1;
};

}  // namespace engine
