/*
 * Compares the field under the driven vehicle with the one recorded on the previous frame and
 * shows a line when a different field is reached. Update asks FieldOf for a field number on each
 * frame with a vehicle; only on an entry does it go on to GroundAt, Text and Show. known_ says
 * whether lastField_ belongs to the present drive, so clearing it makes the next frame record a
 * position without announcing it.
 */
#include "game/farm/FieldEntryLine.h"

#include "game/fields/MathUtil.h"
#include "game/fields/TerrainColors.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/TerrainDatas.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Text.h"

#include <string_view>

namespace {

// The field-state texel under a world point, or false off the texture (or without one).
bool TexelAt(engine::Vector3 world, engine::Color& texel) {
    const engine::Terrain* terrain = TerrainDatas::terrain.get();
    const engine::Texture2D* state = TerrainDatas::detailMap1.get();
    if (!terrain || !state) return false;
    const engine::Vector3 t = MathUtil::WorldToTerrainPosition(world, terrain, TerrainDatas::textureSize);
    const int x = static_cast<int>(t.x), z = static_cast<int>(t.z);
    // Off the terrain is no field: a read there would clamp onto an edge texel.
    if (x < 0 || z < 0 || x >= state->width() || z >= state->height()) return false;
    texel = state->GetPixel(x, z);
    return true;
}

bool IsField(const engine::Color& texel) {
    // The alpha channel carries the field mask; red, green and blue carry the paint.
    return texel.a >= 0.5f;
}

void Replace(std::string& text, std::string_view mark, std::string_view by) {
    // Replaces the first mark only, and leaves a text without the mark as it is.
    if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), by);
}

} // namespace

int FieldEntryLine::PaintOf(float r, float g, float b) {
    return TerrainColors::NearestLayer(r, g, b);
}

FieldGround FieldEntryLine::GroundAt(engine::Vector3 world) {
    FieldGround ground;
    engine::Color texel;
    if (!TexelAt(world, texel) || !IsField(texel)) return ground;
    ground.field = true;
    ground.paint = PaintOf(texel.r, texel.g, texel.b);
    // Not null here: TexelAt has succeeded, which needs a terrain.
    const engine::Terrain* terrain = TerrainDatas::terrain.get();
    const auto* crops = terrain->gameObject()->GetComponent<TerrainCropExpansion>();
    if (!crops) return ground;
    // Cells stand half a metre apart from the grid's corner; the nearest plant wins, read from the
    // grid's records (no crop object is made for a look).
    const float cx = (world.x - crops->startX) * 2.0f, cz = (world.z - crops->startZ) * 2.0f;
    // With startX at 100, a world x of 110.3 gives cx 20.6 and x0 21, so columns 19 to 23 are
    // searched. Distances are taken from the unrounded 20.6, so column 21 (0.4 away) beats column
    // 20 (0.6).
    const int x0 = engine::Mathf::RoundToInt(cx), z0 = engine::Mathf::RoundToInt(cz);
    // Larger than any squared distance in the window, which is at most 2 * 2.5 * 2.5 = 12.5 in
    // cell units.
    float best = 1e9f;
    for (int z = z0 - kSearchCells; z <= z0 + kSearchCells; ++z)
        for (int x = x0 - kSearchCells; x <= x0 + kSearchCells; ++x) {
            const auto info = crops->CropInfoAt(x, z);
            if (!info || !info->grows || info->kind == CropType::noCrop) continue;
            const float d = (x - cx) * (x - cx) + (z - cz) * (z - cz);
            // On a tie the plant found first stays: the one with the lower z, then the lower x.
            if (d >= best) continue;
            best = d;
            ground.crop = info->kind;
            ground.stage = info->stage;
        }
    return ground;
}

// Does not look at ground.field: a default FieldGround reads as unworked bare ground, so the
// caller has to check for a field first, as Update does.
std::string FieldEntryLine::Text(const FieldGround& ground) {
    std::string what, state;
    if (ground.crop != CropType::noCrop) {
        what = LocalizeText::GetValueFromKey(TextKeys::CropName(ground.crop));
        // Until its first shoots show (stage 1) a crop is only sown.
        if (ground.stage <= 0) {
            state = LocalizeText::GetValueFromKey(TextKeys::cropSown);
        } else if (ground.stage < 9) {
            state = LocalizeText::GetValueFromKey(TextKeys::cropGrowing);
            Replace(state, "{stage}", std::to_string(ground.stage));
        } else {
            state =
                LocalizeText::GetValueFromKey(ground.stage == 9 ? TextKeys::cropRipe : TextKeys::cropStubble);
        }
    } else {
        what = LocalizeText::GetValueFromKey(TextKeys::bareGround);
        switch (ground.paint) {
        case 0:
            state = LocalizeText::GetValueFromKey(TextKeys::groundPloughed);
            break;
        case 1:
            state = LocalizeText::GetValueFromKey(TextKeys::groundCultivated);
            break;
        case 2:
        case 3: // sown or planted in rows, nothing come up
            state = LocalizeText::GetValueFromKey(TextKeys::cropSown);
            break;
        default:
            state = LocalizeText::GetValueFromKey(TextKeys::groundUnworked);
            break;
        }
    }
    std::string line = LocalizeText::GetValueFromKey(TextKeys::fieldLine);
    Replace(line, "{crop}", what);
    Replace(line, "{state}", state);
    return line;
}

int FieldEntryLine::FieldOf(engine::Vector3 world) const {
    engine::Color texel;
    if (!TexelAt(world, texel) || !IsField(texel)) return kOffField;
    // Zero stands for the one shared field; it only has to differ from kOffField.
    return fieldAt ? fieldAt(world.x, world.z) : 0;
}

void FieldEntryLine::OnEnable() {
    // Got into a vehicle: where it stands is no entry.
    known_ = false;
    Hide();
}

// Update does not run while this is disabled, so a line left up would not time out.
void FieldEntryLine::OnDisable() {
    known_ = false;
    Hide();
}

void FieldEntryLine::Update() {
    // Comes before the vehicle check, so a line still times out when there is no driven vehicle.
    if (left_ > 0.0f) {
        left_ -= engine::Time::deltaTime();
        if (left_ <= 0.0f) Hide();
    }
    engine::Transform* vehicle = driven ? driven() : nullptr;
    if (!vehicle) {
        known_ = false;
        return;
    }
    if (vehicle != vehicle_.get()) {
        // Another vehicle: where it stands is no entry either, and the last line was the other one's.
        vehicle_.Reset(vehicle);
        known_ = false;
        Hide();
    }
    const engine::Vector3 at = vehicle->position();
    const int field = FieldOf(at);
    // Field numbers of -1, -1, 3, 3, 4, -1, 4 on successive frames show a line at the first 3 and
    // at both 4s: leaving a field and coming back is a new entry.
    if (known_ && field != kOffField && field != lastField_) Show(Text(GroundAt(at)));
    known_ = true;
    lastField_ = field;
}

void FieldEntryLine::Show(const std::string& line) {
    // A new line replaces one still showing and gets the full time again.
    shown_ = line;
    left_ = kShowSeconds;
    if (engine::TextLabel* label = text.get()) label->SetText(line);
    if (engine::GameObject* b = box.get()) b->SetActive(true);
}

void FieldEntryLine::Hide() {
    shown_.clear();
    left_ = 0.0f;
    if (engine::GameObject* b = box.get()) b->SetActive(false);
}
