#pragma once
// The store's stock, on the "Canvas" object next to the scene controller: every template the store can
// place, sorted before the first frame into driven vehicles (a TractorController on the template or
// below it) and equipment (everything else), each kept in stock order. It carries the load textures as
// well (FillTypeTextures), so trailers and tanks find them on the same object.
#include "game/specializations/FillTypeTextures.h"

#include <cstdint>
#include <vector>

namespace engine {
class Template;
}

class Spawnmanager : public FillTypeTextures {
public:
    std::vector<const engine::Template*> templates;  // set in the scene, in store order
    std::vector<const engine::Template*> tractors;   // filled by SortTemplates
    std::vector<const engine::Template*> equipments; // filled by SortTemplates
    // Set in the scene: each template's price with its first motor, in templates order (missing: 0).
    std::vector<int64_t> prices;

    void Start() override;
    // Appends each entry of templates to tractors or equipments. A missing or empty entry is left out
    // of both: the store could not show it.
    void SortTemplates();
    // The template's price with its first motor (0 when it is not stocked or has no price).
    int64_t BasePrice(const engine::Template* stocked) const;
};
