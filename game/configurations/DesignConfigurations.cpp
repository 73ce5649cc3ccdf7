#include "game/configurations/DesignConfigurations.h"

#include "game/configurations/VariantIndex.h"

void DesignConfigurations::SetCurrentDesignConfigurationIndex(int32_t value) {
    currentDesignConfigurationIndex = WrapVariantIndex(value, designConfiguration.size());
    DesignConfigurationChanged();
}

void DesignConfigurations::DesignConfigurationChanged() {
    // Two passes rather than one per node: a node listed by several designs must end in the state the
    // current design gives it, whatever order the designs list it in.
    for (const DesignConfiguration& design : designConfiguration)
        for (const ObjectChange& change : design.parts)
            if (engine::GameObject* node = change.node.get()) node->SetActive(!change.visibilityActive);
    if (currentDesignConfigurationIndex < 0 ||
        currentDesignConfigurationIndex >= static_cast<int32_t>(designConfiguration.size()))
        return;
    for (const ObjectChange& change :
         designConfiguration[static_cast<std::size_t>(currentDesignConfigurationIndex)].parts)
        if (engine::GameObject* node = change.node.get()) node->SetActive(change.visibilityActive);
}

void DesignConfigurations::Start() {
    DesignConfigurationChanged();
}
