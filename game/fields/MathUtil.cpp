#include "game/fields/MathUtil.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

engine::Vector3 MathUtil::WorldToTerrainPosition(engine::Vector3 worldPosition,
                                                 const engine::Terrain* terrain, int32_t textureSize) {
    if (!terrain || !terrain->terrainData()) return {0, 0, 0};
    const engine::Vector3 corner = terrain->GetPosition();
    const engine::Vector3 size = terrain->terrainData()->size();
    const float n = static_cast<float>(textureSize);
    // Single precision throughout: a point half a texel from a boundary must land where the work pass
    // and the map both expect it, on the even neighbour.
    const float x = (worldPosition.x - corner.x) / size.x * n;
    const float z = (worldPosition.z - corner.z) / size.z * n;
    return {static_cast<float>(engine::Mathf::RoundToInt(x)), 0.0f,
            static_cast<float>(engine::Mathf::RoundToInt(z))};
}

engine::Vector2 MathUtil::WorldToMapPosition(engine::Vector3 worldPosition, const engine::Terrain* terrain,
                                             int32_t textureSize) {
    const engine::Vector3 p = WorldToTerrainPosition(worldPosition, terrain, textureSize);
    return {p.x, p.z};
}

// ---- angles ----

float MathUtil::EulerXConvertTo360(engine::Vector3 angles) {
    // A pitch past the vertical reads back as (180 - x, 180, 180); unfold it into one continuous turn.
    if (angles.y == 180.0f && angles.x > 270.0f) return 540.0f - angles.x;
    if (angles.y == 180.0f) return 180.0f - angles.x;
    return angles.x;
}

float MathUtil::EulerConvertTo180(float angle) {
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    return angle;
}

float MathUtil::ConvertToAngle180(float input) {
    // A NaN or infinite angle would never leave the loops.
    if (!std::isfinite(input)) return input;
    while (input > 360.0f)
        input -= 360.0f;
    while (input < -360.0f)
        input += 360.0f;
    return EulerConvertTo180(input);
}

namespace {
// The headings a worked texel remembers: 0 to 180 in steps of 11.25, then -168.75 up to -11.25.
constexpr std::array<float, 32> kAngles{
    0.0f,    11.25f,   22.5f,   33.75f,  45.0f,   56.25f,  67.5f,    78.75f,  90.0f,    101.25f, 112.5f,
    123.75f, 135.0f,   146.25f, 157.5f,  168.75f, 180.0f,  -168.75f, -157.5f, -146.25f, -135.0f, -123.75f,
    -112.5f, -101.25f, -90.0f,  -78.75f, -67.5f,  -56.25f, -45.0f,   -33.75f, -22.5f,   -11.25f};
} // namespace

float MathUtil::RoundToNearestAngle(float angle) {
    // Plain differences, first entry wins a tie: -180 lands on -168.75, as the rotation mask has always
    // stored it, not on 180.
    float best = kAngles[0];
    float dist = std::fabs(angle - best);
    for (float entry : kAngles) {
        const float d = std::fabs(angle - entry);
        if (d < dist) {
            dist = d;
            best = entry;
        }
    }
    return best;
}

int32_t MathUtil::DayToMinute(int32_t days, int32_t hours, int32_t minutes) {
    // 32-bit arithmetic that wraps like the stored values it is compared with, without overflow faults.
    const uint32_t total = static_cast<uint32_t>(days) * 1440u + static_cast<uint32_t>(hours) * 60u +
                           static_cast<uint32_t>(minutes);
    return static_cast<int32_t>(total);
}

// ---- parallelograms ----

namespace {
// 32-bit two's-complement products and differences: they wrap instead of being undefined.
int32_t Sub32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t Mul32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
} // namespace

bool MathUtil::IsPointInParallelogram(int32_t ay, int32_t ax, int32_t by, int32_t bx, int32_t cy, int32_t cx,
                                      int32_t px, int32_t py) {
    const int32_t det = Sub32(Mul32(Sub32(cy, ay), Sub32(bx, ax)), Mul32(Sub32(cx, ax), Sub32(by, ay)));
    if (det == 0) return false;
    const double inverse = 1.0 / static_cast<double>(det);
    const double s =
        static_cast<double>(Sub32(Mul32(Sub32(px, ax), Sub32(cy, ay)), Mul32(Sub32(py, ay), Sub32(cx, ax)))) *
        inverse;
    if (s < 0.0) return false;
    const double t =
        static_cast<double>(Sub32(Mul32(Sub32(py, ay), Sub32(bx, ax)), Mul32(Sub32(px, ax), Sub32(by, ay)))) *
        inverse;
    if (t < 0.0) return false;
    return s <= 1.0 && t <= 1.0;
}

engine::Vector3 MathUtil::FindFourthVertex(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c) {
    return {2.0f * ((a.x + c.x) * 0.5f) - b.x, 0.0f, 2.0f * ((a.z + c.z) * 0.5f) - b.z};
}

int MathUtil::DrawParallelogram(engine::Vector3 start, engine::Vector3 width, engine::Vector3 height,
                                const engine::Terrain* terrain, engine::Texture2D* texture,
                                engine::Texture2D* rotMask, engine::Color terrainColor, float yRot) {
    if (!terrain || !texture || !rotMask) return 0;
    const int n = texture->width();
    // The block is read from both textures at the same place; a smaller mask or field texture would
    // be read past its end.
    if (n <= 0 || texture->height() < n || rotMask->width() < n || rotMask->height() < n) return 0;

    const engine::Vector3 p = WorldToTerrainPosition(start, terrain, n);
    const engine::Vector3 q = WorldToTerrainPosition(width, terrain, n);
    const engine::Vector3 r = WorldToTerrainPosition(height, terrain, n);
    const engine::Vector3 s = FindFourthVertex(q, p, r);

    const float nf = static_cast<float>(n);
    const float minX = std::clamp(std::min({p.x, q.x, r.x, s.x}), 0.0f, nf);
    const float maxX = std::clamp(std::max({p.x, q.x, r.x, s.x}), 0.0f, nf);
    const float minZ = std::clamp(std::min({p.z, q.z, r.z, s.z}), 0.0f, nf);
    const float maxZ = std::clamp(std::max({p.z, q.z, r.z, s.z}), 0.0f, nf);
    const int x0 = static_cast<int>(minX), z0 = static_cast<int>(minZ);
    const int w = static_cast<int>(std::ceil(maxX - minX)), h = static_cast<int>(std::ceil(maxZ - minZ));
    if (w <= 0 || h <= 0) return 0;

    // The corners in block coordinates; a corner off the texture lies outside the block.
    const int32_t px = static_cast<int32_t>(p.x - minX), pz = static_cast<int32_t>(p.z - minZ);
    const int32_t qx = static_cast<int32_t>(q.x - minX), qz = static_cast<int32_t>(q.z - minZ);
    const int32_t rx = static_cast<int32_t>(r.x - minX), rz = static_cast<int32_t>(r.z - minZ);
    const auto inside = [&](int i, int j) { return IsPointInParallelogram(pz, px, qz, qx, rz, rx, i, j); };

    // The block is changed where it lies, texel by texel: the rotation mask's block needs no reading
    // (a painted texel's heading is replaced whole), and nothing is allocated ten times a second per
    // implement.
    int painted = 0;
    const engine::Color heading{yRot, 0.0f, 0.0f, 1.0f};
    if (texture->format() == engine::TextureFormat::RGBA8) {
        // The field-state texture is bytes. Alpha above 0.5 is a byte of 128 or more
        // (128 / 255 > 0.5 > 127 / 255).
        uint8_t colour[4];
        terrainColor.ToRGBA8(colour);
        uint8_t* bytes = texture->data32();
        for (int j = 0; j < h; ++j) {
            uint8_t* row = bytes + (static_cast<size_t>(z0 + j) * n + x0) * 4;
            for (int i = 0; i < w; ++i) {
                uint8_t* texel = row + static_cast<size_t>(i) * 4;
                if (texel[3] < 128 || !inside(i, j)) continue;
                std::memcpy(texel, colour, 4);
                rotMask->SetPixel(x0 + i, z0 + j, heading);
                ++painted;
            }
        }
    } else {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                if (!(texture->GetPixel(x0 + i, z0 + j).a > 0.5f) || !inside(i, j)) continue;
                texture->SetPixel(x0 + i, z0 + j, terrainColor);
                rotMask->SetPixel(x0 + i, z0 + j, heading);
                ++painted;
            }
    }
    // Nothing painted, nothing to send.
    if (painted == 0) return 0;
    texture->ApplyBlock(x0, z0, w, h);
    rotMask->ApplyBlock(x0, z0, w, h);
    return painted;
}

int MathUtil::DrawParallelogram(const engine::GameObject* start, const engine::GameObject* width,
                                const engine::GameObject* height, const engine::Terrain* terrain,
                                engine::Texture2D* texture, engine::Texture2D* rotMask,
                                engine::Color terrainColor, float yRot) {
    if (!start || !width || !height) return 0;
    return DrawParallelogram(start->position(), width->position(), height->position(), terrain, texture,
                             rotMask, terrainColor, yRot);
}

float MathUtil::CheckParallelogram(engine::Vector3 _start, engine::Vector3 _width, engine::Vector3 _height,
                                   engine::Vector2 arrayLength, engine::Vector2 min,
                                   const engine::Terrain* terrain, int32_t targetLayer) {
    if (!terrain || !terrain->terrainData()) return 0.0f;
    const engine::TerrainData& data = *terrain->terrainData();
    const int columns = static_cast<int>(arrayLength.x), rows = static_cast<int>(arrayLength.y);
    if (columns <= 0 || rows <= 0 || data.alphamapResolution() <= 0) return 0.0f;
    if (targetLayer < 0 || targetLayer >= data.alphamapLayers()) return 0.0f;
    const int layers = data.alphamapLayers();
    const std::vector<float> weights =
        data.GetAlphamaps(static_cast<int>(min.x), static_cast<int>(min.y), columns, rows);

    const int32_t sx = static_cast<int32_t>(_start.x - min.x), sz = static_cast<int32_t>(_start.z - min.y);
    const int32_t wx = static_cast<int32_t>(_width.x - min.x), wz = static_cast<int32_t>(_width.z - min.y);
    const int32_t hx = static_cast<int32_t>(_height.x - min.x), hz = static_cast<int32_t>(_height.z - min.y);
    int count = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            if (!IsPointInParallelogram(sx, sz, wx, wz, hx, hz, row, column)) continue;
            if (weights[(static_cast<size_t>(row) * columns + column) * layers + targetLayer] == 1.0f)
                ++count;
        }
    return static_cast<float>(count) / static_cast<float>(rows * columns);
}

bool MathUtil::CheckLayerValues(const SplatMap& splatMap, int32_t xPos, int32_t yPos, int32_t endIndex) {
    if (endIndex < 0) return true;
    if (xPos < 0 || yPos < 0 || xPos >= splatMap.rows || yPos >= splatMap.columns) return true;
    const int last = std::min(endIndex, splatMap.layers - 1);
    for (int k = 0; k <= last; ++k)
        if (splatMap.at(xPos, yPos, k) >= 0.5f) return false;
    return true;
}

engine::Vector3 MathUtil::GetTerrainNormalAtPosition(engine::Vector3 position,
                                                     const engine::Terrain* terrain) {
    if (!terrain || !terrain->terrainData()) return engine::Vector3::up();
    const engine::Vector3 corner = terrain->GetPosition();
    const engine::Vector3 size = terrain->terrainData()->size();
    return terrain->terrainData()->GetInterpolatedNormal((position.x - corner.x) / size.x,
                                                         (position.z - corner.z) / size.z);
}
