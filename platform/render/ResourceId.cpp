#include "platform/render/ResourceId.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct State {
    ResourceId next = 0;
    std::vector<ResourceReleaseListener*> listeners;
};
// Left alive at exit: a resource held by a static setting dies after any function-local static would.
State& S() {
    static State* s = new State;
    return *s;
}
} // namespace

ResourceId ResourceIds::Next() {
    return ++S().next;
}

void ResourceIds::Release(ResourceId id) {
    for (ResourceReleaseListener* l : S().listeners)
        l->OnResourceReleased(id);
}

void ResourceIds::AddListener(ResourceReleaseListener* l) {
    auto& v = S().listeners;
    if (std::find(v.begin(), v.end(), l) == v.end()) v.push_back(l);
}

void ResourceIds::RemoveListener(ResourceReleaseListener* l) {
    auto& v = S().listeners;
    v.erase(std::remove(v.begin(), v.end(), l), v.end());
}

} // namespace engine
