#include "game/fields/BaleLoader.h"

#include "game/fields/Bale.h"
#include "game/fields/ImplementController.h"
#include "game/fields/StrawStack.h"
#include "game/fields/WorkPass.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// More bales than this within one trailer's reach is a pile nobody baled: the rest wait for the next
// step.
constexpr int kMaxBalesSeen = 64;

} // namespace

void BaleLoader::Awake() {
    ic_ = GetComponent<ImplementController>();
    ShowDeck();
}

int BaleLoader::capacity() const {
    const int places = static_cast<int>(slots.size());
    if (!ic_) return places;
    return std::min(places, static_cast<int>(std::floor(std::max(0.0f, ic_->fillUnitCapacity))));
}

bool BaleLoader::InReach(engine::Vector3 world) const {
    const engine::Vector3 local = transform()->InverseTransformPoint(world) - reachCentre;
    return std::fabs(local.x) <= reachHalfSize.x && std::fabs(local.y) <= reachHalfSize.y &&
           std::fabs(local.z) <= reachHalfSize.z;
}

void BaleLoader::Update() {
    if (!ic_) return;
    // Only the work button starts and stops the work (and a coupling stops it): each change is a press.
    if (ic_->isActive != wasActive_) {
        wasActive_ = ic_->isActive;
        sinceStep_ = 0.0f;
        if (ic_->IsAttached()) OnWorkPress(ic_->isActive);
        return;
    }
    if (!ic_->isActive || !ic_->IsAttached()) return;
    // The work pass's pace: the bales driven over are looked for ten times a second of game time.
    sinceStep_ += engine::Time::deltaTime();
    if (sinceStep_ >= WorkPass::stepSeconds) {
        sinceStep_ = 0.0f;
        LoadInReach();
    }
}

void BaleLoader::OnWorkPress(bool started) {
    // In the straw stack's area either press unloads: the one that stops the loading on arrival too.
    if (StrawStack* stack = StrawStack::At(transform()->TransformPoint(reachCentre))) {
        if (stack->TakeBales(*this) > 0)
            LocalizeText::Showtoast(LocalizeText::GetValueFromKey(TextKeys::balesStacked));
        return;
    }
    if (!started) return;
    if (static_cast<int>(deck_.size()) >= capacity() && capacity() > 0)
        LocalizeText::Showtoast(LocalizeText::GetValueFromKey(TextKeys::baleDeckFull));
    LoadInReach();
}

int BaleLoader::LoadInReach() {
    const int room = capacity() - static_cast<int>(deck_.size());
    if (room <= 0) return 0;
    const engine::Vector3 centre = transform()->TransformPoint(reachCentre);
    std::array<engine::Collider*, kMaxBalesSeen> seen{};
    const int n = engine::Physics::OverlapSphereNonAlloc(centre, reachHalfSize.magnitude(), seen.data(),
                                                         kMaxBalesSeen, Bale::LayerMask());
    int loaded = 0;
    for (int i = 0; i < n && loaded < room; ++i) {
        Bale* bale = Bale::Of(seen[i]);
        // A bale of several colliders shows up once per collider; one already on its way out is gone.
        if (!bale || !bale->enabled() || !InReach(bale->transform()->position())) continue;
        deck_.push_back(bale->straw);
        // Out of the world at once (its body and colliders off), gone at the frame's end.
        bale->SetEnabled(false);
        bale->gameObject()->SetActive(false);
        engine::Destroy(bale->gameObject());
        ++loaded;
    }
    if (loaded > 0) ShowDeck();
    return loaded;
}

std::vector<float> BaleLoader::Unload() {
    std::vector<float> load;
    load.swap(deck_);
    ShowDeck();
    return load;
}

void BaleLoader::ShowDeck() {
    for (size_t i = 0; i < slots.size(); ++i)
        if (engine::GameObject* slot = slots[i].get()) slot->SetActive(i < deck_.size());
    if (ic_) ic_->SetFillUnit(static_cast<float>(deck_.size()));
}
