#pragma once
// The textures a load is drawn with, by what it holds: entry 0 grain (wheat and barley), entry 1 maize
// and silage. The store's template holder on the "Canvas" object carries them; trailers and harvester
// tanks below the farm layer find them through this base.
#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Texture2D;
}

class FillTypeTextures : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Texture2D>> fillTypeTextures;
};
