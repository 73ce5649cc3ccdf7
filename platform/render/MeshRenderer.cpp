#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registry.h"

namespace engine {

namespace {
detail::LiveList<MeshRenderer>& Renderers() { static detail::LiveList<MeshRenderer> l; return l; }
detail::LiveList<InstancedRenderer>& Instancers() { static detail::LiveList<InstancedRenderer> l; return l; }
}  // namespace

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() { Renderers().Remove(this); }

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    ownsMaterials_ = false;
}
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) materials_.push_back(std::move(m));
    else materials_[0] = std::move(m);
    ownsMaterials_ = false;
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    if (!ownsMaterials_) {
        for (auto& m : materials_)
            if (m) m = std::make_shared<Material>(*m);
        ownsMaterials_ = true;
    }
    return materials_;
}

Material* MeshRenderer::material() {
    const auto& m = materials();
    return m.empty() ? nullptr : m[0].get();
}

Bounds MeshRenderer::worldBounds() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    if (!f || !f->mesh) return Bounds(transform()->position(), Vector3::zero());
    return f->mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Renderers().items; }
void MeshRenderer::OnEnable() { Renderers().Add(this); }
void MeshRenderer::OnDisable() { Renderers().Remove(this); }

InstancedRenderer::~InstancedRenderer() {
    Instancers().Remove(this);
    ResourceIds::Release(id_);
}

int InstancedRenderer::Add(Vector3 position, Quaternion rotation, Vector3 scale) {
    return Add(Matrix4x4::TRS(position, rotation, scale));
}
void InstancedRenderer::Set(int i, Vector3 position, Quaternion rotation, Vector3 scale) {
    Set(i, Matrix4x4::TRS(position, rotation, scale));
}
int InstancedRenderer::Add(const Matrix4x4& m) {
    instances_.push_back(m);
    boundsDirty_ = true;
    ++version_;
    return count() - 1;
}
void InstancedRenderer::Set(int i, const Matrix4x4& m) {
    if (i < 0 || i >= count()) return;
    instances_[i] = m;
    boundsDirty_ = true;
    ++version_;
}
void InstancedRenderer::RemoveAtSwapBack(int i) {
    if (i < 0 || i >= count()) return;
    instances_[i] = instances_.back();
    instances_.pop_back();
    boundsDirty_ = true;
    ++version_;
}
void InstancedRenderer::SetAll(std::vector<Matrix4x4> m) {
    instances_ = std::move(m);
    boundsDirty_ = true;
    ++version_;
}
void InstancedRenderer::Clear() { SetAll({}); }

Bounds InstancedRenderer::worldBounds() const {
    if (boundsDirty_) {
        bounds_ = Bounds();
        const Bounds local = mesh ? mesh->bounds() : Bounds();
        bool first = true;
        for (const Matrix4x4& m : instances_) {
            const Bounds b = local.Transformed(m);
            if (first) { bounds_ = b; first = false; }
            else bounds_.Encapsulate(b);
        }
        boundsDirty_ = false;
    }
    return bounds_;
}

const std::vector<InstancedRenderer*>& InstancedRenderer::all() { return Instancers().items; }
void InstancedRenderer::OnEnable() { Instancers().Add(this); }
void InstancedRenderer::OnDisable() { Instancers().Remove(this); }

}  // namespace engine
