/*
 * Keeps a scene's objects in a list where each object remembers its own index, so removal needs no
 * search: it leaves a null that walks skip until Compact closes the gaps and renumbers the
 * survivors.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace engine {

void Scene::Add(GameObject* o) {
    o->indexInScene_ = static_cast<uint32_t>(objects_.size());
    objects_.push_back(o);
    ++liveCount_;
}

void Scene::Remove(GameObject* o) {
    uint32_t i = o->indexInScene_;
    // The identity test makes a second Remove of the same object a no-op, so liveCount_ drops
    // once.
    if (i < objects_.size() && objects_[i] == o) {
        objects_[i] = nullptr;
        --liveCount_;
    }
}

void Scene::Compact() {
    // Tombstones are cheap to skip; squeeze them out only once they are a quarter of the list.
    size_t dead = objects_.size() - liveCount_;
    // With 100 slots, 24 dead ones return here and 25 go on to compact.
    if (dead == 0 || dead * 4 < objects_.size()) return;
    size_t j = 0;
    for (size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* o = objects_[i]) {
            o->indexInScene_ = static_cast<uint32_t>(j);
            objects_[j++] = o;
        }
    objects_.resize(j);
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    ForEachObject([&](GameObject* o) {
        if (!o->parent() && !o->isDestroyed()) roots.push_back(o);
    });
    return roots;
}

GameObject* Scene::FindByName(NameId name, bool includeInactive) const {
    for (GameObject* o : objects_)
        if (o && o->nameId() == name && !o->isDestroyed() && (includeInactive || o->activeInHierarchy()))
            return o;
    return nullptr;
}

} // namespace engine
