// The work controls: the attach, index, work and change-seed buttons that act on what the driven
// vehicle has hitched, and the pass after every driving frame that decides which of them show.
//
// A vehicle's hitched objects are its list of hitch points, the directly hitched one first and then
// every object chained behind it through rear hitches. An object's implement and rear hitch sit
// anywhere under that hitch point's root.
#include "game/farm/WorkButtons.h"

#include "game/farm/GameController.h"

#include "game/fields/ImplementController.h"
#include "game/specializations/ObjectTags.h"
#include "game/vehicles/AttacherJoint.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <vector>

using engine::GameObject;
using engine::Handle;

namespace {

template <class T> T* InRootHierarchy(GameObject* hitchPoint) {
    if (!hitchPoint) return nullptr;
    return hitchPoint->transform()->root()->gameObject()->GetComponentInChildren<T>();
}

ImplementController* ImplementOf(GameObject* hitchPoint) {
    return InRootHierarchy<ImplementController>(hitchPoint);
}
AttacherJoint* RearHitchOf(GameObject* hitchPoint) {
    return InRootHierarchy<AttacherJoint>(hitchPoint);
}

GameObject* HitchedAt(const TractorController& vehicle, int index) {
    const auto& list = vehicle.attachedObjects;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

void SetShown(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

// A detach press must never hitch: a hitch search that withdrew its offer keeps the hitch point it
// last found, and Attach() with a ready point couples it, however far it has moved away since.
void DetachCall(AttacherJoint* rear) {
    if (!rear) return;
    rear->readyObjectToAttach.Reset();
    rear->Attach();
}

} // namespace

void WorkButtons::VisibilityPass() {
    TractorController* vehicle = hub_.ActiveVehicle();
    if (!vehicle) return;
    const bool offered = hub_.attachDelegate.IsSet();
    const size_t hitched = vehicle->attachedObjects.size();
    // With nothing hitched there is nothing to work, choose or sow: a work button left over from the
    // vehicle driven before (or from what was just unhitched) would only flip its icon.
    if (!offered && hitched == 0) {
        SetShown(hub_.attachButton, false);
        SetShown(hub_.indexButton, false);
        SetShown(hub_.workButton, false);
        SetShown(hub_.changeSeedButton, false);
        return;
    }
    SetShown(hub_.attachButton, true);
    SetShown(hub_.indexButton, hitched > 1);
    if (GameObject* button = hub_.attachButton.get())
        if (auto* image = button->GetComponent<engine::Image>())
            image->SetColor(offered ? settings.attachColor : settings.detachColor);

    if (hitched > 0)
        if (ImplementController* ic = ImplementOf(HitchedAt(*vehicle, vehicle->ActiveAttachedObject()))) {
            // Whether it works or not, only a seeder or a planter has a seed to change: a button left
            // over from the object active before would step a seed nothing sows.
            SetShown(hub_.workButton, ic->CanWork);
            SetShown(hub_.changeSeedButton,
                     ic->vehicleType == VehicleType::Seeder || ic->vehicleType == VehicleType::Planter);
            return;
        }
    SetShown(hub_.workButton, false);
    SetShown(hub_.changeSeedButton, false);
}

void WorkButtons::AttachButton() {
    TractorController* vehicle = hub_.ActiveVehicle();
    if (!vehicle) return;
    if (hub_.attachDelegate) {
        // A copy runs: hitching restarts searches, and one that offers at once replaces the stored
        // action while it would still be running.
        const MethodDelegate offer = hub_.attachDelegate;
        offer.Invoke();
        hub_.attachDelegate = nullptr;
        IndexButton();
    } else if (!vehicle->attachedObjects.empty()) {
        DetachActive(*vehicle);
    }
    ApplyLoadBarRule(*vehicle);
}

void WorkButtons::DetachActive(TractorController& vehicle) {
    auto& list = vehicle.attachedObjects;
    const int n = static_cast<int>(list.size());
    const int k = std::clamp(vehicle.ActiveAttachedObject(), 0, n - 1);
    GameObject* object = list[static_cast<size_t>(k)].get();

    ImplementController* ic = ImplementOf(object);
    if (ic) ic->MoveSupport();

    // What hangs behind k stays coupled to it and leaves with it.
    AttacherJoint* rear = RearHitchOf(object);
    if (rear) {
        for (int j = k + 1; j < static_cast<int>(list.size()); ++j)
            rear->_attachedObjects.push_back(list[static_cast<size_t>(j)]);
        // Those objects are no longer pulled by this vehicle either: k hands its own (now empty) tower
        // down its chain, so a parked chain neither paints the field nor reports to the HUD.
        if (ic && rear->_attachedObjects.size() > 0) ic->IsAttachedJointChanged();
    }

    if (k != 0) {
        if (rear && rear->_attachedObjects.empty()) DetachCall(rear);
        DetachCall(RearHitchOf(HitchedAt(vehicle, k - 1)));
        // The vehicle's own unhitch (k = 0) gives the motor's speed cap back; further down the chain
        // nothing would, and a trailed implement parked at work would leave the tractor held to its
        // working speed.
        if (ic && ic->isActive) vehicle.maxMagnitude = vehicle.SaveMaxMagnitude();
    } else {
        // The vehicle's own side of the unhitch; a stale ready point would be hitched instead.
        GameObject* ready = vehicle.readyObjectToAttach.get();
        if (ready && std::none_of(list.begin(), list.end(),
                                  [ready](const Handle<GameObject>& h) { return h.get() == ready; }))
            vehicle.readyObjectToAttach.Reset();
        vehicle.Attach();
    }

    hub_.workButtonChecked = false;
    hub_.UpdateWorkIcon();
    if (object)
        if (auto* joint = object->GetComponentInParent<engine::ConfigurableJoint>(true))
            engine::Destroy(joint);
    list.erase(list.begin() + k, list.begin() + std::min(n, static_cast<int>(list.size())));
    vehicle.SetActiveAttachedObject(list.empty() ? 0 : static_cast<int>(list.size()) - 1);
    hub_.UpdateImplementIndexText();
}

void WorkButtons::ApplyLoadBarRule(TractorController& vehicle) {
    if (vehicle.attachedObjects.empty()) {
        // A combine keeps the bar of its own tank.
        if (vehicle.vehicleType != VehicleType::CombineHarvester) hub_.FillVolumeBarShowHide(false);
        return;
    }
    ImplementController* ic = ImplementOf(HitchedAt(vehicle, vehicle.ActiveAttachedObject()));
    if (ic && ic->ShowsLoadBar()) hub_.FillVolumeBarShowHide(true);
}

void WorkButtons::IndexButton() {
    TractorController* vehicle = hub_.ActiveVehicle();
    if (!vehicle) return;
    // Past the last hitched object the setter wraps to the first.
    vehicle->SetActiveAttachedObject(vehicle->ActiveAttachedObject() + 1);
    hub_.UpdateImplementIndexText();
    // The work button now answers for the newly active object: checked while that one works.
    const ImplementController* ic = ImplementOf(HitchedAt(*vehicle, vehicle->ActiveAttachedObject()));
    hub_.workButtonChecked = ic && ic->isActive;
    hub_.UpdateWorkIcon();
}

void WorkButtons::WorkButton() {
    TractorController* vehicle = hub_.ActiveVehicle();
    if (!vehicle) return;
    hub_.workButtonChecked = !hub_.workButtonChecked;
    // A header is always the first hitched object, whichever object is active; a mounted implement
    // only counts while it is the active one.
    GameObject* first = HitchedAt(*vehicle, 0);
    const bool mounted =
        first && ((vehicle->ActiveAttachedObject() == 0 && first->CompareTag(ObjectTags::implement)) ||
                  first->CompareTag(ObjectTags::cutter));
    if (mounted)
        vehicle->LowerBackBottomArms();
    else
        vehicle->TrailedImplementStartStop();
    hub_.UpdateWorkIcon();
}

void WorkButtons::ChangeSeed() {
    TractorController* vehicle = hub_.ActiveVehicle();
    ImplementController* ic =
        vehicle ? ImplementOf(HitchedAt(*vehicle, vehicle->ActiveAttachedObject())) : nullptr;
    if (!ic) return;
    // The implement's own rule: a planter sows maize, anything else wheat, barley, wheat ...
    hub_.UpdateSeedIcon(ic->ChangeSeed());
}
