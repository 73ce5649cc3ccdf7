/*
 * Compares colours by squared RGBA distance, so tiny rounding differences still count as equal.
 */
#include "platform/math/Color.h"

#include "platform/math/Mathf.h"

namespace engine {

bool Color::operator==(Color o) const {
    Color d = *this - o;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

} // namespace engine
