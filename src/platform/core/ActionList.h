#pragma once
#include <functional>
#include <vector>

namespace platform {

// A list of callbacks (a button's click list, a value's change listeners). Invoking runs a snapshot, so
// callbacks may add or remove listeners while it runs.
template <class... Args>
class ActionList {
public:
    using Fn = std::function<void(Args...)>;

    int Add(Fn fn) {
        entries_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void Remove(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }
    void Invoke(Args... args) const {
        auto snapshot = entries_;
        for (auto& e : snapshot)
            e.fn(args...);
    }
    ActionList& operator+=(Fn fn) {
        Add(std::move(fn));
        return *this;
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

} // namespace platform
