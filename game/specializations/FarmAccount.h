#pragma once
// The farm's money, on the "Canvas" object: one balance a scene, in whole units. Sales add to it, the
// store takes its prices from it. A new scene starts from the figure its content gives (the free farm
// and each mission their own), and the free farm's balance outlives the scene through the preference
// store when the game is saved, as the clock does; a mission never reads or writes the stored one.
#include "platform/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>

class FarmAccount : public engine::Component {
public:
    // template: what the scene starts with, and whether it keeps the saved balance (the free farm).
    int64_t startingBalance = 0;
    bool persistent = false;

    static constexpr std::string_view kPreferenceKey = "Money";

    // The balance opens (the starting figure, or the saved one) at the first frame or at its first use,
    // whichever comes first, so the content may set the template values after adding the component.
    void Start() override { Open(); }

    int64_t Balance() const;
    // Adds a sale's takings (rounded to the whole unit); a negative or empty sale adds nothing.
    int64_t Credit(double amount);
    // Takes the price when the balance covers it; false (and nothing taken) otherwise.
    bool Spend(int64_t price);
    // Writes the balance to the preference store (persistent accounts only): false when it could not
    // be written or the account keeps none.
    bool Save() const;

    // The scene's account (on the "Canvas"), or null.
    static FarmAccount* Find();
    // "$ 12,345": the balance or a price as the HUD, the pause menu and the store show it.
    static std::string Format(int64_t amount);

private:
    void Open() const;

    mutable bool opened_ = false;
    mutable int64_t balance_ = 0;
};
