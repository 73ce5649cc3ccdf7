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

#include <array>
#include <cstdint>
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
    // Drawn into the sun's shadow map only, never seen: one mesh casting for many parts that are drawn
    // by renderers of their own (see MergeShadowCasters).
    bool shadowsOnly = false;

    Bounds worldBounds() const; // mesh bounds through the object's world matrix

    static const std::vector<MeshRenderer*>& all(); // enabled, on active objects
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsMaterials_ = false;
};

// One instance as it is stored and sent to the GPU: 32 bytes instead of a 64-byte matrix. The rotation
// is a unit quaternion (x, y, z, w) in signed normalised 16-bit values; the vertex shader rebuilds the
// transform. Shear cannot be stored: a matrix is taken apart into translation, rotation and scale.
struct InstanceRecord {
    Vector3 position;
    int16_t rotation[4] = {0, 0, 0, 32767};
    Vector3 scale{1, 1, 1};

    static InstanceRecord From(Vector3 position, Quaternion rotation, Vector3 scale);
    static InstanceRecord From(const Matrix4x4& m);
    Quaternion GetRotation() const; // as stored (normalised)
    Matrix4x4 GetMatrix() const;    // the transform the shader draws with
};
static_assert(sizeof(InstanceRecord) == 32, "the instance buffer's stride is 32 bytes");

// A run of instance slots [begin, end).
struct InstanceRange {
    int begin = 0, end = 0;
};

// What an instance buffer needs to catch up: everything, or a few runs of slots (each already clipped
// to the current count). Points into the renderer; valid until its next change.
struct InstanceChanges {
    bool pending = false;
    bool full = false;
    int rangeCount = 0;
    const InstanceRange* ranges = nullptr;
};

// Many copies of one mesh with one material, each with its own transform, drawn in one instanced
// call. Crops and swaths use one of these per field chunk, so draw calls follow the chunks and not
// the number of plants.
//
// A growth step changes a share of the field every frame, so a change must cost the changed records,
// not the chunk: every change marks its slots, and a backend asks ChangesSince(its version) for the
// runs to send. Changes are kept in a few generations (one per backend read); older generations are
// folded together, so a backend that fell behind sends more, never less than it must. Bounds grow with
// every add and set; a removal only marks them for one recomputation on the next worldBounds().
class InstancedRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadows = false;
    // Distance levels, in metres from the camera to the renderer's bounds: beyond lodDistance the
    // copies draw lodMesh (when set), beyond cullDistance not at all (0: no limit). A field of plants is
    // tens of thousands of copies of a few dozen triangles: only the near ones need their blades.
    std::shared_ptr<Mesh> lodMesh;
    float lodDistance = 0;
    float cullDistance = 0;
    // The mesh drawn from a camera this far away (squared metres), or null when culled by distance.
    const Mesh* MeshAtSqrDistance(float sqrDistance) const;

    // Instances in world space (not relative to the object). The compact form (position, rotation,
    // scale) is what crops and swaths use; a matrix is taken apart into the same three.
    int Add(Vector3 position, Quaternion rotation, Vector3 scale); // returns the index
    void Set(int index, Vector3 position, Quaternion rotation, Vector3 scale);
    int Add(const Matrix4x4& m); // returns the index
    void Set(int index, const Matrix4x4& m);
    void RemoveAtSwapBack(int index); // the last instance takes its place
    void SetAll(std::vector<Matrix4x4> m);
    void SetAll(std::vector<InstanceRecord> records);
    // The same from a range, keeping the list's storage (a list refilled every frame allocates nothing).
    void Assign(const InstanceRecord* first, int count);
    void Clear();
    int count() const { return static_cast<int>(records_.size()); }
    const std::vector<InstanceRecord>& records() const { return records_; }
    Matrix4x4 GetMatrix(int index) const { return records_[static_cast<size_t>(index)].GetMatrix(); }
    // Decoded copies of every transform (for tools and tests; drawing never builds these).
    std::vector<Matrix4x4> instances() const;
    uint32_t version() const { return version_; }
    // The slots changed after the given version (everything from version 0). Seals the current
    // generation, so what changes next is told apart from what this caller is about to send.
    InstanceChanges ChangesSince(uint32_t version) const;
    Bounds worldBounds() const; // around every instance's mesh bounds (may be loose)

    // The instance list as a GPU resource: a backend keeps its buffer under this id.
    ResourceId id() const { return id_; }

    static const std::vector<InstancedRenderer*>& all();
    ~InstancedRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

    static constexpr int kMaxRanges = 16; // runs kept per generation before the closest join
    static constexpr int kGenerations = 4;

private:
    struct Generation {
        uint32_t from = 0, upTo = 0; // covers the versions after from, up to upTo
        bool full = false;
        int rangeCount = 0;
        std::array<InstanceRange, kMaxRanges> ranges{};
    };
    static void AddRange(Generation& g, InstanceRange r);
    void MarkSlots(int begin, int end);
    void MarkAll();
    Generation& OpenGeneration() const;
    void GrowBounds(const InstanceRecord& r);
    void RecomputeBounds() const;

    std::vector<InstanceRecord> records_;
    mutable std::array<Generation, kGenerations> generations_{};
    mutable int generationCount_ = 0;
    mutable bool sealed_ = true; // the next change opens a new generation
    mutable Generation scratch_; // ChangesSince's answer
    mutable Vector3 boundsMin_, boundsMax_;
    mutable Bounds boundsLocal_;      // the mesh bounds the box was grown with
    mutable bool boundsStale_ = true; // recompute from every instance when next asked
    ResourceId id_ = ResourceIds::Next();
    uint32_t version_ = 1;
};

} // namespace engine
