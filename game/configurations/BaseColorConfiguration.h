#pragma once
// The body colour variants of a vehicle or implement. The colour goes into each listed renderer's own
// material instance, so two objects from one template can wear different colours.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector4.h"
#include "platform/render/MeshRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

class BaseColorConfiguration : public engine::Component {
public:
    std::vector<engine::Handle<engine::MeshRenderer>> materials; // renderers whose material takes the colour
    std::string parameter;                                       // vector property of those materials
    std::vector<engine::Vector4> color;                          // the colours as (r, g, b, a)
    int32_t currentColorConfigurationIndex = 0;                  // the template's starting colour

    int32_t CurrentColorConfigurationIndex() const { return currentColorConfigurationIndex; }
    // Wraps past either end of the list (past the last gives 0, below 0 gives the last), then applies.
    void SetCurrentColorConfigurationIndex(int32_t value);

    // Writes the current colour into `parameter` of every listed renderer's material instance.
    void SetColor();

    void Start() override;
};
