/*
 * Loads the balance lazily and changes it in memory. Balance, Credit, Spend and Save call Open
 * first, so none works on an unloaded figure. Only Save writes to the store.
 */
#include "game/specializations/FarmAccount.h"

#include "game/specializations/WellKnownNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/PreferenceStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void FarmAccount::Open() const {
    if (opened_) return;
    opened_ = true;
    balance_ = startingBalance;
    // The store keeps 32-bit integers; a stored value below zero was never written by a save.
    if (persistent && engine::PreferenceStore::HasKey(kPreferenceKey)) {
        const int stored = engine::PreferenceStore::GetInt(kPreferenceKey, 0);
        if (stored >= 0) balance_ = stored;
    }
}

int64_t FarmAccount::Balance() const {
    Open();
    return balance_;
}

int64_t FarmAccount::Credit(double amount) {
    Open();
    // The negated test also turns away NaN, which a plain amount <= 0 would let through.
    if (!(amount > 0.0)) return 0;
    const int64_t gained = std::llround(amount);
    balance_ += gained;
    return gained;
}

bool FarmAccount::Spend(int64_t price) {
    Open();
    if (price < 0 || price > balance_) return false;
    balance_ -= price;
    return true;
}

bool FarmAccount::Save() const {
    if (!persistent) return false;
    // Without this, saving an untouched account would overwrite the stored balance with 0.
    Open();
    // Keeps the cast within a 32-bit int; balance_ itself is not capped.
    constexpr int64_t kMostStored = 2'000'000'000;
    return engine::PreferenceStore::SetInt(kPreferenceKey, static_cast<int>(std::min(balance_, kMostStored)));
}

FarmAccount* FarmAccount::Find() {
    engine::GameObject* canvas = engine::GameObject::Find(WellKnownNames::canvas);
    return canvas ? canvas->GetComponent<FarmAccount>() : nullptr;
}

std::string FarmAccount::Format(int64_t amount) {
    std::string digits = std::to_string(std::llabs(amount));
    // Works from the right so earlier positions stay valid: 1234567 gets commas at 4, then 1,
    // giving 1,234,567.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return std::string(amount < 0 ? "-$ " : "$ ") + digits;
}
