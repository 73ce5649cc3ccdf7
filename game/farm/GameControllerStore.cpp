// The store: the scene controller's operations behind the store panel. The walking player opens it,
// chooses vehicles or equipment, browses the templates of that kind on a turning stand in the spawn
// area (seen through the area's own camera while the player's is hidden), steps the shown object's
// variants and buys copies of it. A purchase costs nothing; it only needs the kind's spawn point free.
//
// The preview is a live instance of the template, so it is made inert the moment it exists: kinematic
// bodies, every behaviour switched off but its looks and its variants, and no tag a search, a gate or
// the enter button reacts to. The copy a purchase places is made from the template again, never from
// the preview, so none of that reaches it.
#include "game/farm/GameController.h"

#include "game/configurations/BaseColorConfiguration.h"
#include "game/configurations/DesignConfigurations.h"
#include "game/configurations/MotorConfigurations.h"
#include "game/farm/PlayerController.h"
#include "game/farm/Spawnmanager.h"
#include "game/fields/ImplementController.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/ObjectTags.h"
#include "game/vehicles/TractorController.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Template.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// Accepts null, so callers can pass a handle's get() or a StorePanelPart result directly; an
// absent part is skipped.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// What the preview keeps running: what it looks like and what it collides with (held still), and the
// variant components the store steps on it.
bool KeptOnPreview(engine::Component* c) {
    // dynamic_cast also matches derived classes, so every kind of collider passes this test
    // without being named.
    return dynamic_cast<engine::MeshRenderer*>(c) || dynamic_cast<engine::Collider*>(c) ||
           dynamic_cast<engine::Rigidbody*>(c) || dynamic_cast<MotorConfigurations*>(c) ||
           dynamic_cast<DesignConfigurations*>(c) || dynamic_cast<BaseColorConfiguration*>(c);
}

bool SearchedTag(const engine::GameObject& o) {
    for (std::string_view tag : {ObjectTags::tractor, ObjectTags::implement, ObjectTags::cutter,
                                 ObjectTags::trailer, ObjectTags::trailerLow})
        if (o.CompareTag(tag)) return true;
    return false;
}

// Right after instantiation, before any of its components' first frame: a disabled component never
// starts, so the drive model, the wheels, the engine sound, the cameras, the hitch searches and the
// work pass of the preview never begin.
void MakeInert(engine::GameObject& preview) {
    // The argument true takes in inactive children, so a body on a part hidden in the template is
    // frozen too.
    for (engine::Rigidbody* body : preview.GetComponentsInChildren<engine::Rigidbody>(true)) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetIsKinematic(true);
    }
    for (engine::Component* c : preview.GetComponentsInChildren<engine::Component>(true))
        if (!KeptOnPreview(c)) c->SetEnabled(false);
    // Breadth-first walk over the whole hierarchy, the root included. The list grows while it is
    // being read, so the loop goes by index: push_back may reallocate, which would invalidate an
    // iterator or a reference into it.
    std::vector<engine::GameObject*> nodes{&preview};
    for (size_t i = 0; i < nodes.size(); ++i) {
        engine::GameObject* node = nodes[i];
        if (SearchedTag(*node)) node->SetTag("Untagged");
        for (engine::GameObject* child = node->FirstChildObject(); child; child = child->NextSiblingObject())
            nodes.push_back(child);
    }
}

// Finds the first T on the object or below it, inactive children included. Null in gives null out,
// so the step buttons can pass previewObject.get() even when nothing is on the stand.
template <class T> T* FindVariant(engine::GameObject* o) {
    return o ? o->GetComponentInChildren<T>(true) : nullptr;
}

// The result points into the component's own list. Use it at once and don't store it: it dies with
// the preview or when the list changes. An index outside the list gives null.
const MotorConfiguration* CurrentMotor(const MotorConfigurations* motors) {
    if (!motors) return nullptr;
    const int32_t i = motors->CurrentMotorConfigurationIndex();
    if (i < 0 || i >= static_cast<int32_t>(motors->motorConfiguration.size())) return nullptr;
    return &motors->motorConfiguration[static_cast<size_t>(i)];
}

void SetLabel(engine::GameObject* o, const std::string& text) {
    if (!o) return;
    if (engine::TextGraphic* label = o->GetComponent<engine::TextGraphic>()) label->SetText(text);
}

// Where a purchase's result goes: a second label under the name line, so the name of what was bought
// stays in view; a name line with one label shows the result in place of the name.
engine::TextGraphic* ResultLine(const GameController& gc) {
    engine::TextGraphic* name = gc.StoreNameLine();
    engine::GameObject* line = gc.StorePanelPart({2, 0, 0});
    if (!name || !line) return name;
    for (engine::TextGraphic* label : line->GetComponentsInChildren<engine::TextGraphic>(true))
        if (label != name) return label;
    return name;
}

// Browsing again: a result line of its own is cleared (the name line's colour is the caller's).
void ClearResult(const GameController& gc) {
    engine::TextGraphic* result = ResultLine(gc);
    if (result && result != gc.StoreNameLine()) result->SetText("");
}

// At least two digits, rounded: the speed read-out's format.
std::string TwoDigits(float value) {
    const int n = engine::Mathf::RoundToInt(value);
    std::string digits = std::to_string(n < 0 ? -n : n);
    // The sign is split off before padding, so the zero lands between it and the digit: 7.4 gives
    // "07", 12.6 gives "13" and -3 gives "-03".
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

} // namespace

// Walks down from storeMenu by child index, so {2, 0, 4, 3} means its third child, then the first,
// the fifth and the fourth. The paths used here depend on the order of children in the panel;
// rearranging it means changing them. A step without a child ends in null, and an empty path gives
// storeMenu itself.
engine::GameObject* GameController::StorePanelPart(std::initializer_list<int> path) const {
    engine::GameObject* o = storeMenu.get();
    for (int index : path) {
        if (!o) return nullptr;
        engine::Transform* child = o->GetChild(index);
        o = child ? child->gameObject() : nullptr;
    }
    return o;
}

// Prefers a text on the line object itself and only then takes the first one below it, so the
// label may sit on either level.
engine::TextGraphic* GameController::StoreNameLine() const {
    engine::GameObject* line = StorePanelPart({2, 0, 0});
    if (!line) return nullptr;
    if (engine::TextGraphic* own = line->GetComponent<engine::TextGraphic>()) return own;
    return line->GetComponentInChildren<engine::TextGraphic>(true);
}

// Swaps panels and mutes the sound, but unlike PauseButton leaves the time scale alone, so the
// game clock is not stopped here. No preview exists until TypeSelectorButton has chosen a kind.
void GameController::OpenStore() {
    SetShown(playerControlPanel.get(), false);
    engine::AudioListener::SetVolume(0.0f);
    SetShown(storeMenu.get(), true);
}

void GameController::TypeSelectorButton(bool isTractor) {
    // The kind, the index and the list must all be set before LoadPreview below, which reads the
    // three together. The index restarts at 0 because a position in one list means nothing in the
    // other.
    isTractorSelected = isTractor;
    currentSelectedIndex = 0;
    const Spawnmanager* stock = gameObject()->GetComponent<Spawnmanager>();
    if (stock)
        templatesToInstantiate = isTractor ? stock->tractors : stock->equipments;
    else
        templatesToInstantiate.clear();
    SetShown(StorePanelPart({1}), false);
    SetShown(StorePanelPart({2}), true);
    SetShown(vehicleSpawnArea.get(), true);
    if (PlayerController* character = playerController.get())
        if (engine::Transform* eye = character->_camera.get()) eye->gameObject()->SetActive(false);
    CheckForUnlock();
    LoadPreview();
}

// Writes the same select caption whichever entry is chosen; no lock state is read.
void GameController::CheckForUnlock() {
    if (engine::TextGraphic* caption = selectButtonText.get())
        caption->SetText(LocalizeText::GetValueFromKey(TextKeys::select));
}

void GameController::NextSelect() {
    const int32_t count = static_cast<int32_t>(templatesToInstantiate.size());
    ++currentSelectedIndex;
    // Wraps past the end: with 3 entries, 2 steps to 3 and becomes 0. An empty list also lands on
    // 0, which LoadPreview then rejects as not listed.
    if (currentSelectedIndex >= count) currentSelectedIndex = 0;
    CheckForUnlock();
    LoadPreview();
}

void GameController::PreviousSelect() {
    const int32_t count = static_cast<int32_t>(templatesToInstantiate.size());
    --currentSelectedIndex;
    // Wraps before the start: with 3 entries, 0 steps to -1 and becomes 2. For an empty list the
    // index stays 0 instead of becoming -1.
    if (currentSelectedIndex < 0) currentSelectedIndex = count > 0 ? count - 1 : 0;
    CheckForUnlock();
    LoadPreview();
}

void GameController::DestroyPreview() {
    engine::GameObject* old = previewObject.get();
    // The handle is cleared first, so nothing can reach the old preview through previewObject
    // while it waits for destruction.
    previewObject.Reset();
    if (!old) return;
    // Destruction waits for the end of the frame; hidden now, the old preview is gone from the stand
    // and from every query before the next one appears.
    old->SetActive(false);
    engine::Destroy(old);
}

void GameController::LoadPreview() {
    DestroyPreview();
    engine::GameObject* area = vehicleSpawnArea.get();
    engine::Transform* stand = area ? area->GetChild(0) : nullptr;
    const bool listed = currentSelectedIndex >= 0 &&
                        currentSelectedIndex < static_cast<int32_t>(templatesToInstantiate.size());
    const engine::Template* chosen =
        listed ? templatesToInstantiate[static_cast<size_t>(currentSelectedIndex)] : nullptr;
    // An empty stock (or a panel without its stand) shows nothing rather than reading past the list.
    if (!chosen || !stand) {
        SetShown(StorePanelPart({2, 0, 1}), false);
        SetShown(StorePanelPart({2, 0, 2}), false);
        SetShown(StorePanelPart({2, 0, 3}), false);
        SetShown(StorePanelPart({2, 0, 4}), false);
        return;
    }
    engine::Transform* point = stand->GetChild(0);
    engine::GameObject* preview =
        engine::Instantiate(*chosen, point ? point->position() : stand->position(), stand->rotation(), stand);
    if (!preview) return;
    MakeInert(*preview);
    previewObject.Reset(preview);

    engine::TextGraphic* nameLine = StoreNameLine();
    if (nameLine) nameLine->SetColor(kNameLineBrowsing);
    ClearResult(*this);

    if (isTractorSelected) {
        const MotorConfigurations* motors = FindVariant<MotorConfigurations>(preview);
        if (const MotorConfiguration* motor = CurrentMotor(motors))
            if (engine::TextGraphic* info = motorInfoText.get()) info->SetText(motor->name);
        SetShown(StorePanelPart({2, 0, 1}), motors && motors->motorConfiguration.size() > 1);
        SetShown(StorePanelPart({2, 0, 4}), true);
        UpdateMotorText();
    } else {
        const ImplementController* implement = FindVariant<ImplementController>(preview);
        if (nameLine && implement) nameLine->SetText(LocalizeText::GetValueFromKey(implement->implementName));
        SetShown(StorePanelPart({2, 0, 1}), false);
        SetShown(StorePanelPart({2, 0, 4}), false);
    }

    const DesignConfigurations* designs = FindVariant<DesignConfigurations>(preview);
    SetShown(StorePanelPart({2, 0, 2}), designs != nullptr);
    if (designs) UpdateDesignText();

    const BaseColorConfiguration* colours = FindVariant<BaseColorConfiguration>(preview);
    SetShown(StorePanelPart({2, 0, 3}), colours != nullptr);
    if (colours) {
        const int32_t i = colours->CurrentColorConfigurationIndex();
        if (i >= 0 && i < static_cast<int32_t>(colours->color.size()))
            UpdateColorIcon(colours->color[static_cast<size_t>(i)]);
    }
}

void GameController::UpdateMotorText() {
    const MotorConfiguration* motor = CurrentMotor(FindVariant<MotorConfigurations>(previewObject.get()));
    if (!motor) return;
    if (engine::TextGraphic* nameLine = StoreNameLine()) {
        nameLine->SetColor(kNameLineBrowsing);
        nameLine->SetText(motor->name);
    }
    ClearResult(*this);
    if (engine::TextGraphic* info = motorInfoText.get()) info->SetText(motor->name);
    SetLabel(StorePanelPart({2, 0, 4, 3}), std::to_string(motor->hp));
    SetLabel(StorePanelPart({2, 0, 4, 4}), TwoDigits(motor->maxMagnitude * kSpeedDisplayFactor));
}

void GameController::UpdateDesignText() {
    const DesignConfigurations* designs = FindVariant<DesignConfigurations>(previewObject.get());
    if (!designs) return;
    const int32_t i = designs->CurrentDesignConfigurationIndex();
    // With an index outside the list the label keeps its previous text.
    if (i < 0 || i >= static_cast<int32_t>(designs->designConfiguration.size())) return;
    if (engine::TextGraphic* info = designInfoText.get())
        info->SetText(
            LocalizeText::GetValueFromKey(designs->designConfiguration[static_cast<size_t>(i)].name));
}

void GameController::UpdateColorIcon(engine::Vector4 color) {
    // Only x, y and z are used. Alpha is fixed at 1, so the swatch stays opaque whatever the
    // fourth component holds.
    if (engine::Image* swatch = colorConfigIcon.get()) swatch->SetColor({color.x, color.y, color.z, 1.0f});
}

namespace {

void StepColour(GameController& gc, BaseColorConfiguration* colours, int32_t step) {
    if (!colours) return;
    colours->SetCurrentColorConfigurationIndex(colours->CurrentColorConfigurationIndex() + step);
    // Read again rather than computed from the step, so the swatch follows whatever index the
    // component settled on. The range check also covers an empty colour list.
    const int32_t i = colours->CurrentColorConfigurationIndex();
    if (i >= 0 && i < static_cast<int32_t>(colours->color.size()))
        gc.UpdateColorIcon(colours->color[static_cast<size_t>(i)]);
}

} // namespace

void GameController::ColorNext() {
    StepColour(*this, FindVariant<BaseColorConfiguration>(previewObject.get()), +1);
}

void GameController::ColorPrevious() {
    StepColour(*this, FindVariant<BaseColorConfiguration>(previewObject.get()), -1);
}

void GameController::DesignNext() {
    DesignConfigurations* designs = FindVariant<DesignConfigurations>(previewObject.get());
    if (!designs) return;
    // The raw neighbour index is passed without a bounds check here; UpdateDesignText then reads
    // the resulting index and checks it before touching the list.
    designs->SetCurrentDesignConfigurationIndex(designs->CurrentDesignConfigurationIndex() + 1);
    UpdateDesignText();
}

void GameController::DesignPrevious() {
    DesignConfigurations* designs = FindVariant<DesignConfigurations>(previewObject.get());
    if (!designs) return;
    designs->SetCurrentDesignConfigurationIndex(designs->CurrentDesignConfigurationIndex() - 1);
    UpdateDesignText();
}

void GameController::TractorMotorNext() {
    MotorConfigurations* motors = FindVariant<MotorConfigurations>(previewObject.get());
    if (!motors) return;
    motors->SetCurrentMotorConfigurationIndex(motors->CurrentMotorConfigurationIndex() + 1);
    // Refreshes power and speed as well as the name, and replaces a purchase message still
    // standing in the name line.
    UpdateMotorText();
}

void GameController::TractorMotorPrevious() {
    MotorConfigurations* motors = FindVariant<MotorConfigurations>(previewObject.get());
    if (!motors) return;
    motors->SetCurrentMotorConfigurationIndex(motors->CurrentMotorConfigurationIndex() - 1);
    UpdateMotorText();
}

void GameController::SelectButton() {
    engine::GameObject* area = vehicleSpawnArea.get();
    // Child 0 of the area is the preview stand, child 1 the spawn point for tractors and child 2
    // the one for equipment.
    engine::Transform* spawn = area ? area->GetChild(isTractorSelected ? 1 : 2) : nullptr;
    if (!spawn) return;
    SpawnObjectOnMap(spawn->position(), spawn->rotation(), isTractorSelected);
}

engine::GameObject* GameController::SpawnObjectOnMap(engine::Vector3 position, engine::Quaternion rotation,
                                                     bool isTractor) {
    engine::TextGraphic* result = ResultLine(*this);
    auto tell = [result](std::string_view key, engine::Color colour) {
        if (!result) return;
        result->SetText(LocalizeText::GetValueFromKey(key));
        result->SetColor(colour);
    };
    // The ground is the one collider allowed; anything more means something stands in the way.
    // Triggers (a gate's, a hitch point's) never count.
    if (engine::Physics::OverlapSphere(position, kSpawnCheckRadius).size() > 1) {
        tell(TextKeys::purchaseFailure, kNameLineRefused);
        return nullptr;
    }
    const bool listed = currentSelectedIndex >= 0 &&
                        currentSelectedIndex < static_cast<int32_t>(templatesToInstantiate.size());
    const engine::Template* chosen =
        listed ? templatesToInstantiate[static_cast<size_t>(currentSelectedIndex)] : nullptr;
    if (!chosen) return nullptr;
    engine::GameObject* bought = engine::Instantiate(*chosen, position, rotation);
    if (!bought) return nullptr;
    engine::GameObject* preview = previewObject.get();

    if (isTractor) {
        MotorConfigurations* motors = FindVariant<MotorConfigurations>(bought);
        if (const MotorConfigurations* shown = FindVariant<MotorConfigurations>(preview); motors && shown)
            motors->SetCurrentMotorConfigurationIndex(shown->CurrentMotorConfigurationIndex());
        if (TractorController* vehicle = bought->GetComponentInChildren<TractorController>(true))
            tractorController.emplace_back(vehicle);
        CheckTractorChangeButton();
    }
    tell(TextKeys::purchaseSuccesfull, kNameLineBought);

    if (const DesignConfigurations* shown = FindVariant<DesignConfigurations>(preview))
        if (DesignConfigurations* designs = FindVariant<DesignConfigurations>(bought))
            designs->SetCurrentDesignConfigurationIndex(shown->CurrentDesignConfigurationIndex());
    if (const BaseColorConfiguration* shown = FindVariant<BaseColorConfiguration>(preview))
        if (BaseColorConfiguration* colours = FindVariant<BaseColorConfiguration>(bought))
            colours->SetCurrentColorConfigurationIndex(shown->CurrentColorConfigurationIndex());
    return bought;
}

void GameController::CloseStore() {
    SetShown(playerControlPanel.get(), true);
    engine::AudioListener::SetVolume(GameSettings::MasterVolume());
    SetShown(storeMenu.get(), false);
    SetShown(StorePanelPart({1}), true);
    SetShown(StorePanelPart({2}), false);
    if (PlayerController* character = playerController.get())
        if (engine::Transform* eye = character->_camera.get()) eye->gameObject()->SetActive(true);
    SetShown(vehicleSpawnArea.get(), false);
    if (engine::TextGraphic* nameLine = StoreNameLine()) nameLine->SetColor(kNameLineBrowsing);
    ClearResult(*this);
    SetShown(StorePanelPart({2, 0, 1}), false);
    if (engine::GameObject* area = vehicleSpawnArea.get())
        if (engine::Transform* stand = area->GetChild(0)) stand->SetLocalEulerAngles({0, kStandRestYaw, 0});
    DestroyPreview();
}
