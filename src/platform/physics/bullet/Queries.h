#pragma once
// Overlap and ray queries over uniform grids of their own, one per layer, decided by the exact shape tests.
#include "platform/core/Quaternion.h"
#include "platform/core/Ray.h"
#include "platform/physics/bullet/Records.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform::detail {

// Runs queries against the colliders' views (ColliderSlot::view). Each layer keeps a grid of square cells
// over the ground plane (x and z); a collider's view sits in every cell its bounds touch, or in its layer's
// short list of loose views when it is too large for cells. A query looks only into the cells of the layers
// it asks for, marks what it meets in a bit set kept in creation order, and reads the marks back in that
// order, so it needs no sorting and stops after the count it was given. All of it is apart from the
// simulation: keeping it current never touches what a step reads.
class Queries {
public:
    static constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

    Queries() = default;
    Queries(const Queries&) = delete;
    Queries& operator=(const Queries&) = delete;

    // A collider's view joins, moved, changed layer, or leaves.
    void Insert(ColliderSlot& s);
    void Move(ColliderSlot& s);
    void Relayer(ColliderSlot& s);
    void Remove(ColliderSlot& s);
    // Housekeeping after moves: closes the gaps that leavers left in the creation order.
    void Tidy();

    // The first `limit` colliders in creation order on the masked layers touching the oriented box or the
    // sphere; the list lasts until the next query.
    const std::vector<ColliderSlot*>& Box(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                          uint32_t mask, size_t limit = kNoLimit);
    const std::vector<ColliderSlot*>& Sphere(Vector3 center, float radius, uint32_t mask,
                                             size_t limit = kNoLimit);
    // The nearest collider along the ray (lowest creation order on a tie), or null.
    ColliderSlot* Raycast(const Ray& ray, float maxDistance, uint32_t mask, float& distance, Vector3& normal);

    // Side of a cell in world units.
    static constexpr float kCell = 4.0f;

private:
    // Cells [x0, x0 + nx) x [z0, z0 + nz), empty when nx or nz is 0.
    struct CellRange {
        int x0 = 0, z0 = 0, nx = 0, nz = 0;
        bool empty() const { return nx <= 0 || nz <= 0; }
        bool operator==(const CellRange&) const = default;
    };
    struct Leaf {
        Vector3 min, max; // the view's bounds
        ColliderSlot* slot = nullptr;
        int layer = -1; // the grid it sits in; -1 while on no layer a mask can name
        int rank = -1;  // place in creation order (index into byRank_)
        CellRange cells;
        int loose = -1; // index in its grid's loose list
    };
    struct Grid {
        CellRange area;
        std::vector<std::vector<int>> cells; // leaf indices, row by row along z
        std::vector<int> loose; // leaves too large for cells, or outside what the cells may cover
        int count = 0;
    };

    void Place(int leaf);
    void Unplace(int leaf);
    CellRange CellsOf(const Vector3& mn, const Vector3& mx) const;
    bool Cover(Grid& g, const CellRange& r);
    void Ranked();
    void Mark(int leaf);
    template <class Test>
    void Gather(Vector3 mn, Vector3 mx, uint32_t mask, size_t limit, const Test& test);
    template <class Visit>
    void Walk(const Grid& g, Vector3 mn, Vector3 mx, const Visit& visit) const;

    std::vector<Leaf> leaves_;
    std::vector<int> freeLeaves_;
    std::array<Grid, 32> grids_;
    uint32_t occupied_ = 0; // layers whose grid holds leaves

    // Creation order: leaf index per rank (-1 where a leaver was), ascending in slot order while sorted_.
    std::vector<int> byRank_;
    int holes_ = 0;
    bool sorted_ = true;
    uint64_t lastOrder_ = 0;
    std::vector<uint64_t> marks_; // one bit per rank, clear between queries
    size_t lowWord_ = 0, highWord_ = 0;
    std::vector<int> scratch_;
    std::vector<ColliderSlot*> slots_;
};

} // namespace platform::detail
