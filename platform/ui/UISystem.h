#pragma once
// The UI's world system, which is also the event system.
//   FrameBegin (add it after the InputSystem): every touch of the frame is routed to the top-most active
//     raycast target under it: down to the first object up from there that handles downs, drags to the
//     one that handles drags, the up to whatever got the down (wherever the finger is by then), and the
//     click only when the finger lifts over the object it pressed. Then the keyboard bindings run.
//   Render (add it before the renderer, which draws the overlay in its own Render): every root canvas
//     draws its tree in hierarchy order, later siblings on top, into Overlay2D.
#include "platform/core/World.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEvents.h"

#include <memory>

namespace engine {

class GameObject;

class UISystem : public WorldSystem {
public:
    UISystem();
    ~UISystem() override;
    void FrameBegin(World& world) override;
    void Render(World& world) override;

    // The system made last (null when none is alive).
    static UISystem* Current();
    // Whether the finger is down this frame over an active raycast target of a canvas.
    static bool IsPointerOverUI(int fingerId);
    // The top-most active raycast target under a screen point, or null.
    static GameObject* Raycast(Vector2 screenPoint);
    // The first object from start up through its parents that handles this kind of event, or null.
    static GameObject* FindHandler(GameObject* start, PointerEventType type);
    // Calls the handlers of this kind on the object's enabled components.
    static void Execute(GameObject* target, PointerEventType type, PointerEventData& data);

    // The object a finger pressed and still holds, or null.
    GameObject* pressedObject(int fingerId) const;
    // Headless runs can skip building quads; tests that read Overlay2D keep it on.
    bool drawEnabled = true;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

using EventSystem = UISystem;

} // namespace engine
