/*
 * Finishes a built machine so it draws with fewer renderers. Static parts are merged first, then
 * the renderer lists held by the colour and tractor components; after that small meshes lose their
 * shadow flag, and the shadow casters are merged last, once those flags are settled.
 */
#include "content/vehicles/StaticParts.h"

#include "game/configurations/BaseColorConfiguration.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace engine;

namespace farming {

GameObject* FinishStaticParts(GameObject* root) {
    if (!root || !StaticPartsSettings::merge) return root;
    StaticMergeOptions options;
    options.inert = [](const Component& c) { return dynamic_cast<const Collider*>(&c) != nullptr; };
    MergeStaticRenderers(root, options);
    // The renderers the game holds but only ever changes together: a colour variant's list takes its
    // colour at once, a set of lamps lights up at once.
    std::vector<BaseColorConfiguration*> colours;
    root->GetComponentsInChildren(colours, true);
    for (BaseColorConfiguration* c : colours)
        MergeRendererList(c->materials, root, options);
    std::vector<TractorController*> vehicles;
    root->GetComponentsInChildren(vehicles, true);
    for (TractorController* tc : vehicles) {
        MergeRendererList(tc->lightsSellfulum, root, options);
        MergeRendererList(tc->brakeLights, root, options);
    }
    std::vector<MeshRenderer*> renderers;
    root->GetComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers) {
        const MeshFilter* f = r->GetComponent<MeshFilter>();
        if (!f || !f->mesh) continue;
        // The box is taken in world space after the merges, so a small part joined into a larger
        // mesh counts with that mesh. One long side keeps the shadow: 0.3 x 0.05 x 0.05 casts, 0.2
        // x 0.2 x 0.2 does not.
        const Vector3 size = f->mesh->bounds().Transformed(r->transform()->localToWorldMatrix()).size();
        if (std::max({size.x, size.y, size.z}) < kSmallestShadowCaster) r->castShadows = false;
    }
    MergeShadowCasters(root, options);
    return root;
}

// The merge setting is read each time the returned builder runs, not when it is wrapped.
Template::Builder WithStaticParts(Template::Builder build) {
    return [build = std::move(build)] { return FinishStaticParts(build()); };
}

} // namespace farming
