/*
 * Creates scene objects, chains components onto them, and finds them by name or tag, leaving
 * lifetime and activation to the current World. Creation, attaching, effective activation changes
 * and destruction tell that world and abort if there is none; the lookups just find nothing.
 * Searches compare interned ids, so a text that was never interned ends a search before any scene
 * is visited.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/Pool.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

#include <cassert>
#include <cstdlib>

namespace engine {

namespace {
World& RequireWorld() {
    World* w = World::Current();
    if (!w) {
        Log::Error("no world: create an engine::World before making scene objects");
        std::abort();
    }
    return *w;
}
} // namespace

void* GameObject::operator new(std::size_t size) {
    return pool::Allocate(size);
}
// GameObject is final, so the size here is the one given to Allocate.
void GameObject::operator delete(void* p, std::size_t size) {
    pool::Free(p, size);
}

GameObject::~GameObject() = default;

std::string GameObject::MissingComponentMessage(std::string_view type) const {
    return Str("'", name(), "' has no ", type);
}

GameObject* GameObject::Create(std::string_view name, Scene* scene) {
    World& w = RequireWorld();
    if (!scene) scene = w.CreationScene();
    auto* o = new GameObject();
    o->nameId_ = Names::Intern(name);
    // The slot is how scene() finds its way back. The world is told last, once the object is named
    // and in its scene.
    o->sceneSlot_ = scene->slot_;
    scene->Add(o);
    w.OnObjectCreated(o);
    return o;
}

const std::string& GameObject::tag() const {
    static const std::string untagged = "Untagged";
    // Id 0 stands for no tag, which SetTag stores for "Untagged"; tag searches stop on that id, so
    // they never return untagged objects.
    return tagId_ == 0 ? untagged : Names::Text(tagId_);
}

void GameObject::SetTag(std::string_view tag) {
    tagId_ = tag == "Untagged" ? 0 : Names::Intern(tag);
}

bool GameObject::CompareTag(std::string_view tag) const {
    return this->tag() == tag;
}

Scene* GameObject::scene() const {
    World* w = World::Current();
    return w ? w->SceneInSlot(sceneSlot_) : nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf() == active) return;
    if (active) {
        flags_ |= kActiveSelf;
    } else {
        flags_ &= ~kActiveSelf;
    }
    bool parentActive = !parent_ || ParentObject()->activeInHierarchy();
    // The world hears of it only when the effective state changes. Under an inactive parent,
    // SetActive(true) sets this object's own flag and stops there.
    bool now = active && parentActive;
    if (now != activeInHierarchy()) RequireWorld().OnActiveChanged(this, now);
}

GameObject* GameObject::NextSiblingObject() const {
    // Siblings form a ring, so the last one points back to the parent's first child; without this
    // check a walk over children would not end. A root gives null at once.
    if (!parent_ || nextSibling_ == parent_->firstChild_) return nullptr;
    return static_cast<GameObject*>(nextSibling_);
}

void GameObject::AttachComponent(Component* c, uint32_t callbackMask) {
    c->gameObject_ = this;
    // Replaces just the callback bits and keeps the component's other flags.
    c->flags_ = (c->flags_ & ~Component::kCallbackMask) | (callbackMask & Component::kCallbackMask);
    // Append: components keep the order they were added in.
    if (!components_) {
        components_ = c;
    } else {
        Component* last = components_;
        while (last->next_)
            last = last->next_;
        last->next_ = c;
    }
    RequireWorld().OnComponentAdded(c);
}

GameObject* GameObject::Find(std::string_view name) {
    bool found = false;
    NameId id = Names::Lookup(name, &found);
    World* w = World::Current();
    if (!found || !w) return nullptr;
    for (auto& s : w->scenes()) {
        if (!s || !s->isLive()) continue;
        if (GameObject* o = s->FindByName(id, false)) return o;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    bool found = false;
    NameId id = Names::Lookup(tag, &found);
    World* w = World::Current();
    if (!found || !w || id == 0) return nullptr;
    for (auto& s : w->scenes()) {
        if (!s || !s->isLive()) continue;
        GameObject* hit = nullptr;
        s->ForEachObject([&](GameObject* o) {
            // The walk is not cut short on a hit, so the first match is kept and later objects are
            // passed over.
            if (!hit && o->tagId_ == id && o->activeInHierarchy() && !o->isDestroyed()) hit = o;
        });
        if (hit) return hit;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    bool found = false;
    NameId id = Names::Lookup(tag, &found);
    World* w = World::Current();
    if (!found || !w || id == 0) return out;
    for (auto& s : w->scenes()) {
        if (!s || !s->isLive()) continue;
        s->ForEachObject([&](GameObject* o) {
            if (o->tagId_ == id && o->activeInHierarchy() && !o->isDestroyed()) out.push_back(o);
        });
    }
    return out;
}

void Destroy(GameObject* object, float delay) {
    // Null is ignored before the world is asked for, so it needs none.
    if (object) RequireWorld().ScheduleDestroy(object, delay);
}
void Destroy(Component* component, float delay) {
    if (component) RequireWorld().ScheduleDestroy(component, delay);
}
void DestroyImmediate(GameObject* object) {
    if (object) RequireWorld().DestroyNow(object);
}
void DestroyImmediate(Component* component) {
    if (component) RequireWorld().DestroyNow(component);
}

} // namespace engine
