#pragma once
// Base of every behaviour attached to a scene object. Override the calls you need; the world learns
// which ones a class overrides when it is added (AddComponent), so components without per-frame work
// cost nothing per frame. Declare overrides public.
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class Collider;
class World;

class Component : public Object {
public:
    virtual ~Component();

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // A disabled component gets no frame or step calls; its routines and delayed calls go on.
    bool enabled() const { return flags_ & kEnabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return flags_ & kDestroyed; }

    template <class T> T* GetComponent() const;
    template <class T> T* RequireComponent() const; // asserts it is there (GameObject::RequireComponent)
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Calls from the world. All optional.
    virtual void Awake() {} // on creation (once the object is active)
    virtual void OnEnable() {}
    virtual void Start() {}       // at the start of the first frame after creation
    virtual void FixedUpdate() {} // every physics step
    virtual void Update() {}      // every frame
    virtual void LateUpdate() {}  // after all per-frame updates
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }

    // Stepped routines owned by this component (see Routine.h). Keep the routine in a field to stop it.
    void StartRoutine(Routine& routine);
    void StartRoutine(Routine&& routine) {
        Routine r(std::move(routine));
        StartRoutine(r);
    }
    void StopRoutine(Routine& routine);
    void StopAllRoutines();

    // Delayed calls by operation name. Register the operations a component can be asked for by name;
    // Invoke with a function registers it under that name as well.
    void RegisterOperation(std::string_view name, std::function<void()> operation);
    void Invoke(std::string_view name, float delaySeconds);
    void Invoke(std::string_view name, float delaySeconds, std::function<void()> operation);
    template <class T> void Invoke(std::string_view name, float delaySeconds, void (T::*method)()) {
        T* self = static_cast<T*>(this);
        Invoke(name, delaySeconds, [self, method] { (self->*method)(); });
    }
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Bits of the overridden calls, for the scheduler.
    enum Callback : uint32_t {
        kCbUpdate = 1u << 0,
        kCbFixedUpdate = 1u << 1,
        kCbLateUpdate = 1u << 2,
        kCbStart = 1u << 3,
        kCbPause = 1u << 4,
    };

    // Components come from size-class pools: a field of crops holds hundreds of thousands of them.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    enum Flag : uint32_t {
        kEnabled = 1u << 8,
        kAwake = 1u << 9,
        kStarted = 1u << 10,
        kDestroyed = 1u << 11,
        kEnableCalled = 1u << 12, // OnEnable ran and OnDisable has not
        kInStartQueue = 1u << 13,
        kHasOperations = 1u << 14,
        kCallbackMask = 0xFFu,
    };
    uint32_t flags_ = kEnabled;
    GameObject* gameObject_ = nullptr;
    Component* next_ = nullptr; // the object's components, in the order they were added
};

// How AddComponent learns which calls a class overrides (taking the address of a call that a class does
// not override names Component's own).
template <class T> constexpr uint32_t CallbackMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= Component::kCbUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        m |= Component::kCbFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        m |= Component::kCbLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= Component::kCbStart;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
        m |= Component::kCbPause;
    return m;
}

} // namespace engine
