#pragma once
// Where the store's preview shows on the screen as its stand turns: its meshes' corners carried round
// the stand's axis, projected through the store's camera. Shared by the farm's and the missions'
// layout tests.
#include "game/farm/GameController.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rect.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace storepreview {

// False when there is no preview or a part of it is behind the camera.
inline bool SweptOnScreen(const GameController& gc, engine::Rect& shown) {
    using namespace engine;
    const GameObject* preview = gc.previewObject.get();
    const GameObject* area = gc.vehicleSpawnArea.get();
    // The area's own view (the preview's vehicle cameras sit under it too).
    const Transform* eye = area ? area->transform()->Find("StoreCamera") : nullptr;
    const Camera* view = eye ? eye->gameObject()->GetComponent<Camera>() : nullptr;
    if (!preview || !view || !preview->transform()->parent()) return false;
    const Vector3 axis = preview->transform()->parent()->position();
    bool any = false;
    for (const MeshRenderer* r : preview->GetComponentsInChildren<MeshRenderer>()) {
        const Bounds b = r->worldBounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                            corner & 4 ? b.max().z : b.min().z};
            const float reach = std::hypot(p.x - axis.x, p.z - axis.z);
            for (int step = 0; step < 24; ++step) {
                const float a = step * 15.0f * Mathf::Deg2Rad;
                const Vector3 s = view->WorldToScreenPoint(
                    {axis.x + reach * std::cos(a), p.y, axis.z + reach * std::sin(a)});
                if (s.z <= 0) return false;
                if (!any) shown = {s.x, s.y, 0, 0};
                const float x0 = std::min(shown.xMin(), s.x), y0 = std::min(shown.yMin(), s.y);
                shown = {x0, y0, std::max(shown.xMax(), s.x) - x0, std::max(shown.yMax(), s.y) - y0};
                any = true;
            }
        }
    }
    return any;
}

} // namespace storepreview
