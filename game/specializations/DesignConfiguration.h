#pragma once
// One design variant: a set of parts shown or hidden while it is selected.
#include "game/specializations/ObjectChange.h"

#include <string>
#include <vector>

struct DesignConfiguration {
    std::string name;                // localization key of the design's display name
    std::vector<ObjectChange> parts; // the nodes this design decides
};
