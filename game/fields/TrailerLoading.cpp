/*
 * Finds the trailer a spout can pour into and moves crop from a tank into it. TrailerUnder and
 * TrailerWithin both gather candidates through ForEachTrailerNear, which asks physics for nearby
 * colliders, and then test the spout against each candidate's load box in the load's own frame.
 * LoadSurfaceBelow uses the same box to place the end of the stream. Move needs no geometry: it
 * works on the two fill levels and the crop kinds alone.
 */
#include "game/fields/TrailerLoading.h"

#include "game/fields/ImplementController.h"
#include "game/fillvolume/FillVolumeController.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace TrailerLoading {

namespace {

// Less room than this is no room: loads are counted in whole units.
constexpr float kNoRoom = 1e-3f;
// The spout hangs this far at most above a trailer's load box.
constexpr float kDropSearch = 4.0f;
// Bounds both arrays below. Colliders of any object use up these places, not just those of
// trailers.
constexpr int kMaxHits = 64;

struct LoadBox {
    engine::Transform* frame = nullptr; // the load object's transform
    engine::Vector3 min, max;           // the full load's bounds in that frame
};

// Returns false and leaves the box untouched when the load display, its heap object or its mesh is
// absent. The bounds are the mesh's, so the box stays the same size however little is loaded.
bool BoxOf(const ImplementController& ic, LoadBox& box) {
    const auto* load = ic.GetComponent<FillVolumeController>();
    engine::GameObject* heap = load ? load->fillVolume.get() : nullptr;
    if (!heap || !load->startMesh) return false;
    box.frame = heap->transform();
    box.min = load->startMesh->bounds().min();
    box.max = load->startMesh->bounds().max();
    return true;
}

// Every loadable trailer with a collider near `centre`, once each, nearest box first is up to the caller.
template <class F> void ForEachTrailerNear(engine::Vector3 centre, float radius, F&& f) {
    std::array<engine::Collider*, kMaxHits> hits{};
    const int n = engine::Physics::OverlapSphereNonAlloc(centre, radius, hits.data(), kMaxHits);
    std::array<ImplementController*, kMaxHits> seen{};
    int seenCount = 0;
    for (int i = 0; i < n; ++i) {
        auto* ic = hits[static_cast<size_t>(i)]->gameObject()->GetComponentInParent<ImplementController>();
        if (!ic || !IsLoadable(*ic)) continue;
        // A trailer with several colliders in the sphere turns up once for each, and this check
        // keeps f to one call per trailer.
        if (std::find(seen.begin(), seen.begin() + seenCount, ic) != seen.begin() + seenCount) continue;
        seen[static_cast<size_t>(seenCount++)] = ic;
        f(*ic);
    }
}

} // namespace

bool IsLoadable(const ImplementController& ic) {
    return ic.vehicleType == VehicleType::Trailer && ic.fillUnitCapacity > 0.0f &&
           ic.GetComponent<FillVolumeController>() != nullptr;
}

ImplementController* TrailerUnder(engine::Vector3 spout) {
    ImplementController* found = nullptr;
    // With a 4 m drop the centre lies 2 m below the spout and the radius is 3 m, so the sphere
    // reaches from 1 m above the spout to 5 m below it.
    const engine::Vector3 centre = spout - engine::Vector3(0, kDropSearch * 0.5f, 0);
    ForEachTrailerNear(centre, kDropSearch * 0.5f + 1.0f, [&](ImplementController& ic) {
        LoadBox box;
        // The walk cannot be stopped from here, so later trailers are skipped once one matches:
        // the first in hit order wins.
        if (found || !BoxOf(ic, box)) return;
        const engine::Vector3 p = box.frame->InverseTransformPoint(spout);
        // The outline in the load's own frame; the spout may hang anywhere above the floor.
        if (p.x >= box.min.x && p.x <= box.max.x && p.z >= box.min.z && p.z <= box.max.z && p.y >= box.min.y)
            found = &ic;
    });
    return found;
}

ImplementController* TrailerWithin(engine::Vector3 spout, float reach) {
    ImplementController* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    // The extra 2 m only widens the candidate search; the distance test below still holds to
    // reach.
    ForEachTrailerNear(spout, reach + 2.0f, [&](ImplementController& ic) {
        LoadBox box;
        if (!BoxOf(ic, box)) return;
        // The box's point nearest the spout, measured across the ground.
        const engine::Vector3 p = box.frame->InverseTransformPoint(spout);
        const engine::Vector3 nearest{std::clamp(p.x, box.min.x, box.max.x),
                                      std::clamp(p.y, box.min.y, box.max.y),
                                      std::clamp(p.z, box.min.z, box.max.z)};
        // Clamped in the load's frame but measured in the world, so tilt and scale count. On a
        // level, unscaled box spanning x -1 to 1, a spout at x 3 and within its z range is 2 m
        // away; one straight above it is 0 m away.
        const engine::Vector3 world = box.frame->TransformPoint(nearest);
        const float d = std::hypot(world.x - spout.x, world.z - spout.z);
        if (d <= reach && d < bestDistance) {
            bestDistance = d;
            best = &ic;
        }
    });
    return best;
}

engine::Vector3 LoadSurfaceBelow(const ImplementController& trailer, engine::Vector3 spout) {
    LoadBox box;
    if (!BoxOf(trailer, box)) return spout;
    const engine::Vector3 p = box.frame->InverseTransformPoint(spout);
    const float share = trailer.fillUnitCapacity > 0.0f
                            ? std::clamp(trailer.FillUnit() / trailer.fillUnitCapacity, 0.0f, 1.0f)
                            : 0;
    // The height rises linearly with the fill: a box from y 0.5 to 2.5 holding a quarter of its
    // capacity gives 0.5 + 2 * 0.25 = 1.0.
    const float top = box.min.y + (box.max.y - box.min.y) * share;
    return box.frame->TransformPoint(
        {std::clamp(p.x, box.min.x, box.max.x), top, std::clamp(p.z, box.min.z, box.max.z)});
}

Transfer Move(TractorController& tank, ImplementController& trailer, float amount) {
    Transfer out;
    const float held = tank.CurrentFillUnit();
    const CropType crop = tank.CurrentCrop();
    // Nothing to pour returns the defaults, so full stays false here even if the trailer has no
    // room.
    if (held <= 0.0f || amount <= 0.0f || crop == CropType::noCrop) return out;
    const float loaded = trailer.FillUnit();
    // Tested before the room, so a full trailer with another crop reports refused and not full.
    if (loaded > 0.0f && trailer.TrailerCropType() != crop) {
        out.refused = trailer.TrailerCropType();
        return out;
    }
    const float room = trailer.fillUnitCapacity - loaded;
    if (room < kNoRoom) {
        out.full = true;
        return out;
    }
    // The same step is added and subtracted below: amount 50, held 30 and room 20 move 20, leaving
    // 10 in the tank and the trailer full.
    const float step = std::min({amount, held, room});
    // Only an empty trailer can still differ here, so no existing load changes kind.
    if (trailer.TrailerCropType() != crop) trailer.SetTrailerCropType(crop);
    trailer.SetFillUnit(loaded + step);
    tank.SetCurrentFillUnit(held - step);
    out.moved = step;
    out.full = trailer.fillUnitCapacity - trailer.FillUnit() < kNoRoom;
    return out;
}

} // namespace TrailerLoading
