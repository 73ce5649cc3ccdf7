/*
 * Turns the straight-line distance a body moved between two calls into a roll angle, and applies
 * it to a node's rotation or to a material offset. OnLoadSR must run first: it stores the starting
 * position and the material that UpdatePart relies on. Without it the first distance would count
 * from the origin, and the scrolling variant would return early.
 */
#include "game/vehicles/SpeedRotatingPart.h"

#include "game/specializations/EulerUnwrap.h"
#include "platform/core/Check.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector4.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

engine::MeshRenderer* RendererOf(engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
}

} // namespace

void SpeedRotatingPart::OnLoadSR(engine::Rigidbody* rb) {
    FARM_CHECK_OR_RETURN_VOID(rb, "a speed-rotating part rolls with a body");
    previousPosition = rb->position();
    material.reset();
    if (engine::MeshRenderer* r = RendererOf(part.get())) {
        const auto& own = r->materials();
        if (!own.empty()) material = own.front();
    }
}

void SpeedRotatingPart::UpdatePart(engine::Rigidbody* rb) {
    FARM_CHECK_OR_RETURN_VOID(rb, "a speed-rotating part rolls with a body");
    const engine::Vector3 now = rb->position();
    const float d = engine::Vector3::Distance(previousPosition, now);
    // Stored before the radius check and the early returns, so distance from a skipped frame is
    // not added to a later one.
    previousPosition = now;
    // A part without a rolling radius would turn by an infinite angle; it stands still instead.
    FARM_CHECK_OR_RETURN_VOID(radius > 0.0f, "a speed-rotating part needs a radius above 0");
    // Distance over circumference, in degrees: radius 0.5 and 0.785 travelled give about 90.
    float angle = d / (radius * 6.2831855f) * 360.0f;
    // A distance has no sign, so the direction comes from the velocity's Z in the body's own
    // frame.
    if ((engine::Quaternion::Inverse(rb->rotation()) * rb->velocity()).z < 0.0f) angle = -angle;

    engine::Transform* t = part.get();
    if (!t) return;
    if (uvRotate) {
        engine::MeshRenderer* r = RendererOf(t);
        engine::Material* current = r ? r->material() : nullptr;
        if (!current || !material) return;
        const engine::Vector4 offset = current->GetVector("offsetUV");
        material->SetVector("offsetUV", engine::Vector4{0, 0, offset.z + angle, 0});
    } else {
        const float a = EulerUnwrap::EulerXConvertTo360(t->localEulerAngles());
        t->SetLocalEulerAngles({a + angle, 0, 0});
    }
}
