#pragma once
#include <cstdint>
#include <utility>

namespace platform {

// Shared liveness of an engine object: stays readable after the object is gone, so handles (and the
// routines an object owns) can tell.
struct ObjectLife {
    uint32_t handles = 0;
    bool alive = true;
};

// A counted handle to an ObjectLife, freed with the last handle. Cells come from a pool of small blocks:
// every object and component has one, and a heap block each cost three times the cell. Not thread-safe,
// like the scene that uses it.
class LifeHandle {
public:
    LifeHandle() = default;
    LifeHandle(std::nullptr_t) {}
    static LifeHandle Make();
    LifeHandle(const LifeHandle& o) : life_(o.life_) {
        if (life_) ++life_->handles;
    }
    LifeHandle(LifeHandle&& o) noexcept : life_(std::exchange(o.life_, nullptr)) {}
    LifeHandle& operator=(const LifeHandle& o) {
        LifeHandle copy(o);
        std::swap(life_, copy.life_);
        return *this;
    }
    LifeHandle& operator=(LifeHandle&& o) noexcept {
        std::swap(life_, o.life_);
        return *this;
    }
    ~LifeHandle() {
        if (life_ && --life_->handles == 0) Free(life_);
    }

    ObjectLife* get() const { return life_; }
    ObjectLife* operator->() const { return life_; }
    ObjectLife& operator*() const { return *life_; }
    explicit operator bool() const { return life_ != nullptr; }

private:
    static void Free(ObjectLife* life);
    ObjectLife* life_ = nullptr;
};

} // namespace platform
