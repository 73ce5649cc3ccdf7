#pragma once
// What ends a mission: the vehicle the mission asks for, driven, with its centre inside a square marked
// on the ground. The first frame that holds runs the scene controller's mission-completed operation (the
// completion panel, time frozen) and brings the dialogue panel back with the closing texts; it never
// fires twice. Sits on the "Canvas" beside GameController, like the other scene-wide watchers.
//
// Being driven matters: a vehicle pushed or rolling into the area with nobody in it does not count, and
// neither does the farmer walking there.
//
// A ploughing goal instead counts the field-state texels of the marked area (a rectangle, halfSize
// across x and halfLength along z) that show the plough's red, a few times a second, and holds once
// that share of the area's field texels reaches `requiredShare`. The area is a few hundred texels, so a
// count costs next to nothing; the goal line then shows how far the ploughing has got.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace engine

class GameController;

enum class MissionGoalKind { DriveTo, PloughArea };

class MissionGoal : public engine::Component {
public:
    engine::Handle<engine::Transform> target;         // the area's centre (scene)
    float halfSize = 4.0f;                            // metres from the centre to the square's sides (x, z)
    int32_t vehicleNumber = -1;                       // the scene controller's vehicle that counts; -1: any
    engine::Handle<engine::GameObject> dialoguePanel; // shown again at the end (optional)
    bool completed = false;
    int32_t missionNumber = 0; // marked done in the settings on completion (0: none)

    MissionGoalKind kind = MissionGoalKind::DriveTo;
    float halfLength = 0.0f;       // PloughArea: metres from the centre along z (0: halfSize)
    float requiredShare = 0.6f;    // PloughArea: of the area's field texels
    int32_t countEveryFrames = 15; // PloughArea: how often the area is counted
    engine::Handle<engine::TextLabel> progressLabel; // the goal line, given the progress (optional)
    std::string progressKey; // its text: "{0}" the share reached, "{1}" the share asked
    float progress = 0.0f;   // PloughArea: the share reached at the last count

    void Start() override;
    void Update() override;

    // The driven vehicle counts and stands in the area now.
    bool Reached() const;
    // Counts the marked area's ploughed share now (PloughArea) into `progress`.
    void CountProgress();
    // The goal line's progress text (empty for a goal without one).
    std::string ProgressText() const;
    // Whether a point lies in the square (height ignored; world axes).
    bool Inside(engine::Vector3 point) const;

private:
    void Complete(GameController& controller);
    engine::Handle<GameController> controller_;
    int32_t framesToCount_ = 0;
};
