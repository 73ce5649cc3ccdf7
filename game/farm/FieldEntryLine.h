#pragma once
// A short line on the driving HUD when the driven vehicle comes onto a field: the crop and its stage
// under the vehicle ("Wheat - ripe", "Barley - growing (stage 4 of 9)", "Maize - stubble"), or the
// state of bare ground ("Bare ground - ploughed", "Bare ground - unworked"), in the player's language.
// It shows for a few seconds of game time and goes.
//
// A vehicle enters a field when its centre moves from off-field ground (the field mask of the
// field-state texture) onto field ground, or from one field onto another. Where a vehicle stands when
// the player gets in or changes to it is no entry (and a change takes the last vehicle's line away):
// the line waits for the vehicle to move onto a field. The crop is the plant nearest the centre within a
// metre (maize stands on a lattice with gaps between its cells); without one, the ground's paint says what
// was done to it.
//
// On the driving panel, so it runs only while the player drives; every frame it reads one texel, and
// the crop grid only on an entry.
#include "game/specializations/CropType.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace engine

// What lies under a point of the farm, as the line names it.
struct FieldGround {
    bool field = false;               // field ground (the field mask)
    CropType crop = CropType::noCrop; // the plant there, if any
    int32_t stage = 0;                // its growth stage: -1 sown ... 9 ripe, 10 cut
    int paint = -1;                   // the ground's paint layer (TerrainPaintType), -1 unworked
};

class FieldEntryLine : public engine::Component {
public:
    // Set by the scene.
    engine::Handle<engine::GameObject> box; // shown while the line is
    engine::Handle<engine::TextLabel> text;
    // The vehicle the player drives now; null while walking.
    std::function<engine::Transform*()> driven;
    // Which field a world point lies in (any number, the same all over one field), to tell one field
    // from the next where two meet. Unset, all field ground is one field.
    std::function<int(float x, float z)> fieldAt;

    static constexpr float kShowSeconds = 4.0f;
    // Cells searched each way round the centre for the nearest plant: a metre.
    static constexpr int kSearchCells = 2;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // What is under a world point: the field mask and paint of the field-state texture, and the plant
    // nearest it on the field terrain's crop grid. Off the field terrain, or without one, no field.
    static FieldGround GroundAt(engine::Vector3 world);
    // The line for that ground, from the string table: "<crop> - <stage>" or "<bare ground> - <state>".
    static std::string Text(const FieldGround& ground);
    // The paint layer a field-state texel's colour shows (the nearest layer colour within 0.5), or -1.
    static int PaintOf(float r, float g, float b);

    // The line as it shows, empty while hidden; and how long it stays.
    const std::string& CurrentText() const { return shown_; }
    float SecondsLeft() const { return left_; }

private:
    static constexpr int kOffField = -1;
    int FieldOf(engine::Vector3 world) const;
    void Show(const std::string& line);
    void Hide();

    engine::Handle<engine::Transform> vehicle_; // the vehicle whose last field is known
    bool known_ = false;
    int lastField_ = kOffField;
    float left_ = 0.0f;
    std::string shown_;
};
