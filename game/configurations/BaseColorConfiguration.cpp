#include "game/configurations/BaseColorConfiguration.h"

#include "game/configurations/VariantIndex.h"
#include "platform/render/Material.h"

void BaseColorConfiguration::SetCurrentColorConfigurationIndex(int32_t value) {
    currentColorConfigurationIndex = WrapVariantIndex(value, color.size());
    SetColor();
}

void BaseColorConfiguration::SetColor() {
    if (currentColorConfigurationIndex < 0 ||
        currentColorConfigurationIndex >= static_cast<int32_t>(color.size()))
        return;
    const engine::Vector4 c = color[static_cast<std::size_t>(currentColorConfigurationIndex)];
    // material() hands the renderer its own copy of the template's material, so the shared template
    // material (and with it every other vehicle of this template) keeps its colour.
    for (const engine::Handle<engine::MeshRenderer>& handle : materials)
        if (engine::MeshRenderer* renderer = handle.get())
            if (engine::Material* material = renderer->material()) material->SetVector(parameter, c);
}

void BaseColorConfiguration::Start() {
    SetColor();
}
