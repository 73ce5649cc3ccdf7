#pragma once
// The game's scene list and scene changes.
//
// Scenes are registered once per process as builder functions, in the order of their index. A load
// creates a fresh scene in the Building state (its objects exist but get no calls) and builds it across
// frames, one unit of work per frame at the end of the frame: first the builder itself, then each step
// the builder queued with SceneBuildContext::AddStep, in order. A builder splits heavy work (a field of
// crops, a terrain) into steps so the loading bar moves; a small scene needs none.
//
// Progress runs from 0 to 0.9 while building (0.9 x units done / units known) and stays at 0.9 for one
// frame once the build is complete; on the next frame end the old scenes are destroyed whole, the new
// one wakes (its objects get their creation calls) and becomes active, and the operation is done
// (progress 1). With allowSceneActivation false the load waits at 0.9 until it is set.
//
// The start-up hook runs once per process, right after the first scene has woken and before its
// components' first-frame calls.
#include "platform/core/World.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

class SceneBuildContext {
public:
    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Runs on a later frame, after the steps added before it; objects it creates join the new scene.
    void AddStep(std::function<void()> step) { steps_.push_back(std::move(step)); }

private:
    friend class SceneManager;
    World* world_ = nullptr;
    Scene* scene_ = nullptr;
    std::string name_;
    int buildIndex_ = -1;
    std::deque<std::function<void()>> steps_;
};

using SceneBuilder = std::function<void(SceneBuildContext&)>;

// A scene load in flight.
class AsyncOperation {
public:
    float progress() const { return progress_; } // 0 ... 0.9 building, 1 once active
    bool isDone() const { return done_; }
    // Cleared: the load stops at 0.9 and activates once it is set again.
    bool allowSceneActivation = true;
    // The requested scene was not in the list: the operation never finishes.
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return sceneName_; }
    int buildIndex() const { return buildIndex_; }

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    std::string sceneName_;
    int buildIndex_ = -1;
};

class SceneManager : public WorldSystem {
public:
    // Joins the world's systems and becomes the current manager; the static calls below use it.
    explicit SceneManager(World& world);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    static SceneManager* Current();

    // The scene list (process-wide). Returns the new scene's index; a name registered twice keeps its
    // first index and takes the new builder.
    static int Register(std::string name, SceneBuilder build);
    static int sceneCount();
    static std::string GetSceneName(int index);      // "" when out of range
    static int GetSceneIndex(std::string_view name); // -1 when not in the list
    // Forgets the list and lets the start-up hook run again (tests).
    static void ResetForTesting();

    // Loads across frames; requests made while one is in flight run after it, in order. A scene that is
    // not in the list is logged as an error and gives an operation that never finishes.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Builds and activates at once when called between frames (start-up, tests); during a frame it
    // completes at the end of that frame. False when the scene is not in the list.
    static bool LoadScene(int index);
    static bool LoadScene(std::string_view name);
    // Whether a load is queued or building.
    static bool isLoading();

    static Scene* GetActiveScene();
    // The world's active scene ("Untitled", the world's own, before the first load).
    static std::string activeSceneName();

    // Runs once per process after the first scene has loaded, before its first-frame calls.
    static void SetStartupHook(std::function<void()> hook);

    void FrameEnd(World& world) override;

private:
    struct Load {
        std::shared_ptr<AsyncOperation> op;
        SceneBuilder build;
        SceneBuildContext ctx;
        bool started = false;
        bool built = false;
        size_t unitsDone = 0;
        bool finishNow = false; // run every remaining unit in one go
    };
    std::shared_ptr<AsyncOperation> Enqueue(int index, bool finishNow);
    // One unit of work of the front load, or all of them.
    void Advance(bool everything);
    void RunUnit(Load& load);
    void Activate(Load& load);

    World& world_;
    std::deque<Load> loads_;
    Scene* active_ = nullptr;
    bool InFrame() const;
    uint64_t lastFrameEnded_ = 0;
};

} // namespace engine
