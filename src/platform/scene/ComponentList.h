#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Component;

// The components a frame step walks, in creation order, holding only those that are active and enabled:
// the scene adds and removes them as that changes (see Scene::Enrol), so a walk costs what it visits.
// A walk sees changes made during it as a walk over every component that checks each at its turn would:
// one that leaves before its turn is skipped, one that joins behind the one being visited gets its turn.
class ComponentList {
public:
    ComponentList() = default;
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    // Calls visit(Component&) on each member in creation order.
    template <class F>
    void Walk(F&& visit);

    // Members now (active and enabled); enrolled counts the living ones that take part when active.
    size_t size() const { return entries_.size() - holes_ + incoming_.size(); }
    size_t enrolled() const { return enrolled_; }
    bool walking() const { return walks_ > 0; }

private:
    friend class Scene;
    friend class Component;
    struct Entry {
        uint64_t key; // the component's instance id: ids grow with creation
        Component* component;
    };
    static constexpr size_t kPrefetchAhead = 6;
    void Insert(Component& c);
    void Erase(Component& c);
    // An enrolled component goes for good (destroyed).
    void Leave(Component& c, bool member) {
        if (member) Erase(c);
        --enrolled_;
    }
    // After the outermost walk (a copy as cheap as the walk): newcomers merge in, holes go.
    void Settle();
    // The newcomer after `key` that comes before `limit`, or null.
    const Entry* NextIncoming(uint64_t key, uint64_t limit) const;

    std::vector<Entry> entries_;  // sorted by key; a null component is a hole left by a member that went
    std::vector<Entry> incoming_; // joined during a walk with no hole to take, sorted by key
    std::vector<Entry> scratch_;  // reused by Settle
    size_t holes_ = 0;
    size_t enrolled_ = 0;
    int walks_ = 0;
};

template <class F>
void ComponentList::Walk(F&& visit) {
    struct Scope {
        ComponentList& list;
        explicit Scope(ComponentList& l) : list(l) { ++list.walks_; }
        ~Scope() {
            if (--list.walks_ == 0) list.Settle();
        }
    } scope(*this);
    uint64_t last = 0; // instance ids start at 1
    size_t i = 0;
    const size_t n = entries_.size(); // entries_ keeps its size during a walk
    for (;;) {
        while (i < n && !entries_[i].component)
            ++i;
        Component* next = i < n ? entries_[i].component : nullptr;
        uint64_t key = i < n ? entries_[i].key : UINT64_MAX;
        if (!incoming_.empty())
            if (const Entry* e = NextIncoming(last, key)) {
                last = e->key;
                visit(*e->component);
                continue;
            }
        if (!next) break;
        ++i;
        last = key;
        // The members lie scattered over the heap and a visit starts with a miss on each: ask a few
        // ahead of time for the first lines, where a component keeps what a step reads first.
        if (i + kPrefetchAhead < n) {
            const char* ahead = reinterpret_cast<const char*>(entries_[i + kPrefetchAhead].component);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + 128);
        }
        visit(*next);
    }
}

} // namespace platform
