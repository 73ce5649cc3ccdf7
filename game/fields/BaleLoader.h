#pragma once
// A bale trailer's loader. Its work button starts the loading: at once every bale within reach (on
// the ground under the deck or beside it) is lifted onto the deck, up to the deck's places, and while
// the trailer keeps working it goes on loading the bales it drives over or past. Standing in a straw
// stack's unloading area, a press of the work button (starting or stopping the work) hands the whole
// load to the stack instead. The load is the
// implement's fill unit, counted in bales (capacity: the deck's places), shown on the HUD's load bar.
//
// A loaded bale leaves the physics world: its body would fight the deck's, and the trailer would
// carry a pile of loose boxes. The deck shows it in its place, and the loader keeps its straw.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace engine {
class GameObject;
}

class ImplementController;

class BaleLoader : public engine::Component {
public:
    // template: the deck's places in loading order, each showing a bale (its children) while filled.
    std::vector<engine::Handle<engine::GameObject>> slots;
    // template: the box a bale's centre must stand in to be loaded, in the trailer's frame.
    engine::Vector3 reachCentre{0, 0, 0};
    engine::Vector3 reachHalfSize{2.5f, 1.5f, 3.5f};

    void Awake() override;
    void Update() override;

    // Loads the bales within reach, oldest first, while places are free; returns how many.
    int LoadInReach();
    // The bales on the deck, as their straw in loading order.
    const std::vector<float>& deck() const { return deck_; }
    int capacity() const;
    // Hands the whole load over (the straw stack takes it): the straw of each bale, the deck emptied.
    std::vector<float> Unload();
    // Whether a world point lies within reach.
    bool InReach(engine::Vector3 world) const;

private:
    void ShowDeck();
    void OnWorkPress(bool started);

    ImplementController* ic_ = nullptr;
    std::vector<float> deck_;
    bool wasActive_ = false;
    float sinceStep_ = 0.0f;
};
