#include "platform/ui/UISystem.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/KeyBindings.h"

#include <unordered_map>
#include <vector>

namespace engine {

namespace {
UISystem* current = nullptr;

void DrawNode(GameObject* o, const UILayout& layout) {
    if (!o->activeInHierarchy()) return;
    for (Component* c = o->firstComponent(); c; c = GameObject::NextComponent(c)) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) g->Draw(layout);
    }
    for (GameObject* ch = o->FirstChildObject(); ch; ch = ch->NextSiblingObject())
        DrawNode(ch, RectTransform::ChildLayout(layout, ch));
}

void RaycastNode(GameObject* o, const UILayout& layout, Vector2 p, GameObject*& hit) {
    if (!o->activeInHierarchy()) return;
    for (Component* c = o->firstComponent(); c; c = GameObject::NextComponent(c)) {
        if (c->isDestroyed() || !c->enabled()) continue;
        auto* g = dynamic_cast<Graphic*>(c);
        if (g && g->raycastTarget && layout.ScreenRect().Contains(p)) {
            hit = o; // later in drawing order wins
            break;
        }
    }
    for (GameObject* ch = o->FirstChildObject(); ch; ch = ch->NextSiblingObject())
        RaycastNode(ch, RectTransform::ChildLayout(layout, ch), p, hit);
}
} // namespace

struct UISystem::Impl {
    struct Finger {
        Handle<GameObject> press;
        Handle<GameObject> drag;
        Vector2 pressPosition;
    };
    std::unordered_map<int, Finger> fingers;
    std::unordered_map<int, bool> over;
};

UISystem::UISystem() : impl_(std::make_unique<Impl>()) {
    current = this;
}
UISystem::~UISystem() {
    if (current == this) current = nullptr;
}

UISystem* UISystem::Current() {
    return current;
}

bool UISystem::IsPointerOverUI(int fingerId) {
    if (!current) return false;
    auto it = current->impl_->over.find(fingerId);
    return it != current->impl_->over.end() && it->second;
}

GameObject* UISystem::Raycast(Vector2 p) {
    GameObject* hit = nullptr;
    for (Canvas* c : Canvas::RootCanvases())
        RaycastNode(c->gameObject(), c->rootLayout(), p, hit);
    return hit;
}

GameObject* UISystem::FindHandler(GameObject* start, PointerEventType type) {
    for (GameObject* o = start; o; o = o->ParentObject()) {
        if (!o->activeInHierarchy()) continue;
        for (Component* c = o->firstComponent(); c; c = GameObject::NextComponent(c)) {
            if (c->isDestroyed() || !c->enabled()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c);
            if (h && (h->HandledPointerEvents() & static_cast<uint32_t>(type))) return o;
        }
    }
    return nullptr;
}

void UISystem::Execute(GameObject* target, PointerEventType type, PointerEventData& data) {
    if (!target || target->isDestroyed()) return;
    // Collect first: a handler may add components (an event trigger added at run time, say).
    std::vector<Handle<Component>> handlers;
    for (Component* c = target->firstComponent(); c; c = GameObject::NextComponent(c)) {
        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (h && (h->HandledPointerEvents() & static_cast<uint32_t>(type))) handlers.emplace_back(c);
    }
    for (Handle<Component>& hc : handlers) {
        Component* c = hc.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        switch (type) {
        case PointerEventType::PointerDown:
            h->OnPointerDown(data);
            break;
        case PointerEventType::PointerUp:
            h->OnPointerUp(data);
            break;
        case PointerEventType::PointerClick:
            h->OnPointerClick(data);
            break;
        case PointerEventType::Drag:
            h->OnDrag(data);
            break;
        }
    }
}

GameObject* UISystem::pressedObject(int fingerId) const {
    auto it = impl_->fingers.find(fingerId);
    return it == impl_->fingers.end() ? nullptr : it->second.press.get();
}

void UISystem::FrameBegin(World& world) {
    Impl& im = *impl_;
    im.over.clear();
    std::unordered_map<int, bool> seen;
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        Touch t = Input::GetTouch(i);
        seen[t.fingerId] = true;
        GameObject* hit = Raycast(t.position);
        im.over[t.fingerId] = hit != nullptr;
        PointerEventData data;
        data.fingerId = t.fingerId;
        data.position = t.position;
        data.delta = t.deltaPosition;
        data.hitObject = hit;
        switch (t.phase) {
        case TouchPhase::Began: {
            Impl::Finger f;
            f.pressPosition = t.position;
            GameObject* down = FindHandler(hit, PointerEventType::PointerDown);
            GameObject* press = down ? down : FindHandler(hit, PointerEventType::PointerClick);
            f.press.Reset(press);
            f.drag.Reset(FindHandler(hit, PointerEventType::Drag));
            im.fingers[t.fingerId] = f;
            data.pressPosition = t.position;
            data.pointerPress = press;
            if (down) Execute(down, PointerEventType::PointerDown, data);
            break;
        }
        case TouchPhase::Moved: {
            auto it = im.fingers.find(t.fingerId);
            if (it == im.fingers.end()) break;
            data.pressPosition = it->second.pressPosition;
            data.pointerPress = it->second.press.get();
            if (GameObject* d = it->second.drag.get()) Execute(d, PointerEventType::Drag, data);
            break;
        }
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            auto it = im.fingers.find(t.fingerId);
            if (it == im.fingers.end()) break;
            Impl::Finger f = it->second;
            im.fingers.erase(it);
            GameObject* press = f.press.get();
            data.pressPosition = f.pressPosition;
            data.pointerPress = press;
            if (press) {
                Execute(press, PointerEventType::PointerUp, data);
                if (t.phase == TouchPhase::Ended && FindHandler(hit, PointerEventType::PointerClick) == press)
                    Execute(press, PointerEventType::PointerClick, data);
            }
            break;
        }
        }
    }
    // A finger that vanished without an end (input reset) still releases what it held.
    for (auto it = im.fingers.begin(); it != im.fingers.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        PointerEventData data;
        data.fingerId = it->first;
        data.pointerPress = it->second.press.get();
        if (GameObject* p = it->second.press.get()) Execute(p, PointerEventType::PointerUp, data);
        it = im.fingers.erase(it);
    }
    KeyBindings::Process(world.unscaledDeltaTime());
}

void UISystem::Render(World&) {
    if (!drawEnabled) return;
    for (Canvas* c : Canvas::RootCanvases())
        DrawNode(c->gameObject(), c->rootLayout());
}

} // namespace engine
