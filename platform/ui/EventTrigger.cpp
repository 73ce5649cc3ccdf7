/*
 * Passes each pointer event on to the entries whose eventID equals its type, in list order. The
 * same entries make up the mask of handled kinds, so adding one also widens what the object takes.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/core/Check.h"
#include "platform/core/Log.h"

namespace engine {

EventTrigger::Entry& EventTrigger::AddEntry(PointerEventType type,
                                            std::function<void(const PointerEventData&)> fn) {
    auto e = std::make_unique<Entry>();
    e->eventID = type;
    if (fn) e->callback.AddListener(std::move(fn));
    entries_.push_back(std::move(e));
    return *entries_.back();
}

EventTrigger::Entry& EventTrigger::entry(int i) {
    FARM_EXPECT_OR_RETURN(
        i >= 0 && i < entryCount(), Detached(),
        Str("EventTrigger::entry(", i, ") of '", name(), "', which has ", entryCount(), " entries"));
    return *entries_[static_cast<size_t>(i)];
}

EventTrigger::Entry& EventTrigger::Detached() {
    if (!detached_) detached_ = std::make_unique<Entry>();
    return *detached_;
}

uint32_t EventTrigger::HandledPointerEvents() const {
    uint32_t bits = 0;
    for (const auto& e : entries_)
        bits |= static_cast<uint32_t>(e->eventID);
    return bits;
}

void EventTrigger::Fire(PointerEventType type, const PointerEventData& e) {
    // The count is taken before the loop, so an entry added by a listener waits for the next
    // event; the second test guards against a list that shrank meanwhile.
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i)
        if (entries_[i]->eventID == type) entries_[i]->callback.Invoke(e);
}

} // namespace engine
