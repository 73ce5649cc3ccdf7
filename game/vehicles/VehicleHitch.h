#pragma once
// Hitching of a driven vehicle: the search that offers a hitch point in reach to the attach button,
// coupling a trailer or trailed implement on the drawbar and a mounted implement or header on the rear
// hitch, the blends that bring a coupling into place, the vehicle's side of unhitching, and which
// hitched object the work controls act on. It owns the search routine, the attach offer, the joints of
// the mounted implements and the search's query buffer; the hitch points and the hitched-objects list
// (attachedObjects, readyObjectToAttach, activeAttachedObject) stay on the TractorController, where the
// scene controller and the rear hitches reach them.
#include "game/specializations/MethodDelegate.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

#include <vector>

namespace engine {
class Collider;
class ConfigurableJoint;
class GameObject;
} // namespace engine

class TractorController;
class VehicleHud;

class VehicleHitch {
public:
    struct Settings {
        float searchRadius = 1.0f;   // metres around the vehicle's hitch
        int searchCapacity = 64;     // colliders one search looks at, the first in creation order
        float searchInterval = 0.5f; // seconds between searches
        float blendRate = 2.0f;      // per second: a blend takes half a second
    };

    explicit VehicleHitch(TractorController& tc);
    VehicleHitch(TractorController& tc, Settings settings);

    // Hitches readyObjectToAttach; with none offered (or one already hitched) the vehicle's side of
    // unhitching the active object.
    void Attach();
    // The attach search: every searchInterval while entered, offers a hitch point in reach.
    engine::Routine CheckForAttach();
    // Blends a drawbar coupling's connected anchor onto attacherJoint over about half a second.
    engine::Routine SmoothAttach(engine::Handle<engine::ConfigurableJoint> joint,
                                 engine::Handle<engine::Transform> attacherJoint, bool isImplement);
    // Moves a kinematic mounted implement until inputAttacher sits on attacherJoint, then couples it.
    engine::Routine FixedSmoothAttach(engine::Handle<engine::ConfigurableJoint> joint,
                                      engine::Handle<engine::Transform> attacherJoint,
                                      engine::Handle<engine::Transform> inputAttacher, bool isImplement);
    // Wraps the index into the list, then ActiveAttachedObjectChanged().
    void SetActiveAttachedObject(int value);
    void ActiveAttachedObjectChanged();

    // Makes the search anew, not yet started.
    void CreateAttachSearch();
    // Starts (or resumes) the search; a search that ended while the vehicle was left is made anew.
    void StartAttachSearch();
    void StopAttachSearch();

    const engine::Routine& AttachRoutine() const { return attachRoutine; }
    // Joints of the implements mounted on the rear hitch, in attach order.
    const std::vector<engine::Handle<engine::ConfigurableJoint>>& BottomAttacherJoints() const {
        return bottomAttacherJoints;
    }
    const Settings& settings() const { return settings_; }
    // Tuning a vehicle may change from its template; read at each step.
    Settings& settings() { return settings_; }

private:
    // The attach offer of this vehicle, as the scene controller stores it; made once.
    const MethodDelegate& AttachOperation();
    // Takes the offer back if it is still this vehicle's.
    void WithdrawOffer();
    void Offer(engine::GameObject* hitchPoint);
    // One pass of the attach search.
    void SearchForAttach();
    // The coupling every hitch starts with: the hitch point joins the list, a joint goes on its body,
    // and the implement learns which vehicle heads its chain.
    engine::ConfigurableJoint* CoupleHitchPoint(engine::GameObject* hitchPoint);
    // Hands the objects a rear hitch of `object` keeps chained behind it over to this vehicle's list.
    void TakeOverChain(engine::GameObject* object);
    VehicleHud* Hud() const;

    TractorController& tc;
    Settings settings_;

    engine::Routine attachRoutine;
    std::vector<engine::Handle<engine::ConfigurableJoint>> bottomAttacherJoints;
    MethodDelegate attachOperation;
    std::vector<engine::Collider*> searchHits; // the search's query buffer, sized once
};
