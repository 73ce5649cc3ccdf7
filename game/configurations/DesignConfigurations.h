#pragma once
// The design variants of a vehicle or implement: each design shows some parts and hides others. Nodes that
// no design lists are never touched.
#include "game/specializations/DesignConfiguration.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <vector>

class DesignConfigurations : public engine::Component {
public:
    std::vector<DesignConfiguration> designConfiguration; // template content; at least one design
    int32_t currentDesignConfigurationIndex = 0;          // the template's starting design

    int32_t CurrentDesignConfigurationIndex() const { return currentDesignConfigurationIndex; }
    // Wraps past either end of the list (past the last gives 0, below 0 gives the last), then applies.
    void SetCurrentDesignConfigurationIndex(int32_t value);

    // Every listed node first takes the opposite of its entry, then the current design's entries win.
    void DesignConfigurationChanged();

    void Start() override;
};
