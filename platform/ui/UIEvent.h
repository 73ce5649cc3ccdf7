#pragma once
// A list of listeners that a widget invokes: a button's click, a slider's value change, an event
// trigger's entry. Content binds them when it builds a scene; code may add and remove at run time.
// Listeners added while the event runs are called from the next invocation on; one removed while it
// runs is not called again, even later in the same invocation.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        const bool none = !fn;
        listeners_.push_back(std::make_unique<Entry>(Entry{++nextId_, std::move(fn), none}));
        return nextId_;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l->id == id) l->removed = true;
        if (depth_ == 0) Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_)
            l->removed = true;
        if (depth_ == 0) Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (auto& l : listeners_)
            n += l->removed ? 0 : 1;
        return n;
    }
    void Invoke(Args... args) {
        // Index loop over a snapshot of the size: a listener may add or remove listeners. Listeners are
        // called in place, not copied (a copy of a capturing listener would allocate on every call):
        // entries live on the heap, so adding moves none, and removal only marks them until the
        // outermost invocation is over.
        size_t n = listeners_.size();
        ++depth_;
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            Entry& e = *listeners_[i];
            if (!e.removed) e.fn(args...);
        }
        if (--depth_ == 0) Compact();
    }

private:
    struct Entry {
        int id;
        Listener fn;
        bool removed;
    };
    void Compact() {
        std::erase_if(listeners_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    }
    std::vector<std::unique_ptr<Entry>> listeners_;
    int nextId_ = 0;
    int depth_ = 0;
};

} // namespace engine
