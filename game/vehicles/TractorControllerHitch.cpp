// Hitching: the search that offers a hitch point in reach to the attach button, coupling a trailer on
// the drawbar or an implement or header on the rear hitch, the blends that bring the coupling into
// place, the vehicle's side of unhitching, and which hitched object the work controls act on.
#include "game/vehicles/TractorController.h"

#include "game/configurations/VariantIndex.h"
#include "game/specializations/ObjectTags.h"
#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/AttacherJoint.h"
#include "game/vehicles/HitchJoints.h"
#include "game/vehicles/HitchedImplement.h"
#include "game/vehicles/TopArmController.h"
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

constexpr float kSearchRadius = 1.0f;
constexpr int kSearchCapacity = 64;        // colliders one search looks at, the first in creation order
constexpr float kSearchInterval = 0.5f;    // seconds
constexpr float kBlendRate = 2.0f;         // per second: a blend takes half a second
constexpr float kHeaderRaiseSpeed = 30.0f; // degrees per second of frame time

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

bool IsMountedTag(const GameObject* o) {
    return o->CompareTag(ObjectTags::implement) || o->CompareTag(ObjectTags::cutter);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Attach search

const MethodDelegate& TractorController::AttachOperation() {
    if (!attachOperation) attachOperation = MethodDelegate(this, &TractorController::Attach);
    return attachOperation;
}

void TractorController::WithdrawOffer() {
    if (gameController) gameController->DelegateCheck(AttachOperation(), false);
}

void TractorController::Offer(GameObject* hitchPoint) {
    readyObjectToAttach.Reset(hitchPoint);
    // An offer that stands is not written again: copying the action allocates.
    if (gameController && !(gameController->AttachDelegate() == AttachOperation()))
        gameController->SetAttachDelegate(AttachOperation());
}

engine::Routine TractorController::CheckForAttach() {
    for (;;) {
        if (!isEntered) co_return;
        SearchForAttach();
        co_await engine::WaitSeconds{kSearchInterval};
    }
}

void TractorController::StartAttachSearch() {
    if (!attachRoutine.valid() || attachRoutine.IsDone()) attachRoutine = CheckForAttach();
    StartRoutine(attachRoutine);
}

void TractorController::SearchForAttach() {
    auto listed = [this](const GameObject* o) {
        return std::any_of(attachedObjects.begin(), attachedObjects.end(),
                           [o](const Handle<GameObject>& h) { return h.get() == o; });
    };
    // Hitch points are usually trigger volumes, so the query takes every collider in reach. The buffer
    // keeps a search that runs all the time a vehicle is driven free of allocations.
    if (searchHits.empty()) searchHits.resize(kSearchCapacity);
    auto query = [this](Vector3 centre) {
        const int n = engine::Physics::OverlapSphereNonAlloc(centre, kSearchRadius, searchHits.data(),
                                                             static_cast<int>(searchHits.size()),
                                                             engine::Physics::AllLayers, true);
        return std::span<engine::Collider* const>(searchHits.data(), static_cast<size_t>(n));
    };

    if (vehicleType == VehicleType::CombineHarvester) {
        const auto found = query(attacherJointBack ? attacherJointBack->position() : Vector3::zero());
        if (std::none_of(found.begin(), found.end(),
                         [](engine::Collider* c) { return c->CompareTag(ObjectTags::cutter); })) {
            WithdrawOffer();
            return;
        }
        for (engine::Collider* c : found) {
            GameObject* o = c->gameObject();
            if (o->CompareTag(ObjectTags::cutter) && !listed(o) && attacherJointBack) {
                Offer(o);
                return;
            }
            WithdrawOffer();
        }
        return;
    }
    if (vehicleType != VehicleType::Tractor) return;

    Vector3 centre = Vector3::zero();
    if (attacherJointLow)
        centre = attacherJointLow->position();
    else if (attacherJointBack)
        centre = attacherJointBack->position();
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
        const bool free = !(ic && ic->IsAttached());
        const bool drawbar = (o->CompareTag(ObjectTags::trailer) || o->CompareTag(ObjectTags::trailerLow)) && free;
        const bool mounted = o->CompareTag(ObjectTags::implement) && !listed(o) && attacherJointBack && free;
        if (drawbar || mounted) {
            Offer(o);
            return;
        }
        WithdrawOffer();
    }
}

// ---------------------------------------------------------------------------------------------------
// Attach and detach

ConfigurableJoint* TractorController::CoupleHitchPoint(GameObject* hitchPoint) {
    Transform* frame = hitchPoint->parent();
    Transform* bodyNode = frame ? frame->parent() : nullptr;
    if (!bodyNode || !bodyNode->gameObject()->GetComponent<engine::Rigidbody>()) {
        engine::Log::WarnOnce(std::string("hitch point without a body: ") + hitchPoint->name(),
                              std::string("hitch point '") + hitchPoint->name() +
                                  "' has no rigid body two levels up; not hitched");
        return nullptr;
    }
    attachedObjects.emplace_back(hitchPoint);
    GameObject* body = bodyNode->gameObject();
    auto* joint = body->AddComponent<ConfigurableJoint>();
    if (HitchedImplement* ic = ImplementOfObject(body)) ic->SetAttachedJoint(gameObject());
    return joint;
}

void TractorController::TakeOverChain(GameObject* object) {
    Transform* root = object->root();
    AttacherJoint* rear = root ? root->gameObject()->GetComponentInChildren<AttacherJoint>() : nullptr;
    if (!rear) return;
    for (const Handle<GameObject>& o : rear->_attachedObjects)
        attachedObjects.push_back(o);
    rear->_attachedObjects.clear();
}

void TractorController::RaiseHeaderMount(float minHeight) {
    if (!BottomArmBack || !attacherJointBack) return;
    const float step = kHeaderRaiseSpeed * Time::deltaTime();
    // The arm may reach its stop (or a paused frame give no step at all) before the mount is high
    // enough: the raise ends there instead of repeating for ever.
    while (transform()->InverseTransformPoint(attacherJointBack->position()).y <= minHeight) {
        const float next = Mathf::Clamp(rotationAmount - step, bottomArmMinRot, bottomArmMaxRot);
        if (next == rotationAmount) break;
        rotationAmount = next;
        BottomArmBack->SetLocalEulerAngles({rotationAmount, 0.0f, 0.0f});
    }
}

void TractorController::Attach() {
    GameObject* ready = readyObjectToAttach.get();
    const bool alreadyListed =
        ready && std::any_of(attachedObjects.begin(), attachedObjects.end(),
                             [ready](const Handle<GameObject>& h) { return h.get() == ready; });

    if (!ready || alreadyListed) {
        // Unhitching: the caller destroys the joint and shortens the list after this.
        const bool inRange =
            activeAttachedObject >= 0 && activeAttachedObject < static_cast<int>(attachedObjects.size());
        GameObject* active =
            inRange ? attachedObjects[static_cast<size_t>(activeAttachedObject)].get() : nullptr;
        if (active && IsMountedTag(active)) {
            ResetBottomArmBack();
            HitchedImplement* ic = ImplementAbove(active);
            // Only a connected top link is released: one pressed off before the blend connected it
            // would otherwise be connected to the tractor itself, and every later toggle inverted.
            if (topArm && topArm->targetTransform.get() && ic && ic->topArm) topArm->AssignTargetPart(transform());
            const auto k = static_cast<size_t>(activeAttachedObject);
            if (k < bottomAttacherJoints.size()) {
                if (ConfigurableJoint* joint = bottomAttacherJoints[k].get())
                    if (auto* rb = joint->GetComponentInParent<engine::Rigidbody>())
                        rb->SetIsKinematic(false);
                bottomAttacherJoints.erase(bottomAttacherJoints.begin() + static_cast<std::ptrdiff_t>(k));
            }
        } else if (active && ImplementOfObject(active)) {
            maxMagnitude = saveMaxMagnitude;
        }
        StartAttachSearch();
    } else if (ready->CompareTag(ObjectTags::trailer) || ready->CompareTag(ObjectTags::trailerLow)) {
        HitchedImplement* ic = ImplementOfObject(ready);
        if (!ic) return; // not a hitchable trailer: the search keeps offering it
        ConfigurableJoint* joint = CoupleHitchPoint(ready);
        if (!joint) return;
        Transform* body = joint->transform();
        const bool trailer =
            ic->vehicleType == VehicleType::Trailer || ic->vehicleType == VehicleType::BaleTrailer;
        if (trailer) {
            ApplyDrawbarJoint(*joint, MainBody(), ready->localPosition(), ready->localPosition());
            StartRoutine(SmoothAttach(Handle<ConfigurableJoint>(joint), attacherJointLow, false));
            if (attachRoutine.valid()) StopRoutine(attachRoutine);
            ic->MoveSupport();
            TakeOverChain(ready);
        } else {
            ApplyDrawbarJoint(*joint, MainBody(), body->InverseTransformPoint(ready->position()),
                              ready->localPosition());
            HitchedImplement* own = ImplementAbove(ready);
            if (own) {
                own->MoveSupport();
                own->StopWork();
            }
            TakeOverChain(ready);
            StartRoutine(SmoothAttach(Handle<ConfigurableJoint>(joint), attacherJointLow, false));
            if (attachRoutine.valid()) StopRoutine(attachRoutine);
            if (topArm && own && own->topArm) topArm->AssignTargetPart(own->topArm.get());
        }
        readyObjectToAttach.Reset(nullptr);
    } else if ((ready->CompareTag(ObjectTags::implement) || ready->CompareTag(ObjectTags::cutter)) &&
               attacherJointBack) {
        const bool header = ready->CompareTag(ObjectTags::cutter);
        ConfigurableJoint* joint = CoupleHitchPoint(ready);
        if (!joint) return;
        ApplyThreePointJoint(*joint, header ? Vector3(-1, 0, 0) : Vector3(1, 0, 0));
        if (header) {
            HitchedImplement* onBody = ImplementAbove(joint->gameObject());
            RaiseHeaderMount(onBody ? onBody->minHeight : 0.0f);
        }
        if (auto* rb = joint->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(true);
        StartRoutine(FixedSmoothAttach(Handle<ConfigurableJoint>(joint), attacherJointBack,
                                       Handle<Transform>(ready), true));
        if (HitchedImplement* own = ImplementAbove(ready)) {
            own->MoveSupport();
            own->StopWork();
        }
        if (attachRoutine.valid()) StopRoutine(attachRoutine);
        bottomAttacherJoints.emplace_back(joint);
        readyObjectToAttach.Reset(nullptr);
    }
    // Any other tag: nothing is hitched, but the HUD and the sound still follow the press.

    if (gameController && !attachedObjects.empty()) {
        const bool inRange =
            activeAttachedObject >= 0 && activeAttachedObject < static_cast<int>(attachedObjects.size());
        GameObject* active =
            inRange ? attachedObjects[static_cast<size_t>(activeAttachedObject)].get() : nullptr;
        if (HitchedImplement* ic = ImplementOfObject(active)) {
            gameController->UpdateSeedIcon(ic->cropType);
            gameController->SetWorkButtonChecked(ic->isActive);
            gameController->UpdateWorkIcon();
        }
    }
    if (gameController && attacherJointLow) gameController->PlayAttachSound(attacherJointLow->position());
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

engine::Routine TractorController::SmoothAttach(Handle<ConfigurableJoint> joint,
                                                Handle<Transform> attacherJoint, bool isImplement) {
    if (!joint) co_return;
    const Vector3 start = joint->connectedAnchor();
    float t = 0.0f;
    while (t <= 1.0f) {
        if (!joint) co_return;
        t += kBlendRate * Time::deltaTime();
        joint->SetAutoConfigureConnectedAnchor(false);
        const Vector3 target =
            attacherJoint ? transform()->InverseTransformPoint(attacherJoint->position()) : start;
        joint->SetConnectedAnchor(Vector3::Slerp(start, target, t));
        co_await engine::NextFrame{};
    }
    if (!joint) co_return;
    if (isImplement) {
        ConnectTopLink(topArm.get(), joint->gameObject());
        updateJoints = true;
    }
}

engine::Routine TractorController::FixedSmoothAttach(Handle<ConfigurableJoint> joint,
                                                     Handle<Transform> attacherJoint,
                                                     Handle<Transform> inputAttacher, bool isImplement) {
    if (!joint) co_return;
    Transform* body = joint->transform();
    const Vector3 startPosition = body->position();
    const Quaternion startRotation = body->rotation();
    float t = 0.0f;
    for (;;) {
        if (!joint || !attacherJoint || !inputAttacher) co_return;
        t += kBlendRate * Time::deltaTime();
        const float k = std::min(t, 1.0f);
        const Vector3 target = body->position() + (attacherJoint->position() - inputAttacher->position());
        body->SetPosition(startPosition + (target - startPosition) * k);
        const Quaternion turn = attacherJoint->rotation() * Quaternion::Inverse(inputAttacher->rotation());
        body->SetRotation(Quaternion::Lerp(startRotation, turn * body->rotation(), k));
        if (t > 1.0f) break;
        co_await engine::NextFrame{};
    }
    // The last correction turns first and moves after, so that the turn about the body's origin cannot
    // shift the hitch point off the arm end again.
    body->SetRotation(attacherJoint->rotation() * Quaternion::Inverse(inputAttacher->rotation()) *
                      body->rotation());
    body->SetPosition(body->position() + (attacherJoint->position() - inputAttacher->position()));
    joint->SetConnectedBody(MainBody());
    joint->SetAnchor(inputAttacher->localPosition());
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedAnchor(transform()->InverseTransformPoint(attacherJoint->position()));
    if (auto* rb = joint->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(false);
    if (isImplement) {
        ConnectTopLink(topArm.get(), joint->gameObject());
        updateJoints = true;
    }
}

// ---------------------------------------------------------------------------------------------------
// Active hitched object, restore, arm reset

void TractorController::SetActiveAttachedObject(int value) {
    activeAttachedObject = WrapVariantIndex(value, attachedObjects.size());
    ActiveAttachedObjectChanged();
}

void TractorController::ActiveAttachedObjectChanged() {
    if (!attachedObjects.empty() && activeAttachedObject >= 0 &&
        activeAttachedObject < static_cast<int>(attachedObjects.size())) {
        HitchedImplement* ic =
            ImplementOfObject(attachedObjects[static_cast<size_t>(activeAttachedObject)].get());
        if (ic && ic->vehicleType == VehicleType::Trailer) {
            if (gameController) gameController->FillVolumeBarShowHide(true);
            ic->FillUnitChanged();
            return;
        }
    }
    if (vehicleType != VehicleType::CombineHarvester && isEntered && gameController)
        gameController->FillVolumeBarShowHide(false);
}

void TractorController::OnPreLoad() {
    if (GameObject* canvas = GameObject::Find(WellKnownNames::canvas))
        gameController.Reset(canvas->GetComponent<VehicleHud>());
    attachRoutine = CheckForAttach();
    bottomArmMinRot = std::min(BottomBackMinRot, BottomBackMaxRot);
    bottomArmMaxRot = std::max(BottomBackMinRot, BottomBackMaxRot);
    if (BottomArmBack) {
        BottomBackStartRot = BottomArmBack->localRotation();
        rotationAmount = Mathf::WrapAngle180(BottomArmBack->localEulerAngles().x);
    }
}

void TractorController::ResetBottomArmBack() {
    updateJoints = false;
    backBottomArmLower = false;
    if (BottomArmBack) {
        BottomArmBack->SetLocalRotation(BottomBackStartRot);
        rotationAmount = Mathf::WrapAngle180(BottomArmBack->localEulerAngles().x);
    }
    maxMagnitude = saveMaxMagnitude;
}
