// Cost of marking the field: one DrawParallelogram of a work area into the farm-sized field-state
// texture (1024 x 1024 RGBA8) and its rotation mask (RGBAFloat), per texel of the block it touches,
// against a plain memcpy of the same block out of and back into both textures (row by row, as the
// block lies in them), measured in the same run. Work areas of a plough (1.5 x 2.2 m), a cultivator (3 x 1.7
// m) and a wide seeder (6 x 0.6 m) at every heading of the 11.25 degree table, all over a field.
//
//   bench_paint [paints]
#include "game/fields/MathUtil.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int N = 1024;
constexpr float kSize = 512.0f;

struct Area {
    Vector3 start, width, height;
    int x0, z0, w, h; // the block it touches
};

// A work area of the given size centred at (x, z), turned to the heading.
Area MakeArea(float x, float z, float across, float along, float headingDeg) {
    const float a = headingDeg * 3.14159265f / 180.0f;
    const Vector3 forward{std::sin(a), 0, std::cos(a)}, right{std::cos(a), 0, -std::sin(a)};
    const Vector3 c{x, 0, z};
    Area r;
    r.start = c - right * (across * 0.5f) - forward * (along * 0.5f);
    r.width = r.start + right * across;
    r.height = r.start + forward * along;
    const Vector3 s = r.width + r.height - r.start;
    auto texel = [](float v) { return (v + kSize * 0.5f) / kSize * N; };
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (Vector3 p : {r.start, r.width, r.height, s}) {
        minX = std::min(minX, std::nearbyint(texel(p.x)));
        maxX = std::max(maxX, std::nearbyint(texel(p.x)));
        minZ = std::min(minZ, std::nearbyint(texel(p.z)));
        maxZ = std::max(maxZ, std::nearbyint(texel(p.z)));
    }
    r.x0 = static_cast<int>(minX);
    r.z0 = static_cast<int>(minZ);
    r.w = static_cast<int>(maxX - minX);
    r.h = static_cast<int>(maxZ - minZ);
    return r;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

int main(int argc, char** argv) {
    const int paints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200000;

    World world;
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(33);
    data->SetSize({kSize, 30, kSize});
    GameObject* o = GameObject::Create("BaseTerrain");
    o->SetPosition({-kSize * 0.5f, 0, -kSize * 0.5f});
    auto* terrain = o->AddComponent<Terrain>();
    terrain->SetTerrainData(data);
    Texture2D field(N, N, TextureFormat::RGBA8, false);
    Texture2D mask(N, N, TextureFormat::RFloat, false);
    for (int z = 0; z < N; ++z)
        for (int x = 0; x < N; ++x)
            field.SetPixel(x, z, {0.4f, 0.4f, 0.4f, 1.0f});

    struct Kind {
        const char* name;
        float across, along;
    };
    const Kind kinds[] = {{"plough", 1.5f, 2.15f}, {"cultivator", 3.0f, 1.7f}, {"seeder", 6.0f, 0.6f}};
    std::vector<uint8_t> scratch(64 * 64 * 16);
    std::vector<float> scratchF(64 * 64 * 4), scratchBack(64 * 64 * 4);
    std::printf("%-11s %12s %12s %14s %8s\n", "work area", "texels/paint", "paint ns/tx", "memcpy ns/tx",
                "ratio");
    for (const Kind& k : kinds) {
        std::vector<Area> areas;
        areas.reserve(paints);
        long texels = 0;
        for (int i = 0; i < paints; ++i) {
            const float x = -200.0f + static_cast<float>((i * 7919) % 400);
            const float z = -200.0f + static_cast<float>((i * 104729) % 400) + 0.3f;
            areas.push_back(MakeArea(x, z, k.across, k.along, 11.25f * (i % 32)));
            texels += static_cast<long>(areas.back().w) * areas.back().h;
        }

        const Clock::time_point p0 = Clock::now();
        long painted = 0;
        for (int i = 0; i < paints; ++i) {
            const Area& a = areas[i];
            painted +=
                MathUtil::DrawParallelogram(a.start, a.width, a.height, terrain, &field, &mask,
                                            i % 2 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1}, 11.25f * (i % 32));
        }
        const Clock::time_point p1 = Clock::now();

        // The baseline: the same blocks read out of both textures and written back, row by row.
        uint8_t* bytes = field.data32();
        volatile uint8_t sink = 0;
        for (int i = 0; i < paints; ++i) {
            const Area& a = areas[i];
            if (static_cast<size_t>(a.w) * a.h * 4 > scratch.size()) continue;
            for (int j = 0; j < a.h; ++j) {
                uint8_t* row = bytes + (static_cast<size_t>(a.z0 + j) * N + a.x0) * 4;
                std::memcpy(&scratch[static_cast<size_t>(j) * a.w * 4], row, static_cast<size_t>(a.w) * 4);
            }
            scratch[0] ^= 1;
            for (int j = 0; j < a.h; ++j) {
                uint8_t* row = bytes + (static_cast<size_t>(a.z0 + j) * N + a.x0) * 4;
                std::memcpy(row, &scratch[static_cast<size_t>(j) * a.w * 4], static_cast<size_t>(a.w) * 4);
            }
            scratch[0] ^= 1;
            // The mask's block: one float a texel, out and back (into a second buffer: the texture
            // lends its floats for reading only).
            const float* floats = mask.dataFloat();
            for (int j = 0; j < a.h; ++j)
                std::memcpy(&scratchF[static_cast<size_t>(j) * a.w],
                            floats + static_cast<size_t>(a.z0 + j) * N + a.x0, static_cast<size_t>(a.w) * 4);
            std::memcpy(scratchBack.data(), scratchF.data(), static_cast<size_t>(a.w) * a.h * 4);
            sink = sink + static_cast<uint8_t>(scratchBack[0]);
        }
        const Clock::time_point p2 = Clock::now();

        const double paintNs = Seconds(p0, p1) * 1e9 / static_cast<double>(texels);
        const double copyNs = Seconds(p1, p2) * 1e9 / static_cast<double>(texels);
        std::printf("%-11s %12.1f %12.2f %14.2f %7.1fx   (%ld texels painted)\n", k.name,
                    static_cast<double>(texels) / paints, paintNs, copyNs, paintNs / copyNs, painted);
    }
    return 0;
}
