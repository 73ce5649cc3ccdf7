// Drawing a full field: 200,000 instanced crop-like meshes (in field chunks, as the crop grid submits
// them) and 50 vehicles' worth of meshes, under a real window (run it under Xvfb). Prints the draw
// calls per frame, to show they do not grow with the number of crops, and the CPU time per frame
// spent collecting and submitting, as a ratio to an empty frame measured in the same run. With a software
// GL (llvmpipe) the submit time includes the driver's vertex work; "collect" is the engine's own part.
// Two more figures stress the backend's own bookkeeping: many small objects each with a material of its
// own (a material bind per draw), and a UI of many overlay quads.
//
// The growth pass: a share of the crops (1 %, 10 %) changes stage every frame, swept row by row as the
// crop grid's growth pass does (and, for contrast, scattered at random). Printed: instance bytes sent
// per frame against the changed records' own bytes and against re-sending every changed chunk whole as
// 64-byte matrices (what a chunk cost before compact records and dirty runs; a share below 1 x the
// changed records means some changed chunks were out of view: they catch up when seen), and the frame's cost
// against the same frame without changes. The paint figure: two blocks painted at opposite corners of a
// 1024 field texture in one frame, bytes sent against the two blocks' own bytes. The height-edit figure:
// a 5 x 5 block of the farm-sized terrain's 1025 x 1025 heights changed every frame (terrain chunks and
// heightfield collider kept in step), against the same frame without edits and against setting the
// whole heights every frame (what any edit cost when every chunk and the whole collider were rebuilt).
//
//   xvfb-run -a -s "-screen 0 1280x720x24" bench_render [crops] [frames]
//   bench_render --headless [crops] [frames]      (null backend: collection cost only)
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainCollider.h"
#include "platform/terrain/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace engine;

namespace {

struct Figures {
    double submitMs = 0, presentMs = 0, collectMs = 0, frameMs = 0;
    double instanceBytes = 0, textureBytes = 0; // per frame, mean
    int drawCalls = 0, shadowDrawCalls = 0, instances = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Figures Measure(World& world, RenderSystem& rs, int frames) {
    Figures f;
    for (int i = 0; i < 5; ++i)
        world.Tick(1.0f / 60.0f); // uploads and shader compiles out of the way
    std::vector<double> submit, present, collect, frame;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        world.Tick(1.0f / 60.0f);
        frame.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        submit.push_back(rs.lastFrameStats().submitMilliseconds);
        present.push_back(rs.lastFrameStats().presentMilliseconds);
        collect.push_back(rs.lastFrameStats().collectMilliseconds);
        f.instanceBytes += static_cast<double>(rs.lastFrameStats().instanceBytesUploaded) / frames;
        f.textureBytes += static_cast<double>(rs.lastFrameStats().textureBytesUploaded) / frames;
    }
    // Medians: robust against the odd scheduler hiccup.
    f.collectMs = Median(collect);
    f.submitMs = Median(submit);
    f.presentMs = Median(present);
    f.frameMs = Median(frame);
    f.drawCalls = rs.lastFrameStats().drawCalls;
    f.shadowDrawCalls = rs.lastFrameStats().shadowDrawCalls;
    f.instances = rs.lastFrameStats().instances;
    return f;
}

// A tractor-sized body made of boxes and wheels, combined into one mesh as content does per vehicle.
std::shared_ptr<Mesh> VehicleMesh() {
    auto m = std::make_shared<Mesh>("Vehicle");
    m->Append(*Meshes::Box({2.4f, 1.2f, 4.0f}), Matrix4x4::Translate({0, 1.2f, 0}));
    m->Append(*Meshes::Box({1.8f, 1.4f, 1.6f}), Matrix4x4::Translate({0, 2.5f, -0.6f}));
    const Quaternion axle = Quaternion::Euler(0, 0, 90);
    for (float x : {-1.3f, 1.3f})
        for (float z : {-1.4f, 1.4f}) {
            const float r = z < 0 ? 0.8f : 0.55f;
            m->Append(*Meshes::Cylinder(r, 0.5f, 20), Matrix4x4::TRS({x, r, z}, axle, Vector3::one()));
        }
    m->Append(*Meshes::Cylinder(0.08f, 1.2f, 8), Matrix4x4::Translate({0.7f, 2.8f, 1.2f}));
    return m;
}

// One crop: which chunk draws it and at which slot.
struct CropSlot {
    InstancedRenderer* chunk;
    int index;
    Vector3 position;
    Quaternion rotation;
    int chunkOrdinal;
};

std::vector<CropSlot> AddCrops(int count, int chunkSide) {
    // A square field, 0.5 m grid, in chunkSide x chunkSide chunks each drawn by one instanced renderer.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    auto mesh = Meshes::CrossQuads(0.4f, 0.8f);
    auto mat = Material::Create("Custom/InstancedCrop");
    mat->SetColor({0.4f, 0.65f, 0.2f, 1});
    mat->doubleSided = true;
    std::vector<InstancedRenderer*> chunks(size_t(chunkSide) * chunkSide, nullptr);
    std::vector<CropSlot> slots;
    slots.reserve(static_cast<size_t>(count));
    const int cellsPerChunk = (side + chunkSide - 1) / chunkSide;
    for (int i = 0; i < count; ++i) {
        const int x = i % side, z = i / side;
        const int c = (z / cellsPerChunk) * chunkSide + x / cellsPerChunk;
        if (!chunks[c]) {
            chunks[c] = GameObject::Create("CropChunk")->AddComponent<InstancedRenderer>();
            chunks[c]->mesh = mesh;
            chunks[c]->material = mat;
        }
        const Vector3 at{x * 0.5f - side * 0.25f, 0, z * 0.5f + 5.0f};
        const Quaternion turn = Quaternion::Euler(0, float((i * 37) % 360), 0);
        const int index = chunks[c]->Add(at, turn, Vector3::one());
        slots.push_back({chunks[c], index, at, turn, c});
    }
    return slots;
}

// Changes a share of the crops every frame, before the frame is drawn: the next rows of the field in
// grid order (as the growth pass walks it), or crops picked at random.
class GrowthLoad : public WorldSystem {
public:
    GrowthLoad(std::vector<CropSlot> slots, double share, bool scattered)
        : slots_(std::move(slots)),
          perFrame_(static_cast<size_t>(static_cast<double>(slots_.size()) * share)), scattered_(scattered) {}
    void FrameBegin(World&) override {
        if (perFrame_ == 0) return;
        ++stage_;
        const Vector3 scale{1.0f, 0.5f + 0.05f * float(stage_ % 10), 1.0f};
        for (size_t k = 0; k < perFrame_; ++k) {
            size_t i;
            if (scattered_) {
                seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
                i = static_cast<size_t>(seed_ >> 33) % slots_.size();
            } else {
                i = next_;
                next_ = (next_ + 1) % slots_.size();
            }
            const CropSlot& s = slots_[i];
            s.chunk->Set(s.index, s.position, s.rotation, scale);
            // What the old path sent for this frame: every changed chunk whole, as 64-byte matrices.
            const size_t ordinal = static_cast<size_t>(s.chunkOrdinal);
            if (changedAt_.size() <= ordinal) changedAt_.resize(ordinal + 1, 0);
            int& seen = changedAt_[ordinal];
            if (seen != stage_) {
                seen = stage_;
                wholeChunkBytes_ += double(s.chunk->count()) * 64.0;
            }
        }
        ++frames_;
    }
    double WholeChunkBytesPerFrame() const { return frames_ ? wholeChunkBytes_ / frames_ : 0; }
    size_t perFrame() const { return perFrame_; }

private:
    std::vector<CropSlot> slots_;
    size_t perFrame_;
    bool scattered_;
    size_t next_ = 0;
    uint64_t seed_ = 12345;
    int stage_ = 0;
    std::vector<int> changedAt_; // by chunk: the stage it last changed at
    double wholeChunkBytes_ = 0;
    int frames_ = 0;
};

// Two implements painting at opposite corners of a 1024 field texture, every frame: the texture is on
// a ground plane in view, each frame paints a 12 x 9 block near (0, 0) and near (1012, 1015).
class PaintLoad : public WorldSystem {
public:
    explicit PaintLoad(std::shared_ptr<Texture2D> t) : tex_(std::move(t)), block_(12 * 9, Color::red()) {}
    void FrameBegin(World&) override {
        const int shift = frame_++ % 8;
        tex_->SetPixels(shift, 2, 12, 9, block_.data());
        tex_->ApplyBlock(shift, 2, 12, 9);
        tex_->SetPixels(1004 + shift, 1012, 12, 9, block_.data());
        tex_->ApplyBlock(1004 + shift, 1012, 12, 9);
    }
    static constexpr double kBlockBytes = 2.0 * 12 * 9 * 4;

private:
    std::shared_ptr<Texture2D> tex_;
    std::vector<Color> block_;
    int frame_ = 0;
};

void AddVehicles(int count) {
    auto mesh = VehicleMesh();
    for (int i = 0; i < count; ++i) {
        GameObject* v = GameObject::Create("Vehicle");
        v->SetPosition({(i % 10) * 8.0f - 36.0f, 0, 15.0f + (i / 10) * 9.0f});
        v->SetRotation(Quaternion::Euler(0, i * 37.0f, 0));
        v->AddComponent<MeshFilter>()->SetMesh(mesh);
        auto* r = v->AddComponent<MeshRenderer>();
        auto m = Material::Create("Custom/VehicleShader");
        m->SetColor({0.2f + 0.015f * i, 0.5f, 0.2f, 1});
        m->SetVector("RDT", {0.01f * i, 0, 0, 0});
        r->SetSharedMaterial(m); // each vehicle its own material, as dirt makes them differ
    }
}

// Small boxes in a grid in front of the camera, each with a material of its own and a few properties.
void AddProps(int count) {
    auto mesh = Meshes::Box({0.6f, 0.6f, 0.6f});
    for (int i = 0; i < count; ++i) {
        GameObject* o = GameObject::Create("Prop");
        o->SetPosition({(i % 40) * 1.5f - 30.0f, 0.3f, 10.0f + (i / 40) * 1.5f});
        o->AddComponent<MeshFilter>()->SetMesh(mesh);
        auto m = Material::Create("Standard");
        m->SetColor({0.3f + 0.001f * i, 0.4f, 0.5f, 1});
        m->SetFloat("_Glossiness", 0.2f);
        m->SetColor("_Emission", Color::black());
        m->SetVector("offsetUV", {0, 0, 0, 0});
        auto* r = o->AddComponent<MeshRenderer>();
        r->castShadows = false;
        r->SetSharedMaterial(m);
    }
}

// A UI's worth of plain and textured quads, submitted every frame as the UI system does.
class OverlayLoad : public WorldSystem {
public:
    explicit OverlayLoad(int quads) : quads_(quads), icon_(std::make_shared<Texture2D>(16, 16)) {}
    void FrameBegin(World&) override {
        for (int i = 0; i < quads_; ++i) {
            Quad2D q;
            q.x = float((i * 37) % 1200);
            q.y = float((i * 53) % 680);
            q.w = 24;
            q.h = 18;
            q.texture = (i / 8) % 2 ? icon_.get() : nullptr; // runs of eight share a texture
            q.color = Color(0.2f, 0.6f, 0.9f, 0.8f);
            Overlay2D::Get().Submit(q);
        }
    }

private:
    int quads_;
    std::shared_ptr<Texture2D> icon_;
};

void Print(const char* what, const Figures& f, double baseline) {
    std::printf("%-30s draw calls %4d (scene %3d, shadow %3d)  instances %7d  submit %8.3f ms = %7.2f x empty"
                " (collect %6.3f ms)  present %7.3f ms\n",
                what, f.drawCalls, f.drawCalls - f.shadowDrawCalls, f.shadowDrawCalls, f.instances,
                f.submitMs, f.submitMs / std::max(baseline, 1e-6), f.collectMs, f.presentMs);
}

void PrintGrowth(const char* what, const Figures& f, const Figures& still, const GrowthLoad& g) {
    const double own = static_cast<double>(g.perFrame()) * sizeof(InstanceRecord);
    std::printf("%-34s %7zu crops/frame  instance bytes/frame %10.0f = %6.3f x the changed records"
                " = %7.4f x whole chunks as matrices  frame %7.3f ms = %5.2f x unchanged (submit %5.2f x)\n",
                what, g.perFrame(), f.instanceBytes, f.instanceBytes / std::max(own, 1.0),
                f.instanceBytes / std::max(g.WholeChunkBytesPerFrame(), 1.0), f.frameMs,
                f.frameMs / std::max(still.frameMs, 1e-6), f.submitMs / std::max(still.submitMs, 1e-6));
}

// Changes the terrain's heights before every frame: a small block wandering over the field, or the
// whole grid at once.
class HeightLoad : public WorldSystem {
public:
    HeightLoad(TerrainData& d, bool whole) : data_(d), whole_(whole) {
        const int n = d.heightmapResolution();
        if (whole_) all_ = d.GetHeights(0, 0, n, n);
    }
    void FrameBegin(World&) override {
        const int n = data_.heightmapResolution();
        ++frame_;
        if (whole_) {
            all_[static_cast<size_t>(frame_ % n)] += 0.001f;
            data_.SetHeights(0, 0, n, n, all_);
            return;
        }
        const int x = (frame_ * 37) % (n - 5), z = (frame_ * 53) % (n - 5);
        std::vector<float>& b = block_;
        b = data_.GetHeights(x, z, 5, 5);
        for (float& h : b)
            h = std::min(h + 0.002f, 1.0f);
        data_.SetHeights(x, z, 5, 5, b);
    }

private:
    TerrainData& data_;
    bool whole_;
    int frame_ = 0;
    std::vector<float> all_, block_;
};

} // namespace

int main(int argc, char** argv) {
    bool headless = false;
    std::vector<int> nums;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0)
            headless = true;
        else
            nums.push_back(std::atoi(argv[i]));
    }
    const int crops = nums.size() > 0 ? nums[0] : 200000;
    const int frames = nums.size() > 1 ? nums[1] : 60;

    RenderOptions o;
    o.headless = headless;
    o.vsync = false;
    auto rs = RenderSystem::Create(o);
    if (!rs) {
        std::fprintf(stderr, "no window (run under xvfb-run, or pass --headless)\n");
        return 1;
    }
    std::printf("render benchmark: %s, %dx%d, %d frames per figure, medians\n",
                headless ? "null backend" : "OpenGL ES", rs->width(), rs->height(), frames);

    // Each figure in a fresh world with the same camera and sun.
    auto scene = [&](World& world, int vehicleCount, int props) {
        GameObject* cam = GameObject::Create("Camera");
        cam->SetPosition({0, 25, -30});
        cam->LookAt({0, 0, 60});
        cam->AddComponent<Camera>()->farClipPlane = 500;
        GameObject* sun = GameObject::Create("Sun");
        sun->SetRotation(Quaternion::Euler(45, 30, 0));
        sun->AddComponent<Light>()->shadows = LightShadows::Hard;
        if (vehicleCount) AddVehicles(vehicleCount);
        if (props) AddProps(props);
        (void)world;
    };
    auto run = [&](const char* label, int cropCount, int vehicleCount, double baseline, int props = 0,
                   int quads = 0) {
        World world;
        OverlayLoad overlay(quads);
        if (quads) world.AddSystem(&overlay);
        world.AddSystem(rs.get());
        scene(world, vehicleCount, props);
        if (cropCount) AddCrops(cropCount, 8);
        const Figures f = Measure(world, *rs, frames);
        Print(label, f, baseline > 0 ? baseline : f.submitMs);
        world.RemoveSystem(rs.get());
        if (quads) world.RemoveSystem(&overlay);
        return f;
    };
    const Figures empty = run("empty frame (camera and sun)", 0, 0, 0);
    const Figures vehicles = run("50 vehicles", 0, 50, empty.submitMs);
    const Figures some =
        run((std::to_string(crops / 4) + " crops + 50 vehicles").c_str(), crops / 4, 50, empty.submitMs);
    const Figures all =
        run((std::to_string(crops) + " crops + 50 vehicles").c_str(), crops, 50, empty.submitMs);
    run("800 props, own materials", 0, 0, empty.submitMs, 800);
    run("3000 overlay quads", 0, 0, empty.submitMs, 0, 3000);
    std::printf("draw calls: %d with %d crops, %d with %d crops (crop chunks drawn: %d and %d)\n",
                some.drawCalls, crops / 4, all.drawCalls, crops, some.drawCalls - vehicles.drawCalls,
                all.drawCalls - vehicles.drawCalls);

    // Growth: the whole field in 32 x 32 chunks (about 200 crops a chunk for 200,000 crops), as the
    // crop grid chunks it; the baseline is the same field, no changes, in the same world.
    std::printf("growth pass over %d crops (baseline: the same frame without changes)\n", crops);
    auto growth = [&](const char* label, double share, bool scattered, const Figures* still) {
        World world;
        world.AddSystem(rs.get());
        scene(world, 0, 0);
        GrowthLoad load(AddCrops(crops, 32), share, scattered);
        world.AddSystem(&load);
        const Figures f = Measure(world, *rs, frames);
        if (still) PrintGrowth(label, f, *still, load);
        world.RemoveSystem(&load);
        world.RemoveSystem(rs.get());
        return f;
    };
    const Figures still = growth("unchanged", 0.0, false, nullptr);
    std::printf("%-34s %7d crops/frame  instance bytes/frame %10.0f  frame %7.3f ms\n", "unchanged", 0,
                still.instanceBytes, still.frameMs);
    growth("1% a frame, row by row", 0.01, false, &still);
    growth("10% a frame, row by row", 0.10, false, &still);
    growth("1% a frame, scattered", 0.01, true, &still);
    growth("10% a frame, scattered", 0.10, true, &still);

    // Paint: a ground plane with the 1024 field texture in view; two blocks a frame at opposite corners.
    {
        World world;
        world.AddSystem(rs.get());
        scene(world, 0, 0);
        auto tex = std::make_shared<Texture2D>(1024, 1024, TextureFormat::RGBA8, false);
        GameObject* ground = GameObject::Create("Field");
        ground->SetPosition({0, 0, 40});
        ground->transform()->SetLocalScale({60, 0.1f, 60});
        ground->AddComponent<MeshFilter>()->SetMesh(Meshes::Box({1, 1, 1}));
        auto m = Material::Create("Standard");
        m->SetMainTexture(tex);
        ground->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
        const Figures unpainted = Measure(world, *rs, frames);
        PaintLoad paint(tex);
        world.AddSystem(&paint);
        const Figures painted = Measure(world, *rs, frames);
        world.RemoveSystem(&paint);
        world.RemoveSystem(rs.get());
        std::printf(
            "paint: two 12 x 9 blocks at opposite corners of a 1024 texture a frame: texture bytes/frame"
            " %.0f = %.3f x the two blocks' own bytes = %.5f x the whole texture;"
            " frame %.3f ms = %.2f x unpainted\n",
            painted.textureBytes, painted.textureBytes / PaintLoad::kBlockBytes,
            painted.textureBytes / (1024.0 * 1024.0 * 4.0), painted.frameMs,
            painted.frameMs / std::max(unpainted.frameMs, 1e-6));
    }

    // Height edits on a farm-sized terrain (512 m, 1025 x 1025 samples, 64-cell chunks) with its collider.
    {
        World world;
        PhysicsWorld physics(world);
        world.AddSystem(rs.get());
        scene(world, 0, 0);
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(1025);
        data->SetSize({512, 30, 512});
        std::vector<float> h(size_t(1025) * 1025);
        for (int z = 0; z < 1025; ++z)
            for (int x = 0; x < 1025; ++x)
                h[size_t(z) * 1025 + x] = 0.2f + 0.05f * std::sin(x * 0.02f) * std::cos(z * 0.017f);
        data->SetHeights(0, 0, 1025, 1025, h);
        GameObject* o = GameObject::Create("BaseTerrain");
        o->SetPosition({-256, -6, -256});
        Terrain* t = o->AddComponent<Terrain>();
        t->SetTerrainData(data);
        t->SetMaterialTemplate(Material::Create("Custom/Terrain"));
        AttachTerrainCollider(*t);
        const Figures still = Measure(world, *rs, frames);
        auto edits = [&](bool whole, int n) {
            HeightLoad load(*data, whole);
            world.AddSystem(&load);
            const int builds = t->chunkMeshBuilds();
            const int shapes = o->GetComponent<HeightfieldCollider>()->shapeBuilds();
            const Figures f = Measure(world, *rs, n);
            const double perFrame = double(t->chunkMeshBuilds() - builds) / (n + 5);
            const double shapesPerFrame =
                double(o->GetComponent<HeightfieldCollider>()->shapeBuilds() - shapes) / (n + 5);
            world.RemoveSystem(&load);
            return std::make_tuple(f, perFrame, shapesPerFrame);
        };
        const auto [block, blockBuilds, blockShapes] = edits(false, frames);
        const auto [whole, wholeBuilds, wholeShapes] = edits(true, std::max(frames / 4, 5));
        world.RemoveSystem(rs.get());
        std::printf("height edits on a 1025 x 1025 terrain (%d chunks):\n", t->chunkCount());
        std::printf(
            "  5 x 5 block a frame:   chunk meshes rebuilt/frame %6.2f  collider shapes built/frame %.2f"
            "  frame %8.3f ms = %6.2f x no edits\n",
            blockBuilds, blockShapes, block.frameMs, block.frameMs / std::max(still.frameMs, 1e-6));
        std::printf(
            "  whole heights a frame: chunk meshes rebuilt/frame %6.2f  collider shapes built/frame %.2f"
            "  frame %8.3f ms = %6.2f x no edits = %6.1f x the block edit\n",
            wholeBuilds, wholeShapes, whole.frameMs, whole.frameMs / std::max(still.frameMs, 1e-6),
            whole.frameMs / std::max(block.frameMs, 1e-6));
    }
    return 0;
}
