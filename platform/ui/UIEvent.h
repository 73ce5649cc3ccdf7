#pragma once
// A list of listeners that a widget invokes: a button's click, a slider's value change, an event
// trigger's entry. Content binds them when it builds a scene; code may add and remove at run time.
// Listeners added while the event runs are called from the next invocation on.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.fn = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_)
            l.fn = nullptr;
    }
    int listenerCount() const {
        int n = 0;
        for (auto& l : listeners_)
            n += l.fn ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        // Index loop over a snapshot of the size: a listener may add or remove listeners.
        size_t n = listeners_.size();
        ++depth_;
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            if (listeners_[i].fn) {
                Listener fn = listeners_[i].fn; // copy: the listener may remove itself
                fn(args...);
            }
        }
        if (--depth_ == 0) Compact();
    }

private:
    void Compact() {
        std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
    }
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 0;
    int depth_ = 0;
};

} // namespace engine
