/*
 * Joins renderers that do not move against each other into single meshes, for fewer draws. Each
 * renderer is matched with its nearest anchor, an object that must keep its own transform, and
 * grouped with others under it. Gathering finishes before merging starts, because merging adds
 * objects and destroys components. MergeGroup then builds one mesh in the anchor's space, or
 * reuses a live one through SharedMerge, and hangs a new renderer on the anchor. Shadow casters
 * follow a similar path but keep their visible renderers.
 */
#include "platform/render/MeshMerge.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

#include <string>

namespace engine {

namespace {

bool RenderComponent(const Component& c) {
    return dynamic_cast<const MeshFilter*>(&c) || dynamic_cast<const MeshRenderer*>(&c);
}

// Parts below an anchor are joined in its space, not its parent's. Whatever is not known to be
// inert counts: with no inert callback, any live component other than the render ones makes its
// object an anchor.
bool IsAnchor(GameObject* o, GameObject* root, const StaticMergeOptions& options) {
    if (o == root || !o->activeSelf()) return true;
    // A handle to the object (its transform): someone moves it, shows and hides it or edits its mesh.
    if (o->referenced()) return true;
    for (Component* c = o->firstComponent(); c; c = GameObject::NextComponent(c)) {
        if (c->isDestroyed() || RenderComponent(*c)) continue;
        if (c->referenced() || !(options.inert && options.inert(*c))) return true;
    }
    return false;
}

// Callers skip a part at zero or below. A mirrored part, such as scale (-1, 1, 1) with determinant
// -1, would have its winding turned inside out by Append, and a flattened one has no inverse for
// its normals.
float Determinant3(const Matrix4x4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Right to left: from the part's space to the world, then to the anchor's. Without rotation or
// scale, an anchor at x = 10 and a part at x = 12 give an offset of 2.
Matrix4x4 ToAnchor(const GameObject* anchor, const GameObject* o) {
    return anchor->worldToLocalMatrix() * o->localToWorldMatrix();
}

// The renderer's one material when it may be merged by material (held or not), else null.
std::shared_ptr<Material> SingleMaterial(const MeshRenderer* r) {
    const MeshFilter* f = r->GetComponent<MeshFilter>();
    // Merging destroys the filter, so one that others hold rules the renderer out; a hidden or
    // disabled renderer would start to show once merged.
    if (!f || f->referenced() || !r->enabled() || !r->visible || r->hasInstancedMaterials()) return nullptr;
    // One submesh only: Append pours all triangles into submesh 0, which has one material.
    if (!f->mesh || f->mesh->vertexCount() == 0 || f->mesh->subMeshCount() != 1) return nullptr;
    const auto& mats = r->sharedMaterials();
    if (mats.size() != 1 || !mats[0] || !mats[0]->shader()) return nullptr;
    return mats[0];
}

// A plain material: the standard shader with nothing but a colour and a gloss, opaque. Parts in plain
// materials of any colour and gloss draw as one mesh in the vertex-colour shader, which reads both
// from the vertices: the same pixels, one draw.
bool IsPlain(const Material& m) {
    if (!m.shader() || m.shader()->name() != "Standard" || m.transparent()) return false;
    for (const Material::Property& p : m.properties())
        if (p.name != "_Color" && p.name != "_Glossiness") return false;
    return true;
}

std::shared_ptr<Material> PlainMergedMaterial(bool doubleSided, int renderQueue) {
    // One per look while any merged part uses it.
    static std::weak_ptr<Material> cache[2];
    // One slot for each sidedness. A request with another renderQueue replaces the slot's
    // material, while the old one lives on with the renderers using it.
    std::weak_ptr<Material>& slot = cache[doubleSided ? 1 : 0];
    std::shared_ptr<Material> m = slot.lock();
    if (!m || m->renderQueue != renderQueue) {
        m = Material::Create("Standard/VertexColorGloss");
        m->name = "PlainParts";
        // White, because MergeGroup has already multiplied each part's colour into its vertices.
        m->SetColor(Color::white());
        m->doubleSided = doubleSided;
        m->renderQueue = renderQueue;
        slot = m;
    }
    return m;
}

// Renderers that can become one: same anchor, layer and shadow flags, and the same material or,
// when plain, the same look. The part pointers are raw and must not be used once MergeGroup has
// run.
struct Group {
    GameObject* anchor = nullptr;
    std::shared_ptr<Material> material; // for a plain group, its first part's
    bool plain = false;
    bool castShadows = true, receiveShadows = true;
    int layer = 0;
    std::vector<MeshRenderer*> parts;
};

Group* FindGroup(std::vector<Group>& groups, GameObject* anchor, const std::shared_ptr<Material>& material,
                 bool plain, const MeshRenderer* r) {
    for (Group& g : groups) {
        if (g.anchor != anchor || g.plain != plain || g.castShadows != r->castShadows ||
            g.receiveShadows != r->receiveShadows || g.layer != r->gameObject()->layer())
            continue;
        // Plain parts may differ in colour and gloss, which move into the vertices, but sidedness
        // and queue belong to the material and must agree. Other parts need the very same material
        // object, not an equal copy.
        if (plain ? g.material->doubleSided == material->doubleSided &&
                        g.material->renderQueue == material->renderQueue
                  : g.material == material)
            return &g;
    }
    groups.push_back(
        {anchor, material, plain, r->castShadows, r->receiveShadows, r->gameObject()->layer(), {}});
    return &groups.back();
}

// Merged meshes by what went into them: the four support legs of an implement, the drums of a header,
// the same arms on two tractors come out as one mesh, so the renderer can draw them as one instanced
// draw. An entry holds its parts' meshes (their addresses are its key) while its merged mesh lives.
struct MergeKey {
    std::vector<std::shared_ptr<Mesh>> parts;
    std::vector<float> values; // each part's transform, and colour and gloss when plain
    // Addresses and floats are compared exactly and in order, so the same parts gathered in
    // another order make a separate mesh. Holding the meshes keeps a freed address from being
    // reused under a live key.
    bool operator==(const MergeKey& o) const { return parts == o.parts && values == o.values; }
};

std::shared_ptr<Mesh> SharedMerge(MergeKey key, const std::function<std::shared_ptr<Mesh>()>& build) {
    static std::vector<std::pair<MergeKey, std::weak_ptr<Mesh>>> cache;
    // Entries whose merged mesh has gone are dropped here, which is also when they let go of their
    // parts' meshes.
    std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
    for (const auto& [k, mesh] : cache)
        if (k == key)
            if (std::shared_ptr<Mesh> m = mesh.lock()) return m;
    std::shared_ptr<Mesh> m = build();
    cache.emplace_back(std::move(key), m);
    return m;
}

void AddMatrix(std::vector<float>& v, const Matrix4x4& m) {
    v.insert(v.end(), m.m, m.m + 16);
}

// One renderer under the anchor drawing all the parts; their renderers and filters go.
MeshRenderer* MergeGroup(const Group& g) {
    MergeKey key;
    // The first value marks the kind of merge: 1 plain, 0 by material, 2 in MergeShadowCasters. A
    // merge by material leaves the material out of the key, since the vertices do not depend on
    // it.
    key.values.push_back(g.plain ? 1.0f : 0.0f);
    for (MeshRenderer* r : g.parts) {
        key.parts.push_back(r->GetComponent<MeshFilter>()->mesh);
        AddMatrix(key.values, ToAnchor(g.anchor, r->gameObject()));
        if (!g.plain) continue;
        const Material& m = *r->sharedMaterials().front();
        const Color c = m.color();
        key.values.insert(key.values.end(), {c.r, c.g, c.b, c.a, m.GetFloat("_Glossiness")});
    }
    std::shared_ptr<Mesh> mesh = SharedMerge(std::move(key), [&] {
        auto built =
            std::make_shared<Mesh>(g.plain ? "MergedParts_Plain" : "MergedParts_" + g.material->name);
        std::vector<Color> colours;
        std::vector<Vector2> gloss;
        for (MeshRenderer* r : g.parts) {
            const Mesh& part = *r->GetComponent<MeshFilter>()->mesh;
            built->Append(part, ToAnchor(g.anchor, r->gameObject()));
            if (!g.plain) continue;
            const Material& m = *r->sharedMaterials().front();
            const Color c = m.color();
            // One entry per vertex, in the order Append added them. A vertex without a colour
            // counts as white; a 0.5 grey one in a (1, 0, 0, 1) part becomes (0.5, 0, 0).
            for (int i = 0; i < part.vertexCount(); ++i) {
                const Color v =
                    i < static_cast<int>(part.colors().size()) ? part.colors()[i] : Color::white();
                colours.push_back({v.r * c.r, v.g * c.g, v.b * c.b, v.a * c.a});
                gloss.push_back({m.GetFloat("_Glossiness"), 0});
            }
        }
        if (g.plain) {
            built->SetColors(std::move(colours));
            built->SetUVs(1, std::move(gloss));
        }
        return built;
    });
    GameObject* merged = GameObject::Create(mesh->name);
    // The vertices are in the anchor's space, so the object must sit on the anchor with no offset
    // of its own.
    merged->SetParent(g.anchor, false);
    merged->SetLayer(g.layer);
    merged->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* renderer = merged->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(
        g.plain ? PlainMergedMaterial(g.material->doubleSided, g.material->renderQueue) : g.material);
    renderer->castShadows = g.castShadows;
    renderer->receiveShadows = g.receiveShadows;
    for (MeshRenderer* r : g.parts) {
        // Fetched before r goes, since r is the way to it. The part's GameObject stays, with its
        // place in the hierarchy.
        MeshFilter* f = r->GetComponent<MeshFilter>();
        DestroyImmediate(r);
        DestroyImmediate(f);
    }
    return renderer;
}

// Depth first. An anchor is not visited itself, so its own renderer stays apart, and its children
// are measured against it. visit should only collect: changing the hierarchy would disturb the
// sibling loop.
void Walk(GameObject* o, GameObject* anchor, GameObject* root, const StaticMergeOptions& options,
          const std::function<void(GameObject* o, GameObject* anchor)>& visit) {
    if (IsAnchor(o, root, options))
        anchor = o;
    else
        visit(o, anchor);
    for (GameObject* c = o->FirstChildObject(); c; c = c->NextSiblingObject())
        Walk(c, anchor, root, options, visit);
}

} // namespace

std::shared_ptr<Mesh> MergeMeshes(const std::vector<std::pair<const Mesh*, Matrix4x4>>& parts,
                                  std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    for (const auto& [part, transform] : parts)
        mesh->Append(*part, transform);
    return mesh;
}

// Starts with the object itself, which is returned when it is an anchor. A null object, or a climb
// that meets no anchor, gives root.
GameObject* FindMergeAnchor(GameObject* object, GameObject* root, const StaticMergeOptions& options) {
    for (GameObject* o = object; o; o = o->parent() ? o->parent()->gameObject() : nullptr)
        if (IsAnchor(o, root, options)) return o;
    return root;
}

int MergeStaticRenderers(GameObject* root, const StaticMergeOptions& options) {
    if (!root) return 0;
    std::vector<Group> groups;
    Walk(root, root, root, options, [&](GameObject* o, GameObject* anchor) {
        MeshRenderer* r = o->GetComponent<MeshRenderer>();
        if (!r || r->referenced()) return;
        std::shared_ptr<Material> material = SingleMaterial(r);
        if (!material || Determinant3(ToAnchor(anchor, o)) <= 0) return;
        FindGroup(groups, anchor, material, IsPlain(*material), r)->parts.push_back(r);
    });
    int merged = 0;
    for (const Group& g : groups)
        if (g.parts.size() >= 2) {
            MergeGroup(g);
            // Counts parts, not meshes: groups of 3, 1 and 2 give 5.
            merged += static_cast<int>(g.parts.size());
        }
    return merged;
}

void MergeRendererList(std::vector<Handle<MeshRenderer>>& list, GameObject* root,
                       const StaticMergeOptions& options) {
    // Each entry's group, or -1 when it stays as it is.
    std::vector<Group> groups;
    std::vector<int> entryGroup(list.size(), -1);
    for (size_t i = 0; i < list.size(); ++i) {
        MeshRenderer* r = list[i].get();
        if (!r) continue;
        GameObject* o = r->gameObject();
        GameObject* anchor = FindMergeAnchor(o, root, options);
        std::shared_ptr<Material> material = SingleMaterial(r);
        if (anchor == o || !material || Determinant3(ToAnchor(anchor, o)) <= 0) continue;
        // A list is changed through its renderers' materials: keep them, whatever they are.
        const Group* g = FindGroup(groups, anchor, material, false, r);
        // Kept as an index, since the pointer fails once groups grows and moves.
        entryGroup[i] = static_cast<int>(g - groups.data());
        groups[entryGroup[i]].parts.push_back(r);
    }
    std::vector<Handle<MeshRenderer>> merged(groups.size());
    std::vector<Handle<MeshRenderer>> out;
    for (size_t i = 0; i < list.size(); ++i) {
        // Read from entryGroup, not from the renderer, which an earlier merge in this loop may
        // have destroyed.
        const int gi = entryGroup[i];
        if (gi < 0 || groups[gi].parts.size() < 2) {
            out.push_back(list[i]);
            continue;
        }
        // The first part's place in the list takes the merged renderer and the others drop out:
        // [A1, B, A2] becomes [A, B].
        if (!merged[gi]) {
            merged[gi].Reset(MergeGroup(groups[gi]));
            out.push_back(merged[gi]);
        }
    }
    list = std::move(out);
}

// The parts stay and are still drawn; only their shadows move, to one shadowsOnly renderer for
// each anchor with two or more. Materials need not match, and the result counts casters made, not
// parts.
int MergeShadowCasters(GameObject* root, const StaticMergeOptions& options) {
    if (!root) return 0;
    struct Casters {
        GameObject* anchor;
        std::vector<MeshRenderer*> parts;
    };
    std::vector<Casters> byAnchor;
    Walk(root, root, root, options, [&](GameObject* o, GameObject* anchor) {
        MeshRenderer* r = o->GetComponent<MeshRenderer>();
        const MeshFilter* f = o->GetComponent<MeshFilter>();
        if (!r || !f || !f->mesh || f->mesh->vertexCount() == 0 || !r->enabled() || !r->visible ||
            !r->castShadows)
            return;
        // Only what the shadow pass draws: opaque materials (it draws every submesh as one).
        const auto& mats = r->sharedMaterials();
        if (mats.empty()) return;
        for (const auto& m : mats)
            if (!m || !m->shader() || m->transparent()) return;
        Casters* c = nullptr;
        for (Casters& x : byAnchor)
            if (x.anchor == anchor) c = &x;
        if (!c) {
            byAnchor.push_back({anchor, {}});
            c = &byAnchor.back();
        }
        c->parts.push_back(r);
    });
    int made = 0;
    for (const Casters& c : byAnchor) {
        if (c.parts.size() < 2) continue;
        std::vector<std::pair<const Mesh*, Matrix4x4>> meshes;
        MergeKey key;
        key.values.push_back(2.0f); // a shadow mesh
        for (MeshRenderer* r : c.parts) {
            const Matrix4x4 toAnchor = ToAnchor(c.anchor, r->gameObject());
            meshes.emplace_back(r->GetComponent<MeshFilter>()->mesh.get(), toAnchor);
            key.parts.push_back(r->GetComponent<MeshFilter>()->mesh);
            AddMatrix(key.values, toAnchor);
            // Turned off, or the part would cast its shadow twice, once itself and once through
            // the merged mesh.
            r->castShadows = false;
        }
        GameObject* caster = GameObject::Create("ShadowCaster");
        caster->SetParent(c.anchor, false);
        caster->SetLayer(c.parts.front()->gameObject()->layer());
        caster->AddComponent<MeshFilter>()->SetMesh(
            SharedMerge(std::move(key), [&] { return MergeMeshes(meshes, "ShadowCaster"); }));
        auto* renderer = caster->AddComponent<MeshRenderer>();
        // The first part stands for all of them, in material as in layer.
        renderer->SetSharedMaterial(c.parts.front()->sharedMaterials().front());
        renderer->shadowsOnly = true;
        ++made;
    }
    return made;
}

} // namespace engine
