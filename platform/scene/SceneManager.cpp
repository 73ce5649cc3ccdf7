/*
 * Keeps a process-wide list of named scene builders and a queue of loads that turn them into live
 * scenes. The static load calls go through the current manager to Enqueue, which adds to the back
 * of the queue. FrameEnd, or LoadScene between frames, calls Advance, which works only on the
 * front load: RunUnit until it is built, then Activate and removal. Callers follow a load through
 * the shared AsyncOperation, which outlives its queue entry for as long as they hold it.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Check.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

namespace {

struct Entry {
    std::string name;
    SceneBuilder build;
};

// Built on first use, so Register also works from the static initialisers of other source files,
// whatever order those run in.
std::vector<Entry>& List() {
    static std::vector<Entry> list;
    return list;
}

SceneManager* current = nullptr;
bool startupHookRan = false;
std::function<void()>& StartupHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

// Starting from the world's present count makes InFrame false until the next frame begins, so a
// start-up LoadScene finishes at once.
SceneManager::SceneManager(World& world) : world_(world), lastFrameEnded_(world.frameCount()) {
    world_.AddSystem(this);
    current = this;
}

SceneManager::~SceneManager() {
    world_.RemoveSystem(this);
    // A manager created later may have taken over as the current one, and it must stay in place.
    if (current == this) current = nullptr;
}

SceneManager* SceneManager::Current() {
    return current;
}

int SceneManager::Register(std::string name, SceneBuilder build) {
    auto& list = List();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) {
            list[i].build = std::move(build);
            return int(i);
        }
    list.push_back({std::move(name), std::move(build)});
    return int(list.size() - 1);
}

int SceneManager::sceneCount() {
    return int(List().size());
}

std::string SceneManager::GetSceneName(int index) {
    if (index < 0 || index >= sceneCount()) return {};
    return List()[size_t(index)].name;
}

int SceneManager::GetSceneIndex(std::string_view name) {
    auto& list = List();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return int(i);
    return -1;
}

void SceneManager::ResetForTesting() {
    List().clear();
    startupHookRan = false;
    StartupHook() = nullptr;
}

void SceneManager::SetStartupHook(std::function<void()> hook) {
    StartupHook() = std::move(hook);
}

// The load takes its own copies of the name and builder, so registering the name again or
// resetting the list does not alter loads already queued. A bad index gives a failed operation
// that never enters the queue.
std::shared_ptr<AsyncOperation> SceneManager::Enqueue(int index, bool finishNow) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = index;
    if (index < 0 || index >= sceneCount()) {
        op->failed_ = true;
        Log::Error(Str("Scene with build index ", index, " couldn't be loaded: it is not in the scene list (",
                       sceneCount(), " scenes)"));
        return op;
    }
    const Entry& e = List()[size_t(index)];
    op->sceneName_ = e.name;
    Load load;
    load.op = op;
    load.build = e.build;
    load.ctx.world_ = &world_;
    load.ctx.name_ = e.name;
    load.ctx.buildIndex_ = index;
    load.finishNow = finishNow;
    loads_.push_back(std::move(load));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    FARM_EXPECT_OR_RETURN(current, nullptr, "Scene load (by index) without a scene manager");
    return current->Enqueue(index, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    FARM_EXPECT_OR_RETURN(current, nullptr, "Scene load (by name) without a scene manager");
    int index = GetSceneIndex(name);
    if (index < 0) {
        Log::Error(Str("Scene '", name, "' couldn't be loaded: it is not in the scene list"));
        auto op = std::make_shared<AsyncOperation>();
        op->failed_ = true;
        op->sceneName_ = std::string(name);
        return op;
    }
    return current->Enqueue(index, false);
}

// True means the scene was in the list and its load was queued. During a frame the call returns
// before the scene is built, so the old scene is still active.
bool SceneManager::LoadScene(int index) {
    FARM_EXPECT_OR_RETURN(current, false, "Scene load (by index) without a scene manager");
    auto op = current->Enqueue(index, true);
    if (op->failed()) return false;
    // Between frames nothing is running: finish every queued load now, this one last.
    if (!current->InFrame())
        while (!op->isDone() && !current->loads_.empty())
            current->Advance(true);
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    int index = GetSceneIndex(name);
    if (index < 0) {
        Log::Error(Str("Scene '", name, "' couldn't be loaded: it is not in the scene list"));
        return false;
    }
    return LoadScene(index);
}

bool SceneManager::isLoading() {
    return current && !current->loads_.empty();
}

Scene* SceneManager::GetActiveScene() {
    return current ? current->world_.activeScene() : nullptr;
}

std::string SceneManager::activeSceneName() {
    Scene* s = GetActiveScene();
    return s ? s->name() : std::string();
}

// The world counts a frame as it begins, so a count past the last frame end means one is under way
// (first-frame calls included, which run before any system hears of the frame).
bool SceneManager::InFrame() const {
    return world_.frameCount() != lastFrameEnded_;
}

void SceneManager::FrameEnd(World&) {
    // Recorded even when nothing is loading, or InFrame would go on reporting a running frame.
    lastFrameEnded_ = world_.frameCount();
    if (loads_.empty()) return;
    Advance(loads_.front().finishNow);
}

// Each turn of the loop does one unit or one activation. With everything false, a builder that
// queues two steps shows 0.3, 0.6 and 0.9 over three frame ends and activates on the fourth. With
// everything true the loop runs on, but it still returns after activating one load.
void SceneManager::Advance(bool everything) {
    while (!loads_.empty()) {
        Load& load = loads_.front();
        if (!load.started) {
            load.ctx.scene_ = world_.CreateScene(load.ctx.name_, load.ctx.buildIndex_, false);
            load.started = true;
        }
        if (!load.built) {
            RunUnit(load);
        } else if (load.op->allowSceneActivation) {
            Activate(load);
            // Removed only after Activate returns, because load refers to this queue entry.
            loads_.pop_front();
            return;
        } else {
            // Waits for allowSceneActivation. Loads behind this one wait too, since only the front
            // is worked on.
            return;
        }
        if (!everything) return;
    }
}

void SceneManager::RunUnit(Load& load) {
    Scene* saved = world_.buildTarget();
    // Objects created during the unit go to the scene being built and not to the active one.
    world_.SetBuildTarget(load.ctx.scene_);
    if (load.unitsDone == 0) {
        if (load.build) load.build(load.ctx);
    } else if (!load.ctx.steps_.empty()) {
        // Moved out and removed before it runs, so a step may queue further steps without
        // disturbing the one being executed. An empty function does nothing but still counts as a
        // unit.
        std::function<void()> step = std::move(load.ctx.steps_.front());
        load.ctx.steps_.pop_front();
        if (step) step();
    }
    world_.SetBuildTarget(saved == load.ctx.scene_ ? nullptr : saved);
    ++load.unitsDone;
    size_t known = load.unitsDone + load.ctx.steps_.size();
    float p = 0.9f * float(load.unitsDone) / float(known);
    // Steps added on the way make the total grow; the bar never moves back.
    load.op->progress_ = std::max(load.op->progress_, p);
    if (load.ctx.steps_.empty()) {
        load.built = true;
        load.op->progress_ = 0.9f;
    }
}

void SceneManager::Activate(Load& load) {
    Scene* next = load.ctx.scene_;
    // Collected first, so that the world's scene list is not being walked while scenes are
    // unloaded.
    std::vector<Scene*> old;
    for (const auto& s : world_.scenes())
        if (s && s.get() != next && s->isLive()) old.push_back(s.get());
    // The new scene is active before it wakes, so objects its creation calls make land in it.
    world_.SetActiveScene(next);
    for (Scene* s : old)
        world_.UnloadScene(s);
    world_.SetActiveScene(next);
    world_.ActivateScene(next);
    // Set only after the scene has woken, so code run by its creation calls still sees an
    // unfinished operation at 0.9.
    load.op->progress_ = 1.0f;
    load.op->done_ = true;
    Log::Info(Str("Scene '", next->name(), "' is active"));
    if (!startupHookRan) {
        // Set before the call, so an activation started from the hook cannot run it a second time.
        // It is set even without a hook, so one installed after the first activation does not run.
        startupHookRan = true;
        if (StartupHook()) StartupHook()();
    }
}

} // namespace engine
