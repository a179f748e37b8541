#pragma once
// The adapter's records of one kind, in the order they came, leaving in any order: a record that leaves
// is freed at once and its place closed up later, so that thousands leaving together (a mass death)
// cost no more than thousands of records.
#include <cstddef>
#include <memory>
#include <vector>

namespace platform::detail {

// T has a `size_t place` that the list keeps.
template <class T>
class SlotList {
public:
    T& Add(std::unique_ptr<T> p) {
        p->place = items_.size();
        items_.push_back(std::move(p));
        return *items_.back();
    }
    void Remove(T& t) {
        items_[t.place].reset();
        if (++holes_ > 64 && holes_ * 2 > items_.size()) Close();
    }
    size_t size() const { return items_.size() - holes_; }

    class Iterator {
    public:
        Iterator(const std::vector<std::unique_ptr<T>>& v, size_t i) : v_(&v), i_(i) { Skip(); }
        T& operator*() const { return *(*v_)[i_]; }
        Iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }

    private:
        void Skip() {
            while (i_ < v_->size() && !(*v_)[i_])
                ++i_;
        }
        const std::vector<std::unique_ptr<T>>* v_;
        size_t i_;
    };
    // Adding or removing while iterating is not allowed.
    Iterator begin() const { return Iterator(items_, 0); }
    Iterator end() const { return Iterator(items_, items_.size()); }

private:
    void Close() {
        size_t n = 0;
        for (auto& p : items_)
            if (p) {
                p->place = n;
                items_[n++] = std::move(p);
            }
        items_.resize(n);
        holes_ = 0;
    }
    std::vector<std::unique_ptr<T>> items_;
    size_t holes_ = 0;
};

} // namespace platform::detail
