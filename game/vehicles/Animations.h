#pragma once
// The playing state of one clip: a play head (counter, seconds) that runs forward or backward from
// wherever it stands, and the stepped routine that moves it.
//
// The engine runs stepped routines on behalf of a component, and a plain record is not one. So the
// record creates its PlayAnimation routine itself (a member coroutine, bound to this record) and the
// component that owns the record starts and stops it, as with its own routines:
//
//   owner->StopRoutine(clip->animation);
//   clip->direct = 1;
//   owner->StartRoutine(clip->animation);    // or clip->Play(*owner, 1)
//
// The routine then stops with the owner (deactivation, destruction) like the owner's own. Because
// the routine is bound to the record's address, a record is neither copied nor moved: owners keep
// them behind pointers (std::vector<std::shared_ptr<Animations>>). A record that goes away while its
// routine runs stops it first.
#include "game/vehicles/Animationn.h"
#include "platform/core/Routine.h"

#include <cstdint>

namespace engine {
class Component;
}

class Animations {
public:
    Animations();
    explicit Animations(Animationn clip);
    Animations(const Animations&) = delete;
    Animations& operator=(const Animations&) = delete;
    ~Animations();

    Animationn _anim;
    int32_t direct = 0;        // 1 forward, -1 backward, 0 standing
    float counter = 0.0f;      // play head, seconds; kept between runs
    engine::Routine animation; // this record's PlayAnimation; a fresh one once a run ends

    // Stops the routine, sets the direction and starts it again on owner: it continues from counter.
    void Play(engine::Component& owner, int32_t direction);

    // The stepped routine: moves counter by frame time x direct and, inside the window, blends the
    // part from the end pose (window start) towards the start pose (window end). Ends when counter
    // leaves 0 ... endTime, clamped there.
    engine::Routine PlayAnimation();
};
