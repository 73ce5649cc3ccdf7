/*
 * Keeps a process-wide registry of named builders and runs them in one of two ways: Instantiate
 * makes a new hierarchy in the current world, while Prototype returns the one that world caches
 * for inspection. Both need a current world and a set builder, and give null otherwise.
 */
#include "platform/core/Template.h"

#include "platform/core/Check.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <deque>

namespace engine {

namespace {
std::deque<Template>& Registry() {
    static std::deque<Template> r; // deque: pointers handed out stay valid
    return r;
}
} // namespace

GameObject* Template::Prototype() const {
    World* w = World::Current();
    if (!w || !builder_) return nullptr;
    return w->PrototypeOf(this, builder_);
}

const Template* Template::Register(std::string name, Builder builder) {
    // Registering a known name swaps the builder inside the existing entry, so Instantiate through
    // an earlier pointer runs the new one.
    for (Template& t : Registry())
        if (t.name_ == name) {
            t.builder_ = std::move(builder);
            return &t;
        }
    Registry().emplace_back(std::move(name), std::move(builder));
    return &Registry().back();
}

const Template* Template::Find(std::string_view name) {
    for (const Template& t : Registry())
        if (t.name_ == name) return &t;
    return nullptr;
}

GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
    World* w = World::Current();
    FARM_EXPECT_OR_RETURN(w && t.builder_, nullptr, Str("cannot instantiate template '", t.name(), "'"));
    // No component wakes until the build closes, so Awake already sees the final pose and parent.
    // A null root still reaches EndBuild, which must balance the build depth.
    w->BeginBuild();
    GameObject* root = t.builder_();
    if (root) {
        root->SetPositionAndRotation(position, rotation);
        if (parent) root->SetParent(parent, true);
    }
    w->EndBuild(root);
    return root;
}

GameObject* Instantiate(const Template* t, Vector3 position, Quaternion rotation, Transform* parent) {
    // A template slot content left unset (an authored part the object lacks), not a caller's slip.
    FARM_CHECK_OR_RETURN(t, nullptr, "cannot instantiate a missing template");
    return Instantiate(*t, position, rotation, parent);
}

} // namespace engine
