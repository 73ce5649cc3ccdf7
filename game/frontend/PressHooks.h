#pragma once
// The press-feedback components wire themselves the same way: an event trigger on their own object
// routes the press and the release to them. The entries hold a handle rather than the component, so a
// component destroyed before its object falls silent instead of being called through a dangling pointer.
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/ui/EventTrigger.h"

template <class T> void HookPressAndRelease(T& component) {
    auto* trigger = component.gameObject()->template AddComponent<engine::EventTrigger>();
    engine::Handle<T> self(&component);
    trigger->AddEntry(engine::PointerEventType::PointerDown, [self](const engine::PointerEventData& e) {
        if (T* c = self.get()) c->OnPointerDown(e);
    });
    trigger->AddEntry(engine::PointerEventType::PointerUp, [self](const engine::PointerEventData& e) {
        if (T* c = self.get()) c->OnPointerUp(e);
    });
}
