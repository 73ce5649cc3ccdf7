/*
 * Each frame adds 10 degrees times the unscaled frame time, so 0.02 s turns the floor 0.2 degrees.
 */
#include "game/equipment/FloorRotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

void FloorRotator::Update() {
    if (engine::GameObject* o = floor.get())
        o->Rotate(engine::Vector3::up(), kDegreesPerSecond * engine::Time::unscaledDeltaTime(),
                  engine::Space::Self);
}
