#include "platform/render/RenderBackend.h"

#include "platform/render/Texture2D.h"

namespace engine {

RenderBackend::RenderBackend() { ResourceIds::AddListener(this); }
RenderBackend::~RenderBackend() { ResourceIds::RemoveListener(this); }

void RenderBackend::FreeReleased() {
    for (ResourceId id : released_) {
        sentTextures_.erase(id);
        FreeResource(id);
    }
    released_.clear();
}

void RenderBackend::BeginFrame() {
    uploads_.clear();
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
    UploadRecord r;
    r.texture = &t;
    r.full = u.full;
    r.mipmaps = u.full && u.updateMipmaps;
    if (u.full) { r.x = 0; r.y = 0; r.w = t.width(); r.h = t.height(); }
    else { r.x = u.x; r.y = u.y; r.w = u.w; r.h = u.h; }
    const uint64_t texel = t.format() == TextureFormat::RGBAFloat ? 16 : 4;
    r.bytes = static_cast<uint64_t>(r.w) * static_cast<uint64_t>(r.h) * texel;
    SendTexture(t, r, newStorage);
    uploads_.push_back(r);
    stats.textureUploads++;
    stats.textureBytesUploaded += r.bytes;
    sent.version = t.version();
    sent.storage = t.storageVersion();
}

}  // namespace engine
