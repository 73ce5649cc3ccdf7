#pragma once
// Ids of CPU resources that a backend mirrors on the GPU (meshes, textures, instance lists, materials).
// The GPU objects belong to the backend, in tables keyed by these ids; the CPU objects keep nothing of
// the GPU. An id is never reused in a process, so a table entry can never be mistaken for a newer
// object at the same address. When a resource dies its id is handed to every backend that listens,
// which frees its GPU object before the next frame.
#include <cstdint>

namespace engine {

using ResourceId = uint64_t;

class ResourceReleaseListener {
public:
    virtual ~ResourceReleaseListener() = default;
    virtual void OnResourceReleased(ResourceId id) = 0;
};

struct ResourceIds {
    static ResourceId Next();
    static void Release(ResourceId id);
    static void AddListener(ResourceReleaseListener* l);
    static void RemoveListener(ResourceReleaseListener* l);
};

} // namespace engine
