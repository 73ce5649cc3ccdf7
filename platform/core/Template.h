#pragma once
// Templates: named builders that make a fresh object hierarchy. Instantiating runs the builder and
// places the result; inspecting builds one prototype (once per world, outside every scene, with no
// calls made on it) and answers questions about it, so nothing is added to the scene.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

class Template {
public:
    using Builder = std::function<GameObject*()>;

    Template() = default;
    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    const std::string& name() const { return name_; }
    bool valid() const { return static_cast<bool>(builder_); }

    // The prototype: built on first use, never awake, invisible to Find and to every scene.
    GameObject* Prototype() const;
    template <class T> T* Inspect() const;
    template <class T> bool Has() const { return Inspect<T>() != nullptr; }

    // Registry of templates by name, for content and scripts.
    static const Template* Register(std::string name, Builder builder);
    static const Template* Find(std::string_view name);

private:
    friend GameObject* Instantiate(const Template&, Vector3, Quaternion, Transform*);
    std::string name_;
    Builder builder_;
};

// Builds a fresh copy; the root's world pose is (position, rotation), then it is parented (keeping that
// pose). Its components wake once the whole hierarchy is built and placed.
GameObject* Instantiate(const Template& t, Vector3 position = Vector3::zero(),
                        Quaternion rotation = Quaternion::identity(), Transform* parent = nullptr);
GameObject* Instantiate(const Template* t, Vector3 position = Vector3::zero(),
                        Quaternion rotation = Quaternion::identity(), Transform* parent = nullptr);

} // namespace engine

#include "platform/core/GameObject.h"

template <class T> T* engine::Template::Inspect() const {
    GameObject* p = Prototype();
    return p ? p->GetComponentInChildren<T>(true) : nullptr;
}
