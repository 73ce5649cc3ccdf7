// The store behind the store panel. The walking player opens it, chooses vehicles or equipment,
// browses the templates of that kind on a turning stand in the spawn area (seen through the area's
// own camera while the player's is hidden), steps the shown object's variants and buys copies of it.
// A purchase needs the kind's spawn point free and the balance to cover the price.
//
// The preview is a live instance of the template, so it is made inert the moment it exists: kinematic
// bodies, every behaviour switched off but its looks and its variants, and no tag a search, a gate or
// the enter button reacts to. The copy a purchase places is made from the template again, never from
// the preview, so none of that reaches it.
#include "game/farm/VehicleStore.h"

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
#include "game/specializations/FarmAccount.h"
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

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Accepts null, so the result of a panel lookup can be passed straight in.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// What the preview keeps running: what it looks like and what it collides with (held still), and the
// variant components the store steps on it.
bool KeptOnPreview(engine::Component* c) {
    // The casts accept derived classes too. A kind of component the preview needs running has to
    // be added here, or MakeInert switches it off.
    return dynamic_cast<engine::MeshRenderer*>(c) || dynamic_cast<engine::Collider*>(c) ||
           dynamic_cast<engine::Rigidbody*>(c) || dynamic_cast<MotorConfigurations*>(c) ||
           dynamic_cast<DesignConfigurations*>(c) || dynamic_cast<BaseColorConfiguration*>(c);
}

bool SearchedTag(const engine::GameObject& o) {
    // A new tag that some search or trigger goes by belongs in this list as well, or the preview
    // would answer to it.
    for (std::string_view tag : {ObjectTags::tractor, ObjectTags::implement, ObjectTags::cutter,
                                 ObjectTags::trailer, ObjectTags::trailerLow})
        if (o.CompareTag(tag)) return true;
    return false;
}

// Right after instantiation, before any of its components' first frame: a disabled component never
// starts, so the drive model, the wheels, the engine sound, the cameras, the hitch searches and the
// work pass of the preview never begin.
void MakeInert(engine::GameObject& preview) {
    // Stopped and kinematic, the bodies neither drop off the stand nor get pushed from it.
    for (engine::Rigidbody* body : preview.GetComponentsInChildren<engine::Rigidbody>(true)) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetIsKinematic(true);
    }
    for (engine::Component* c : preview.GetComponentsInChildren<engine::Component>(true))
        if (!KeptOnPreview(c)) c->SetEnabled(false);
    // The list grows while it is walked, children being added behind their parent, so the loop
    // goes by index: push_back may move the storage and would invalidate an iterator. The root is
    // in the list, so its own tag is cleared too.
    std::vector<engine::GameObject*> nodes{&preview};
    for (size_t i = 0; i < nodes.size(); ++i) {
        engine::GameObject* node = nodes[i];
        if (SearchedTag(*node)) node->SetTag("Untagged");
        for (engine::GameObject* child = node->FirstChildObject(); child; child = child->NextSiblingObject())
            nodes.push_back(child);
    }
}

template <class T> T* FindVariant(engine::GameObject* o) {
    // Null in gives null out, so callers need not test for a preview first.
    return o ? o->GetComponentInChildren<T>(true) : nullptr;
}

const MotorConfiguration* CurrentMotor(const MotorConfigurations* motors) {
    if (!motors) return nullptr;
    const int32_t i = motors->CurrentMotorConfigurationIndex();
    // This also covers an empty list, where no index passes. The pointer returned leads into the
    // component's own list, so it is for immediate use, not for keeping.
    if (i < 0 || i >= static_cast<int32_t>(motors->motorConfiguration.size())) return nullptr;
    return &motors->motorConfiguration[static_cast<size_t>(i)];
}

void SetLabel(engine::GameObject* o, const std::string& text) {
    if (!o) return;
    if (engine::TextGraphic* label = o->GetComponent<engine::TextGraphic>()) label->SetText(text);
}

// At least two digits, rounded: the speed read-out's format.
std::string TwoDigits(float value) {
    const int n = engine::Mathf::RoundToInt(value);
    // The sign is taken off before padding and put back last: 7 gives 07, -5 gives -05 and 123
    // stays as it is.
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

} // namespace

engine::GameObject* VehicleStore::StorePanelPart(std::initializer_list<int> path) const {
    // Follows child positions down from the store menu: {2, 0, 4} is the third child, its first
    // child, then that one's fifth. A missing step ends in null. The paths used in this class
    // depend on the order of children in the scene, so moving a panel part means changing them.
    engine::GameObject* o = hub_.storeMenu.get();
    for (int index : path) {
        if (!o) return nullptr;
        engine::Transform* child = o->GetChild(index);
        o = child ? child->gameObject() : nullptr;
    }
    return o;
}

engine::TextGraphic* VehicleStore::StoreNameLine() const {
    engine::GameObject* line = StorePanelPart({2, 0, 0});
    if (!line) return nullptr;
    // The label on the node itself wins; otherwise the first one found below it is the name.
    if (engine::TextGraphic* own = line->GetComponent<engine::TextGraphic>()) return own;
    return line->GetComponentInChildren<engine::TextGraphic>(true);
}

engine::TextGraphic* VehicleStore::ResultLine() const {
    engine::TextGraphic* name = StoreNameLine();
    engine::GameObject* line = StorePanelPart({2, 0, 0});
    if (!name || !line) return name;
    // Takes the first label that is not the name. The price label hangs under the same node, so
    // the result label has to come before it in the search order. With no other label the name
    // line doubles as the result line, which ClearResult and LoadPreview allow for.
    for (engine::TextGraphic* label : line->GetComponentsInChildren<engine::TextGraphic>(true))
        if (label != name) return label;
    return name;
}

int64_t VehicleStore::ShownPrice() const {
    const bool listed = hub_.currentSelectedIndex >= 0 &&
                        hub_.currentSelectedIndex < static_cast<int32_t>(hub_.templatesToInstantiate.size());
    // Covers an empty stock, where index 0 is already past the end.
    if (!listed) return 0;
    const Spawnmanager* stock = hub_.gameObject()->GetComponent<Spawnmanager>();
    int64_t price =
        stock ? stock->BasePrice(hub_.templatesToInstantiate[static_cast<size_t>(hub_.currentSelectedIndex)])
              : 0;
    const MotorConfigurations* motors = FindVariant<MotorConfigurations>(hub_.previewObject.get());
    // The first motor is included in the base price and a stronger one adds its extra horsepower.
    // With a base of 50000, motors of 100 and 120 hp and a rate of 100, the second costs 52000. A
    // motor weaker than the first gives no discount. The motor is read from the preview, so the
    // price follows what is on the stand; design and colour do not change it.
    if (const MotorConfiguration* motor = CurrentMotor(motors); motor && !motors->motorConfiguration.empty())
        price += std::max<int64_t>(0, motor->hp - motors->motorConfiguration.front().hp) *
                 settings.pricePerExtraHorsepower;
    return price;
}

engine::TextGraphic* VehicleStore::PriceLine() const {
    engine::GameObject* line = StorePanelPart({2, 0, 0});
    // Found by name, not by position, so this label may move among its siblings.
    engine::Transform* price = line ? line->transform()->Find("storePriceText") : nullptr;
    return price ? price->gameObject()->GetComponent<engine::TextGraphic>() : nullptr;
}

void VehicleStore::UpdatePriceLine() {
    engine::TextGraphic* line = PriceLine();
    if (!line) return;
    std::string text = LocalizeText::GetValueFromKey(TextKeys::storePrice);
    // The placeholder is 7 characters long; a text without it simply shows no price.
    const size_t at = text.find("{money}");
    if (at != std::string::npos) text.replace(at, 7, FarmAccount::Format(ShownPrice()));
    line->SetText(text);
    // Red while the balance cannot pay it, as the refusal is.
    const FarmAccount* account = FarmAccount::Find();
    // Without an account nothing counts as too dear, which is also how SpawnObjectOnMap decides. A
    // balance equal to the price is enough.
    const bool affordable = !account || account->Balance() >= ShownPrice();
    line->SetColor(affordable ? settings.priceAffordable : settings.nameLineRefused);
}

void VehicleStore::ClearResult() {
    engine::TextGraphic* result = ResultLine();
    // When the name line doubles as the result line it is left alone, or clearing would wipe the
    // name.
    if (result && result != StoreNameLine()) result->SetText("");
}

void VehicleStore::SetNameLine(const std::string& text, engine::Color colour) {
    // Writes to the result line; the name itself is overwritten only when there is no separate
    // label.
    engine::TextGraphic* line = ResultLine();
    if (!line) return;
    line->SetText(text);
    line->SetColor(colour);
}

void VehicleStore::OpenStore() {
    SetShown(hub_.playerControlPanel.get(), false);
    // Silences the whole game while the store is open. CloseStore takes the volume from the
    // settings again, so a change made there in the meantime counts.
    engine::AudioListener::SetVolume(0.0f);
    SetShown(hub_.storeMenu.get(), true);
}

void VehicleStore::TypeSelectorButton(bool isTractor) {
    // Set before LoadPreview, which chooses between the motor read-outs and the equipment name by
    // it; SelectButton later picks the spawn point by it.
    hub_.isTractorSelected = isTractor;
    hub_.currentSelectedIndex = 0;
    const Spawnmanager* stock = hub_.gameObject()->GetComponent<Spawnmanager>();
    if (stock)
        hub_.templatesToInstantiate = isTractor ? stock->tractors : stock->equipments;
    else
        hub_.templatesToInstantiate.clear();
    // Part 1 is the choice of kind and part 2 the browser; one replaces the other, and CloseStore
    // swaps them back.
    SetShown(StorePanelPart({1}), false);
    SetShown(StorePanelPart({2}), true);
    SetShown(hub_.vehicleSpawnArea.get(), true);
    if (PlayerController* character = hub_.playerController.get())
        if (engine::Transform* eye = character->_camera.get()) eye->gameObject()->SetActive(false);
    CheckForUnlock();
    LoadPreview();
}

void VehicleStore::CheckForUnlock() {
    // No condition is tested here: each call writes the same localised caption.
    if (engine::TextGraphic* caption = hub_.selectButtonText.get())
        caption->SetText(LocalizeText::GetValueFromKey(TextKeys::select));
}

void VehicleStore::NextSelect() {
    const int32_t count = static_cast<int32_t>(hub_.templatesToInstantiate.size());
    // Wraps from the last entry to the first. With an empty list the index comes back to 0 and
    // LoadPreview finds nothing listed.
    ++hub_.currentSelectedIndex;
    if (hub_.currentSelectedIndex >= count) hub_.currentSelectedIndex = 0;
    CheckForUnlock();
    LoadPreview();
}

void VehicleStore::PreviousSelect() {
    const int32_t count = static_cast<int32_t>(hub_.templatesToInstantiate.size());
    --hub_.currentSelectedIndex;
    // Wraps from the first entry to the last; an empty list keeps 0 instead of going to -1.
    if (hub_.currentSelectedIndex < 0) hub_.currentSelectedIndex = count > 0 ? count - 1 : 0;
    CheckForUnlock();
    LoadPreview();
}

void VehicleStore::DestroyPreview() {
    engine::GameObject* old = hub_.previewObject.get();
    // The handle is emptied before the object goes, so nothing reached through it can still read
    // variants from the old preview.
    hub_.previewObject.Reset();
    if (!old) return;
    // Destruction waits for the end of the frame; hidden now, the old preview is gone from the stand
    // and from every query before the next one appears.
    old->SetActive(false);
    engine::Destroy(old);
}

void VehicleStore::LoadPreview() {
    // Done before any test, so the stand is cleared even when nothing new can be shown.
    DestroyPreview();
    engine::GameObject* area = hub_.vehicleSpawnArea.get();
    engine::Transform* stand = area ? area->GetChild(0) : nullptr;
    const bool listed = hub_.currentSelectedIndex >= 0 &&
                        hub_.currentSelectedIndex < static_cast<int32_t>(hub_.templatesToInstantiate.size());
    const engine::Template* chosen =
        listed ? hub_.templatesToInstantiate[static_cast<size_t>(hub_.currentSelectedIndex)] : nullptr;
    // An empty stock (or a panel without its stand) shows nothing rather than reading past the list.
    if (!chosen || !stand) {
        // Parts 1, 2 and 3 step the motor, design and colour, and part 4 holds the motor's
        // figures; none applies without a preview.
        SetShown(StorePanelPart({2, 0, 1}), false);
        SetShown(StorePanelPart({2, 0, 2}), false);
        SetShown(StorePanelPart({2, 0, 3}), false);
        SetShown(StorePanelPart({2, 0, 4}), false);
        return;
    }
    // The stand is the parent and gives the rotation, so the preview turns with it. Its first
    // child, when there is one, marks where the preview is placed.
    engine::Transform* point = stand->GetChild(0);
    engine::GameObject* preview =
        engine::Instantiate(*chosen, point ? point->position() : stand->position(), stand->rotation(), stand);
    if (!preview) return;
    MakeInert(*preview);
    // Stored before the read-outs below are filled, because UpdateMotorText, UpdateDesignText and
    // ShownPrice all look the preview up through this handle.
    hub_.previewObject.Reset(preview);

    engine::TextGraphic* nameLine = StoreNameLine();
    // The line may still carry the colour of a refusal or a purchase if it doubled as the result
    // line.
    if (nameLine) nameLine->SetColor(settings.nameLineBrowsing);
    ClearResult();

    if (hub_.isTractorSelected) {
        const MotorConfigurations* motors = FindVariant<MotorConfigurations>(preview);
        if (const MotorConfiguration* motor = CurrentMotor(motors))
            if (engine::TextGraphic* info = hub_.motorInfoText.get()) info->SetText(motor->name);
        // One motor leaves nothing to step to, so the stepping part is hidden, while its figures
        // in part 4 still show.
        SetShown(StorePanelPart({2, 0, 1}), motors && motors->motorConfiguration.size() > 1);
        SetShown(StorePanelPart({2, 0, 4}), true);
        UpdateMotorText();
    } else {
        // MakeInert has disabled this component, but its name is plain data and can still be read.
        // It is a text key and gets localised, whereas a motor's name is written as it is.
        const ImplementController* implement = FindVariant<ImplementController>(preview);
        if (nameLine && implement) nameLine->SetText(LocalizeText::GetValueFromKey(implement->implementName));
        SetShown(StorePanelPart({2, 0, 1}), false);
        SetShown(StorePanelPart({2, 0, 4}), false);
        // On the vehicle side UpdateMotorText does this, after the motor is known.
        UpdatePriceLine();
    }

    const DesignConfigurations* designs = FindVariant<DesignConfigurations>(preview);
    SetShown(StorePanelPart({2, 0, 2}), designs != nullptr);
    if (designs) UpdateDesignText();

    const BaseColorConfiguration* colours = FindVariant<BaseColorConfiguration>(preview);
    SetShown(StorePanelPart({2, 0, 3}), colours != nullptr);
    if (colours) {
        const int32_t i = colours->CurrentColorConfigurationIndex();
        // A component with an empty colour list or an index out of range leaves the swatch as it
        // was.
        if (i >= 0 && i < static_cast<int32_t>(colours->color.size()))
            UpdateColorIcon(colours->color[static_cast<size_t>(i)]);
    }
}

void VehicleStore::UpdateMotorText() {
    const MotorConfiguration* motor =
        CurrentMotor(FindVariant<MotorConfigurations>(hub_.previewObject.get()));
    // Without a current motor the labels keep their former texts.
    if (!motor) return;
    if (engine::TextGraphic* nameLine = StoreNameLine()) {
        nameLine->SetColor(settings.nameLineBrowsing);
        nameLine->SetText(motor->name);
    }
    if (engine::TextGraphic* info = hub_.motorInfoText.get()) info->SetText(motor->name);
    // A message about the previous choice would be misleading once another motor is on show.
    ClearResult();
    SetLabel(StorePanelPart({2, 0, 4, 3}), std::to_string(motor->hp));
    UpdatePriceLine();
    SetLabel(StorePanelPart({2, 0, 4, 4}), TwoDigits(motor->maxMagnitude * settings.speedDisplayFactor));
}

void VehicleStore::UpdateDesignText() {
    const DesignConfigurations* designs = FindVariant<DesignConfigurations>(hub_.previewObject.get());
    if (!designs) return;
    const int32_t i = designs->CurrentDesignConfigurationIndex();
    // Tested because the list may be empty; the caption then stays unchanged.
    if (i < 0 || i >= static_cast<int32_t>(designs->designConfiguration.size())) return;
    if (engine::TextGraphic* info = hub_.designInfoText.get())
        info->SetText(
            LocalizeText::GetValueFromKey(designs->designConfiguration[static_cast<size_t>(i)].name));
}

void VehicleStore::UpdateColorIcon(engine::Vector4 color) {
    // Alpha is fixed at 1, so the swatch is opaque whatever the colour's fourth component holds.
    if (engine::Image* swatch = hub_.colorConfigIcon.get())
        swatch->SetColor({color.x, color.y, color.z, 1.0f});
}

namespace {

// One step of a variant component's index (its setter wraps); false without the component.
template <class Variants>
bool StepIndex(Variants* variants, int32_t (Variants::*get)() const, void (Variants::*set)(int32_t),
               int32_t step) {
    // Taking the getter and setter as member pointers lets one function serve three unrelated
    // classes. The sum may lie outside the list, such as -1 when stepping back from 0, so callers
    // read the index again afterwards instead of working it out.
    if (!variants) return false;
    (variants->*set)((variants->*get)() + step);
    return true;
}

} // namespace

void VehicleStore::StepVariant(StoreVariant variant, int32_t step) {
    engine::GameObject* preview = hub_.previewObject.get();
    // Each case refreshes the read-outs its variant affects; the motor's include the price, since
    // horsepower is part of it. With no preview the lookups give null and nothing happens.
    switch (variant) {
    case StoreVariant::motor:
        if (StepIndex(FindVariant<MotorConfigurations>(preview),
                      &MotorConfigurations::CurrentMotorConfigurationIndex,
                      &MotorConfigurations::SetCurrentMotorConfigurationIndex, step))
            UpdateMotorText();
        return;
    case StoreVariant::design:
        if (StepIndex(FindVariant<DesignConfigurations>(preview),
                      &DesignConfigurations::CurrentDesignConfigurationIndex,
                      &DesignConfigurations::SetCurrentDesignConfigurationIndex, step))
            UpdateDesignText();
        return;
    case StoreVariant::color: {
        BaseColorConfiguration* colours = FindVariant<BaseColorConfiguration>(preview);
        if (!StepIndex(colours, &BaseColorConfiguration::CurrentColorConfigurationIndex,
                       &BaseColorConfiguration::SetCurrentColorConfigurationIndex, step))
            return;
        // Read back after the step, because the setter may have wrapped it.
        const int32_t i = colours->CurrentColorConfigurationIndex();
        if (i >= 0 && i < static_cast<int32_t>(colours->color.size()))
            UpdateColorIcon(colours->color[static_cast<size_t>(i)]);
        return;
    }
    }
}

void VehicleStore::SelectButton() {
    engine::GameObject* area = hub_.vehicleSpawnArea.get();
    // Child 0 of the area is the preview stand, child 1 the place where bought vehicles appear and
    // child 2 the one for equipment.
    engine::Transform* spawn = area ? area->GetChild(hub_.isTractorSelected ? 1 : 2) : nullptr;
    if (!spawn) return;
    SpawnObjectOnMap(spawn->position(), spawn->rotation(), hub_.isTractorSelected);
}

engine::GameObject* VehicleStore::SpawnObjectOnMap(engine::Vector3 position, engine::Quaternion rotation,
                                                   bool isTractor) {
    // The ground is the one collider allowed; anything more means something stands in the way.
    // Triggers (a gate's, a hitch point's) never count.
    if (engine::Physics::OverlapSphere(position, settings.spawnCheckRadius).size() > 1) {
        SetNameLine(LocalizeText::GetValueFromKey(TextKeys::purchaseFailure), settings.nameLineRefused);
        return nullptr;
    }
    const bool listed = hub_.currentSelectedIndex >= 0 &&
                        hub_.currentSelectedIndex < static_cast<int32_t>(hub_.templatesToInstantiate.size());
    const engine::Template* chosen =
        listed ? hub_.templatesToInstantiate[static_cast<size_t>(hub_.currentSelectedIndex)] : nullptr;
    if (!chosen) return nullptr;
    // The price last: a refusal for a blocked bay must not look like one for money.
    FarmAccount* account = FarmAccount::Find();
    // Read once, so the sum tested against the balance is the sum spent.
    const int64_t price = ShownPrice();
    if (account && account->Balance() < price) {
        SetNameLine(LocalizeText::GetValueFromKey(TextKeys::notEnoughMoney), settings.nameLineRefused);
        UpdatePriceLine();
        return nullptr;
    }
    // Made before the money is taken, so a failed placement costs nothing.
    engine::GameObject* bought = engine::Instantiate(*chosen, position, rotation);
    if (!bought) return nullptr;
    if (account) account->Spend(price);
    engine::GameObject* preview = hub_.previewObject.get();

    if (isTractor) {
        // The copy starts with the template's own variants; taking over the preview's index
        // delivers the motor that was shown and priced.
        MotorConfigurations* motors = FindVariant<MotorConfigurations>(bought);
        if (const MotorConfigurations* shown = FindVariant<MotorConfigurations>(preview); motors && shown)
            motors->SetCurrentMotorConfigurationIndex(shown->CurrentMotorConfigurationIndex());
        // ChangeTractor and EnterTractor know vehicles by this list alone. Adding at the end keeps
        // the existing indices, and with them the active vehicle number, valid.
        if (TractorController* vehicle = bought->GetComponentInChildren<TractorController>(true))
            hub_.tractorController.emplace_back(vehicle);
        hub_.CheckTractorChangeButton();
    }
    SetNameLine(LocalizeText::GetValueFromKey(TextKeys::purchaseSuccesfull), settings.nameLineBought);
    // Follows the spending, so the colour tells whether another copy can be paid for: 60000 less
    // 50000 leaves 10000, and the price turns red.
    UpdatePriceLine();

    // Design and colour are carried over for vehicles and equipment alike, and skipped when either
    // object lacks the component.
    if (const DesignConfigurations* shown = FindVariant<DesignConfigurations>(preview))
        if (DesignConfigurations* designs = FindVariant<DesignConfigurations>(bought))
            designs->SetCurrentDesignConfigurationIndex(shown->CurrentDesignConfigurationIndex());
    if (const BaseColorConfiguration* shown = FindVariant<BaseColorConfiguration>(preview))
        if (BaseColorConfiguration* colours = FindVariant<BaseColorConfiguration>(bought))
            colours->SetCurrentColorConfigurationIndex(shown->CurrentColorConfigurationIndex());
    return bought;
}

void VehicleStore::CloseStore() {
    SetShown(hub_.playerControlPanel.get(), true);
    engine::AudioListener::SetVolume(GameSettings::MasterVolume());
    SetShown(hub_.storeMenu.get(), false);
    // The next visit then starts at the choice of kind again.
    SetShown(StorePanelPart({1}), true);
    SetShown(StorePanelPart({2}), false);
    if (PlayerController* character = hub_.playerController.get())
        if (engine::Transform* eye = character->_camera.get()) eye->gameObject()->SetActive(true);
    SetShown(hub_.vehicleSpawnArea.get(), false);
    // Undoes the colour of a refusal or purchase, in case the name line served as the result line.
    if (engine::TextGraphic* nameLine = StoreNameLine()) nameLine->SetColor(settings.nameLineBrowsing);
    ClearResult();
    SetShown(StorePanelPart({2, 0, 1}), false);
    if (engine::GameObject* area = hub_.vehicleSpawnArea.get())
        if (engine::Transform* stand = area->GetChild(0))
            stand->SetLocalEulerAngles({0, settings.standRestYaw, 0});
    DestroyPreview();
}
