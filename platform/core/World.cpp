/*
 * Owns the scenes, calls the components' callbacks and drives routines, delayed calls and
 * destruction from Tick. A tick starts new components, runs the fixed steps, then Update,
 * routines, invokes, late updates and rendering, and last destroys what was scheduled. Components
 * wake only when their scene is live and no build is open. Destroyed things wait in a graveyard
 * while busy_ is above zero, and FreeGraveyard deletes them after the outermost pass, so loops may
 * hold raw pointers across callbacks.
 */
#include "platform/core/World.h"

#include "platform/core/Check.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

// token is the routine's runToken when this entry was made; once the two differ the entry is stale
// and is skipped. owner serves for comparison, ownerHandle for telling whether the component still
// exists.
struct World::RoutineEntry {
    Routine routine;
    Component* owner = nullptr;
    Handle<Component> ownerHandle;
    uint32_t token = 0;
};
// The handle says whether the owner still exists, while the raw pointer is compared but never
// followed, since the component may be gone. due is in scaled world time.
struct World::InvokeEntry {
    Handle<Component> owner;
    const Component* ownerPtr = nullptr;
    NameId op = 0;
    double due = 0.0;
    std::function<void()> fn;
};
// ScheduleDestroy sets one of the two handles and leaves the other empty.
struct World::DelayedDestroy {
    Handle<GameObject> object;
    Handle<Component> component;
    double due = 0.0;
};
struct World::OperationEntry {
    const Component* owner = nullptr;
    NameId op = 0;
    std::function<void()> fn;
};

namespace {
World* gCurrent = nullptr;
}

// While the world is inside a pass over its lists or a component's list, freed memory must wait:
// destroyed things go to the graveyard and are released when the outermost pass ends.
struct World::BusyScope {
    World& w;
    explicit BusyScope(World& world) : w(world) { ++w.busy_; }
    // Scopes nest, also inside Tick, which raises busy_ by hand; only the drop to zero frees
    // memory.
    ~BusyScope() {
        if (--w.busy_ == 0) w.FreeGraveyard();
    }
};

World::World() {
    previousCurrent_ = gCurrent;
    gCurrent = this;
    activeScene_ = CreateScene("Untitled", -1, true);
}

World::~World() {
    FARM_ASSERT(systems_.empty(), "the world is destroyed with WorldSystems still registered");
    World* saved = gCurrent;
    // OnDestroy callbacks run during the unload and must see this world through Current().
    gCurrent = this;
    for (auto& s : scenes_)
        if (s) UnloadScene(s.get());
    routines_.clear();
    resuming_.clear();
    invokes_.clear();
    operations_.clear();
    FreeGraveyard();
    // If this world was the current one, its predecessor takes over; otherwise the current world
    // is left alone.
    gCurrent = saved == this ? previousCurrent_ : saved;
}

World* World::Current() {
    return gCurrent;
}
void World::MakeCurrent() {
    gCurrent = this;
}

// ---- scenes ----

Scene* World::CreateScene(std::string name, int buildIndex, bool live) {
    // Takes the lowest free slot: with 0 and 2 in use the new scene gets 1. When the slots run
    // out, the caller gets the active scene instead of a new one.
    size_t slot = 0;
    while (slot < scenes_.size() && scenes_[slot])
        ++slot;
    // A scene's slot is a byte in every object's id; hitting the end means scenes are made and never closed.
    FARM_EXPECT_OR_RETURN(slot < 255, activeScene_, "too many scenes at once");
    auto* s = new Scene(std::move(name), buildIndex, live ? Scene::State::Live : Scene::State::Building,
                        static_cast<uint8_t>(slot));
    if (slot == scenes_.size()) {
        scenes_.emplace_back(s);
    } else {
        scenes_[slot].reset(s);
    }
    return s;
}

Scene* World::SceneInSlot(uint8_t slot) const {
    return slot < scenes_.size() ? scenes_[slot].get() : nullptr;
}

void World::SetActiveScene(Scene* scene) {
    if (scene) activeScene_ = scene;
}

Scene* World::CreationScene() const {
    return buildTarget_ ? buildTarget_ : activeScene_;
}

Scene* World::prototypeScene() {
    if (!prototypes_) prototypes_ = CreateScene("(prototypes)", -1, false);
    // A state other than Live keeps CanWake false, and one other than Building makes ActivateScene
    // refuse, so prototypes stay asleep.
    prototypes_->state_ = Scene::State::Prototypes;
    return prototypes_;
}

void World::ActivateScene(Scene* scene) {
    if (!scene || scene->state_ != Scene::State::Building) return;
    BusyScope busy(*this);
    // Must come before the loop, since CanWake asks whether the scene is live.
    scene->state_ = Scene::State::Live;
    // Index loop: waking may create more objects in this scene; they wake as they come.
    for (size_t i = 0; i < scene->objects_.size(); ++i)
        if (GameObject* o = scene->objects_[i])
            if (CanWake(o)) Wake(o);
}

void World::UnloadScene(Scene* scene) {
    if (!scene) return;
    BusyScope busy(*this);
    // From here CanWake refuses this scene's objects, so callbacks cannot wake anything new in it.
    scene->state_ = Scene::State::Unloading;
    for (size_t i = 0; i < scene->objects_.size(); ++i) {
        GameObject* o = scene->objects_[i];
        if (o && !o->parent()) DestroyNow(o);
    }
    // Objects parented into other scenes' objects went with those; anything left goes now.
    for (size_t i = 0; i < scene->objects_.size(); ++i)
        if (GameObject* o = scene->objects_[i]) DestroyNow(o);
    if (scene == buildTarget_) buildTarget_ = nullptr;
    if (scene == prototypes_) {
        prototypes_ = nullptr;
        prototypeObjects_.clear();
    }
    for (auto& s : scenes_)
        if (s.get() == scene) {
            bool wasActive = activeScene_ == scene;
            // The scene may go only now: DestroyNow looks it up by slot to remove each object from
            // it.
            s.reset();
            if (wasActive) {
                // The first live scene in slot order takes over; with none left the active scene
                // is null.
                activeScene_ = nullptr;
                for (auto& other : scenes_)
                    if (other && other->isLive()) {
                        activeScene_ = other.get();
                        break;
                    }
            }
            break;
        }
}

// Builds on the first request and caches by template address until the prototype scene is
// unloaded. A null root is cached too, so a builder that made nothing is not run again.
GameObject* World::PrototypeOf(const Template* t, const std::function<GameObject*()>& build) {
    for (auto& [tmpl, obj] : prototypeObjects_)
        if (tmpl == t) return obj;
    Scene* saved = buildTarget_;
    buildTarget_ = prototypeScene();
    ++buildDepth_;
    size_t builtBefore = builtObjects_.size();
    GameObject* root = build();
    // Trims back to the earlier length because a surrounding build may be open: with 3 objects
    // already recorded and 5 made here, the list returns to 3 and EndBuild never sees the 5.
    builtObjects_.resize(builtBefore); // prototypes never wake
    --buildDepth_;
    buildTarget_ = saved;
    prototypeObjects_.emplace_back(t, root);
    return root;
}

// ---- creation, activity, enabling ----

bool World::CanWake(GameObject* o) const {
    // Gathers the conditions for Awake: no open build, object alive and active in its hierarchy,
    // scene live. An object refused now gets another chance in EndBuild, ActivateScene or
    // OnActiveChanged.
    if (buildDepth_ > 0 || o->isDestroyed() || !o->activeInHierarchy()) return false;
    Scene* s = SceneInSlot(o->sceneSlot_);
    return s && s->isLive();
}

void World::OnObjectCreated(GameObject* o) {
    if (buildDepth_ > 0) builtObjects_.push_back(o);
}

void World::OnComponentAdded(Component* c) {
    // A component joins the lists for its callbacks even while asleep; RunList passes over it
    // until kStarted is set.
    uint32_t m = c->flags_ & Component::kCallbackMask;
    if (m & Component::kCbUpdate) updateList_.push_back(c);
    if (m & Component::kCbFixedUpdate) fixedList_.push_back(c);
    if (m & Component::kCbLateUpdate) lateList_.push_back(c);
    if (m & Component::kCbPause) pauseList_.push_back(c);
    if (CanWake(c->gameObject_)) {
        BusyScope busy(*this);
        WakeComponent(c);
    }
}

void World::EndBuild(GameObject* root) {
    (void)root;
    // Nested builds wake nothing: an inner Instantiate takes the depth from 2 to 1 and returns,
    // and the outermost one wakes it all.
    if (--buildDepth_ > 0) return;
    BusyScope busy(*this);
    std::vector<GameObject*> built;
    // Taken out first, since an Awake that instantiates opens another build and fills
    // builtObjects_ again.
    built.swap(builtObjects_);
    for (GameObject* o : built)
        if (CanWake(o)) Wake(o);
}

void World::Wake(GameObject* o) {
    for (Component* c = o->components_; c; c = c->next_) {
        // Checked before each component because the previous Awake may have destroyed or
        // deactivated the object.
        if (o->isDestroyed() || !o->activeInHierarchy()) return;
        if (!(c->flags_ & (Component::kAwake | Component::kDestroyed))) WakeComponent(c);
    }
}

void World::WakeComponent(Component* c) {
    // Set before the call, so a re-entrant activation from inside Awake cannot run it twice.
    c->flags_ |= Component::kAwake;
    c->Awake();
    if (c->isActiveAndEnabled()) EnableComponent(c);
}

void World::EnableComponent(Component* c) {
    // kEnableCalled pairs OnEnable with OnDisable, so repeated enables without a disable between
    // them call nothing.
    if (!(c->flags_ & Component::kEnableCalled)) {
        c->flags_ |= Component::kEnableCalled;
        c->OnEnable();
    }
    uint32_t needsStart =
        Component::kCbStart | Component::kCbUpdate | Component::kCbFixedUpdate | Component::kCbLateUpdate;
    // RunList demands kStarted, so a component with only an Update must pass through the start
    // queue too. One with none of these callbacks is marked started at once and never queued.
    if (!(c->flags_ & (Component::kStarted | Component::kInStartQueue | Component::kDestroyed)) &&
        (c->flags_ & needsStart)) {
        c->flags_ |= Component::kInStartQueue;
        startQueue_.push_back(c);
    } else if (!(c->flags_ & needsStart)) {
        c->flags_ |= Component::kStarted;
    }
}

void World::DisableComponent(Component* c) {
    if (c->flags_ & Component::kEnableCalled) {
        // Cleared before the callback so that disabling again from inside OnDisable does not
        // recurse. kStarted stays, so a later enable does not start the component anew.
        c->flags_ &= ~Component::kEnableCalled;
        c->OnDisable();
    }
}

// Unlike deactivating the object, disabling a component leaves its routines running.
void World::OnEnabledChanged(Component* c, bool on) {
    if (!(c->flags_ & Component::kAwake)) return; // woken later, with its final state
    BusyScope busy(*this);
    if (on) {
        if (c->isActiveAndEnabled()) EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

void World::OnActiveChanged(GameObject* root, bool nowActive) {
    // Walk the subtree; a child whose own flag is off stays inactive whatever its parent does.
    struct Walker {
        World& w;
        bool active;
        void Visit(GameObject* o, bool parentActive) {
            bool now = o->activeSelf() && parentActive;
            bool was = o->activeInHierarchy();
            // No change here means no change below, as a child depends only on its own flag and
            // this result. If a parent turns on and a child's own flag is off, the walk stops at
            // that child.
            if (now == was) return;
            if (now) {
                o->flags_ |= GameObject::kActiveInHierarchy;
            } else {
                o->flags_ &= ~GameObject::kActiveInHierarchy;
            }
            if (now) {
                // In a scene that is not live, or during a build, only the flags change; the
                // components wake later.
                if (w.CanWake(o)) {
                    for (Component* c = o->components_; c; c = c->next_) {
                        if (c->flags_ & Component::kDestroyed) continue;
                        if (!(c->flags_ & Component::kAwake)) {
                            w.WakeComponent(c);
                        } else if (c->isActiveAndEnabled()) {
                            w.EnableComponent(c);
                        }
                    }
                }
            } else {
                for (Component* c = o->components_; c; c = c->next_) {
                    if (c->flags_ & Component::kDestroyed) continue;
                    w.DisableComponent(c);
                    w.EndRoutinesOf(c); // deactivation ends routines; they do not come back by themselves
                }
            }
            for (GameObject* ch = o->FirstChildObject(); ch; ch = ch->NextSiblingObject())
                Visit(ch, now);
        }
    };
    BusyScope busy(*this);
    bool parentActive = !root->parent() || root->ParentObject()->activeInHierarchy();
    Walker{*this, nowActive}.Visit(root, parentActive);
}

// ---- destruction ----

void World::ScheduleDestroy(GameObject* o, float delay) {
    if (o->flags_ & (GameObject::kDestroyPending | GameObject::kDead)) return;
    if (delay > 0.0f) {
        // Not marked pending, so an immediate destroy can still overtake it. The delay runs on
        // scaled time and stands still while the time scale is 0.
        delayedDestroys_.push_back({Handle<GameObject>(o), {}, time_ + delay});
        return;
    }
    o->flags_ |= GameObject::kDestroyPending;
    pendingObjects_.push_back(o);
}

void World::ScheduleDestroy(Component* c, float delay) {
    if (c->flags_ & Component::kDestroyed) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({{}, Handle<Component>(c), time_ + delay});
        return;
    }
    // The same component may be queued twice; FlushDestroyed tests kDestroyed before each.
    pendingComponents_.push_back(c);
}

void World::DestroySubtree(GameObject* o) {
    // Marked first, so an OnDestroy that destroys the same object again returns at once from
    // DestroyNow.
    o->flags_ |= GameObject::kDead;
    for (Component* c = o->components_; c; c = c->next_) {
        if (c->flags_ & Component::kDestroyed) continue;
        DisableComponent(c);
        // A component that never woke gets no OnDestroy; one that was enabled has had its
        // OnDisable just before.
        if (c->flags_ & Component::kAwake) c->OnDestroy();
        c->flags_ |= Component::kDestroyed;
        EndRoutinesOf(c);
    }
    for (GameObject* ch = o->FirstChildObject(); ch; ch = ch->NextSiblingObject())
        DestroySubtree(ch);
}

void World::DestroyNow(GameObject* o) {
    if (o->flags_ & GameObject::kDead) return;
    // These callbacks run while the subtree is still linked, so OnDestroy can reach the parent and
    // children; unlinking follows.
    DestroySubtree(o);
    o->DetachFromParent();
    // Unlink the subtree and hand every node to the graveyard; memory goes once no list points at it.
    // The walk runs no callbacks, but keeps to its own part of the stack all the same.
    std::vector<GameObject*>& stack = destroyStack_;
    const size_t base = stack.size();
    stack.push_back(o);
    while (stack.size() > base) {
        GameObject* n = stack.back();
        stack.pop_back();
        while (GameObject* ch = n->FirstChildObject()) {
            ch->DetachFromParent();
            stack.push_back(ch);
        }
        if (Scene* s = SceneInSlot(n->sceneSlot_)) s->Remove(n);
        for (Component* c = n->components_; c; c = c->next_) {
            // Released at burial and not at delete, since the memory can outlive this call until
            // the outermost pass ends.
            c->ReleaseHandles();
            if (c->flags_ & Component::kHasOperations)
                std::erase_if(operations_, [c](const OperationEntry& e) { return e.owner == c; });
        }
        n->ReleaseHandles();
        deadObjects_.push_back(n);
    }
    if (busy_ == 0) FreeGraveyard();
}

void World::DestroyNow(Component* c) {
    if (c->flags_ & Component::kDestroyed) return;
    DisableComponent(c);
    if (c->flags_ & Component::kAwake) c->OnDestroy();
    c->flags_ |= Component::kDestroyed;
    EndRoutinesOf(c);
    GameObject* o = c->gameObject_;
    // The list is singly linked, so removing c needs its predecessor. Once out of the list it is
    // deleted through deadComponents_ and not with its object, so it is freed once.
    if (o->components_ == c) {
        o->components_ = c->next_;
    } else {
        for (Component* p = o->components_; p; p = p->next_)
            if (p->next_ == c) {
                p->next_ = c->next_;
                break;
            }
    }
    c->next_ = nullptr;
    c->ReleaseHandles();
    if (c->flags_ & Component::kHasOperations)
        std::erase_if(operations_, [c](const OperationEntry& e) { return e.owner == c; });
    deadComponents_.push_back(c);
    if (busy_ == 0) FreeGraveyard();
}

void World::FlushDestroyed() {
    // Destruction may cause more destruction (OnDestroy destroying others); run until quiet.
    for (int round = 0; round < 16 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round) {
        std::vector<Component*>& comps = flushComponents_;
        // Swapping with an empty scratch list lets callbacks queue more destruction while this
        // batch is walked; the next round takes it. After 16 rounds the rest stays queued for the
        // next flush.
        comps.swap(pendingComponents_);
        for (Component* c : comps)
            if (!(c->flags_ & Component::kDestroyed)) DestroyNow(c);
        comps.clear();
        std::vector<GameObject*>& objs = flushObjects_;
        objs.swap(pendingObjects_);
        for (GameObject* o : objs)
            DestroyNow(o);
        objs.clear();
    }
}

void World::FreeGraveyard() {
    if (deadObjects_.empty() && deadComponents_.empty()) return;
    // The lists are purged before anything is deleted, because the test reads flags inside the
    // components. This must run only with busy_ at zero, when no loop is indexing these lists.
    auto dead = [](Component* c) { return (c->flags_ & Component::kDestroyed) != 0; };
    for (auto* list : {&updateList_, &fixedList_, &lateList_, &pauseList_, &startQueue_, &pendingComponents_})
        std::erase_if(*list, dead);
    // A destruction still waiting for the frame's end of something that went another way first (its
    // scene unloaded) must not outlive it.
    std::erase_if(pendingObjects_, [](GameObject* o) { return (o->flags_ & GameObject::kDead) != 0; });
    for (GameObject* o : deadObjects_) {
        Component* c = o->components_;
        while (c) {
            Component* next = c->next_;
            delete c;
            c = next;
        }
        o->components_ = nullptr;
        delete o;
    }
    deadObjects_.clear();
    for (Component* c : deadComponents_)
        delete c;
    deadComponents_.clear();
    // Compacting waits until here because it shifts indices that loops such as UnloadScene's rely
    // on.
    for (auto& s : scenes_)
        if (s) s->Compact();
}

// ---- routines and delayed calls ----

void World::StartRoutine(Component* owner, Routine& r) {
    if (!r.valid() || !owner || (owner->flags_ & Component::kDestroyed)) return;
    auto& p = r.h_.promise();
    // A stopped routine may be started again; one that runs or has finished is left alone.
    if (p.state == Routine::State::Running || p.state == Routine::State::Done) return;
    if (!owner->gameObject_->activeInHierarchy()) {
        // Once per object: a component that retries every frame must not flood the log.
        const std::string text = Str("routine not started: '", owner->name(), "' is inactive");
        Log::WarnOnce(text, text);
        return;
    }
    BusyScope busy(*this);
    p.state = Routine::State::Running;
    // Starts and stops raise the token, so entries of earlier runs go stale: started at 5, stopped
    // at 6 and restarted at 7, the old entry still holds 5 and RunRoutines drops it.
    uint32_t token = ++p.runToken;
    Routine keep = r; // the routine may drop its own field while it runs
    // Runs up to the first wait right here, before the call returns. The routine may finish, be
    // stopped or be restarted meanwhile; only a run still matching its token is listed.
    ResumeRoutine(keep);
    if (p.state == Routine::State::Running && p.runToken == token)
        routines_.push_back({keep, owner, Handle<Component>(owner), token});
}

void World::StopRoutine(Routine& r) {
    if (!r.valid()) return;
    auto& p = r.h_.promise();
    if (p.state != Routine::State::Running) return;
    // Only marks the routine, so a routine can stop itself; RunRoutines drops the entry later.
    p.state = Routine::State::Stopped;
    ++p.runToken;
}

void World::EndRoutinesOf(Component* c) {
    // Both lists are searched because during RunRoutines the entries of the pass sit in resuming_.
    for (auto* list : {&routines_, &resuming_})
        for (RoutineEntry& e : *list)
            if (e.owner == c) {
                auto& p = e.routine.h_.promise();
                if (p.state == Routine::State::Running && p.runToken == e.token) {
                    p.state = Routine::State::Stopped;
                    ++p.runToken;
                }
            }
}

void World::ResumeRoutine(Routine& r) {
    auto h = r.h_;
    h.resume();
    if (h.done()) h.promise().state = Routine::State::Done;
}

void World::RunRoutines() {
    resuming_.clear();
    resuming_.swap(routines_); // routines started during this pass land in routines_ and wait a frame
    std::vector<RoutineEntry>& kept = routinesKept_;
    kept.clear();
    for (size_t i = 0; i < resuming_.size(); ++i) {
        RoutineEntry& e = resuming_[i];
        auto& p = e.routine.h_.promise();
        if (p.state != Routine::State::Running || p.runToken != e.token) continue;
        if (!e.ownerHandle.get()) {
            p.state = Routine::State::Stopped;
            continue;
        }
        // Both waits must be over: the frame has come and, for a timed wait, the time as well. The
        // 1e-9 slack forgives rounding: 1.9999999995 counts as 2.
        bool due = frame_ >= p.resumeAtFrame && (!p.waitIsTime || time_ >= p.resumeAtTime - 1e-9);
        if (due) {
            Routine keep = e.routine;
            ResumeRoutine(keep);
            if (p.state != Routine::State::Running || p.runToken != e.token) continue;
        }
        // Copied, not moved: EndRoutinesOf may still need to find this entry in resuming_ while
        // later routines run.
        kept.push_back(resuming_[i]);
    }
    resuming_.clear();
    kept.insert(kept.end(), std::make_move_iterator(routines_.begin()),
                std::make_move_iterator(routines_.end()));
    routines_.swap(kept);
    kept.clear();
}

void World::RegisterOperation(Component* owner, NameId op, std::function<void()> fn) {
    for (OperationEntry& e : operations_)
        if (e.owner == owner && e.op == op) {
            e.fn = std::move(fn);
            return;
        }
    operations_.push_back({owner, op, std::move(fn)});
}

// The pointer aims into the operations_ vector and can be relied on only until an entry is added
// or removed.
std::function<void()>* World::FindOperation(const Component* owner, NameId op) {
    for (OperationEntry& e : operations_)
        if (e.owner == owner && e.op == op) return &e.fn;
    return nullptr;
}

void World::AddInvoke(Component* owner, NameId op, float delay, std::function<void()> fn) {
    // A negative delay counts as zero. A call added in Update with no delay still runs this tick,
    // as RunInvokes comes later; one added by another invoke waits for the next.
    invokes_.push_back({Handle<Component>(owner), owner, op, time_ + std::max(0.0f, delay), std::move(fn)});
}

void World::CancelInvokes(Component* owner, NameId op, bool all) {
    std::erase_if(invokes_, [&](const InvokeEntry& e) { return e.ownerPtr == owner && (all || e.op == op); });
}

bool World::IsInvoking(const Component* owner, NameId op) const {
    // The handle test matters because entries of a destroyed owner stay listed until their time
    // comes.
    for (const InvokeEntry& e : invokes_)
        if (e.ownerPtr == owner && e.op == op && e.owner.get()) return true;
    return false;
}

void World::RunInvokes() {
    if (invokes_.empty()) return;
    // Take the due ones out first (the rest keep their order): a call may invoke again or cancel others.
    std::vector<InvokeEntry>& due = invokesDue_;
    size_t kept = 0;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        InvokeEntry& e = invokes_[i];
        if (time_ >= e.due - 1e-9) {
            // With entries due at 1, 5 and 2 and time 3, the first and third move to due and the
            // second slides to the front. Calls run in the order they were added, not by due time.
            due.push_back(std::move(e));
        } else {
            if (kept != i) invokes_[kept] = std::move(e);
            ++kept;
        }
    }
    invokes_.resize(kept);
    for (InvokeEntry& e : due)
        if (e.owner.get()) e.fn(); // fires on a disabled component too, never on a destroyed one
    due.clear();
}

// ---- the frame ----

WorldSystem::~WorldSystem() {
    FARM_ASSERT(registrations_ == 0, "a WorldSystem is destroyed while still registered in a world");
}

void World::AddSystem(WorldSystem* system) {
    FARM_EXPECT_OR_RETURN_VOID(system, "AddSystem of no system");
    // A second add of the same system is ignored, so one RemoveSystem undoes it.
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
    ++system->registrations_;
}

void World::RemoveSystem(WorldSystem* system) {
    if (std::erase(systems_, system) > 0) --system->registrations_;
}

void World::NotifyApplicationPause(bool paused) {
    auto systems = [&] {
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->OnApplicationPause(*this, paused);
    };
    // Systems resume before the components and pause after them, so a component's callback finds
    // them in their unpaused state.
    if (!paused) systems();
    {
        BusyScope busy(*this);
        size_t n = pauseList_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = pauseList_[i];
            if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
        }
    }
    if (paused) systems();
}

void World::RunStarts() {
    // Starts may create components that also want a start this frame; loop until none is left.
    for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
        std::vector<Component*>& queue = startBatch_;
        // Components queued by a Start land in startQueue_ and are handled by the next round;
        // after 64 rounds the rest waits for the next tick.
        queue.swap(startQueue_);
        for (Component* c : queue) {
            c->flags_ &= ~Component::kInStartQueue;
            if (c->flags_ & (Component::kDestroyed | Component::kStarted)) continue;
            if (!c->isActiveAndEnabled()) continue; // queued again when it is enabled
            // Set before Start so that toggling the component inside it does not queue it again.
            c->flags_ |= Component::kStarted;
            c->Start();
        }
        queue.clear();
    }
}

// Needs busy_ above zero: callbacks may then add to the list or destroy components, but nothing is
// erased from it and the index stays right.
void World::RunList(std::vector<Component*>& list, uint32_t bit) {
    size_t n = list.size(); // components added during the pass start next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!(c->flags_ & Component::kStarted) || !c->isActiveAndEnabled()) continue;
        switch (bit) {
        case Component::kCbUpdate:
            c->Update();
            break;
        case Component::kCbFixedUpdate:
            c->FixedUpdate();
            break;
        case Component::kCbLateUpdate:
            c->LateUpdate();
            break;
        default:
            break;
        }
    }
}

void World::Tick(float dt) {
    World* savedCurrent = gCurrent;
    gCurrent = this;
    ticking_ = true;
    // Held for nearly the whole tick, so nothing destroyed by a callback is freed while the lists
    // are being walked.
    ++busy_;
    if (!(dt >= 0.0f)) dt = 0.0f; // NaN or negative from a broken clock
    ++frame_;
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    // A hitch is capped before scaling: with a cap of 0.333 and a scale of 0.5, a dt of 1 s
    // advances time_ by about 0.167 s and unscaledTime_ by the full second.
    deltaTime_ = std::min(dt, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;

    RunStarts();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->FrameBegin(*this);

    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    // With steps of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried to the next tick.
    // The 1e-7 slack keeps rounding from delaying a step that is due.
    while (fixedAccumulator_ >= fixedDeltaTime_ - 1e-7 && steps < maxFixedStepsPerFrame) {
        inFixedStep_ = true;
        fixedTime_ += fixedDeltaTime_;
        RunList(fixedList_, Component::kCbFixedUpdate);
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->PhysicsStep(*this, fixedDeltaTime_);
        inFixedStep_ = false;
        fixedAccumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    // Past the cap the simulation drops the backlog instead of running away.
    if (fixedAccumulator_ >= fixedDeltaTime_)
        fixedAccumulator_ = std::fmod(fixedAccumulator_, (double)fixedDeltaTime_);

    RunList(updateList_, Component::kCbUpdate);
    RunRoutines();
    RunInvokes();
    if (!delayedDestroys_.empty()) {
        // Compacted in place; scheduling with no delay never adds to this list.
        size_t kept = 0;
        // Due entries pass into the pending lists, which FlushDestroyed empties later in this
        // tick. An entry whose target is already gone matches neither handle and is dropped.
        for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
            DelayedDestroy& d = delayedDestroys_[i];
            if (time_ < d.due) {
                if (kept != i) delayedDestroys_[kept] = d;
                ++kept;
            } else if (GameObject* o = d.object.get()) {
                ScheduleDestroy(o, 0.0f);
            } else if (Component* c = d.component.get()) {
                ScheduleDestroy(c, 0.0f);
            }
        }
        delayedDestroys_.resize(kept);
    }
    RunList(lateList_, Component::kCbLateUpdate);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Render(*this);

    // Waits until rendering is done, so objects scheduled during the tick still exist for
    // LateUpdate and Render.
    FlushDestroyed();
    --busy_;
    if (busy_ == 0) FreeGraveyard();
    ticking_ = false;
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->FrameEnd(*this);
    // A world ticked while another is current gives the role back.
    gCurrent = savedCurrent ? savedCurrent : this;
}

} // namespace engine
