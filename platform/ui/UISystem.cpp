#include "platform/ui/UISystem.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/KeyBindings.h"

#include <vector>

namespace engine {

namespace {
UISystem* current = nullptr;

// Draws an object's own graphics before its children, so children cover their parent. An inactive
// object hides its whole subtree, while a disabled component hides only itself. Each child's
// layout is worked out from its parent's on the way down.
void DrawNode(GameObject* o, const UILayout& layout) {
    if (!o->activeInHierarchy()) return;
    for (Component* c = o->firstComponent(); c; c = GameObject::NextComponent(c)) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) g->Draw(layout);
    }
    for (GameObject* ch = o->FirstChildObject(); ch; ch = ch->NextSiblingObject())
        DrawNode(ch, RectTransform::ChildLayout(layout, ch));
}

bool HasRaycastTarget(const GameObject* o) {
    for (Component* c = o->firstComponent(); c; c = GameObject::NextComponent(c)) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c); g && g->raycastTarget) return true;
    }
    return false;
}

// Every point against one walk of the tree: hits[i] becomes the last raycast target in drawing order
// under points[i]. A held finger is tested every frame; with two or more down, one walk serves all.
// Every target of an object shares its rectangle, so an object is a target or not as a whole.
void RaycastNode(GameObject* o, const UILayout& layout, bool target, const Vector2* points, GameObject** hits,
                 size_t n) {
    if (target) {
        const Rect rect = layout.ScreenRect();
        for (size_t i = 0; i < n; ++i)
            if (rect.Contains(points[i])) hits[i] = o; // later in drawing order wins
    }
    // What cannot be hit is not laid out: an inactive subtree, or a leaf that is no target (a caption,
    // a decoration).
    for (GameObject* ch = o->FirstChildObject(); ch; ch = ch->NextSiblingObject()) {
        if (!ch->activeInHierarchy()) continue;
        const bool childTarget = HasRaycastTarget(ch);
        if (!childTarget && !ch->FirstChildObject()) continue;
        RaycastNode(ch, RectTransform::ChildLayout(layout, ch), childTarget, points, hits, n);
    }
}

void RaycastAll(const Vector2* points, GameObject** hits, size_t n) {
    for (size_t i = 0; i < n; ++i)
        hits[i] = nullptr;
    if (n == 0) return;
    // Its own list, apart from the one drawing walks: a graphic's Draw may ask for a raycast. Nothing a
    // raycast calls raycasts again, so one list is enough.
    static std::vector<Canvas*> canvases;
    Canvas::RootCanvases(canvases);
    for (Canvas* c : canvases) {
        GameObject* root = c->gameObject();
        if (root->activeInHierarchy())
            RaycastNode(root, c->rootLayout(), HasRaycastTarget(root), points, hits, n);
    }
}
} // namespace

struct UISystem::Impl {
    // A handful of fingers at most, so flat lists searched in order beat maps, and kept as members
    // (clear() keeps their capacity) so that a frame with fingers down allocates nothing.
    struct Finger {
        int id;
        // Handles, because both targets are kept across frames and the objects may be destroyed in
        // the meantime; get() is checked for null before use.
        Handle<GameObject> press;
        Handle<GameObject> drag;
        Vector2 pressPosition;
    };
    struct Over {
        int id;
        bool over;
    };
    std::vector<Finger> fingers; // pressed and not yet released
    std::vector<Over> over;      // this frame's touches
    std::vector<Canvas*> drawCanvases;
    std::vector<Touch> touches; // this frame's, with what is under each
    std::vector<Vector2> points;
    std::vector<GameObject*> hits;

    // The result points into the vector, so it must not be used after a finger is added or erased.
    Finger* FindFinger(int id) {
        for (Finger& f : fingers)
            if (f.id == id) return &f;
        return nullptr;
    }
    bool Seen(int id) const {
        for (const Over& o : over)
            if (o.id == id) return true;
        return false;
    }
};

UISystem::UISystem() : impl_(std::make_unique<Impl>()) {
    constexpr size_t kFingers = 10; // both hands: more than any screen reports
    impl_->fingers.reserve(kFingers);
    impl_->over.reserve(kFingers);
    impl_->touches.reserve(kFingers);
    impl_->points.reserve(kFingers);
    impl_->hits.reserve(kFingers);
    current = this;
}
UISystem::~UISystem() {
    if (current == this) current = nullptr;
}

UISystem* UISystem::Current() {
    return current;
}

// A finger lifted in this frame still has its entry. Without a system, or for an unknown finger,
// the answer is false.
bool UISystem::IsPointerOverUI(int fingerId) {
    if (!current) return false;
    for (const Impl::Over& o : current->impl_->over)
        if (o.id == fingerId) return o.over;
    return false;
}

GameObject* UISystem::Raycast(Vector2 p) {
    GameObject* hit = nullptr;
    RaycastAll(&p, &hit, 1);
    return hit;
}

// A null start gives null, so the result of a raycast that hit nothing can be passed straight in.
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

// Runs the handlers on this object alone and does not climb to parents; FindHandler picks the
// target beforehand.
void UISystem::Execute(GameObject* target, PointerEventType type, PointerEventData& data) {
    if (!target || target->isDestroyed()) return;
    // Collect first: a handler may add components (an event trigger added at run time, say). An object
    // has one or two handlers of a kind, so they are held on the stack; only an unusual crowd spills
    // into the heap. A handler may execute events itself, so the list cannot be shared.
    constexpr size_t kOnStack = 8;
    Handle<Component> onStack[kOnStack];
    std::vector<Handle<Component>> spilled;
    size_t count = 0;
    for (Component* c = target->firstComponent(); c; c = GameObject::NextComponent(c)) {
        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!h || !(h->HandledPointerEvents() & static_cast<uint32_t>(type))) continue;
        if (count < kOnStack)
            onStack[count].Reset(c);
        else
            spilled.emplace_back(c);
        ++count;
    }
    for (size_t i = 0; i < count; ++i) {
        // The ninth handler has index 8 and is found in spilled[0].
        Component* c = i < kOnStack ? onStack[i].get() : spilled[i - kOnStack].get();
        // Checked again because a handler called earlier in this loop may have destroyed or
        // disabled this one.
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
    Impl::Finger* f = impl_->FindFinger(fingerId);
    return f ? f->press.get() : nullptr;
}

void UISystem::FrameBegin(World& world) {
    Impl& im = *impl_;
    im.over.clear();
    const int n = Input::touchCount();
    im.touches.clear();
    im.points.clear();
    for (int i = 0; i < n; ++i) {
        im.touches.push_back(Input::GetTouch(i));
        im.points.push_back(im.touches.back().position);
    }
    im.hits.resize(im.touches.size());
    // One walk for every touch; a touch that sends events may change the UI under the ones after it,
    // so those are looked up again (fingers held still, the usual case, send none).
    RaycastAll(im.points.data(), im.hits.data(), im.points.size());
    bool stale = false;
    for (int i = 0; i < n; ++i) {
        const Touch& t = im.touches[static_cast<size_t>(i)];
        if (stale) {
            RaycastAll(im.points.data() + i, im.hits.data() + i, im.points.size() - static_cast<size_t>(i));
            stale = false;
        }
        GameObject* hit = im.hits[static_cast<size_t>(i)];
        stale = t.phase != TouchPhase::Stationary;
        im.over.push_back({t.fingerId, hit != nullptr});
        PointerEventData data;
        data.fingerId = t.fingerId;
        data.position = t.position;
        data.delta = t.deltaPosition;
        data.hitObject = hit;
        switch (t.phase) {
        case TouchPhase::Began: {
            GameObject* down = FindHandler(hit, PointerEventType::PointerDown);
            GameObject* press = down ? down : FindHandler(hit, PointerEventType::PointerClick);
            Impl::Finger* f = im.FindFinger(t.fingerId);
            if (!f) f = &im.fingers.emplace_back(Impl::Finger{t.fingerId, {}, {}, {}});
            f->pressPosition = t.position;
            f->press.Reset(press);
            f->drag.Reset(FindHandler(hit, PointerEventType::Drag));
            data.pressPosition = t.position;
            data.pointerPress = press;
            if (down) Execute(down, PointerEventType::PointerDown, data);
            break;
        }
        case TouchPhase::Moved: {
            const Impl::Finger* f = im.FindFinger(t.fingerId);
            if (!f) break;
            data.pressPosition = f->pressPosition;
            data.pointerPress = f->press.get();
            if (GameObject* d = f->drag.get()) Execute(d, PointerEventType::Drag, data);
            break;
        }
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            Impl::Finger* it = im.FindFinger(t.fingerId);
            if (!it) break;
            const Impl::Finger f = *it;
            im.fingers.erase(im.fingers.begin() + (it - im.fingers.data()));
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
    for (size_t i = 0; i < im.fingers.size();) {
        if (im.Seen(im.fingers[i].id)) {
            ++i;
            continue;
        }
        const Impl::Finger f = im.fingers[i];
        im.fingers.erase(im.fingers.begin() + static_cast<std::ptrdiff_t>(i));
        PointerEventData data;
        data.fingerId = f.id;
        data.pointerPress = f.press.get();
        if (GameObject* p = f.press.get()) Execute(p, PointerEventType::PointerUp, data);
    }
    KeyBindings::Process(world.unscaledDeltaTime());
}

void UISystem::Render(World&) {
    if (!drawEnabled) return;
    // Uses the member list and not Raycast's static one, which a raycast made during drawing would
    // refill.
    Canvas::RootCanvases(impl_->drawCanvases);
    for (Canvas* c : impl_->drawCanvases)
        DrawNode(c->gameObject(), c->rootLayout());
}

} // namespace engine
