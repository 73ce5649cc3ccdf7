#include "game/vehicles/AttacherJoint.h"

#include "game/specializations/ObjectTags.h"
#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/HitchJoints.h"
#include "game/vehicles/HitchedImplement.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <span>

using engine::GameObject;
using engine::Handle;
using engine::Vector3;

namespace {

// The object a hitch point belongs to: everything from its root down.
GameObject* RootObject(GameObject* o) {
    return o ? o->transform()->root()->gameObject() : nullptr;
}

template <class T> T* InRootHierarchy(GameObject* o) {
    GameObject* root = RootObject(o);
    return root ? root->GetComponentInChildren<T>() : nullptr;
}

void DropDestroyed(std::vector<Handle<GameObject>>& list) {
    std::erase_if(list, [](const Handle<GameObject>& h) { return !h; });
}

} // namespace

void AttacherJoint::Start() {
    if (GameObject* canvas = GameObject::Find(WellKnownNames::canvas))
        gameController.Reset(canvas->GetComponent<VehicleHud>());
    attachRoutine = CheckForAttach();
    if (attachOnLoad && readyObjectToAttach) {
        Attach();
        // A restored chain that did not couple (wrong tag, no trailer body) searches like any other;
        // otherwise this hitch would stay deaf until the next detach.
        if (attachOnLoad) StartRoutine(attachRoutine);
    } else {
        StartRoutine(attachRoutine);
    }
}

void AttacherJoint::OnPreLoad() {
    attachOnLoad = true;
}

bool AttacherJoint::IsOwnPart(const GameObject* o) const {
    return o && o->IsChildOf(transform()->root());
}

bool AttacherJoint::InDrivenChain() const {
    VehicleHud* hud = gameController.get();
    TractorController* driven = hud ? hud->ActiveTractor() : nullptr;
    GameObject* own = inputAttacherJoint ? inputAttacherJoint->gameObject() : nullptr;
    if (!driven || !own) return false;
    const auto& chain = driven->attachedObjects;
    return std::any_of(chain.begin(), chain.end(),
                       [own](const Handle<GameObject>& h) { return h.get() == own; });
}

const MethodDelegate& AttacherJoint::AttachOperation() {
    if (!attachOperation) attachOperation = MethodDelegate(this, &AttacherJoint::Attach);
    return attachOperation;
}

void AttacherJoint::Offer(GameObject* hitchPoint) {
    readyObjectToAttach.Reset(hitchPoint);
    VehicleHud* hud = gameController.get();
    if (hud && !(hud->AttachDelegate() == AttachOperation())) hud->SetAttachDelegate(AttachOperation());
}

void AttacherJoint::Withdraw() {
    if (VehicleHud* hud = gameController.get()) hud->DelegateCheck(AttachOperation(), false);
    readyObjectToAttach.Reset();
}

engine::Routine AttacherJoint::CheckForAttach() {
    for (;;) {
        SearchForAttach();
        co_await engine::WaitSeconds{kSearchInterval};
    }
}

void AttacherJoint::SearchForAttach() {
    engine::Transform* hitch = attacherJoint.get();
    auto* own = GetComponent<HitchedImplement>();
    // Only an object that something pulls looks behind itself; standing alone it cannot be driven to
    // a trailer anyway.
    if (!hitch || !own || !own->IsAttached()) return;

    // Hitch points are usually trigger volumes, so the query takes every collider in reach; the buffer
    // keeps a search that runs all the time a chain is driven free of allocations.
    if (searchHits.empty()) searchHits.resize(kSearchCapacity);
    const int n = engine::Physics::OverlapSphereNonAlloc(hitch->position(), kSearchRadius, searchHits.data(),
                                                         kSearchCapacity, engine::Physics::AllLayers, true);
    const std::span<engine::Collider* const> found(searchHits.data(), static_cast<size_t>(n));
    // A trailer already coupled (behind this hitch or elsewhere) is not offered again.
    auto isTrailer = [this](engine::Collider* c) {
        if (!c->CompareTag(ObjectTags::trailer) || IsOwnPart(c->gameObject())) return false;
        const HitchedImplement* ic = InRootHierarchy<HitchedImplement>(c->gameObject());
        return !(ic && ic->IsAttached());
    };
    if (std::none_of(found.begin(), found.end(), isTrailer)) {
        Withdraw();
        return;
    }
    // Every trailer in reach replaces the one before: the last in query order stays offered.
    for (engine::Collider* c : found)
        if (isTrailer(c) && InDrivenChain()) Offer(c->gameObject());
}

void AttacherJoint::Attach() {
    GameObject* ready = readyObjectToAttach.get();
    if (!ready) {
        // Called after what hung here was unhitched: forget it, or a later chain check would pull the
        // trailers still coupled behind it into this hitch's list.
        attachedObject.Reset();
        if (attachRoutine.valid()) StartRoutine(attachRoutine);
        return;
    }
    if (!attacherJoint || ready->tag() != attacherJoint->gameObject()->tag()) return;

    // The hitch point's grandparent is the trailer's body, and the trailer's root carries its
    // controller. A hitch point missing either is content we cannot couple; the search goes on.
    engine::Transform* parent = ready->parent();
    GameObject* trailerBody = parent && parent->parent() ? parent->parent()->gameObject() : nullptr;
    HitchedImplement* trailer = InRootHierarchy<HitchedImplement>(trailerBody);
    if (!trailerBody || !trailerBody->GetComponent<engine::Rigidbody>() || !trailer) {
        engine::Log::WarnOnce(
            "AttacherJoint.uncoupleable",
            engine::Str("AttacherJoint: hitch point '", ready->name(),
                        "' has no trailer body with a rigid body and an implement controller"));
        return;
    }

    StopRoutine(attachRoutine);
    auto* coupling = trailerBody->AddComponent<engine::ConfigurableJoint>();

    // The trailer is pulled by whatever pulls this object: the head of the chain, or nothing yet.
    HitchedImplement* self = InRootHierarchy<HitchedImplement>(gameObject());
    trailer->attachedJoint = self ? self->attachedJoint : Handle<GameObject>();
    trailer->IsAttachedJointChanged();

    ApplyDrawbarJoint(*coupling, GetComponent<engine::Rigidbody>(), ready->localPosition(),
                      ready->localPosition());
    trailer->MoveSupport();
    attachedObject.Reset(ready);

    // The driving vehicle lists every object of its chain; with no vehicle yet, this hitch keeps them.
    std::vector<Handle<GameObject>>* chain = &_attachedObjects;
    if (self && self->attachedJoint)
        if (auto* vehicle = self->attachedJoint->GetComponent<TractorController>())
            chain = &vehicle->attachedObjects;
    chain->push_back(attachedObject);
    AttacherJoint* behind = InRootHierarchy<AttacherJoint>(trailerBody);
    if (behind && behind != this && !behind->_attachedObjects.empty()) {
        chain->insert(chain->end(), behind->_attachedObjects.begin(), behind->_attachedObjects.end());
        DropDestroyed(*chain);
        behind->_attachedObjects.clear();
    }

    readyObjectToAttach.Reset();
    StartRoutine(SmoothAttach(Handle<engine::ConfigurableJoint>(coupling), attacherJoint));
    attachOnLoad = false;
}

engine::Routine AttacherJoint::SmoothAttach(Handle<engine::ConfigurableJoint> coupling,
                                            Handle<engine::Transform> target) {
    if (!coupling) co_return;
    const Vector3 start = coupling->connectedAnchor();
    float t = 0.0f;
    for (;;) {
        if (!coupling) co_return;
        if (t <= 1.0f) {
            t += 2.0f * engine::Time::deltaTime();
            coupling->SetAutoConfigureConnectedAnchor(false);
            const Vector3 goal = target ? transform()->InverseTransformPoint(target->position()) : start;
            coupling->SetConnectedAnchor(Vector3::Slerp(start, goal, t));
        }
        // Held until the detach removes the joint, so the routine ends with the coupling it blends.
        co_await engine::NextFrame{};
    }
}

void AttacherJoint::StackCheck() {
    AttacherJoint* behind = InRootHierarchy<AttacherJoint>(attachedObject.get());
    if (!behind || behind == this || behind->_attachedObjects.empty()) return;
    _attachedObjects.insert(_attachedObjects.end(), behind->_attachedObjects.begin(),
                            behind->_attachedObjects.end());
    DropDestroyed(_attachedObjects);
    behind->_attachedObjects.clear();
}
