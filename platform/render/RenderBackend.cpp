/*
 * Remembers, per resource id, which version was last sent, and from that decides what a texture or
 * instance buffer still needs. Each write goes through a virtual Send call, then into the frame's
 * records and stats. Released ids wait in a queue until FreeReleased drops their entries.
 */
#include "platform/render/RenderBackend.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

#include <algorithm>

namespace engine {

RenderBackend::RenderBackend() {
    ResourceIds::AddListener(this);
}
// FreeResource can't reach a derived class from here, as that part is already destroyed; a backend
// with objects to free must call FreeReleased earlier.
RenderBackend::~RenderBackend() {
    ResourceIds::RemoveListener(this);
}

void RenderBackend::FreeReleased() {
    for (ResourceId id : released_) {
        sentTextures_.erase(id);
        sentInstances_.erase(id);
        FreeResource(id);
    }
    released_.clear();
}

void RenderBackend::BeginFrame() {
    // Cleared at the start of a frame, not its end, so the records stay readable between frames.
    uploads_.clear();
    instanceUploads_.clear();
    FreeReleased();
}

void RenderBackend::PrepareTexture(const Texture2D& t, FrameStats& stats) {
    auto [it, isNew] = sentTextures_.try_emplace(t.id());
    SentTexture& sent = it->second;
    const bool newStorage = isNew || sent.storage != t.storageVersion();
    TextureUpload u = t.ChangesSince(newStorage ? 0 : sent.version);
    if (newStorage) {
        // First sight (or a new size): everything, whatever the texture has marked.
        u.pending = u.full = true;
        u.updateMipmaps = t.mipmaps();
    }
    if (!u.pending) return;
    const uint64_t texel = static_cast<uint64_t>(t.bytesPerTexel());
    auto send = [&](int x, int y, int w, int h) {
        UploadRecord r;
        r.texture = &t;
        r.full = u.full;
        // Only full uploads carry the mipmap flag; a block upload never does.
        r.mipmaps = u.full && u.updateMipmaps;
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = h;
        r.bytes = static_cast<uint64_t>(r.w) * static_cast<uint64_t>(r.h) * texel;
        SendTexture(t, r, newStorage);
        uploads_.push_back(r);
        stats.textureUploads++;
        stats.textureBytesUploaded += r.bytes;
    };
    // Blocks apart stay apart: two painted corners are two small uploads, not the map between them.
    if (u.full)
        send(0, 0, t.width(), t.height());
    else
        for (int i = 0; i < u.rectCount; ++i)
            send(u.rects[i].x, u.rects[i].y, u.rects[i].w, u.rects[i].h);
    sent.version = t.version();
    sent.storage = t.storageVersion();
}

void RenderBackend::PrepareInstances(const InstancedRenderer& r, FrameStats& stats) {
    auto [it, isNew] = sentInstances_.try_emplace(r.id());
    SentInstances& sent = it->second;
    if (!isNew && sent.version == r.version()) return;
    // The changes must be read before the new version is stored, or the renderer would be compared
    // with itself.
    const InstanceChanges c = r.ChangesSince(isNew ? 0 : sent.version);
    sent.version = r.version();
    const int n = r.count();
    auto send = [&](int first, int count, bool grown) {
        InstanceUploadRecord w;
        w.renderer = &r;
        w.first = first;
        w.count = count;
        w.grown = grown;
        w.capacity = sent.capacity;
        SendInstances(r, w);
        instanceUploads_.push_back(w);
        stats.instanceUploads++;
        stats.instanceBytesUploaded += static_cast<uint64_t>(count) * sizeof(InstanceRecord);
    };
    if (isNew || n > sent.capacity) {
        // Geometric growth: a chunk filling up one plant at a time reallocates a handful of times.
        sent.capacity = std::max({n, sent.capacity * 2, 64});
        send(0, n, true);
        return;
    }
    if (!c.pending) return;
    if (c.full) {
        // An emptied renderer writes nothing and keeps its capacity.
        if (n > 0) send(0, n, false);
        return;
    }
    // Ranges exclude their end: begin 3 and end 7 send 4 records from slot 3.
    for (int i = 0; i < c.rangeCount; ++i)
        send(c.ranges[i].begin, c.ranges[i].end - c.ranges[i].begin, false);
}

} // namespace engine
