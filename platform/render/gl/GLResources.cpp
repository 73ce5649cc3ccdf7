/*
 * Fills and binds the GL objects behind meshes, textures and instanced draws. Mesh data is pulled:
 * Mesh() is asked at draw time and compares versions, while texture regions and instance records
 * are pushed in by SendTexture and SendInstances. The three tables share one id space, which lets
 * Free find an object from its id alone. Attributes 0 to 4 come from a mesh's own interleaved
 * buffer and 5 to 7 from an instance buffer, and both sets are recorded in the mesh's vertex
 * array. That array must therefore be bound before BindInstances and stay bound through
 * UnbindInstances.
 */
#include "platform/render/gl/GLResources.h"

#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

#include <cstddef>
#include <cstring>

namespace engine {

// Returns early when the stored version matches. The isNew test comes first because a new entry
// starts at version 0, which a mesh that was never changed could also have. The returned reference
// stays valid while other meshes are added, since unordered_map does not move its elements, and
// ends when the entry is freed. An upload leaves vertex array 0 bound, so callers bind g.vao after
// this call.
const GLMesh& GLResources::Mesh(const engine::Mesh& m, FrameStats& stats) {
    auto [it, isNew] = meshes_.try_emplace(m.id());
    GLMesh& g = it->second;
    if (!isNew && g.version == m.version()) return g;
    if (isNew) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const size_t n = m.vertices().size();
    vertexScratch_.resize(n * kFloatsPerVertex);
    for (size_t i = 0; i < n; ++i) {
        float* d = &vertexScratch_[i * kFloatsPerVertex];
        const Vector3 p = m.vertices()[i];
        // Attribute lists may be shorter than the vertex list or empty. Missing entries get an up
        // normal, zero texture coordinates and white, so every vertex fills all 14 floats.
        const Vector3 nn = i < m.normals().size() ? m.normals()[i] : Vector3::up();
        const Vector2 uv = i < m.uv().size() ? m.uv()[i] : Vector2{0, 0};
        const Vector2 uv2 = i < m.uv2().size() ? m.uv2()[i] : Vector2{0, 0};
        const Color c = i < m.colors().size() ? m.colors()[i] : Color::white();
        const float v[kFloatsPerVertex] = {p.x,  p.y,   p.z,   nn.x, nn.y, nn.z, uv.x,
                                           uv.y, uv2.x, uv2.y, c.r,  c.g,  c.b,  c.a};
        std::memcpy(d, v, sizeof v);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const size_t vertexBytes = vertexScratch_.size() * sizeof(float);
    // Same vertex count and index lists: rewrite the vertices in place.
    const bool inPlace = !isNew && g.indexVersion == m.indexVersion() && g.vertexBytes == vertexBytes;
    if (inPlace) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, vertexScratch_.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, vertexBytes, vertexScratch_.data(), GL_STATIC_DRAW);
        g.vertexBytes = vertexBytes;
        // Submesh index lists are joined into one buffer. Lists of 36 and 12 indices give the
        // ranges (0, 36) and (36, 12). Draw relies on them being back to back when it merges all
        // submeshes into one call.
        indexScratch_.clear();
        g.ranges.clear();
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const auto& t = m.GetTriangles(s);
            g.ranges.emplace_back(static_cast<uint32_t>(indexScratch_.size()),
                                  static_cast<uint32_t>(t.size()));
            indexScratch_.insert(indexScratch_.end(), t.begin(), t.end());
        }
        // The vertex array records the index buffer binding, so this must happen while g.vao is
        // bound. The in-place path can skip it because the earlier binding is still recorded
        // there.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexScratch_.size() * 4, indexScratch_.data(), GL_STATIC_DRAW);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        // Component counts of position, normal, uv, uv2 and colour, in the order the floats were
        // packed above. With a stride of 56 bytes the attributes start at bytes 0, 12, 24, 32 and
        // 40. A change here must be matched in kFloatsPerVertex and in the packing loop.
        const int sizes[5] = {3, 3, 2, 2, 4};
        size_t off = 0;
        for (int a = 0; a < 5; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(off * sizeof(float)));
            off += sizes[a];
        }
        g.indexVersion = m.indexVersion();
    }
    glBindVertexArray(0);
    g.version = m.version();
    stats.meshUploads++;
    return g;
}

// Leaves the texture bound on whichever unit is active. Filter and wrap settings are applied on
// every send, so a changed mode reaches GL with the next upload of the texture.
void GLResources::SendTexture(const Texture2D& t, const UploadRecord& r, bool newStorage) {
    auto [it, isNew] = textures_.try_emplace(t.id(), 0);
    if (isNew) glGenTextures(1, &it->second);
    glBindTexture(GL_TEXTURE_2D, it->second);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool isFloat = t.isFloat();
    const bool red = t.format() == TextureFormat::RFloat;
    const GLenum type = isFloat ? GL_FLOAT : GL_UNSIGNED_BYTE;
    const GLenum layout = red ? GL_RED : GL_RGBA;
    const void* base =
        isFloat ? static_cast<const void*>(t.dataFloat()) : static_cast<const void*>(t.data32());
    const bool wantMips = t.mipmaps() && !isFloat;
    if (newStorage || r.full) {
        // Half floats keep the rotation mask's degrees (multiples of 11.25 up to 180 are exact in them)
        // and, unlike 32-bit floats, can be filtered in ES 3.0. A one-channel texture reads (r, 0, 0, 1).
        const GLint internal = red ? GL_R16F : (isFloat ? GL_RGBA16F : GL_RGBA8);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, t.width(), t.height(), 0, layout, type, base);
        if (wantMips) glGenerateMipmap(GL_TEXTURE_2D);
    } else {
        // The base pointer is the start of the whole image, so GL is told the full row length and
        // how much to skip. For a region at x 8, y 4 of a 64 wide RGBA8 image, reading starts at
        // byte (4 * 64 + 8) * 4 = 1056.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width());
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, layout, type, base);
        // Unpack settings are context state. Left set, they would shift the source of the next
        // full upload.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    }
    const bool point = t.filterMode == FilterMode::Point;
    // Mipmapped filters are chosen only when wantMips holds. A texture without its smaller levels
    // is incomplete under such a filter and would not sample its image, so Trilinear without
    // mipmaps falls back to GL_LINEAR. Point wins over both.
    const bool tri = t.filterMode == FilterMode::Trilinear && wantMips;
    glTexParameteri(
        GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
        point ? GL_NEAREST
              : (wantMips ? (tri ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST) : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

GLuint GLResources::TextureName(ResourceId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? 0 : it->second;
}

void GLResources::SendInstances(const InstancedRenderer& r, const InstanceUploadRecord& w) {
    auto [it, isNew] = instances_.try_emplace(r.id());
    GLInstances& g = it->second;
    if (isNew) glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    constexpr size_t kStride = sizeof(InstanceRecord);
    const InstanceRecord* base = r.records().data();
    // Allocating with a null pointer discards the old contents, so the write that follows has to
    // carry all the records that will be drawn. The size comes from the capacity and not the
    // count, which lets later writes reuse the storage.
    if (w.grown || g.capacityBytes < static_cast<size_t>(w.capacity) * kStride) {
        g.capacityBytes = static_cast<size_t>(w.capacity) * kStride;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.capacityBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    // The same offset applies on both sides: first 10, count 5 copies records 10 to 14 to the same
    // places in the buffer.
    if (w.count > 0)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(static_cast<size_t>(w.first) * kStride),
                        static_cast<GLsizeiptr>(static_cast<size_t>(w.count) * kStride), base + w.first);
}

// Without a buffer for this id it returns and leaves the attributes untouched. The pointers go
// into the bound vertex array, which belongs to the mesh being drawn.
void GLResources::BindInstances(const InstancedRenderer& r) {
    auto it = instances_.find(r.id());
    if (it == instances_.end()) return;
    glBindBuffer(GL_ARRAY_BUFFER, it->second.vbo);
    constexpr GLsizei kStride = sizeof(InstanceRecord);
    glEnableVertexAttribArray(5);
    auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(InstanceRecord, position)));
    glEnableVertexAttribArray(6);
    // Normalised shorts reach the shader as floats from -1 to 1, so 32767 reads as 1.0.
    glVertexAttribPointer(6, 4, GL_SHORT, GL_TRUE, kStride, at(offsetof(InstanceRecord, rotation)));
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(InstanceRecord, scale)));
    for (int a = 5; a <= 7; ++a)
        glVertexAttribDivisor(a, 1);
}

// The mesh's vertex array is also used for plain draws. Left enabled, attributes 5 to 7 would
// still refer to this renderer's buffer there.
void GLResources::UnbindInstances() {
    for (int a = 5; a <= 7; ++a) {
        glVertexAttribDivisor(a, 0);
        glDisableVertexAttribArray(a);
    }
}

// Stops at the first table that holds the id. An id that was never sent to the GPU matches none
// and is ignored.
void GLResources::Free(ResourceId id) {
    if (auto m = meshes_.find(id); m != meshes_.end()) {
        glDeleteBuffers(1, &m->second.ibo);
        glDeleteBuffers(1, &m->second.vbo);
        glDeleteVertexArrays(1, &m->second.vao);
        meshes_.erase(m);
    } else if (auto t = textures_.find(id); t != textures_.end()) {
        glDeleteTextures(1, &t->second);
        textures_.erase(t);
    } else if (auto i = instances_.find(id); i != instances_.end()) {
        glDeleteBuffers(1, &i->second.vbo);
        instances_.erase(i);
    }
}

void GLResources::FreeAll() {
    for (auto& [id, m] : meshes_) {
        glDeleteBuffers(1, &m.ibo);
        glDeleteBuffers(1, &m.vbo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t);
    for (auto& [id, i] : instances_)
        glDeleteBuffers(1, &i.vbo);
    meshes_.clear();
    textures_.clear();
    instances_.clear();
}

} // namespace engine
