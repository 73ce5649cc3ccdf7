/*
 * Builds the pallet and its sacks from plain boxes, gives the whole one box collider, and finishes
 * the static parts before adding the node that carries the refill component. Positions are
 * relative to the pallet's origin, which lies at its base.
 */
#include "content/farm/SeedPallet.h"

#include "content/common/LowPolyMeshes.h"
#include "content/vehicles/StaticParts.h"

#include "game/fields/SeedPallet.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

using namespace engine;

namespace farming {

GameObject* BuildSeedPallet(Vector3 at) {
    auto wood = PlainMaterial("PalletWood", {0.62f, 0.48f, 0.3f, 1}, 0.1f);
    auto sack = PlainMaterial("SeedSack", {0.9f, 0.88f, 0.8f, 1}, 0.1f);
    auto label = PlainMaterial("SeedSackLabel", {0.16f, 0.45f, 0.2f, 1}, 0.2f);
    GameObject* pallet = AddNode(nullptr, "SeedPallet", at);

    // The pallet: three runners under a deck of boards.
    constexpr float kWidth = 1.2f, kDepth = 1.0f, kDeckY = 0.14f;
    for (float x : {-0.5f, 0.0f, 0.5f})
        AddBox(pallet, "PalletRunner", {0.1f, 0.1f, kDepth}, wood, {x, 0.05f, 0});
    // Boards 0.16 deep at a pitch of 0.21 leave gaps of 0.05, and the outer edges land at 0.42 +
    // 0.08 = 0.5, half of kDepth.
    for (int i = 0; i < 5; ++i)
        AddBox(pallet, "PalletBoard", {kWidth, 0.03f, 0.16f}, wood, {0, kDeckY - 0.015f, -0.42f + i * 0.21f});

    // Seed sacks in three layers, each layer crosswise to the one below, with a label on every sack.
    constexpr float kSackHeight = 0.2f;
    for (int layer = 0; layer < 3; ++layer) {
        // The layer's middle: 0.24, 0.44 and 0.64, so the stack ends at 0.74.
        const float y = kDeckY + kSackHeight * (layer + 0.5f);
        const bool across = layer % 2 == 0;
        for (int i = 0; i < 2; ++i) {
            // Half the spacing to either side: 0.24 for sacks 0.46 wide, 0.28 for those 0.54 deep,
            // which leaves 0.02 between neighbours both ways.
            const float offset = (i - 0.5f) * (across ? 0.48f : 0.56f);
            const Vector3 size =
                across ? Vector3{0.46f, kSackHeight, 0.9f} : Vector3{1.1f, kSackHeight, 0.54f};
            const Vector3 centre = across ? Vector3{offset, y, 0} : Vector3{0, y, offset};
            // Each layer is turned a little differently, -2, 0 and 2 degrees.
            AddBox(pallet, "SeedSack", size, sack, centre, {0, (layer - 1) * 2.0f, 0});
            // Centred on the sack's top face, so half the label's thickness shows above it and the
            // two faces do not coincide.
            AddBox(pallet, "SeedSackLabel", {size.x * 0.6f, 0.01f, size.z * 0.5f}, label,
                   centre + Vector3{0, kSackHeight * 0.5f, 0});
        }
    }
    auto* box = pallet->AddComponent<BoxCollider>();
    box->SetSize({kWidth, kDeckY + 3 * kSackHeight, kDepth});
    box->SetCenter({0, (kDeckY + 3 * kSackHeight) * 0.5f, 0});
    FinishStaticParts(pallet);

    // The sowers are measured from the middle of the stack.
    GameObject* refill = AddNode(pallet, "SeedRefill", {0, 0.5f, 0});
    refill->AddComponent<SeedPallet>();
    return pallet;
}

} // namespace farming
