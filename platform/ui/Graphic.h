#pragma once
// Base of everything the UI draws: a colour (with alpha) and whether it catches fingers. Drawing goes to
// Overlay2D in hierarchy order, so later siblings cover earlier ones, and the event system hands each
// finger to the top-most raycast target under it.
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlpha(float a) { color_.a = a; }

    // Whether fingers stop here (and so count as over the UI).
    bool raycastTarget = true;
    // Multiplies the colour when drawing only (a pressed button's tint); color() is unaffected.
    Color tint = Color::white();

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // Submits the quads of this graphic for the given layout.
    virtual void Draw(const UILayout& layout) = 0;

protected:
    Color drawColor() const { return color_ * tint; }
    Color color_ = Color::white();
};

} // namespace engine
