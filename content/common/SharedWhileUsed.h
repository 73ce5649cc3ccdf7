#pragma once
// Builds a piece of content (mesh, material, sound) once per key and hands out the same instance while
// anything still holds it. The cache keeps only weak references: nothing outlives its last user, so no
// GPU or audio resource survives the renderer or the sound device at exit. Each call site (each make
// function) has its own cache, so keys need only be unique among the calls of one site.
#include <map>
#include <memory>

namespace farming {

template <class Key, class Make> auto SharedWhileUsed(const Key& key, Make make) -> decltype(make()) {
    using Element = typename decltype(make())::element_type;
    static std::map<Key, std::weak_ptr<Element>> cache;
    if (auto alive = cache[key].lock()) return alive;
    auto made = make();
    cache[key] = made;
    return made;
}

} // namespace farming
