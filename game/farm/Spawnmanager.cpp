/*
 * Splits the stocked templates into driven vehicles and equipment at start, and finds a price by
 * the template's place in the stock list.
 */
#include "game/farm/Spawnmanager.h"

#include "game/vehicles/TractorController.h"
#include "platform/core/Template.h"

void Spawnmanager::Start() {
    SortTemplates();
}

void Spawnmanager::SortTemplates() {
    // Appends without clearing, so a second call would list each entry twice.
    for (const engine::Template* t : templates) {
        if (!t || !t->valid()) continue;
        // Inspecting builds the template's prototype outside the scene once, so sorting places nothing.
        if (t->Has<TractorController>())
            tractors.push_back(t);
        else
            equipments.push_back(t);
    }
}

int64_t Spawnmanager::BasePrice(const engine::Template* stocked) const {
    // Matches by pointer; a template stocked twice takes the price of its first entry.
    for (size_t i = 0; i < templates.size() && i < prices.size(); ++i)
        if (templates[i] == stocked) return prices[i];
    return 0;
}
