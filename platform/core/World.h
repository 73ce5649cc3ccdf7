#pragma once
// The world runs the frame loop. One frame (Tick) is, in order:
//   1. first-frame calls (Start) of components created since the last frame
//   2. systems' FrameBegin: input and UI events
//   3. zero or more physics steps of 0.02 s scaled time (at most maxFixedStepsPerFrame):
//      components' FixedUpdate, then systems' PhysicsStep (simulation, trigger calls)
//   4. components' Update
//   5. stepped routines and delayed calls that are due
//   6. components' LateUpdate
//   7. systems' Render
//   8. deferred destruction, then systems' FrameEnd
// Engine subsystems (physics, rendering, input, UI, audio) plug in as WorldSystems; the world knows
// nothing of them.
#include "platform/core/Random.h"
#include "platform/core/Names.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;
class Template;
class World;

class WorldSystem {
public:
    WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;
    // A system still registered in a world when it goes away leaves that world calling freed memory:
    // asserts it has been removed (SystemRegistration does that by scope).
    virtual ~WorldSystem();
    virtual void FrameBegin(World&) {}
    virtual void PhysicsStep(World&, float fixedDeltaTime) { (void)fixedDeltaTime; }
    virtual void Render(World&) {}
    virtual void FrameEnd(World&) {}
    // The application went to the background (true) or came back (false); see NotifyApplicationPause.
    virtual void OnApplicationPause(World&, bool paused) { (void)paused; }

private:
    friend class World;
    int registrations_ = 0; // worlds it is registered in
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static helpers (Time, Find, Random, ...) talk to: the newest one alive, or the one
    // made current last.
    static World* Current();
    void MakeCurrent();

    // Scenes. Objects created outside any build go to the active scene.
    Scene* CreateScene(std::string name, int buildIndex = -1, bool live = true);
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene);
    // Building -> live: every object of the scene wakes (creation, enable), in creation order.
    void ActivateScene(Scene* scene);
    // Destroys every object of the scene at once and forgets the scene.
    void UnloadScene(Scene* scene);
    // New objects go here while set (a scene being built across frames); null for the active scene.
    void SetBuildTarget(Scene* scene) { buildTarget_ = scene; }
    Scene* buildTarget() const { return buildTarget_; }
    Scene* CreationScene() const;
    Scene* prototypeScene();
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* SceneInSlot(uint8_t slot) const;

    // One frame of dt unscaled seconds through the full order above.
    void Tick(float dt);
    uint64_t frameCount() const { return frame_; }

    // Time.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    int maxFixedStepsPerFrame = 8;
    bool inFixedStep() const { return inFixedStep_; }

    // Systems are not owned: remove them before destroying them, and before the world goes (both are
    // asserted). SystemRegistration below does it by scope.
    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    // The platform tells the game it goes to the background (true) or comes back (false). Going away,
    // the components hear it before the systems (the game may still silence or save something while
    // the sound is live); coming back, the systems are back first, so the game wakes into a working
    // engine. The caller reports changes only: two pauses in a row are its fault.
    void NotifyApplicationPause(bool paused);

    Pcg32& random() { return random_; }

    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Engine use: called by GameObject, Component, Instantiate.
    void OnObjectCreated(GameObject* o);
    void OnComponentAdded(Component* c);
    // Ends every routine the component runs (they stay where they wait and can be started again).
    void EndRoutinesOf(Component* c);
    void OnActiveChanged(GameObject* root, bool nowActive);
    void OnEnabledChanged(Component* c, bool nowEnabled);
    void BeginBuild() { ++buildDepth_; }
    void EndBuild(GameObject* root);
    void ScheduleDestroy(GameObject* o, float delay);
    void ScheduleDestroy(Component* c, float delay);
    void DestroyNow(GameObject* o);
    void DestroyNow(Component* c);
    void StartRoutine(Component* owner, Routine& r);
    void StopRoutine(Routine& r);
    void AddInvoke(Component* owner, NameId op, float delay, std::function<void()> fn);
    void CancelInvokes(Component* owner, NameId op, bool all);
    bool IsInvoking(const Component* owner, NameId op) const;
    std::function<void()>* FindOperation(const Component* owner, NameId op);
    void RegisterOperation(Component* owner, NameId op, std::function<void()> fn);
    GameObject* PrototypeOf(const Template* t, const std::function<GameObject*()>& build);

private:
    struct RoutineEntry;
    struct InvokeEntry;
    struct DelayedDestroy;
    struct OperationEntry;
    struct BusyScope;
    bool CanWake(GameObject* o) const;
    void Wake(GameObject* root);
    void WakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void RunStarts();
    void RunList(std::vector<Component*>& list, uint32_t bit);
    void RunRoutines();
    void RunInvokes();
    void ResumeRoutine(Routine& r);
    void FlushDestroyed();
    void FreeGraveyard();
    void DestroySubtree(GameObject* o);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* buildTarget_ = nullptr;
    Scene* prototypes_ = nullptr;
    std::vector<WorldSystem*> systems_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> updateList_, fixedList_, lateList_, pauseList_;
    std::vector<RoutineEntry> routines_;
    std::vector<RoutineEntry> resuming_; // the entries of the routine pass under way
    std::vector<InvokeEntry> invokes_;
    std::vector<OperationEntry> operations_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<GameObject*> pendingObjects_; // destroy at frame end
    std::vector<Component*> pendingComponents_;
    std::vector<GameObject*> deadObjects_; // memory freed after the lists are compacted
    std::vector<Component*> deadComponents_;
    std::vector<std::pair<const Template*, GameObject*>> prototypeObjects_;
    std::vector<GameObject*> builtObjects_; // created inside a template build; wake when it ends
    // Working buffers of the frame's passes, kept so that a steady frame allocates nothing.
    std::vector<Component*> startBatch_;
    std::vector<RoutineEntry> routinesKept_;
    std::vector<InvokeEntry> invokesDue_;
    std::vector<Component*> flushComponents_;
    std::vector<GameObject*> flushObjects_;
    std::vector<GameObject*> destroyStack_;
    int buildDepth_ = 0;
    int busy_ = 0;
    bool ticking_ = false;
    bool quitRequested_ = false;
    bool inFixedStep_ = false;
    uint64_t frame_ = 0;
    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 0.3333333f;
    double time_ = 0.0, unscaledTime_ = 0.0, fixedTime_ = 0.0, fixedAccumulator_ = 0.0;
    Pcg32 random_;
    World* previousCurrent_ = nullptr;
};

// A system's place in a world for as long as this object lives. Declared after the world and the system
// it names, it is destroyed before either, so the system always leaves the world first:
//   engine::World world;
//   engine::InputSystem input;
//   engine::SystemRegistration inputJoined{world, input};
class SystemRegistration {
public:
    SystemRegistration() = default;
    SystemRegistration(World& world, WorldSystem& system) : world_(&world), system_(&system) {
        world.AddSystem(&system);
    }
    ~SystemRegistration() { Reset(); }
    SystemRegistration(SystemRegistration&& o) noexcept
        : world_(std::exchange(o.world_, nullptr)), system_(std::exchange(o.system_, nullptr)) {}
    SystemRegistration& operator=(SystemRegistration&& o) noexcept {
        if (this != &o) {
            Reset();
            world_ = std::exchange(o.world_, nullptr);
            system_ = std::exchange(o.system_, nullptr);
        }
        return *this;
    }
    // Removes the system now (nothing when already done).
    void Reset() {
        if (world_) world_->RemoveSystem(system_);
        world_ = nullptr;
        system_ = nullptr;
    }
    explicit operator bool() const { return world_ != nullptr; }

private:
    World* world_ = nullptr;
    WorldSystem* system_ = nullptr;
};

} // namespace engine
