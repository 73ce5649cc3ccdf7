#pragma once
// The rear hitch of a trailer or trailed implement: while its own object is hitched into the chain of
// the vehicle being driven, it looks for a trailer's drawbar near its hitch point, offers it to the
// attach button like a vehicle does, and couples it with the drawbar joint. The coupled trailer joins
// the driving vehicle's list of hitched objects, with whatever it pulled itself, so the work controls
// reach every object of the chain. Coupled while nothing pulls this object, the trailers wait in
// _attachedObjects until a vehicle takes this object over.
//
// Lives on the object that also carries the implement's HitchedImplement and its rigid body.
#include "game/specializations/MethodDelegate.h"
#include "game/specializations/VehicleHud.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

#include <vector>

namespace engine {
class Collider;
class ConfigurableJoint;
} // namespace engine

class AttacherJoint : public engine::Component {
public:
    // ======== Set in the template ========
    // The rear hitch point; a trailer's hitch point must carry the same tag to be coupled here.
    engine::Handle<engine::Transform> attacherJoint;
    // This object's own front hitch point: the entry a vehicle lists it under in attachedObjects.
    engine::Handle<engine::Transform> inputAttacherJoint;
    // Attach readyObjectToAttach at start-up instead of searching (a restored chain); once.
    bool attachOnLoad = false;

    // ======== Changed while playing ========
    engine::Handle<engine::GameObject> attachedObject;      // hitch point of the trailer right behind
    engine::Handle<engine::GameObject> readyObjectToAttach; // the hitch point on offer
    engine::Handle<engine::ConfigurableJoint> joint;        // kept for content; nothing uses it
    // The chain behind this object while no vehicle's chain holds it, in chain order.
    std::vector<engine::Handle<engine::GameObject>> _attachedObjects;
    bool isReadyToAttach = false; // kept for content; nothing uses it

    void Start() override;

    // Couples readyObjectToAttach; with nothing ready, searches again (after a detach).
    void Attach();
    engine::Routine CheckForAttach();
    // Moves the joint's connected anchor onto `target` over about half a second, then holds until the
    // joint goes.
    engine::Routine SmoothAttach(engine::Handle<engine::ConfigurableJoint> joint,
                                 engine::Handle<engine::Transform> target);
    // Takes over the chain that the trailer behind collected while it stood alone.
    void StackCheck();
    // Before start-up, for a loader restoring a chain.
    void OnPreLoad();

    VehicleHud* Hud() const { return gameController.get(); }
    const engine::Routine& AttachRoutine() const { return attachRoutine; }

    static constexpr float kSearchRadius = 1.5f;
    static constexpr float kSearchInterval = 0.75f; // seconds
    static constexpr int kSearchCapacity = 64; // colliders one search looks at, the first in creation order

private:
    engine::Handle<VehicleHud> gameController; // found through "Canvas"
    engine::Routine attachRoutine;
    MethodDelegate attachOperation;            // this hitch's offer, made once: copies allocate
    std::vector<engine::Collider*> searchHits; // the search's query buffer, sized once

    // Whether this object's front hitch point is in the active vehicle's hitch chain.
    bool InDrivenChain() const;
    // Whether `o` belongs to this very object (its own hitch points are never a trailer to couple).
    bool IsOwnPart(const engine::GameObject* o) const;
    const MethodDelegate& AttachOperation();
    void Offer(engine::GameObject* hitchPoint);
    void Withdraw();
    // One pass of the search.
    void SearchForAttach();
};
