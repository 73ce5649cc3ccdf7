#pragma once
// A bale of straw lying loose: a physics body on the "bale" layer (so the loaders find bales by one
// query without sifting through every collider around them) that carries the straw pressed into it.
// Bales are made by a baler, loaded by a bale trailer, stored by the straw stack and kept by the save
// (GroundBales) while they lie on the ground.
#include "platform/core/Component.h"

#include <cstdint>

namespace engine {
class Collider;
class Scene;
} // namespace engine

class Bale : public engine::Component {
public:
    float straw = 0.0f; // straw units pressed into it (a baler's chamber's worth)

    // The bale a collider belongs to (on its body's object), or null.
    static Bale* Of(const engine::Collider* collider);
    // The bit mask of the layer bales lie on, for queries.
    static uint32_t LayerMask();
    // Calls f(bale) for every bale of the scene lying loose, in creation order (a bale being loaded is
    // already inactive).
    template <class F> static void ForEach(const engine::Scene& scene, F&& f);
};

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

template <class F> void Bale::ForEach(const engine::Scene& scene, F&& f) {
    scene.ForEachObject([&](engine::GameObject* o) {
        if (!o->activeInHierarchy()) return;
        if (Bale* bale = o->GetComponent<Bale>()) f(*bale);
    });
}
