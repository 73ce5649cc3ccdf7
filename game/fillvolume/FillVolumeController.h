#pragma once
// The load display of a trailer or tank: a load object whose mesh is the full heap, cut at the fill
// height whenever the amount changes. The full-load mesh is taken once, when the component is
// created, and every cut starts again from it, so filling up after unloading grows the heap back.
#include "game/fillvolume/Cutter.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>

namespace engine {
class GameObject;
class Mesh;
} // namespace engine

class FillVolumeController : public engine::Component {
public:
    engine::Handle<engine::GameObject> fillVolume; // scene: the load object (mesh filter and renderer)
    std::shared_ptr<engine::Mesh> startMesh;       // the full load, in the load object's frame
    float maxheight = 0.0f;                        // top of the full load (local y), never below 0
    Cutter cutter;

    // Takes the load object's mesh as its own copy and measures its height.
    void Awake() override;

    void Show();
    void Hide();
    // percent is a fraction, 0 empty and 1 full: the load is cut at maxheight x percent.
    void UpdateFillVolume(float percent);

private:
    // Once only, at creation or at the first update if that comes first (another component's creation
    // may set a fill before this one is woken): a second take would start from a cut mesh.
    void TakeStartMesh();
    bool startMeshTaken_ = false;
};
