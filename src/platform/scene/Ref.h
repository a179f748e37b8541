#pragma once
#include "platform/scene/Object.h"
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace platform {

// A weak handle to a scene object or component; reads as absent once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->life() : nullptr) {}
    Ref(T& p) : ptr_(&p), life_(p.life()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
        : ptr_(o.Get()), life_(ptr_ ? o.Get()->life() : nullptr) {}

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    void Reset() { *this = Ref(); }
    // Asks for the memory Get and a visit read, a few handles ahead of a walk over many scattered objects.
    void Prefetch() const {
        __builtin_prefetch(life_.get());
        __builtin_prefetch(ptr_);
    }

    // Same target (two absent handles are equal).
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T& Deref() const {
        T* p = Get();
        if (!p) {
            std::fprintf(stderr, "fatal: use of an absent Ref (its object was destroyed or never set)\n");
            std::abort();
        }
        return *p;
    }
    T* ptr_ = nullptr;
    LifeHandle life_;
};

} // namespace platform
