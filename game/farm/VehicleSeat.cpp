/*
 * Turns input into movement for the walking or the driving state and switches between the two. The
 * walking frame feeds the character and ends by looking for the nearest vehicle, which
 * EnterTractor then takes as its target. While driving, the slider handlers start and stop the
 * spring-back that DrivingFrame carries out. Getting in destroys the character and getting out
 * makes a new one, so the character handle is tested before each use.
 */
#include "game/farm/VehicleSeat.h"

#include "game/farm/GameController.h"
#include "game/farm/PlayerController.h"
#include "game/specializations/ObjectTags.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"

#include <limits>

using engine::Mathf;

namespace {

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

} // namespace

void VehicleSeat::WalkingFrame() {
    PlayerController* character = hub_.playerController.get();
    if (character) {
        if (engine::Joystick* stick = hub_.playerMoveJoyStick.get()) {
            character->SetVerticalInput(stick->Vertical());
            character->SetHorizontalInput(stick->Horizontal());
        }
        // Look with the first finger that is not on a control; at most one turn per frame.
        const int touches = engine::Input::touchCount();
        // A lone finger on a control does not look. With two or more, the second is tried when the
        // first is on a control, so one thumb can hold the joystick while the other finger looks;
        // a third is not considered.
        if (touches == 1) {
            engine::Touch t0 = engine::Input::GetTouch(0);
            if (!engine::UISystem::IsPointerOverUI(t0.fingerId)) character->RotateCam(t0);
        } else if (touches >= 2) {
            engine::Touch t0 = engine::Input::GetTouch(0);
            if (engine::UISystem::IsPointerOverUI(t0.fingerId)) {
                engine::Touch t1 = engine::Input::GetTouch(1);
                if (!engine::UISystem::IsPointerOverUI(t1.fingerId)) character->RotateCam(t1);
            } else {
                character->RotateCam(t0);
            }
        }
    }
    // Called even without a character: it then clears the target and hides the enter button.
    VehicleFinder();
}

void VehicleSeat::DrivingFrame(TractorController& vehicle) {
    const float dt = engine::Time::deltaTime();

    engine::Slider* accelerate = hub_.accelerateSlider.get();
    if (hub_.resetAccelerate && accelerate) {
        float v = accelerate->value();
        // Each frame takes off a share of what is left: from 0.5, at rate 2 and a 0.02 s frame,
        // the share is 0.04 and the slider goes to 0.48. The clamp keeps a very long frame from
        // carrying it past 0 to the other side.
        v = v + (0.0f - v) * Mathf::Clamp01(settings.accelerateSpringRate * dt);
        // Shrinking by a share only creeps towards 0, so without the snap the spring could go on
        // for a very long time.
        if (Mathf::Abs(v) < settings.snapToZero) {
            v = 0.0f;
            hub_.resetAccelerate = false;
        }
        accelerate->SetValue(v);
    }

    engine::Slider* steering = hub_.steeringSlider.get();
    if (hub_.resetSteering && steering) {
        const float v = steering->value();
        steering->SetValue(v + (0.0f - v) * Mathf::Clamp01(settings.steeringSpringRate * dt));
        if (Mathf::Abs(steering->value()) < settings.snapToZero) {
            steering->SetValue(0.0f);
            hub_.resetSteering = false;
        }
    }

    if (steering) {
        // The vehicle's steering follows the slider with a delay, whether a finger holds it or it
        // springs back. With the slider at 1, rate 4 and 0.02 s frames, the input goes 0, 0.08,
        // 0.154 and so on.
        hub_.horizontal = steering->value();
        const float h = vehicle.HorizontalInput();
        vehicle.SetHorizontalInput(h + (hub_.horizontal - h) * Mathf::Clamp01(settings.steeringLagRate * dt));
    }
}

void VehicleSeat::AccelerateSlider() {
    engine::Slider* accelerate = hub_.accelerateSlider.get();
    TractorController* vehicle = hub_.ActiveVehicle();
    if (!accelerate || !vehicle) return;
    // With a gain of 5, a slider at -0.2 gives the vehicle a full -1; forward values pass
    // unchanged.
    const float v = accelerate->value();
    // The reverse side of the slider is short; its travel is amplified so reversing is not a crawl.
    vehicle->SetVerticalInput(v > 0.0f ? v : v * settings.reverseGain);
}

void VehicleSeat::AccelerateSliderDown() {
    // Stops the spring while a finger is down, or DrivingFrame would pull the slider out from
    // under it.
    hub_.resetAccelerate = false;
}

void VehicleSeat::AccelerateSliderUp() {
    // Let go at full forward, the slider stays there: a cruise hold without keeping a finger down.
    engine::Slider* accelerate = hub_.accelerateSlider.get();
    // The comparison is exact: a slider let go at 0.99 springs back.
    if (accelerate && accelerate->value() != 1.0f) hub_.resetAccelerate = true;
}

void VehicleSeat::SteerSliderDown() {
    hub_.resetSteering = false;
}

void VehicleSeat::SteerSliderUp() {
    hub_.resetSteering = true;
}

void VehicleSeat::ResetDrivingSliders() {
    hub_.attachDelegate = nullptr;
    ZeroDrivingSliders();
}

void VehicleSeat::ZeroDrivingSliders() {
    hub_.resetAccelerate = false;
    if (engine::Slider* accelerate = hub_.accelerateSlider.get()) accelerate->SetValue(0.0f);
    if (engine::Slider* steering = hub_.steeringSlider.get()) steering->SetValue(0.0f);
}

void VehicleSeat::ChangeTractor() {
    if (hub_.tractorController.empty()) return;
    const int32_t count = static_cast<int32_t>(hub_.tractorController.size());
    // From foot this takes the first vehicle of the list, however far away it is; EnterTractor is
    // the way into the nearest one.
    if (hub_.isWalking) {
        StartDriving(0);
        return;
    }
    // With three vehicles, 2 wraps to 0 and the one to leave works out as 2 again. With a single
    // vehicle both numbers are 0, so it is left and entered again.
    int32_t n = hub_.activeVehicleNumber + 1;
    if (n >= count) n = 0;
    hub_.activeVehicleNumber = n;
    const int32_t previous = n == 0 ? count - 1 : n - 1;
    if (TractorController* old = hub_.tractorController[static_cast<size_t>(previous)].get())
        old->ExitTractor();
    // Withdrawn between leaving and entering, so an offer made while the new vehicle is entered
    // survives. ZeroDrivingSliders leaves it alone, where ResetDrivingSliders would drop it.
    hub_.attachDelegate = nullptr;
    if (TractorController* vehicle = hub_.ActiveVehicle()) vehicle->EnterTractor();
    ZeroDrivingSliders();
    hub_.UpdateImplementIndexText();
}

void VehicleSeat::ChangeCamerButton() {
    if (TractorController* vehicle = hub_.ActiveVehicle()) vehicle->ChangeCamera();
}

void VehicleSeat::PlayerJump() {
    if (PlayerController* character = hub_.playerController.get()) character->Jump();
}

void VehicleSeat::PlayerFlasLight() {
    if (PlayerController* character = hub_.playerController.get()) character->FlasLightOnOff();
}

void VehicleSeat::EnterTractor() {
    engine::GameObject* target = hub_.closestTractor.get();
    if (!target) return;
    // Only listed vehicles can be driven; a tagged object the list does not know is left alone.
    int32_t index = -1;
    // The active vehicle is kept as a list index, so the object found has to be turned into one.
    // It matches only when the controller sits on the very object that carried the tagged
    // collider.
    for (size_t i = 0; i < hub_.tractorController.size(); ++i) {
        TractorController* c = hub_.tractorController[i].get();
        if (c && c->gameObject() == target) {
            index = static_cast<int32_t>(i);
            break;
        }
    }
    if (index < 0) return;
    StartDriving(index);
    ResetDrivingSliders();
}

void VehicleSeat::StartDriving(int32_t index) {
    hub_.isWalking = false;
    // Set before ActiveVehicle is asked, so that it answers with the vehicle being entered.
    hub_.activeVehicleNumber = index;
    if (TractorController* vehicle = hub_.ActiveVehicle()) vehicle->EnterTractor();
    // The whole character object goes, its camera child included; ExitTractor builds a fresh one
    // from the player template.
    if (PlayerController* character = hub_.playerController.get()) engine::Destroy(character->gameObject());
    SetShown(hub_.vehicleControlPanel, true);
    SetShown(hub_.playerControlPanel, false);
    hub_.UpdateImplementIndexText();
    SetShown(hub_.enterTractorButton, false);
    SetShown(hub_.exitTractorButton, true);
}

void VehicleSeat::ExitTractor() {
    TractorController* vehicle = hub_.ActiveVehicle();
    if (hub_.isWalking || !vehicle) return;
    hub_.isWalking = true;

    // A vehicle without an exit point puts the player at its own origin, with no turn.
    engine::Vector3 position = vehicle->transform()->position();
    engine::Quaternion heading = engine::Quaternion::identity();
    if (engine::Transform* exit = vehicle->exitPoint.get()) {
        position = exit->position();
        // Keep only the turn about the vertical axis: a vehicle parked on a slope must not tilt the player.
        engine::Quaternion q = exit->rotation();
        // Dropping x and z and normalising leaves the turn about the vertical. A pure 10 degree
        // pitch, about (0.087, 0, 0, 0.996), becomes the identity, while a pure turn of 90 degrees
        // comes through unchanged.
        heading = engine::Quaternion(0.0f, q.y, 0.0f, q.w).normalized();
    }
    engine::GameObject* character = engine::Instantiate(hub_.player, position, heading);
    // If no character could be made the handle is left empty, which the walking code tolerates.
    hub_.playerController.Reset(character ? character->GetComponentInChildren<PlayerController>(true)
                                          : nullptr);

    vehicle->ExitTractor();
    SetShown(hub_.vehicleControlPanel, false);
    SetShown(hub_.playerControlPanel, true);
    ResetDrivingSliders();
    // Shown for now; the next walking frame's search hides it again if no vehicle is in reach.
    SetShown(hub_.enterTractorButton, true);
    SetShown(hub_.exitTractorButton, false);
}

void VehicleSeat::OnIsNightChanged(bool value) {
    // Parked vehicles get no lamp change from here, since the active number still names the last
    // one driven.
    if (hub_.isWalking) return;
    if (TractorController* vehicle = hub_.ActiveVehicle()) vehicle->TurnONOFFLights(value);
}

void VehicleSeat::CheckTractorChangeButton() {
    const bool any = !hub_.tractorController.empty();
    SetShown(hub_.changeTractorButton, any);
    SetShown(hub_.tractorChangeButton, any);
}

void VehicleSeat::VehicleFinder() {
    // Runs every walking frame, so it searches only the layers vehicles sit on (their own, and Default
    // for one built without a layer), never the terrain's heightfield, into a buffer on the stack. A
    // tractor brings a handful of colliders: the buffer holds everything within reach in the yard.
    constexpr int kCapacity = 64;
    constexpr uint32_t kVehicleLayers = (1u << engine::Layers::Vehicle) | (1u << engine::Layers::Default);
    PlayerController* character = hub_.playerController.get();
    // Cleared first, so a vehicle the player has walked away from cannot be entered from a
    // distance.
    hub_.closestTractor.Reset();
    if (character) {
        const engine::Vector3 from = character->transform()->position();
        engine::Collider* found[kCapacity];
        const int count = engine::Physics::OverlapSphereNonAlloc(from, settings.vehicleSearchRadius, found,
                                                                 kCapacity, kVehicleLayers);
        float best = std::numeric_limits<float>::max();
        for (int i = 0; i < count; ++i) {
            engine::Collider* collider = found[i];
            if (!collider->CompareTag(ObjectTags::tractor)) continue;
            // Measured to the origin of the collider's object, not to its nearest surface; on a
            // tie the collider found first stays.
            const float distance = engine::Vector3::Distance(from, collider->transform()->position());
            if (distance < best) {
                best = distance;
                hub_.closestTractor.Reset(collider->gameObject());
            }
        }
    }
    SetShown(hub_.enterTractorButton, static_cast<bool>(hub_.closestTractor));
}
