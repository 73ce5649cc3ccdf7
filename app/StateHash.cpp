#include "app/StateHash.h"

#include "game/fields/TerrainBulkExpansion.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/TerrainDatas.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"

#include <algorithm>
#include <cstring>

namespace app {
namespace {

// FNV-1a, fed byte by byte for the few values of a body or a cell and eight bytes at a time for the
// textures (megabytes each: a byte-wise pass over them would be the slowest part of a hash).
class Fnv {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t word;
            std::memcpy(&word, p + i, sizeof word);
            h_ = (h_ ^ word) * kPrime;
            // A product carries a word's high bits only upwards: fold them back down.
            h_ ^= h_ >> 32;
        }
        for (; i < n; ++i)
            h_ = (h_ ^ p[i]) * kPrime;
    }
    template <class T> void Value(T v) {
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        for (unsigned char b : bytes)
            h_ = (h_ ^ b) * kPrime;
    }
    uint64_t value() const { return h_; }

private:
    static constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t h_ = 14695981039346656037ull;
};

void HashBodies(const engine::World& world, StateHash& out) {
    Fnv h;
    for (const auto& scene : world.scenes()) {
        if (!scene || !scene->isLive()) continue;
        scene->ForEachObject([&](engine::GameObject* o) {
            for (engine::Component* c = o->firstComponent(); c; c = engine::GameObject::NextComponent(c)) {
                auto* body = dynamic_cast<engine::Rigidbody*>(c);
                if (!body || c->isDestroyed()) continue;
                const engine::Vector3 p = body->position();
                const engine::Quaternion q = body->rotation();
                for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
                    h.Value(f);
                ++out.bodies;
            }
        });
    }
    out.hash = h.value();
}

void HashFieldState(const engine::Texture2D* texture, Fnv& h) {
    if (!texture) {
        h.Value(int32_t{-1});
        return;
    }
    h.Value(int32_t{texture->width()});
    h.Value(int32_t{texture->height()});
    const size_t texels = static_cast<size_t>(texture->width()) * texture->height();
    if (const float* floats = texture->dataFloat())
        h.Bytes(floats, texels * texture->channels() * sizeof(float));
    else
        h.Bytes(texture->data32(), texels * 4);
}

// The heading is the red channel alone: it is what the ground shader turns the furrows by and what the
// heading file keeps. The other channels are not the field's (a fresh mask is all zeros, a restored
// one has alpha 1), and -0 and +0 are one heading.
void HashHeadings(const engine::Texture2D* mask, Fnv& h) {
    if (!mask) {
        h.Value(int32_t{-1});
        return;
    }
    h.Value(int32_t{mask->width()});
    h.Value(int32_t{mask->height()});
    const size_t texels = static_cast<size_t>(mask->width()) * mask->height();
    const float* floats = mask->dataFloat();
    const size_t stride = floats ? static_cast<size_t>(mask->channels()) : 4;
    const uint8_t* bytes = floats ? nullptr : mask->data32();
    constexpr size_t kRun = 256;
    float run[kRun];
    for (size_t i = 0; i < texels; i += kRun) {
        const size_t n = std::min(kRun, texels - i);
        for (size_t k = 0; k < n; ++k)
            run[k] = (floats ? floats[(i + k) * stride] : bytes[(i + k) * 4] / 255.0f) + 0.0f;
        h.Bytes(run, n * sizeof(float));
    }
}

void HashField(StateHash& out) {
    Fnv field, crops, swaths;
    // The textures outlive their scene; without the terrain they belonged to they are nobody's field.
    const engine::Terrain* terrain = TerrainDatas::terrain.get();
    if (terrain) {
        HashFieldState(TerrainDatas::detailMap1.get(), field);
        HashHeadings(TerrainDatas::rotMask.get(), field);
    }
    const engine::GameObject* ground = terrain ? terrain->gameObject() : nullptr;
    if (const auto* grid = ground ? ground->GetComponent<TerrainCropExpansion>() : nullptr) {
        grid->ForEachCrop([&](int32_t x, int32_t z, const TerrainCropExpansion::CropInfo& info) {
            crops.Value(x);
            crops.Value(z);
            crops.Value(static_cast<int32_t>(info.kind));
            crops.Value(info.stage);
            ++out.cropCount;
        });
    }
    if (const auto* grid = ground ? ground->GetComponent<TerrainBulkExpansion>() : nullptr) {
        // Swaths lie on the even cells only.
        for (int32_t z = 0; z < grid->gridHeight(); z += 2)
            for (int32_t x = 0; x < grid->gridWidth(); x += 2) {
                const BulkData& cell = grid->BulkAt(x, z);
                if (!cell.added) continue;
                swaths.Value(x);
                swaths.Value(z);
                swaths.Value(static_cast<int32_t>(cell.bulkType));
                swaths.Value(cell.amount);
                ++out.swathCount;
            }
    }
    out.field = field.value();
    out.crops = crops.value();
    out.swaths = swaths.value();
}

} // namespace

StateHash HashState(const engine::World& world) {
    StateHash out;
    HashBodies(world, out);
    HashField(out);
    return out;
}

} // namespace app
