/*
 * Implements the component calls that need the full GameObject or World types. Identity queries go
 * to the owning object, while routines, delayed calls and enable changes are passed to the current
 * world, which holds their state. Most of these do nothing when there is no world, but Invoke
 * treats that as a caller's error.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Check.h"
#include "platform/core/Log.h"
#include "platform/core/Pool.h"
#include "platform/core/World.h"

namespace engine {

void* Component::operator new(std::size_t size) {
    return pool::Allocate(size);
}
// The virtual destructor makes `size` that of the derived class, matching what operator new asked
// the pool for.
void Component::operator delete(void* p, std::size_t size) {
    pool::Free(p, size);
}

Component::~Component() = default;

// A GameObject converts to its Transform base, so no lookup is needed.
Transform* Component::transform() const {
    return gameObject_;
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

bool Component::isActiveAndEnabled() const {
    return (flags_ & kEnabled) && !(flags_ & kDestroyed) && gameObject_ && gameObject_->activeInHierarchy();
}

// The flag changes before the world is told, so the world already sees the new state. Setting the
// current state again notifies nobody.
void Component::SetEnabled(bool on) {
    if (enabled() == on) return;
    if (on) {
        flags_ |= kEnabled;
    } else {
        flags_ &= ~kEnabled;
    }
    if (World* w = World::Current()) w->OnEnabledChanged(this, on);
}

void Component::StartRoutine(Routine& routine) {
    if (World* w = World::Current()) w->StartRoutine(this, routine);
}

void Component::StopRoutine(Routine& routine) {
    if (World* w = World::Current()) w->StopRoutine(routine);
}

void Component::StopAllRoutines() {
    if (World* w = World::Current()) w->EndRoutinesOf(this);
}

void Component::RegisterOperation(std::string_view name, std::function<void()> operation) {
    flags_ |= kHasOperations;
    if (World* w = World::Current()) w->RegisterOperation(this, Names::Intern(name), std::move(operation));
}

// Schedules the function registered under this name; an unregistered name is a caller's error.
void Component::Invoke(std::string_view name, float delay) {
    World* w = World::Current();
    FARM_EXPECT_OR_RETURN_VOID(w, "Invoke with no world");
    NameId id = Names::Intern(name);
    std::function<void()>* op = w->FindOperation(this, id);
    FARM_EXPECT_OR_RETURN_VOID(op, Str("Invoke: '", name, "' is not an operation of '", this->name(), "'"));
    w->AddInvoke(this, id, delay, *op);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> operation) {
    World* w = World::Current();
    FARM_EXPECT_OR_RETURN_VOID(w, "Invoke with no world");
    NameId id = Names::Intern(name);
    // Passes a copy, since the original is moved below. An earlier registration stays: after f
    // then g under one name, this call runs g, but Invoke by name alone still runs f.
    if (!w->FindOperation(this, id)) RegisterOperation(name, operation);
    w->AddInvoke(this, id, delay, std::move(operation));
}

void Component::CancelInvoke(std::string_view name) {
    if (World* w = World::Current()) w->CancelInvokes(this, Names::Intern(name), false);
}

void Component::CancelInvoke() {
    if (World* w = World::Current()) w->CancelInvokes(this, 0, true);
}

bool Component::IsInvoking(std::string_view name) const {
    World* w = World::Current();
    bool found = false;
    NameId id = Names::Lookup(name, &found);
    return w && found && w->IsInvoking(this, id);
}

} // namespace engine
