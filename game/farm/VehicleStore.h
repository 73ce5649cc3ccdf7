#pragma once
// The store, owned by the scene controller and bound through its operations to the store panel: open
// and close it, choose vehicles or equipment, browse that kind's templates on the turning stand, step
// the preview's motor, design and colour, and buy a copy of the shown template with those variants at
// the kind's spawn point unless something already stands there. The browsing state (kind, index, the
// list browsed, the preview) is the scene controller's; this unit owns how the panel is read and
// written, with the panel's and the spawn check's measures as StoreSettings.
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {
class TextGraphic;
}

class GameController;

struct StoreSettings {
    // What the spawn check searches: the ground is the one collider allowed inside.
    float spawnCheckRadius = 6.0f;
    // The stand's turn when the store closes.
    float standRestYaw = -140.0f;
    // The name line's colour while browsing, after a refused and after a successful purchase.
    engine::Color nameLineBrowsing{1, 1, 1, 1};
    engine::Color nameLineRefused{1, 0, 0, 1};
    engine::Color nameLineBought{0, 1, 0, 1};
    // The price line while the balance pays it (red, as a refusal, while it does not).
    engine::Color priceAffordable{1.0f, 0.85f, 0.3f, 1};
    // The top speed's scale: the speed read-out's.
    float speedDisplayFactor = 5.1f;
    // What a stronger motor adds to the price: each horsepower above the template's first motor's.
    int64_t pricePerExtraHorsepower = 300;
};

// The preview's variants the panel steps.
enum class StoreVariant { motor, design, color };

class VehicleStore {
public:
    explicit VehicleStore(GameController& hub) : hub_(hub) {}

    StoreSettings settings;

    void OpenStore();
    void CloseStore();
    void TypeSelectorButton(bool isTractor);
    void NextSelect();
    void PreviousSelect();
    void SelectButton();
    // The preview's variant index one step on (+1) or back (-1), wrapping, then its read-out on the
    // panel: the motor's name and data, the design's name or the colour's swatch.
    void StepVariant(StoreVariant variant, int32_t step);
    // The select button's caption.
    void CheckForUnlock();
    // Replaces the preview with a fresh instance of the selected template on the stand, made inert, and
    // fits the panel's selectors to the variants it has.
    void LoadPreview();
    void DestroyPreview();
    // The name line and motorInfoText to the preview's motor name, the motor data labels to its power
    // and top speed.
    void UpdateMotorText();
    void UpdateDesignText();
    void UpdateColorIcon(engine::Vector4 color);
    // A new instance of the selected template at (position, rotation), unless more than the ground
    // overlaps the spawn check's sphere there; the name line tells which it was. A vehicle joins the
    // vehicle list. Returns the new object, or null when refused.
    engine::GameObject* SpawnObjectOnMap(engine::Vector3 position, engine::Quaternion rotation,
                                         bool isTractor);

    // The store panel's parts by their child path (indices from storeMenu), and the label of the name
    // line; null where the panel lacks them.
    engine::GameObject* StorePanelPart(std::initializer_list<int> path) const;
    engine::TextGraphic* StoreNameLine() const;
    // What a purchase tells, in its text and colour: on a result label of its own under the name line,
    // so the name of what was bought stays in view; a name line with one label shows it in place of the
    // name (nothing happens when the panel has no name line).
    void SetNameLine(const std::string& text, engine::Color colour);
    // The result label (the name line's own label when there is no second one), and clearing it when
    // browsing goes on.
    engine::TextGraphic* ResultLine() const;
    void ClearResult();
    // The shown object's price with the preview's motor (the template's price plus the extra power's
    // share), and the price line under the name ("storePriceText" on the name line) written from it.
    int64_t ShownPrice() const;
    engine::TextGraphic* PriceLine() const;
    void UpdatePriceLine();

private:
    GameController& hub_;
};
