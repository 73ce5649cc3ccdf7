/*
 * Finds hitch points near the vehicle, offers one through the HUD, and couples or releases it when
 * the player presses the button. A routine repeats SearchForAttach while the vehicle is entered,
 * and Offer leaves its find in tc.readyObjectToAttach, where Attach picks it up. Attach adds a
 * joint to the implement's body and starts a routine that blends the hitch into place over several
 * frames, or it prepares the release of the active object. The list tc.attachedObjects and the
 * index tc.activeAttachedObject are shared with the controller, so the index is checked against
 * the list before use.
 */
#include "game/vehicles/VehicleHitch.h"

#include "game/configurations/VariantIndex.h"
#include "game/specializations/ObjectTags.h"
#include "game/vehicles/AttacherJoint.h"
#include "game/vehicles/HitchJoints.h"
#include "game/vehicles/HitchedImplement.h"
#include "game/vehicles/TopArmController.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

using engine::ConfigurableJoint;
using engine::GameObject;
using engine::Handle;
using engine::Mathf;
using engine::Quaternion;
using engine::Time;
using engine::Transform;
using engine::Vector3;

namespace {

// The implement of an object whose hitch point this is: anywhere under the object's root.
HitchedImplement* ImplementOfObject(GameObject* hitchPoint) {
    if (!hitchPoint) return nullptr;
    Transform* root = hitchPoint->root();
    return root ? root->gameObject()->GetComponentInChildren<HitchedImplement>() : nullptr;
}

// The implement that carries this node: the node itself or one of its ancestors.
HitchedImplement* ImplementAbove(GameObject* node) {
    return node ? node->GetComponentInParent<HitchedImplement>() : nullptr;
}

// These two kinds are carried on arms and have their joints kept in bottomAttacherJoints. Trailers
// are pulled by a drawbar joint and have no entry there.
bool IsMountedTag(const GameObject* o) {
    return o->CompareTag(ObjectTags::implement) || o->CompareTag(ObjectTags::cutter);
}

} // namespace

VehicleHitch::VehicleHitch(TractorController& tc) : VehicleHitch(tc, Settings{}) {}
VehicleHitch::VehicleHitch(TractorController& tc, Settings settings) : tc(tc), settings_(settings) {}

VehicleHud* VehicleHitch::Hud() const {
    return tc.presentation().Hud();
}

// ---------------------------------------------------------------------------------------------------
// Attach search

const MethodDelegate& VehicleHitch::AttachOperation() {
    // Built on first use and then reused, so that Offer can compare it with the HUD's current
    // action and WithdrawOffer passes the same one.
    if (!attachOperation) attachOperation = MethodDelegate(&tc, &TractorController::Attach);
    return attachOperation;
}

void VehicleHitch::WithdrawOffer() {
    // Only the HUD is told. tc.readyObjectToAttach keeps its object until the next Offer or a
    // completed hitch replaces it.
    if (Hud()) Hud()->DelegateCheck(AttachOperation(), false);
}

void VehicleHitch::Offer(GameObject* hitchPoint) {
    // Refreshed on every find, even when the HUD's action stays as it is, because the nearby
    // object may be a different one now.
    tc.readyObjectToAttach.Reset(hitchPoint);
    // An offer that stands is not written again: copying the action allocates.
    if (Hud() && !(Hud()->AttachDelegate() == AttachOperation())) Hud()->SetAttachDelegate(AttachOperation());
}

engine::Routine VehicleHitch::CheckForAttach() {
    for (;;) {
        // Tested once per round, so after the driver leaves the routine ends at its next wake-up,
        // up to one searchInterval later.
        if (!tc.isEntered) co_return;
        SearchForAttach();
        co_await engine::WaitSeconds{settings_.searchInterval};
    }
}

void VehicleHitch::StartAttachSearch() {
    // A finished coroutine cannot be resumed, so a new one replaces it. One that was only stopped
    // is handed to StartRoutine again as it is.
    if (!attachRoutine.valid() || attachRoutine.IsDone()) attachRoutine = CheckForAttach();
    tc.StartRoutine(attachRoutine);
}

void VehicleHitch::CreateAttachSearch() {
    // Only creates the routine. It does not run until StartAttachSearch passes it to the
    // controller.
    attachRoutine = CheckForAttach();
}

void VehicleHitch::StopAttachSearch() {
    if (attachRoutine.valid()) tc.StopRoutine(attachRoutine);
}

void VehicleHitch::SearchForAttach() {
    auto listed = [this](const GameObject* o) {
        return std::any_of(tc.attachedObjects.begin(), tc.attachedObjects.end(),
                           [o](const Handle<GameObject>& h) { return h.get() == o; });
    };
    // Hitch points are usually trigger volumes, so the query takes every collider in reach. The buffer
    // keeps a search that runs all the time a vehicle is driven free of allocations.
    if (searchHits.size() != static_cast<size_t>(settings_.searchCapacity))
        searchHits.resize(static_cast<size_t>(settings_.searchCapacity));
    // The returned span looks into searchHits, so it holds only until the next query. Entries past
    // the first n are left over from earlier searches and must not be read.
    auto query = [this](Vector3 centre) {
        const int n = engine::Physics::OverlapSphereNonAlloc(
            centre, settings_.searchRadius, searchHits.data(), static_cast<int>(searchHits.size()),
            engine::Physics::AllLayers, true);
        return std::span<engine::Collider* const>(searchHits.data(), static_cast<size_t>(n));
    };

    if (tc.vehicleType == VehicleType::CombineHarvester) {
        // Without a back joint the query falls back to the world origin, but the test for
        // attacherJointBack in the loop then prevents an offer.
        const auto found = query(tc.attacherJointBack ? tc.attacherJointBack->position() : Vector3::zero());
        if (std::none_of(found.begin(), found.end(),
                         [](engine::Collider* c) { return c->CompareTag(ObjectTags::cutter); })) {
            WithdrawOffer();
            return;
        }
        // The first unlisted cutter wins, so the order in which the physics query returns its hits
        // decides between several in reach.
        for (engine::Collider* c : found) {
            GameObject* o = c->gameObject();
            if (o->CompareTag(ObjectTags::cutter) && !listed(o) && tc.attacherJointBack) {
                Offer(o);
                return;
            }
            WithdrawOffer();
        }
        return;
    }
    // Vehicles that are neither harvester nor tractor offer nothing.
    if (tc.vehicleType != VehicleType::Tractor) return;

    // The low joint is preferred as the centre, and the back joint stands in when there is none.
    Vector3 centre = Vector3::zero();
    if (tc.attacherJointLow)
        centre = tc.attacherJointLow->position();
    else if (tc.attacherJointBack)
        centre = tc.attacherJointBack->position();
    const auto found = query(centre);
    auto hitchable = [](const GameObject* o) {
        return o->CompareTag(ObjectTags::trailer) || o->CompareTag(ObjectTags::implement) ||
               o->CompareTag(ObjectTags::trailerLow);
    };
    if (std::none_of(found.begin(), found.end(),
                     [&](engine::Collider* c) { return hitchable(c->gameObject()); })) {
        WithdrawOffer();
        return;
    }
    for (engine::Collider* c : found) {
        GameObject* o = c->gameObject();
        // A trailer is offered even while still listed: right after its detach the restarted search
        // finds it at once, before the attach button has taken it off the list.
        // One already coupled elsewhere (behind a parked trailer, on another tractor's arms) is not:
        // a second joint would hold it twice and the support toggle would clear its tower.
        const HitchedImplement* ic = ImplementAbove(o);
        // An object with no implement above it counts as free. Attach looks again for an implement
        // under the object's root and returns without hitching a trailer that has none.
        const bool free = !(ic && ic->IsAttached());
        const bool drawbar =
            (o->CompareTag(ObjectTags::trailer) || o->CompareTag(ObjectTags::trailerLow)) && free;
        // An implement also needs the back arm, since Attach couples this tag only when
        // attacherJointBack is set. It must be off the list too, because Attach reads a listed
        // object as a request to unhitch.
        const bool mounted =
            o->CompareTag(ObjectTags::implement) && !listed(o) && tc.attacherJointBack && free;
        if (drawbar || mounted) {
            Offer(o);
            return;
        }
        WithdrawOffer();
    }
}

// ---------------------------------------------------------------------------------------------------
// Attach and detach

ConfigurableJoint* VehicleHitch::CoupleHitchPoint(GameObject* hitchPoint) {
    // The expected layout is a hitch point below a frame node below the node with the rigid body.
    // The check comes before any change, so a null result leaves the list and the object as they
    // were and the caller can simply return.
    Transform* frame = hitchPoint->parent();
    Transform* bodyNode = frame ? frame->parent() : nullptr;
    if (!bodyNode || !bodyNode->gameObject()->GetComponent<engine::Rigidbody>()) {
        engine::Log::WarnOnce(std::string("hitch point without a body: ") + hitchPoint->name(),
                              std::string("hitch point '") + hitchPoint->name() +
                                  "' has no rigid body two levels up; not hitched");
        return nullptr;
    }
    // The list holds the hitch point, not the body. Code that needs the implement climbs from this
    // point to its root or ancestors.
    tc.attachedObjects.emplace_back(hitchPoint);
    GameObject* body = bodyNode->gameObject();
    // The joint sits on the implement's body, which is why joint->transform() and
    // joint->gameObject() mean the implement in the code that follows.
    auto* joint = body->AddComponent<ConfigurableJoint>();
    if (HitchedImplement* ic = ImplementOfObject(body)) ic->SetAttachedJoint(tc.gameObject());
    return joint;
}

// Objects already hitched behind the newly coupled one move to this vehicle's list, after the
// object itself. With the new trailer A pulling B and C, the list becomes A, B, C and the
// trailer's own list is emptied, so no object is kept in both.
void VehicleHitch::TakeOverChain(GameObject* object) {
    Transform* root = object->root();
    AttacherJoint* rear = root ? root->gameObject()->GetComponentInChildren<AttacherJoint>() : nullptr;
    if (!rear) return;
    for (const Handle<GameObject>& o : rear->_attachedObjects)
        tc.attachedObjects.push_back(o);
    rear->_attachedObjects.clear();
}

void VehicleHitch::Attach() {
    // One button serves both ways: a ready object that is not yet listed is hitched, and anything
    // else is taken as a wish to release the active one.
    GameObject* ready = tc.readyObjectToAttach.get();
    const bool alreadyListed =
        ready && std::any_of(tc.attachedObjects.begin(), tc.attachedObjects.end(),
                             [ready](const Handle<GameObject>& h) { return h.get() == ready; });

    if (!ready || alreadyListed) {
        // Unhitching: the caller destroys the joint and shortens the list after this.
        const bool inRange = tc.activeAttachedObject >= 0 &&
                             tc.activeAttachedObject < static_cast<int>(tc.attachedObjects.size());
        GameObject* active =
            inRange ? tc.attachedObjects[static_cast<size_t>(tc.activeAttachedObject)].get() : nullptr;
        if (active && IsMountedTag(active)) {
            tc.arms().ResetBottomArmBack();
            HitchedImplement* ic = ImplementAbove(active);
            // Only a connected top link is released: one pressed off before the blend connected it
            // would otherwise be connected to the tractor itself, and every later toggle inverted.
            if (tc.topArm && tc.topArm->targetTransform.get() && ic && ic->topArm)
                tc.topArm->AssignTargetPart(tc.transform());
            // The same index addresses both lists, so for mounted objects bottomAttacherJoints has
            // to stay in step with tc.attachedObjects. Erasing the entry here matches the caller's
            // later shortening of the other list.
            const auto k = static_cast<size_t>(tc.activeAttachedObject);
            if (k < bottomAttacherJoints.size()) {
                // A release can come while FixedSmoothAttach is still moving the body, which is
                // kinematic until that blend ends. Without this the implement would stay frozen
                // where it was let go.
                if (ConfigurableJoint* joint = bottomAttacherJoints[k].get())
                    if (auto* rb = joint->GetComponentInParent<engine::Rigidbody>())
                        rb->SetIsKinematic(false);
                bottomAttacherJoints.erase(bottomAttacherJoints.begin() + static_cast<std::ptrdiff_t>(k));
            }
        } else if (active && ImplementOfObject(active)) {
            // With a trailer released, the shared speed cap goes back to the motor's own value.
            tc.maxMagnitude = tc.drive().SaveMaxMagnitude();
        }
        // The search was stopped when something was hitched, so a release has to start it again.
        StartAttachSearch();
    } else if (ready->CompareTag(ObjectTags::trailer) || ready->CompareTag(ObjectTags::trailerLow)) {
        HitchedImplement* ic = ImplementOfObject(ready);
        if (!ic) return; // not a hitchable trailer: the search keeps offering it
        ConfigurableJoint* joint = CoupleHitchPoint(ready);
        if (!joint) return;
        Transform* body = joint->transform();
        // Both kinds of trailer take the hitch point's local position for the joint. Other drawbar
        // implements have it worked out in the body's own space, may have a top link, and have
        // their work stopped on hitching.
        const bool trailer =
            ic->vehicleType == VehicleType::Trailer || ic->vehicleType == VehicleType::BaleTrailer;
        if (trailer) {
            ApplyDrawbarJoint(*joint, tc.MainBody(), ready->localPosition(), ready->localPosition());
            // The final false skips the top link and the arm travel at the end of the blend, as a
            // drawbar does not hang on the arms.
            tc.StartRoutine(SmoothAttach(Handle<ConfigurableJoint>(joint), tc.attacherJointLow, false));
            if (attachRoutine.valid()) tc.StopRoutine(attachRoutine);
            ic->MoveSupport();
            TakeOverChain(ready);
        } else {
            // ready->localPosition() is relative to the frame node, while this point is relative
            // to the body above it. The two differ whenever the frame is offset or turned against
            // the body.
            ApplyDrawbarJoint(*joint, tc.MainBody(), body->InverseTransformPoint(ready->position()),
                              ready->localPosition());
            HitchedImplement* own = ImplementAbove(ready);
            if (own) {
                own->MoveSupport();
                own->StopWork();
            }
            TakeOverChain(ready);
            tc.StartRoutine(SmoothAttach(Handle<ConfigurableJoint>(joint), tc.attacherJointLow, false));
            if (attachRoutine.valid()) tc.StopRoutine(attachRoutine);
            // Connected straight away, because SmoothAttach called with false will not do it
            // later.
            if (tc.topArm && own && own->topArm) tc.topArm->AssignTargetPart(own->topArm.get());
        }
        // With the ready object cleared, the next press finds nothing new and is read as a
        // release.
        tc.readyObjectToAttach.Reset(nullptr);
    } else if ((ready->CompareTag(ObjectTags::implement) || ready->CompareTag(ObjectTags::cutter)) &&
               tc.attacherJointBack) {
        const bool header = ready->CompareTag(ObjectTags::cutter);
        ConfigurableJoint* joint = CoupleHitchPoint(ready);
        if (!joint) return;
        ApplyThreePointJoint(*joint, header ? Vector3(-1, 0, 0) : Vector3(1, 0, 0));
        // A header's mount is raised before the blend starts, by the minHeight of the implement
        // found, or by 0 if there is none.
        if (header) {
            HitchedImplement* onBody = ImplementAbove(joint->gameObject());
            tc.arms().RaiseHeaderMount(onBody ? onBody->minHeight : 0.0f);
        }
        // The blend writes the body's pose directly, so physics must not move it meanwhile.
        // FixedSmoothAttach makes it dynamic again once the joint holds it.
        if (auto* rb = joint->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(true);
        tc.StartRoutine(FixedSmoothAttach(Handle<ConfigurableJoint>(joint), tc.attacherJointBack,
                                          Handle<Transform>(ready), true));
        if (HitchedImplement* own = ImplementAbove(ready)) {
            own->MoveSupport();
            own->StopWork();
        }
        if (attachRoutine.valid()) tc.StopRoutine(attachRoutine);
        // Kept so that a later release can reach the body through its joint.
        bottomAttacherJoints.emplace_back(joint);
        tc.readyObjectToAttach.Reset(nullptr);
    }
    // Any other tag: nothing is hitched, but the HUD and the sound still follow the press.

    if (Hud() && !tc.attachedObjects.empty()) {
        // The icons follow the active object, which need not be the one just hitched. After a
        // release the list is not shortened yet, so they still show the object being let go.
        const bool inRange = tc.activeAttachedObject >= 0 &&
                             tc.activeAttachedObject < static_cast<int>(tc.attachedObjects.size());
        GameObject* active =
            inRange ? tc.attachedObjects[static_cast<size_t>(tc.activeAttachedObject)].get() : nullptr;
        if (HitchedImplement* ic = ImplementOfObject(active)) {
            Hud()->UpdateSeedIcon(ic->cropType);
            Hud()->SetWorkButtonChecked(ic->isActive);
            Hud()->UpdateWorkIcon();
        }
    }
    if (Hud() && tc.attacherJointLow) Hud()->PlayAttachSound(tc.attacherJointLow->position());
}

// ---------------------------------------------------------------------------------------------------
// Blends

namespace {

// The top link follows the implement's top-link point once the implement is in place.
void ConnectTopLink(TopArmController* topArm, GameObject* implementBody) {
    HitchedImplement* ic = ImplementAbove(implementBody);
    if (topArm && ic && ic->topArm) topArm->AssignTargetPart(ic->topArm.get());
}

} // namespace

engine::Routine VehicleHitch::SmoothAttach(Handle<ConfigurableJoint> joint, Handle<Transform> attacherJoint,
                                           bool isImplement) {
    // The joint is held by handle and tested again after each wait, because an unhitch can destroy
    // it while the routine sleeps.
    if (!joint) co_return;
    const Vector3 start = joint->connectedAnchor();
    float t = 0.0f;
    while (t <= 1.0f) {
        if (!joint) co_return;
        t += settings_.blendRate * Time::deltaTime();
        // With automatic configuration on, the engine would work out the connected anchor itself
        // and override the blended value.
        joint->SetAutoConfigureConnectedAnchor(false);
        // Worked out anew each frame in the vehicle's space, so the anchor keeps up with a moving
        // arm. Without an arm transform the anchor aims at its starting point.
        const Vector3 target =
            attacherJoint ? tc.transform()->InverseTransformPoint(attacherJoint->position()) : start;
        joint->SetConnectedAnchor(Vector3::Slerp(start, target, t));
        co_await engine::NextFrame{};
    }
    if (!joint) co_return;
    // Only for implements on the arms. The link and the arm travel wait until the blend is over.
    if (isImplement) {
        ConnectTopLink(tc.topArm.get(), joint->gameObject());
        tc.arms().StartTravel();
    }
}

engine::Routine VehicleHitch::FixedSmoothAttach(Handle<ConfigurableJoint> joint,
                                                Handle<Transform> attacherJoint,
                                                Handle<Transform> inputAttacher, bool isImplement) {
    if (!joint) co_return;
    Transform* body = joint->transform();
    // Each frame blends from this fixed starting pose rather than from the previous frame's, so
    // the move takes about 1 / blendRate seconds whatever the frame rate.
    const Vector3 startPosition = body->position();
    const Quaternion startRotation = body->rotation();
    float t = 0.0f;
    for (;;) {
        if (!joint || !attacherJoint || !inputAttacher) co_return;
        t += settings_.blendRate * Time::deltaTime();
        const float k = std::min(t, 1.0f);
        // Shifts the body by the gap between hitch point and arm. With the body at 0, its hitch
        // point at 2 and the arm at 5, the target is 3, and half way through the body stands at
        // 1.5. The next frame finds the hitch point at 3.5 and arrives at 3 again.
        const Vector3 target = body->position() + (attacherJoint->position() - inputAttacher->position());
        body->SetPosition(startPosition + (target - startPosition) * k);
        // The world rotation that takes the hitch point's orientation to the arm's. Applied to the
        // whole body, it lines up the hitch point and not the body's own axes.
        const Quaternion turn = attacherJoint->rotation() * Quaternion::Inverse(inputAttacher->rotation());
        body->SetRotation(Quaternion::Lerp(startRotation, turn * body->rotation(), k));
        // Leaves without waiting, so that the exact correction and the joint set-up happen in the
        // same frame as the last blend step.
        if (t > 1.0f) break;
        co_await engine::NextFrame{};
    }
    // The last correction turns first and moves after, so that the turn about the body's origin cannot
    // shift the hitch point off the arm end again.
    body->SetRotation(attacherJoint->rotation() * Quaternion::Inverse(inputAttacher->rotation()) *
                      body->rotation());
    body->SetPosition(body->position() + (attacherJoint->position() - inputAttacher->position()));
    // The vehicle is connected only now that the parts are aligned. Both anchors then describe the
    // same point, once from the implement and once from the vehicle, so the joint starts with no
    // gap to pull shut.
    joint->SetConnectedBody(tc.MainBody());
    joint->SetAnchor(inputAttacher->localPosition());
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedAnchor(tc.transform()->InverseTransformPoint(attacherJoint->position()));
    // Comes after the joint is complete, since a dynamic body without it would start to fall.
    if (auto* rb = joint->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(false);
    if (isImplement) {
        ConnectTopLink(tc.topArm.get(), joint->gameObject());
        tc.arms().StartTravel();
    }
}

// ---------------------------------------------------------------------------------------------------
// Active hitched object

void VehicleHitch::SetActiveAttachedObject(int value) {
    // The wrapped index is valid for the list as it is now. The list may shorten later, so readers
    // still check the range.
    tc.activeAttachedObject = WrapVariantIndex(value, tc.attachedObjects.size());
    ActiveAttachedObjectChanged();
}

void VehicleHitch::ActiveAttachedObjectChanged() {
    if (!tc.attachedObjects.empty() && tc.activeAttachedObject >= 0 &&
        tc.activeAttachedObject < static_cast<int>(tc.attachedObjects.size())) {
        HitchedImplement* ic =
            ImplementOfObject(tc.attachedObjects[static_cast<size_t>(tc.activeAttachedObject)].get());
        // An implement with a load bar shows it and refreshes its fill, and the return keeps the
        // code below from hiding it again.
        if (ic && ic->ShowsLoadBar()) {
            if (Hud()) Hud()->FillVolumeBarShowHide(true);
            ic->FillUnitChanged();
            return;
        }
    }
    // Reached when the active object has no load bar or there is none. A harvester's bar is left
    // as it stands, and a vehicle nobody has entered does not touch the HUD.
    if (tc.vehicleType != VehicleType::CombineHarvester && tc.isEntered && Hud())
        Hud()->FillVolumeBarShowHide(false);
}
