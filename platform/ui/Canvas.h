#pragma once
// A screen canvas: the root of a UI tree. Its rectangle is the whole screen, measured in canvas units
// that scale with the screen from a reference resolution: the scale factor blends (in log space) the
// width ratio and the height ratio by matchWidthOrHeight (0 = follow the width, 1 = the height), so a
// layout made for 1920 x 1080 keeps its proportions on any phone.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace engine {

class Canvas : public Component {
public:
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0; // canvases draw by sorting order, then in the order they became active

    float scaleFactor() const;
    Vector2 screenSize() const; // pixels
    Vector2 size() const;       // canvas units
    UILayout rootLayout() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Fills out (cleared first; its capacity is kept, so a caller's reused list costs nothing per
    // frame) with the active canvases that are not nested in another canvas, in drawing order.
    static void RootCanvases(std::vector<Canvas*>& out);

private:
    void Unregister();
    uint64_t order_ = 0;
};

} // namespace engine
