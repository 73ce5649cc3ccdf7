#pragma once
// What the renderer leaves out before anything reaches a backend, beyond the view frustum:
//   - whatever stands wholly behind a big opaque box (an Occluder: the barn's walls, a silo's tank)
//     seen from the camera is not drawn;
//   - copies of one mesh drawn alike go as one instanced draw;
//   - the sun's shadow pass takes only casters whose shadow can fall into the view, within the shadow
//     distance of the camera, and of those a small one only while it is near enough for its shadow to
//     show (its size over its distance at least shadowCasterSizeRatio).
// A phone's GPU takes a few hundred draw calls a frame; these keep a farm view within that.
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/render/Bounds.h"
#include "platform/render/RenderQueue.h"

#include <vector>

namespace engine {

struct CullingSettings {
    // Copies of one mesh drawn alike (every tyre of a size, a part in every shadow) go as one
    // instanced draw. Not culling, but the same kind of switch: what the frame folds together.
    static inline bool batchIdentical = true;
    static inline bool occlusion = true;
    static inline bool shadowCasterCulling = true;
    // A caster's radius (half its box's diagonal) over its distance from the camera: below this it
    // casts no shadow. 0.01: a 1 m part stops casting at 100 m, a 0.2 m one at 20 m.
    static inline float shadowCasterSizeRatio = 0.01f;
    static void Reset();
};

// A box, in its object's space, that nothing can be seen through. It must lie inside solid, opaque
// geometry (a box a little smaller than the walls): anything wholly behind it is skipped.
class Occluder : public Component {
public:
    Bounds box; // local centre and extents
    // The box in world space. False when the object is turned off the world axes (other than by
    // quarter turns): the axis-aligned box around it would claim more than is solid, so it hides nothing.
    bool WorldBox(Bounds& out) const;
    static const std::vector<Occluder*>& all(); // enabled, on active objects
    ~Occluder() override;
    void OnEnable() override;
    void OnDisable() override;
};

namespace Culling {
// True when every straight line from the eye to any point of target passes through the occluder box.
// Conservative: on one axis the eye stands outside the box on one side and the whole target lies past
// its other side, and the lines to the target's eight corners all cross the box (the lines to any point
// of the target then do too, the box being convex).
bool Occludes(const Bounds& occluder, Vector3 eye, const Bounds& target);
// Whether any of these occluder boxes (world space) hides target from the eye.
bool HiddenBehindAny(const std::vector<Bounds>& occluders, Vector3 eye, const Bounds& target);
// Whether a shadow caster with these world bounds is drawn into the shadow map of a camera at eye
// (always, when shadow caster culling is off).
bool CastsShadow(Vector3 eye, const Bounds& caster, float shadowDistance);
// Whether the shadow of a caster can fall anywhere the camera sees: the caster's box swept along the
// light's direction (lightDir, the way the light travels) for `reach` metres against the view frustum.
// A caster behind the camera whose shadow falls away from the view is left out.
bool ShadowInView(const Frustum& view, const Bounds& caster, Vector3 lightDir, float reach);
// How far along the light a caster's shadow is followed: down to 20 m below its bottom (ground falling
// away), at most twice the shadow distance.
float ShadowReach(const Bounds& caster, Vector3 lightDir, float shadowDistance);
} // namespace Culling

} // namespace engine
