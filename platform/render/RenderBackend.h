#pragma once
// The contract between the render system and a graphics backend. The render system does everything
// that is the same with and without a GPU (collecting, culling, sorting, settings); a backend turns
// a FrameData into pixels. The null backend does the same bookkeeping (uploads, draw counts) without
// a GPU, which is what headless tests read.
//
// Backends own every GPU object, in tables keyed by the CPU resource's id (ResourceId.h); the frame's
// meshes, materials and textures are read through const pointers and never written to.
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/ResourceId.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture2D;
class InstancedRenderer;
class Material;
struct Quad2D;

struct LightData {
    int type = 0; // 0 directional, 1 point, 2 spot
    Vector3 position, direction;
    Color color; // times intensity
    float range = 10, spotCos = 0.9f;
};

struct ViewPass {
    CameraView camera;
    int x = 0, y = 0, width = 0, height = 0; // viewport in render-target pixels
    bool clearColor = true, clearDepth = true;
    Color background;
    const Material* sky = nullptr;
    std::vector<DrawItem> opaque, transparent;
    std::vector<DrawItem> shadowCasters;
    bool shadows = false;
    Matrix4x4 shadowMatrix; // world -> sun clip space
};

struct FrameData {
    int windowWidth = 0, windowHeight = 0;
    int renderWidth = 0, renderHeight = 0;
    std::vector<ViewPass> views;
    bool haveSun = false;
    LightData sun;
    std::vector<LightData> lamps; // at most kMaxLamps
    static constexpr int kMaxLamps = 4;
    Color ambient;
    bool fog = false;
    Color fogColor;
    Vector4 fogParams; // (mode, density, start, end)
    const Texture2D* reflection = nullptr;
    float reflectionIntensity = 1;
    const std::vector<Quad2D>* overlay = nullptr;
    float time = 0;
    int qualityTier = 2; // QualitySettings::qualityTier within 0 ... 2
};

struct FrameStats {
    int drawCalls = 0; // including shadow and overlay draws
    int shadowDrawCalls = 0;
    int instances = 0; // copies drawn by instanced calls
    int64_t triangles = 0;
    int textureUploads = 0;
    uint64_t textureBytesUploaded = 0;
    int meshUploads = 0;
    int instanceUploads = 0;            // instance-buffer writes (one per run of changed slots)
    uint64_t instanceBytesUploaded = 0; // 32 bytes a record
    double submitMilliseconds = 0;      // CPU time collecting and submitting the frame (up to the present)
    double collectMilliseconds = 0;     // the part of it spent collecting, culling and sorting
    double presentMilliseconds = 0;     // copying to the window and swapping (waits for the GPU)
};

// One texture upload as a backend performed it.
struct UploadRecord {
    const Texture2D* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    uint64_t bytes = 0;
    bool full = false, mipmaps = false;
};

// One write into an instanced renderer's buffer: records [first, first + count). grown: the buffer was
// made anew (first use, or the count passed its capacity) and this write fills it.
struct InstanceUploadRecord {
    const InstancedRenderer* renderer = nullptr;
    int first = 0, count = 0;
    bool grown = false;
    int capacity = 0; // records the buffer holds after the write
};

class RenderBackend : private ResourceReleaseListener {
public:
    RenderBackend();
    ~RenderBackend() override;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    virtual bool isNull() const = 0;
    virtual void RenderFrame(const FrameData& frame, FrameStats& stats) = 0;
    // The last frame's pixels, RGBA8, rows bottom to top.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    virtual void Present() {}
    virtual void OnResize(int w, int h) {
        (void)w;
        (void)h;
    }

    // Uploads made during the last frame (tests check the changed-block upload).
    const std::vector<UploadRecord>& lastUploads() const { return uploads_; }
    const std::vector<InstanceUploadRecord>& lastInstanceUploads() const { return instanceUploads_; }

protected:
    // Sends what changed in a texture since this backend last sent it (all of it the first time it sees
    // it, or when its size changed) through SendTexture, and records it.
    void PrepareTexture(const Texture2D& t, FrameStats& stats);
    // newStorage: the texture is new to this backend or changed size; region.full is then set too.
    virtual void SendTexture(const Texture2D& t, const UploadRecord& region, bool newStorage) = 0;
    // Brings the renderer's instance buffer up to date: only the runs of slots changed since this
    // backend last sent it, or all of it into a buffer grown geometrically when the count outgrew it.
    // Calls SendInstances for each write and counts the bytes.
    void PrepareInstances(const InstancedRenderer& r, FrameStats& stats);
    virtual void SendInstances(const InstancedRenderer& r, const InstanceUploadRecord& write) = 0;
    // Starts a frame: forgets the last frame's upload records and frees what died since (FreeResource).
    void BeginFrame();
    // A resource with this id is gone; free whatever GPU object the backend keeps for it.
    virtual void FreeResource(ResourceId id) { (void)id; }
    // Releases seen but not yet handed to FreeResource (the GL backend drains them when it closes).
    void FreeReleased();
    std::vector<UploadRecord> uploads_;
    std::vector<InstanceUploadRecord> instanceUploads_;

private:
    void OnResourceReleased(ResourceId id) override { released_.push_back(id); }
    struct SentTexture {
        uint32_t version = 0, storage = 0;
    };
    std::unordered_map<ResourceId, SentTexture> sentTextures_;
    struct SentInstances {
        uint32_t version = 0;
        int capacity = 0;
    };
    std::unordered_map<ResourceId, SentInstances> sentInstances_;
    std::vector<ResourceId> released_;
};

} // namespace engine
