#pragma once
// Merging a built hierarchy's parts at load. A vehicle is put together from dozens of small parts,
// each its own renderer, so each its own draw call (twice, with its shadow). Parts that never move,
// turn, hide or change apart from the node that carries them draw the same as one mesh.
//
// The node a part rides with (its anchor) is the nearest node above it, or itself, that can change on
// its own: the hierarchy's root, a node something holds a handle to (moving parts, wheels, variants
// switched on and off), an inactive node, or one with a component the caller does not call inert (a
// body, a controller, a light). Parts on an anchor itself are never merged: a handle to a node is how
// the game moves it or edits its mesh.
//
// A part merges by material only when its renderer is plain: enabled and visible, nobody holding a
// handle to it or to its filter (the game would set its colour or glow on its own), one material
// shared with the template (no instance of its own), a one-submesh mesh and no mirror. Renderers the
// game does hold, but only ever changes all together (a colour variant's list, a set of lamps), can be
// merged as a list: MergeRendererList. The sun's shadow pass draws without materials, so every part
// that casts under one anchor can cast as one mesh: MergeShadowCasters.
// A merged part's renderer and filter are removed; its object stays (names and colliders keep working).
#include "platform/core/Handle.h"
#include "platform/math/Matrix4x4.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Mesh;
class MeshRenderer;

struct StaticMergeOptions {
    // Components that leave their object static, besides the mesh filter and renderer (colliders of
    // the body, say). Anything else makes the object an anchor. Null: none.
    std::function<bool(const Component&)> inert;
};

// The node the object rides with under root (root itself at the top).
GameObject* FindMergeAnchor(GameObject* object, GameObject* root, const StaticMergeOptions& options = {});

// Merges the plain static parts under root, one renderer per anchor and material (and shadow flags
// and layer); returns how many renderers were folded in.
int MergeStaticRenderers(GameObject* root, const StaticMergeOptions& options = {});

// The listed renderers, grouped by anchor, material, shadow flags and layer, each group of two or more
// merged into one; the list then names the merged renderers (and those left alone) in first-seen order.
// For renderers the game only changes together, through this list.
void MergeRendererList(std::vector<Handle<MeshRenderer>>& list, GameObject* root,
                       const StaticMergeOptions& options = {});

// Under each anchor, every part that casts a shadow (parts on anchors themselves aside) joins one
// shadow-only renderer there, and stops casting itself. Returns the shadow renderers made.
int MergeShadowCasters(GameObject* root, const StaticMergeOptions& options = {});

// One mesh from parts given in a common space: each (mesh, transform into that space) is appended.
std::shared_ptr<Mesh> MergeMeshes(const std::vector<std::pair<const Mesh*, Matrix4x4>>& parts,
                                  std::string name);

} // namespace engine
