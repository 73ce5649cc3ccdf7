#include "game/fields/TerrainCropExpansion.h"

#include "game/fields/FieldFileStore.h"
#include "game/fields/FieldGrid.h"
#include "game/fields/HeadingMap.h"
#include "game/fields/TerrainDatas.h"
#include "game/frontend/SavedFileNotice.h"
#include "game/fields/CropController.h"
#include "game/fields/TerrainCropExpansionMap.h"
#include "game/specializations/ObjectTags.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

std::string SceneName(const engine::GameObject& object) {
    const engine::Scene* scene = object.scene();
    return scene ? scene->name() : std::string();
}

} // namespace

std::string TerrainCropExpansion::DefaultCropMapResource(const std::string& scene,
                                                         const std::string& terrainName) {
    return "TerrainData/Crops/Farming/" + scene + terrainName + "_Crops";
}

void TerrainCropExpansion::EncodeCropPixel(CropType kind, int32_t state, uint8_t out[4]) {
    cropmap::EncodePixel(kind, state, out);
}
CropType TerrainCropExpansion::DecodeCropKind(uint8_t red) {
    return cropmap::DecodeKind(red);
}
int32_t TerrainCropExpansion::DecodeCropStage(uint8_t green) {
    return cropmap::DecodeStage(green);
}

void TerrainCropExpansion::Awake() {
    const std::string scene = SceneName(*gameObject());
    const std::string& data = engine::ApplicationPaths::dataFolder();
    const std::string base = scene + gameObject()->name();
    filePathStart =
        engine::FileSystem::Combine(data, "Resources/TerrainData/Crops/" + scene + "/" + base + "_Crops.png");
    filePath = engine::FileSystem::Combine(data, base + ".png");
    cropFilePng = engine::FileSystem::Combine(data, base + "_Crops.png");
    headingFilePng = engine::FileSystem::Combine(data, base + "_Headings.png");

    engine::Terrain* t = GetComponent<engine::Terrain>();
    terrain.Reset(t);
    const engine::Vector3 origin = transform()->position();
    startX = origin.x;
    startZ = origin.z;
    if (!t || !t->terrainData() || t->terrainData()->alphamapResolution() <= 0) {
        engine::Log::Warning("TerrainCropExpansion: '" + gameObject()->name() +
                             "' has no terrain with an alphamap; the field holds no crops");
        return;
    }
    width_ = height_ = t->terrainData()->alphamapResolution();
    crops.assign(static_cast<size_t>(width_) * height_, nullptr);
    chunks_.Init(gameObject(), width_, height_, cropMaterial, chunkCells);
    LoadCrops(cropFilePng);
    LoadTerrainData();
}

void TerrainCropExpansion::Start() {
    // A file the load had to move aside is told of once the texts are there (after the start-up hook).
    SavedFileNotice::ShowPending();
}

void TerrainCropExpansion::OnDestroy() {
    // The crops may outlive this component by a moment while the scene goes: they must not report to it.
    for (engine::GameObject* o : crops)
        if (o)
            if (auto* c = o->GetComponent<CropController>()) {
                c->owner = nullptr;
                c->batch = c->slot = -1;
            }
    chunks_.Clear();
}

CropController* TerrainCropExpansion::CropAt(int32_t x, int32_t z) const {
    engine::GameObject* o = CropObjectAt(x, z);
    return o ? o->GetComponent<CropController>() : nullptr;
}

float TerrainCropExpansion::CellHeight(int32_t x, int32_t z) const {
    return FieldGrid::CellHeight(terrain.get(), width_, x, z);
}

void TerrainCropExpansion::CropGone(CropController& crop) {
    chunks_.Remove(crop);
    if (InGrid(crop.cellX, crop.cellZ)) {
        engine::GameObject*& cell = crops[static_cast<size_t>(crop.cellZ) * width_ + crop.cellX];
        if (cell == crop.gameObject()) cell = nullptr;
    }
}

engine::GameObject* TerrainCropExpansion::Plant(int32_t x, int32_t z, CropType cropType, bool sown) {
    const int k = static_cast<int>(cropType);
    if (k < 1 || k > 4 || !crop[k] || !crop[k]->valid()) return nullptr;
    float wx = startX + 0.5f * static_cast<float>(x);
    float wz = startZ + 0.5f * static_cast<float>(z);
    engine::Quaternion rotation = engine::Quaternion::identity();
    switch (cropType) {
    case CropType::wheat:
    case CropType::barley:
        wx += engine::Random::Range(-0.15f, 0.15f);
        wz += engine::Random::Range(-0.15f, 0.15f);
        break;
    case CropType::maize:
        if (x % 3 == 1) wx = startX + 0.5f * (static_cast<float>(x) + 0.5f);
        if (z % 3 == 1) wz = startZ + 0.5f * (static_cast<float>(z) + 0.5f);
        wx += engine::Random::Range(-0.05f, 0.05f);
        wz += engine::Random::Range(-0.05f, 0.05f);
        break;
    case CropType::sugarBeet:
        wx += engine::Random::Range(-0.04f, 0.04f);
        if (sown) rotation = engine::Quaternion::Euler(0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f);
        break;
    default:
        break;
    }
    engine::GameObject* object = engine::Instantiate(*crop[k], {wx, CellHeight(x, z), wz}, rotation);
    if (!object) return nullptr;
    crops[static_cast<size_t>(z) * width_ + x] = object;
    if (auto* controller = object->GetComponent<CropController>()) {
        controller->owner = this;
        controller->cellX = static_cast<uint16_t>(x);
        controller->cellZ = static_cast<uint16_t>(z);
        chunks_.Show(*controller);
    } else {
        engine::Log::WarnOnce("TerrainCropExpansion.noController",
                              "TerrainCropExpansion: crop template '" + crop[k]->name() +
                                  "' has no CropController; its plants neither grow nor show");
    }
    return object;
}

void TerrainCropExpansion::SetCrops(int32_t xPos, int32_t zPos,
                                    const std::vector<std::vector<float>>& cropAdd, CropType cropType) {
    const int k = static_cast<int>(cropType);
    if (k > 4 || k < 0) return;
    for (size_t r = 0; r < cropAdd.size(); ++r) {
        const int32_t z = zPos + static_cast<int32_t>(r);
        for (size_t c = 0; c < cropAdd[r].size(); ++c) {
            const int32_t x = xPos + static_cast<int32_t>(c);
            if (!InGrid(x, z)) continue;
            engine::GameObject*& cell = crops[static_cast<size_t>(z) * width_ + x];
            if (cropType == CropType::noCrop) {
                if (cropAdd[r][c] == 2.0f && cell) {
                    engine::GameObject* gone = cell;
                    if (auto* controller = gone->GetComponent<CropController>()) {
                        CropGone(*controller);
                        controller->owner = nullptr;
                    }
                    cell = nullptr;
                    engine::Destroy(gone);
                }
            } else if (cropAdd[r][c] == 1.0f && !cell && (cropType != CropType::maize || MaizeCell(x, z))) {
                Plant(x, z, cropType, true);
            }
        }
    }
}

void TerrainCropExpansion::CreateCropObject(int32_t x, int32_t z, float state, CropType cropType) {
    if (!InGrid(x, z)) return;
    engine::GameObject* object = crops[static_cast<size_t>(z) * width_ + x];
    if (!object) {
        if (cropType == CropType::maize && !MaizeCell(x, z)) return;
        object = Plant(x, z, cropType, false);
        if (!object) return;
    }
    if (auto* controller = object->GetComponent<CropController>())
        controller->SetCropState(static_cast<int32_t>(state));
}

void TerrainCropExpansion::UpdateCrops() {
    StartRoutine(UpdateCrop());
}

engine::Routine TerrainCropExpansion::UpdateCrop() {
    ++runningPasses_;
    const int32_t R = width_;
    int32_t rest = -1;
    for (int32_t z = 0; z < height_; ++z) {
        ++rest;
        for (int32_t x = 0; x < width_; ++x)
            if (engine::GameObject* o = crops[static_cast<size_t>(z) * width_ + x])
                if (auto* controller = o->GetComponent<CropController>()) controller->UpdateCrop();
        if (rest == R / 128) {
            co_await engine::NextFrame{};
            rest = -1;
        }
    }
    --runningPasses_;
}

TerrainCropExpansion::Counts TerrainCropExpansion::CropCounts() const {
    Counts counts;
    for (engine::GameObject* o : crops) {
        if (!o) continue;
        ++counts.total;
        const int kind = static_cast<int>(CropTypeFromTag(o->tag()));
        const auto* controller = o->GetComponent<CropController>();
        const int stage = controller ? controller->cropState : 0;
        if (stage >= -1 && stage <= 10) ++counts.byKindAndStage[kind][stage + 1];
    }
    return counts;
}

bool TerrainCropExpansion::SaveCrops() {
    if (width_ <= 0 || height_ <= 0) return false;
    engine::Texture2D image(width_, height_, engine::TextureFormat::RGBA8, false);
    uint8_t* pixels = image.data32();
    for (int32_t x = 0; x < width_; ++x)
        for (int32_t z = 0; z < height_; ++z) {
            uint8_t* p = pixels + (static_cast<size_t>(z) * width_ + x) * 4;
            const engine::GameObject* o = crops[static_cast<size_t>(z) * width_ + x];
            if (!o) {
                EncodeCropPixel(CropType::noCrop, 0, p);
                continue;
            }
            const auto* controller = o->GetComponent<CropController>();
            EncodeCropPixel(CropTypeFromTag(o->tag()), controller ? controller->cropState : 0, p);
        }
    const std::vector<uint8_t> png = image.EncodeToPNG();
    if (png.empty()) {
        engine::Log::Error("Crop map '" + cropFilePng + "' not saved: the image did not encode");
        return false;
    }
    return FieldFileStore::Write("Crop map", cropFilePng, png);
}

void TerrainCropExpansion::LoadCrops(const std::string& path) {
    if (width_ <= 0 || height_ <= 0) return;
    engine::Texture2D image(1, 1, engine::TextureFormat::RGBA8, false);
    // No saved map, or one that could not be used (moved aside): the default map seeds the field. No
    // default either: a field without crops, as intended for terrains without one.
    if (FieldFileStore::ReadImage("Crop map", path, width_, height_, image) != FieldFileStore::Read::Loaded &&
        FieldFileStore::ReadImageResource(
            "Default crop map", DefaultCropMapResource(SceneName(*gameObject()), gameObject()->name()),
            width_, height_, image) != FieldFileStore::Read::Loaded)
        return;
    const uint8_t* pixels = image.data32();
    for (int32_t x = 0; x < width_; ++x)
        for (int32_t z = 0; z < height_; ++z) {
            const uint8_t* p = pixels + (static_cast<size_t>(z) * width_ + x) * 4;
            const CropType kind = DecodeCropKind(p[0]);
            if (kind != CropType::noCrop)
                CreateCropObject(x, z, static_cast<float>(DecodeCropStage(p[1])), kind);
        }
}

namespace {

std::shared_ptr<engine::Texture2D> RotationMaskOf(const engine::GameObject& terrainObject) {
    const std::shared_ptr<engine::Material> material = TerrainDatas::MaterialOf(terrainObject);
    return material ? material->GetTextureShared("_RotationMask") : nullptr;
}

} // namespace

bool TerrainCropExpansion::SaveTerrainData() {
    const engine::Terrain* t = terrain.get();
    if (!t || !t->terrainData()) return false;
    const std::shared_ptr<engine::Texture2D>& control = t->terrainData()->alphamapTexture(3);
    const std::vector<uint8_t> png = control ? control->EncodeToPNG() : std::vector<uint8_t>{};
    if (png.empty()) {
        engine::Log::Error("Field state '" + filePath + "' not saved: the image did not encode");
        return false;
    }
    const bool fieldSaved = FieldFileStore::Write("Field state", filePath, png);
    // The headings, beside it: without them every worked texel would come back facing 0 degrees.
    const std::shared_ptr<engine::Texture2D> mask = RotationMaskOf(*gameObject());
    if (!mask || mask->width() <= 0 || mask->height() <= 0) return fieldSaved;
    engine::Texture2D image(mask->width(), mask->height(), engine::TextureFormat::RGBA8, false);
    uint8_t* out = image.data32();
    const size_t texels = static_cast<size_t>(mask->width()) * mask->height();
    const float* floats = mask->dataFloat();
    const uint8_t* bytes = floats ? nullptr : mask->data32();
    for (size_t i = 0; i < texels; ++i) {
        // An RGBA8 mask can only hold headings scaled to 0 ... 1; the game's masks are float textures.
        const float heading = floats ? floats[i * 4] : bytes[i * 4] / 255.0f;
        out[i * 4 + 0] = headingmap::Encode(heading);
        out[i * 4 + 1] = 0;
        out[i * 4 + 2] = 255;
        out[i * 4 + 3] = 255;
    }
    const std::vector<uint8_t> headings = image.EncodeToPNG();
    if (headings.empty()) {
        engine::Log::Error("Heading map '" + headingFilePng + "' not saved: the image did not encode");
        return false;
    }
    return FieldFileStore::Write("Heading map", headingFilePng, headings) && fieldSaved;
}

void TerrainCropExpansion::LoadTerrainData() {
    engine::Terrain* t = terrain.get();
    if (!t || !t->terrainData()) return;
    if (const std::shared_ptr<engine::Texture2D>& control = t->terrainData()->alphamapTexture(3)) {
        engine::Texture2D image(1, 1, engine::TextureFormat::RGBA8, false);
        if (FieldFileStore::ReadImage("Field state", filePath, control->width(), control->height(), image) ==
            FieldFileStore::Read::Loaded) {
            // Layers 12 ... 15 from the image, row z from the bottom as the control texture keeps them.
            control->SetPixels32(image.data32());
            control->Apply(false);
        }
    }
    const std::shared_ptr<engine::Texture2D> mask = RotationMaskOf(*gameObject());
    if (!mask) return;
    engine::Texture2D image(1, 1, engine::TextureFormat::RGBA8, false);
    if (FieldFileStore::ReadImage("Heading map", headingFilePng, mask->width(), mask->height(), image) !=
        FieldFileStore::Read::Loaded)
        return;
    const size_t texels = static_cast<size_t>(mask->width()) * mask->height();
    const uint8_t* in = image.data32();
    std::vector<engine::Color> headings(texels);
    for (size_t i = 0; i < texels; ++i) {
        if (!headingmap::Valid(in[i * 4])) {
            FieldFileStore::Refuse("Heading map", headingFilePng,
                                   "a pixel holds " + std::to_string(in[i * 4]) + ", which is no heading");
            return;
        }
        headings[i] = {headingmap::Decode(in[i * 4]), 0, 0, 1};
    }
    mask->SetPixels(0, 0, mask->width(), mask->height(), headings.data());
    mask->Apply(false);
}
