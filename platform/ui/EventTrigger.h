#pragma once
// Pointer event entries on an object, added by content or at run time: each entry calls its listeners
// when the object receives that kind of event (for example the press and release of a slider, which the
// game uses to start and stop its spring-back).
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIEvent.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class EventTrigger : public Component, public PointerHandler {
public:
    struct Entry {
        PointerEventType eventID;
        UIEvent<const PointerEventData&> callback;
    };
    // Adds an entry (entries run in the order they were added).
    Entry& AddEntry(PointerEventType type, std::function<void(const PointerEventData&)> fn = {});
    int entryCount() const { return static_cast<int>(entries_.size()); }
    // The i-th entry, 0 <= i < entryCount().
    Entry& entry(int i);

    uint32_t HandledPointerEvents() const override;
    void OnPointerDown(PointerEventData& e) override { Fire(PointerEventType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(PointerEventType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(PointerEventType::PointerClick, e); }
    void OnDrag(PointerEventData& e) override { Fire(PointerEventType::Drag, e); }

private:
    void Fire(PointerEventType type, const PointerEventData& e);
    Entry& Detached();
    std::vector<std::unique_ptr<Entry>> entries_; // stable addresses: listeners may add entries
    std::unique_ptr<Entry> detached_;             // handed out for an index past the end; never fired
};

} // namespace engine
