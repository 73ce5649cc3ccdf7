#pragma once
// A scene object: name, tag, layer, active flag, its transform (it is its own transform) and its
// components. Objects live in a scene; create them with GameObject::Create or a template and remove
// them with Destroy (takes effect at the end of the frame).
#include "platform/core/Component.h"
#include "platform/core/Names.h"
#include "platform/core/Transform.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Transform {
public:
    // A new active object at the origin of the scene being built, else of the active scene.
    static GameObject* Create(std::string_view name = "GameObject", Scene* scene = nullptr);

    Transform* transform() { return this; }
    const Transform* transform() const { return this; }

    const std::string& name() const { return Names::Text(nameId_); }
    void SetName(std::string_view name) { nameId_ = Names::Intern(name); }
    NameId nameId() const { return nameId_; }
    const std::string& tag() const; // "Untagged" when none
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const;
    NameId tagId() const { return tagId_; }
    int layer() const { return layer_; }
    // 0..31 (a layer is a bit of a 32-bit mask); anything else is refused rather than wrapped onto
    // another layer (NameToLayer's -1 for an unknown name used to land on layer 31).
    void SetLayer(int layer) {
        FARM_EXPECT_OR_RETURN_VOID(layer >= 0 && layer < 32, "SetLayer of a layer outside 0..31");
        layer_ = static_cast<uint8_t>(layer);
    }

    bool activeSelf() const { return flags_ & kActiveSelf; }
    bool activeInHierarchy() const { return flags_ & kActiveInHierarchy; }
    void SetActive(bool active);
    Scene* scene() const;
    bool isDestroyed() const { return flags_ & (kDestroyPending | kDead); }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        T* c = new T(std::forward<Args>(args)...);
        AttachComponent(c, CallbackMaskOf<T>());
        return c;
    }
    // On this object, whatever its state.
    template <class T> T* GetComponent() const {
        for (Component* c = components_; c; c = c->next_)
            if (!(c->flags_ & Component::kDestroyed))
                if (T* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // A component the code relies on (its own builder put it there): asserts that it is there, naming
    // the object and the type, instead of a null dereference one line later.
    template <class T> T* RequireComponent() const {
        T* c = GetComponent<T>();
        FARM_ASSERT(c, MissingComponentMessage(detail::TemplateArgument(__PRETTY_FUNCTION__)));
        return c;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (Component* c = components_; c; c = c->next_)
            if (!(c->flags_ & Component::kDestroyed))
                if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // This object first, then its children depth first; active objects only unless asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    Component* firstComponent() const { return components_; }
    std::string MissingComponentMessage(std::string_view type) const;
    static Component* NextComponent(Component* c) { return c->next_; }

    // Active objects of the live scenes, by exact name or tag. Tags come back in creation order.
    // (This hides Transform::Find on an object: write object->transform()->Find(path) for a child.)
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Engine use.
    void AttachComponent(Component* c, uint32_t callbackMask);
    GameObject* ParentObject() const { return static_cast<GameObject*>(parent_); }
    GameObject* FirstChildObject() const { return static_cast<GameObject*>(firstChild_); }
    // The next sibling, or null after the last.
    GameObject* NextSiblingObject() const;

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

private:
    GameObject() = default;
    ~GameObject();
    friend class World;
    friend class Transform;
    friend class Scene;
    enum Flag : uint8_t {
        kActiveSelf = 1,
        kActiveInHierarchy = 2,
        kDestroyPending = 4,
        kDead = 8,
        kVisited = 16,
    };
    uint8_t layer_ = 0;
    uint8_t flags_ = kActiveSelf | kActiveInHierarchy;
    uint8_t sceneSlot_ = 0;
    NameId nameId_ = 0;
    NameId tagId_ = 0;
    uint32_t indexInScene_ = 0;
    Component* components_ = nullptr;
};

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::RequireComponent() const {
    return gameObject_->RequireComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* c = FirstChildObject(); c; c = c->NextSiblingObject())
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents(out);
    for (GameObject* c = FirstChildObject(); c; c = c->NextSiblingObject())
        c->GetComponentsInChildren(out, includeInactive);
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->ParentObject()) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

inline GameObject* Transform::gameObject() {
    return static_cast<GameObject*>(this);
}
inline const GameObject* Transform::gameObject() const {
    return static_cast<const GameObject*>(this);
}

// Removes an object (with its children) or a component at the end of the frame, or after delay
// scaled seconds. Handles to it read as null from then on.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);
// At once; for tests, tools and scene teardown.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

} // namespace engine
