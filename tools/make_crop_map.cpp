// Writes the farm's default crop map: `make_crop_map FILE`. One pixel a crop cell of the farm terrain
// (cell (x, z) at the terrain's corner + 0.5 m (x, z), row z from the image's bottom), sown from the
// land plan in content/farm/FieldPlan.h with the kind and stage of each field band. Maize is written
// over its whole band: the game plants it on its lattice cells only.
//
// The result is kept in resources/TerrainData/Crops/Farming/FarmingBaseTerrain_Crops.png; a test checks
// that the kept file is what this tool makes from the plan now.
#include "content/farm/FarmTerrain.h"
#include "content/farm/FieldPlan.h"
#include "game/fields/TerrainCropExpansionMap.h"
#include "platform/core/FileSystem.h"
#include "platform/render/Texture2D.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_crop_map FILE\n");
        return 2;
    }
    const int n = farming::kAlphamapResolution;
    const float cell = farming::kTerrainSize / static_cast<float>(n);
    engine::Texture2D image(n, n, engine::TextureFormat::RGBA8, false);
    uint8_t* pixels = image.data32(); // bottom row first: row z is cell row z
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const farming::FieldCrop c =
                farming::PlannedCropAt(farming::kTerrainOrigin.x + cell * static_cast<float>(x),
                                       farming::kTerrainOrigin.z + cell * static_cast<float>(z));
            cropmap::EncodePixel(c.kind, c.stage, pixels + (static_cast<size_t>(z) * n + x) * 4);
        }
    const std::vector<uint8_t> png = image.EncodeToPNG();
    if (png.empty() || !engine::FileSystem::WriteBytes(argv[1], png)) {
        std::fprintf(stderr, "make_crop_map: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
