#include "platform/core/ObjectLife.h"
#include <memory>
#include <vector>

namespace platform {

namespace {
// Cells in blocks, reused through a free list; blocks stay for the process (a cell is 8 bytes).
struct LifePool {
    static constexpr size_t kBlock = 4096;
    union Cell {
        Cell() : next(nullptr) {}
        ObjectLife life;
        Cell* next;
    };
    std::vector<std::unique_ptr<Cell[]>> blocks;
    Cell* free = nullptr;

    ObjectLife* Take() {
        if (!free) {
            blocks.push_back(std::make_unique<Cell[]>(kBlock));
            Cell* b = blocks.back().get();
            for (size_t i = 0; i < kBlock; ++i)
                b[i].next = i + 1 < kBlock ? &b[i + 1] : nullptr;
            free = b;
        }
        Cell* c = free;
        free = c->next;
        return new (&c->life) ObjectLife{1, true};
    }
    void Give(ObjectLife* life) {
        Cell* c = reinterpret_cast<Cell*>(life);
        c->next = free;
        free = c;
    }
};

LifePool& Pool() {
    static LifePool* pool = new LifePool; // never destroyed: handles may outlive static destruction
    return *pool;
}
} // namespace

LifeHandle LifeHandle::Make() {
    LifeHandle h;
    h.life_ = Pool().Take();
    return h;
}

void LifeHandle::Free(ObjectLife* life) {
    Pool().Give(life);
}

} // namespace platform
