#pragma once
// The GPU copies of CPU resources, in tables keyed by the resource's id: a mesh's vertex and index
// buffers, a texture, an instanced renderer's instance buffer. An entry remembers the versions it was
// made from, so only what changed is sent again; it is freed when the CPU resource dies (the backend
// passes the id on) or when the backend closes. Needs the backend's GL context current on every call.
#include "platform/render/RenderBackend.h"
#include "platform/render/ResourceId.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class InstancedRenderer;
class Mesh;
class Texture2D;

struct GLMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint32_t version = 0, indexVersion = 0;
    size_t vertexBytes = 0;
    std::vector<std::pair<uint32_t, uint32_t>> ranges; // (first index, count) per submesh
};

class GLResources {
public:
    GLResources() = default;
    GLResources(const GLResources&) = delete;
    GLResources& operator=(const GLResources&) = delete;
    ~GLResources() { FreeAll(); }

    // The mesh's buffers, sent or brought up to date first.
    const GLMesh& Mesh(const engine::Mesh& m, FrameStats& stats);
    // Sends a texture's region (newStorage: allocate the image anew; region is then the whole image).
    void SendTexture(const Texture2D& t, const UploadRecord& region, bool newStorage);
    // The GL texture made for this id, 0 when none was.
    GLuint TextureName(ResourceId id) const;
    // Writes records into the renderer's instance buffer (a grown write makes the buffer anew at the
    // write's capacity first).
    void SendInstances(const InstancedRenderer& r, const InstanceUploadRecord& write);
    // Binds the renderer's instance buffer as attributes 5 (position), 6 (rotation, snorm16) and
    // 7 (scale), one record per instance.
    void BindInstances(const InstancedRenderer& r);
    static void UnbindInstances();

    void Free(ResourceId id);
    void FreeAll();

    static constexpr int kFloatsPerVertex = 3 + 3 + 2 + 2 + 4;

private:
    struct GLInstances {
        GLuint vbo = 0;
        size_t capacityBytes = 0;
    };
    std::unordered_map<ResourceId, GLMesh> meshes_;
    std::unordered_map<ResourceId, GLuint> textures_;
    std::unordered_map<ResourceId, GLInstances> instances_;
    // Interleaving scratch, kept so a mesh changed every frame does not allocate every frame.
    std::vector<float> vertexScratch_;
    std::vector<uint32_t> indexScratch_;
};

} // namespace engine
