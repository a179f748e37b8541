/*
 * Keeps components sorted by instance id while walks over them may be running. During a walk the
 * main list never changes size: a leaver becomes a hole, and a joiner refills its own hole or
 * waits in the incoming list. Settle later merges both into a compact list.
 */
#include "platform/scene/ComponentList.h"
#include "platform/scene/Component.h"
#include <algorithm>

namespace platform {

namespace {
bool KeyLess(const auto& e, uint64_t key) {
    return e.key < key;
}
} // namespace

void ComponentList::Insert(Component& c) {
    const uint64_t key = c.instanceId();
    auto at = std::lower_bound(entries_.begin(), entries_.end(), key, KeyLess<Entry>);
    if (at != entries_.end() && at->key == key) {
        // Its hole is still there: it takes its place again (a walk that has passed it does not come back).
        if (!at->component) --holes_;
        at->component = &c;
        return;
    }
    if (walks_ > 0) {
        auto in = std::lower_bound(incoming_.begin(), incoming_.end(), key, KeyLess<Entry>);
        // A component already waiting is not added twice.
        if (in == incoming_.end() || in->key != key) incoming_.insert(in, Entry{key, &c});
        return;
    }
    entries_.insert(at, Entry{key, &c});
}

// Erasing a component in neither list does nothing. Outside walks, 100 entries are swept at the
// 67th hole, as 134 exceeds 132.
void ComponentList::Erase(Component& c) {
    const uint64_t key = c.instanceId();
    auto at = std::lower_bound(entries_.begin(), entries_.end(), key, KeyLess<Entry>);
    if (at != entries_.end() && at->key == key) {
        if (at->component) {
            at->component = nullptr;
            ++holes_;
        }
    } else {
        auto in = std::lower_bound(incoming_.begin(), incoming_.end(), key, KeyLess<Entry>);
        if (in != incoming_.end() && in->key == key) incoming_.erase(in);
    }
    // Holes cost the walks a step each: sweep them once they are a good part of the list.
    if (walks_ == 0 && holes_ * 2 > entries_.size() + 32) Settle();
}

// Both bounds are exclusive: with 5 and 9 waiting, key 5 and limit 12 give 9, but limit 9 gives
// null.
const ComponentList::Entry* ComponentList::NextIncoming(uint64_t key, uint64_t limit) const {
    auto it = std::upper_bound(incoming_.begin(), incoming_.end(), key,
                               [](uint64_t k, const Entry& e) { return k < e.key; });
    return it != incoming_.end() && it->key < limit ? &*it : nullptr;
}

// Merges two sorted lists: entries 2, a hole at 4, and 7 with newcomers 5 and 9 become 2, 5, 7, 9.
void ComponentList::Settle() {
    if (incoming_.empty() && holes_ == 0) return;
    scratch_.clear();
    scratch_.reserve(entries_.size() - holes_ + incoming_.size());
    auto in = incoming_.begin();
    for (const Entry& e : entries_) {
        if (!e.component) continue;
        for (; in != incoming_.end() && in->key < e.key; ++in)
            scratch_.push_back(*in);
        scratch_.push_back(e);
    }
    scratch_.insert(scratch_.end(), in, incoming_.end());
    entries_.swap(scratch_);
    incoming_.clear();
    holes_ = 0;
}

} // namespace platform
