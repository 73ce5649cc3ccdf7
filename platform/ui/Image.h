#pragma once
// An image: a sprite (or a plain rectangle without one) tinted by its colour. A filled image shows the
// fraction fillAmount of itself, from the left or bottom (fillOrigin 0) or the right or top (1). A sliced
// image stretches only the middle of its sprite and keeps the sprite's borders at pixelsPerUnit (texture
// pixels per canvas unit), shrinking them only when the rectangle is too small for both.
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace engine {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = f < 0 ? 0 : (f > 1 ? 1 : f); }

    float pixelsPerUnit = 1;

    void Draw(const UILayout& layout) override;

private:
    void DrawSliced(const UILayout& layout);
    std::shared_ptr<Sprite> sprite_;
    float fillAmount_ = 1.0f;
};

} // namespace engine
