#include "game/fields/Sower.h"

#include "game/fields/ImplementController.h"
#include "game/fields/TerrainColors.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/TerrainDatas.h"
#include "game/fields/WorkCells.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/ShowToast.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// SetCrops with a crop kind plants where an entry is exactly this.
constexpr float kPlant = 1.0f;

enum class Ground { offField, unworked, worked, sown };

// What a field-state texel shows: off the field (alpha 0.5 or less), ploughed or cultivated (ready for
// seed), sown or planted in rows, or field ground of no layer's colour (never worked). A texel counts as
// a layer's when it lies within 0.5 of the layer's colour, so blended texels read as their nearest.
Ground GroundOf(const uint8_t* texel) {
    if (texel[3] < 128) return Ground::offField;
    const int nearest = TerrainColors::NearestLayer(texel[0] / 255.0f, texel[1] / 255.0f, texel[2] / 255.0f);
    switch (nearest) {
    case static_cast<int>(TerrainPaintType::Plow):
    case static_cast<int>(TerrainPaintType::Cultivator):
        return Ground::worked;
    case static_cast<int>(TerrainPaintType::Sow):
    case static_cast<int>(TerrainPaintType::PlantedRow):
        return Ground::sown;
    default:
        return Ground::unworked;
    }
}

bool Sows(CropType kind) {
    return kind == CropType::wheat || kind == CropType::barley || kind == CropType::maize ||
           kind == CropType::sugarBeet;
}

void Tell(std::string_view key) {
    ShowToast::Show(LocalizeText::GetValueFromKey(key));
}

} // namespace

bool Sower::OnWorkStep(ImplementController& implement, const WorkArea& area) {
    engine::Terrain* terrain = TerrainDatas::terrain.get();
    engine::GameObject* ground = terrain ? terrain->gameObject() : nullptr;
    bool paint = true;
    Sow(implement, area, ground ? ground->GetComponent<TerrainCropExpansion>() : nullptr, paint);
    return paint;
}

void Sower::Update() {
    const auto* implement = GetComponent<ImplementController>();
    if (implement && !implement->isActive) toldUnworked_ = toldEmpty_ = false;
}

Sower::Step Sower::Sow(ImplementController& implement, const WorkArea& area, TerrainCropExpansion* crops,
                       bool& paint) {
    Step step;
    const engine::Texture2D* field = TerrainDatas::detailMap1.get();
    // Without a crop grid or a field-state texture there is nothing to read or sow: the marking stays
    // as it would be without a sower.
    paint = true;
    if (!crops || !field || crops->gridWidth() <= 0 || !Sows(implement.cropType)) return step;

    const float seed = implement.FillUnit();
    if (seed <= 0.0f) {
        // Out of seed: nothing sown, so nothing is marked as sown.
        paint = false;
        if (!toldEmpty_) Tell(TextKeys::outOfSeed);
        toldEmpty_ = true;
        return step;
    }
    toldEmpty_ = false;

    const CropType kind = implement.cropType;
    const int32_t grid = crops->gridWidth();
    const WorkCells::Shape shape = WorkCells::ShapeOf(area, crops->terrain.get(), grid);
    const WorkCells::Block& block = shape.block;
    // Plants the seed left can pay for; a last plant may take the remainder.
    const int64_t affordable = seedPerCell > 0.0f ? static_cast<int64_t>(std::ceil(seed / seedPerCell))
                                                  : static_cast<int64_t>(block.width) * block.height;
    const uint8_t* texels = field->data32();
    const int32_t texW = field->width(), texH = field->height();
    std::vector<std::vector<float>> cropAdd;
    std::vector<std::pair<int32_t, int32_t>> chosen;
    for (int32_t j = 0; j < block.height; ++j)
        for (int32_t i = 0; i < block.width; ++i) {
            if (!shape.Inside(i, j)) continue;
            const int32_t x = block.x0 + i, z = block.z0 + j;
            // The crop grid has one cell a texel; a texture of another size is read at the same place.
            const int32_t tx = std::min(texW - 1, static_cast<int32_t>(int64_t{x} * texW / grid));
            const int32_t tz =
                std::min(texH - 1, static_cast<int32_t>(int64_t{z} * texH / crops->gridHeight()));
            const Ground g = GroundOf(texels + (static_cast<size_t>(tz) * texW + tx) * 4);
            if (g == Ground::unworked) ++step.unworked;
            if (g != Ground::worked) continue;
            ++step.worked;
            if (static_cast<int64_t>(chosen.size()) >= affordable || crops->CropInfoAt(x, z)) continue;
            if (kind == CropType::maize && !TerrainCropExpansion::MaizeCell(x, z)) continue;
            if (cropAdd.empty())
                cropAdd.assign(static_cast<size_t>(block.height),
                               std::vector<float>(static_cast<size_t>(block.width), 0.0f));
            cropAdd[static_cast<size_t>(j)][static_cast<size_t>(i)] = kPlant;
            chosen.emplace_back(x, z);
        }

    if (!cropAdd.empty()) {
        crops->SetCrops(block.x0, block.z0, cropAdd, kind);
        for (auto [x, z] : chosen)
            if (crops->CropInfoAt(x, z)) ++step.planted;
    }
    if (step.planted > 0) implement.SetFillUnit(seed - std::min(seed, step.planted * seedPerCell));

    if (step.worked == 0 && step.unworked > 0 && !toldUnworked_) {
        Tell(TextKeys::groundNotWorked);
        toldUnworked_ = true;
    }
    // Worked ground under the area is sown now (maize leaves its off-lattice cells bare on purpose);
    // anything else (unworked, sown before, off the field) gets no new mark.
    paint = step.worked > 0;
    return step;
}
