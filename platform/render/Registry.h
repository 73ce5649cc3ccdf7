#pragma once
// Lists of live components of one kind, in registration order (OnEnable adds, OnDisable removes).
#include <algorithm>
#include <vector>

namespace engine::detail {

template <class T> struct LiveList {
    std::vector<T*> items;
    void Add(T* t) {
        if (std::find(items.begin(), items.end(), t) == items.end()) items.push_back(t);
    }
    void Remove(T* t) {
        auto it = std::find(items.begin(), items.end(), t);
        if (it != items.end()) items.erase(it);
    }
};

} // namespace engine::detail
