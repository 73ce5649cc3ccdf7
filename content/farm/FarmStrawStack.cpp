#include "content/farm/FarmStrawStack.h"

#include "content/common/LowPolyMeshes.h"
#include "content/implements/BaleParts.h"
#include "content/vehicles/StaticParts.h"

#include "game/fields/SellPoint.h"
#include "game/fields/StrawStack.h"
#include "game/frontend/TextKeys.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"

#include <string>

using namespace engine;

namespace farming {

GameObject* BuildStrawStack() {
    const Vector3 area = kStrawStackAreaAt, size = kStrawStackAreaSize;
    GameObject* root = AddNode(nullptr, "StrawStack", area);

    // The pile: three layers of bales lying across the yard, stepped back as they rise, against the
    // yard's south edge behind the area.
    auto straw = PlainMaterial("Straw", {0.86f, 0.74f, 0.42f, 1}, 0.05f);
    auto twine = PlainMaterial("BaleTwine", {0.93f, 0.9f, 0.78f, 1}, 0.1f);
    GameObject* pile = AddNode(root, "StrawPile", {0, 0, -size.z * 0.5f - 2.2f});
    const Vector3 bale{kBaleSize.z, kBaleSize.y, kBaleSize.x}; // lying across: long side along x
    constexpr int kColumns = 3;
    for (int layer = 0; layer < 3; ++layer)
        for (int row = 0; row < 3 - layer; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const Vector3 at{(column - 1) * (bale.x + 0.05f), layer * bale.y + bale.y * 0.5f,
                                 -(row + layer * 0.5f) * (bale.z + 0.05f)};
                AddBox(pile, "PileBale", bale - Vector3{0.02f, 0.02f, 0.02f}, straw, at);
                for (float z : {-0.42f, -0.14f, 0.14f, 0.42f})
                    AddBox(pile, "PileTwine", {bale.x + 0.01f, 0.012f, 0.025f}, twine,
                           at + Vector3{0, bale.y * 0.5f, z});
            }
    const float pileWidth = kColumns * (bale.x + 0.05f);
    auto* solid = pile->AddComponent<BoxCollider>();
    // One box round the whole pile, from the front row's face to the back row's.
    const float pileDepth = 3 * (bale.z + 0.05f);
    solid->SetSize({pileWidth, 3 * bale.y, pileDepth});
    solid->SetCenter({0, 1.5f * bale.y, bale.z * 0.5f - pileDepth * 0.5f});

    // The unloading area: white lines on the gravel, and the trigger a trailer finds the stack by.
    auto paint = PlainMaterial("BayPaint", {0.93f, 0.93f, 0.88f, 1}, 0.1f);
    // Just above the gravel, as the store's delivery bays are painted.
    GameObject* lines = AddNode(root, "StrawStackArea", {0, 0.02f, 0});
    constexpr float kLine = 0.2f, kThin = 0.02f;
    AddBox(lines, "AreaLine", {size.x, kThin, kLine}, paint, {0, 0, size.z * 0.5f});
    AddBox(lines, "AreaLine", {size.x, kThin, kLine}, paint, {0, 0, -size.z * 0.5f});
    AddBox(lines, "AreaLine", {kLine, kThin, size.z}, paint, {size.x * 0.5f, 0, 0});
    AddBox(lines, "AreaLine", {kLine, kThin, size.z}, paint, {-size.x * 0.5f, 0, 0});
    // A bale's outline painted in the middle says what the area is for.
    AddBox(lines, "AreaMark", {kBaleSize.x, kThin, kLine}, paint, {0, 0, kBaleSize.z * 0.5f});
    AddBox(lines, "AreaMark", {kBaleSize.x, kThin, kLine}, paint, {0, 0, -kBaleSize.z * 0.5f});
    AddBox(lines, "AreaMark", {kLine, kThin, kBaleSize.z}, paint, {kBaleSize.x * 0.5f, 0, 0});
    AddBox(lines, "AreaMark", {kLine, kThin, kBaleSize.z}, paint, {-kBaleSize.x * 0.5f, 0, 0});

    constexpr float kAreaHeight = 6.0f;
    GameObject* volume = AddNode(root, "StrawStackTrigger", {0, kAreaHeight * 0.5f - 1.0f, 0});
    volume->SetLayer(Layers::Trigger);
    auto* trigger = volume->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({size.x, kAreaHeight, size.z});
    auto* stack = root->AddComponent<StrawStack>();
    stack->areaCentre = {0, kAreaHeight * 0.5f - 1.0f, 0};
    stack->areaHalfSize = {size.x * 0.5f, kAreaHeight * 0.5f, size.z * 0.5f};
    auto* buyer = root->AddComponent<SellPoint>();
    buyer->takes = {SaleGood::straw};
    buyer->nameKey = std::string(TextKeys::strawStackName);
    buyer->areaCentre = stack->areaCentre;
    buyer->areaHalfSize = stack->areaHalfSize;
    FinishStaticParts(pile);
    FinishStaticParts(lines);
    return root;
}

} // namespace farming
