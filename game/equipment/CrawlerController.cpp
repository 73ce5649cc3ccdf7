#include "game/equipment/CrawlerController.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector4.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

using engine::Quaternion;
using engine::Vector3;

namespace {

// The frame the track object is placed in: its parent's, or the world's for a track without one.
Vector3 ToParentPoint(const engine::Transform* parent, Vector3 p) {
    return parent ? parent->InverseTransformPoint(p) : p;
}
Vector3 ToParentDirection(const engine::Transform* parent, Vector3 d) {
    return parent ? parent->InverseTransformDirection(d) : d;
}

} // namespace

void CrawlerController::Start() {
    if (engine::GameObject* t = track.get()) {
        // The belt's drawn extent, whatever its vertices say: 1 x 2 x 5 about the track's origin.
        if (auto* filter = t->GetComponent<engine::MeshFilter>(); filter && filter->mesh)
            filter->mesh->SetBounds(engine::Bounds({0, 0, 0}, {1, 2, 5}));
        if (auto* renderer = t->GetComponent<engine::MeshRenderer>();
            renderer && !renderer->materials().empty())
            material = renderer->materials()[0];
    }
    if (wheelIndices.size() >= 2 && wheelIndices[0] && wheelIndices[1])
        posDifference =
            wheelIndices[0]->transform()->localPosition().y - wheelIndices[1]->transform()->localPosition().y;
}

void CrawlerController::Update() {
    // The first grounded road wheel drives the belt; the ones before it are in the air.
    engine::WheelPhysics* driving = nullptr;
    for (size_t i = 0; i < wheelIndices.size(); ++i) {
        engine::WheelPhysics* w = wheelIndices[i].get();
        if (w && w->IsGrounded()) {
            wheelIndex = static_cast<int32_t>(i);
            driving = w;
            break;
        }
        wheelIndex = -1;
    }

    if (driving && std::fabs(driving->RPM()) >= kMinScrollRpm) {
        const Vector3 moved = driving->WheelPosition() - driving->PreviousWheelPosition();
        const float s = driving->transform()->InverseTransformDirection(moved).z;
        const float current = material ? material->GetVector("scrollPosition").x : scrollPosition;
        scrollPosition = current + s / trackLength;
        if (material) material->SetVector("scrollPosition", {scrollPosition, 0, 1, 0});
        const float travelled = scrollPosition * trackLength;
        for (const RotatingParts& part : rotatingParts) {
            if (!part.node || part.radius <= 0.0f) continue;
            const float degrees = travelled / (2.0f * engine::Mathf::PI * part.radius) * 360.0f;
            part.node->SetLocalRotation(Quaternion::Euler(degrees, 0, 0));
        }
    }

    // The track follows road wheels 0 and 1 even with none of them grounded.
    if (wheelIndices.size() < 2 || !wheelIndices[0] || !wheelIndices[1]) return;
    engine::Transform* self = transform();
    const engine::Transform* parent = self->parent();
    Vector3 local = self->localPosition();
    local.y = ToParentPoint(parent, wheelIndices[0]->WheelPosition()).y;
    self->SetLocalPosition(local);
    Vector3 towards = ToParentDirection(parent, wheelIndices[1]->WheelPosition() - self->position());
    towards.y += posDifference;
    self->SetLocalRotation(Quaternion::LookRotation(towards));
}
