#pragma once
// A scene: the objects built for one level, kept in creation order. A scene is either being built
// (its objects exist but get no calls), live (its objects run), or a template prototype holder.
#include "platform/core/Names.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    enum class State : uint8_t { Building, Live, Prototypes, Unloading };

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    State state() const { return state_; }
    bool isLive() const { return state_ == State::Live; }
    // Objects alive in this scene (destroyed ones are skipped).
    size_t objectCount() const { return liveCount_; }
    std::vector<GameObject*> RootObjects() const;
    // Calls fn for each object still alive, in creation order.
    template <class Fn> void ForEachObject(Fn&& fn) const {
        for (size_t i = 0; i < objects_.size(); ++i)
            if (GameObject* o = objects_[i]) fn(o);
    }
    GameObject* FindByName(NameId name, bool includeInactive) const;

private:
    friend class World;
    friend class GameObject;
    Scene(std::string name, int buildIndex, State state, uint8_t slot)
        : name_(std::move(name)), buildIndex_(buildIndex), state_(state), slot_(slot) {}
    void Add(GameObject* o);
    void Remove(GameObject* o);
    void Compact();

    std::string name_;
    int buildIndex_ = -1;
    State state_ = State::Building;
    uint8_t slot_ = 0;
    std::vector<GameObject*> objects_; // creation order; null where destroyed until compacted
    size_t liveCount_ = 0;
};

} // namespace engine
