/*
 * Answers box, sphere and ray queries from per-layer grids that are updated as colliders join,
 * move, change layer or leave. Every collider owns a leaf, which Place puts either into grid cells
 * or into the layer's loose list, and Unplace takes out by what the leaf recorded then. Box and
 * Sphere share Gather, which marks candidates by rank and reads them back in creation order;
 * Raycast marches through the cells and keeps the nearest hit instead. Queries write to shared
 * scratch state (marks, ranks and the result list), so two of them must not run at once on the
 * same object.
 */
#include "platform/physics/bullet/Queries.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace platform::detail {

namespace {

// A view whose bounds span more cells than this waits in its layer's loose list instead.
constexpr int kMaxCellsPerLeaf = 64;
// A grid covers at most this many cells (about 1 km square); views beyond wait in the loose list.
constexpr int kMaxGridCells = 1 << 16;
// Cells a grid grows by beyond what it must cover, so that steady moves seldom grow it again.
constexpr int kGrowth = 8;
// Cell coordinates are clamped to this, so that far or infinite bounds convert safely.
constexpr float kCellLimit = 1 << 20;
// A ray's march reaches this much past what float rounding could miss.
constexpr float kRaySlack = 1e-3f;

// NaN gives the near limit (its leaf waits in the loose list, and no query meets it there).
int CellOf(float v) {
    // Rounding down rather than towards zero keeps cells equally wide across the origin: -0.5
    // falls in cell -1, 0.5 in cell 0.
    float c = std::floor(v / Queries::kCell);
    if (!(c >= -kCellLimit)) return static_cast<int>(-kCellLimit);
    return static_cast<int>(std::min(c, kCellLimit));
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Closed bounds that share a point; false when either holds a NaN.
bool Touch(const Vector3& amin, const Vector3& amax, const Vector3& mn, const Vector3& mx) {
    return amin.x <= mx.x && amax.x >= mn.x && amin.y <= mx.y && amax.y >= mn.y && amin.z <= mx.z &&
           amax.z >= mn.z;
}

bool Contains(const auto& outer, const auto& inner) {
    return inner.x0 >= outer.x0 && inner.z0 >= outer.z0 && inner.x0 + inner.nx <= outer.x0 + outer.nx &&
           inner.z0 + inner.nz <= outer.z0 + outer.nz;
}

// A zero bit stands for a layer outside 0 to 31; its leaf gets -1 and enters no grid.
int LayerOf(uint32_t layerBit) {
    return layerBit ? std::countr_zero(layerBit) : -1;
}

} // namespace

// Both end cells count: bounds from 3 to 9 along x give x0 = 0 and nx = 3 (cells 0, 1 and 2). An
// upper bound exactly on a cell border takes in the next cell too.
Queries::CellRange Queries::CellsOf(const Vector3& mn, const Vector3& mx) const {
    CellRange r;
    r.x0 = CellOf(mn.x);
    r.z0 = CellOf(mn.z);
    r.nx = CellOf(mx.x) - r.x0 + 1;
    r.nz = CellOf(mx.z) - r.z0 + 1;
    return r;
}

// Grows the grid so that it covers r, unless that would make it too large.
bool Queries::Cover(Grid& g, const CellRange& r) {
    if (!g.area.empty() && Contains(g.area, r)) return true;
    CellRange n = r;
    if (!g.area.empty()) {
        int x1 = std::max(g.area.x0 + g.area.nx, r.x0 + r.nx),
            z1 = std::max(g.area.z0 + g.area.nz, r.z0 + r.nz);
        n.x0 = std::min(g.area.x0, r.x0);
        n.z0 = std::min(g.area.z0, r.z0);
        n.nx = x1 - n.x0;
        n.nz = z1 - n.z0;
    }
    // The margin goes on both sides, so a first view in a single cell yields a grid of 17 by 17
    // cells.
    n.x0 -= kGrowth;
    n.z0 -= kGrowth;
    n.nx += 2 * kGrowth;
    n.nz += 2 * kGrowth;
    // Refusing here leaves the grid as it was, and the caller falls back to the loose list. The
    // product is taken in 64 bits because clamped ranges can be millions of cells wide.
    if (static_cast<int64_t>(n.nx) * n.nz > kMaxGridCells) return false;
    std::vector<std::vector<int>> cells(static_cast<size_t>(n.nx) * static_cast<size_t>(n.nz));
    for (int z = 0; z < g.area.nz; ++z)
        for (int x = 0; x < g.area.nx; ++x) {
            size_t from = static_cast<size_t>(z) * static_cast<size_t>(g.area.nx) + static_cast<size_t>(x);
            size_t to = static_cast<size_t>(z + g.area.z0 - n.z0) * static_cast<size_t>(n.nx) +
                        static_cast<size_t>(x + g.area.x0 - n.x0);
            // Only the position of a cell in the array changes. Leaves record absolute cell
            // coordinates, so their ranges stay valid when the grid grows.
            cells[to] = std::move(g.cells[from]);
        }
    g.cells = std::move(cells);
    g.area = n;
    return true;
}

void Queries::Place(int leaf) {
    Leaf& l = leaves_[static_cast<size_t>(leaf)];
    l.cells = CellRange{};
    l.loose = -1;
    if (l.layer < 0) return;
    Grid& g = grids_[static_cast<size_t>(l.layer)];
    ++g.count;
    occupied_ |= 1u << l.layer;
    CellRange r = CellsOf(l.min, l.max);
    // Cover comes last because it may enlarge the grid; views that are going to the loose list
    // anyway must not cause that.
    if (!Finite(l.min) || !Finite(l.max) || static_cast<int64_t>(r.nx) * r.nz > kMaxCellsPerLeaf ||
        !Cover(g, r)) {
        l.loose = static_cast<int>(g.loose.size());
        g.loose.push_back(leaf);
        return;
    }
    l.cells = r;
    for (int z = r.z0; z < r.z0 + r.nz; ++z)
        for (int x = r.x0; x < r.x0 + r.nx; ++x)
            g.cells[static_cast<size_t>(z - g.area.z0) * static_cast<size_t>(g.area.nx) +
                    static_cast<size_t>(x - g.area.x0)]
                .push_back(leaf);
}

// Works from the layer, loose index and cell range stored by Place, not from the current bounds,
// which Move has already overwritten by the time it calls this.
void Queries::Unplace(int leaf) {
    Leaf& l = leaves_[static_cast<size_t>(leaf)];
    if (l.layer < 0) return;
    Grid& g = grids_[static_cast<size_t>(l.layer)];
    if (l.loose >= 0) {
        // The last entry fills the gap, and its own index has to follow it. When the leaf is
        // itself the last entry this changes nothing, and the pop removes it.
        int last = g.loose.back();
        g.loose[static_cast<size_t>(l.loose)] = last;
        leaves_[static_cast<size_t>(last)].loose = l.loose;
        g.loose.pop_back();
        l.loose = -1;
    } else {
        const CellRange& r = l.cells;
        for (int z = r.z0; z < r.z0 + r.nz; ++z)
            for (int x = r.x0; x < r.x0 + r.nx; ++x) {
                std::vector<int>& cell =
                    g.cells[static_cast<size_t>(z - g.area.z0) * static_cast<size_t>(g.area.nx) +
                            static_cast<size_t>(x - g.area.x0)];
                // Place put the leaf once into each cell of its range, so the search finds it.
                // Order within a cell is free to change: results are ordered by rank or by slot
                // order, not by cell position.
                auto it = std::find(cell.begin(), cell.end(), leaf);
                *it = cell.back();
                cell.pop_back();
            }
        l.cells = CellRange{};
    }
    // Clearing the bit lets queries pass over an empty layer; the grid keeps its area and cells
    // for later arrivals.
    if (--g.count == 0) occupied_ &= ~(1u << l.layer);
}

void Queries::Insert(ColliderSlot& s) {
    if (s.leaf >= 0) return;
    if (freeLeaves_.empty()) {
        s.leaf = static_cast<int>(leaves_.size());
        leaves_.emplace_back();
    } else {
        s.leaf = freeLeaves_.back();
        freeLeaves_.pop_back();
    }
    Leaf& l = leaves_[static_cast<size_t>(s.leaf)];
    l = Leaf{};
    l.min = s.view.aabbMin;
    l.max = s.view.aabbMax;
    l.slot = &s;
    l.layer = LayerOf(s.layerBit);
    // Colliders mostly join in creation order; one that comes back later takes its place at the next query.
    if (!byRank_.empty() && s.order < lastOrder_) sorted_ = false;
    lastOrder_ = std::max(lastOrder_, s.order);
    // A new leaf takes the last rank even when its order is earlier; sorted_ then tells Ranked to
    // repair that before marks are made.
    l.rank = static_cast<int>(byRank_.size());
    byRank_.push_back(s.leaf);
    // Ranks grow by one at a time, so one more word is enough: the 65th rank adds the second.
    if (marks_.size() * 64 < byRank_.size()) marks_.push_back(0);
    Place(s.leaf);
}

void Queries::Move(ColliderSlot& s) {
    if (s.leaf < 0) return;
    Leaf& l = leaves_[static_cast<size_t>(s.leaf)];
    l.min = s.view.aabbMin;
    l.max = s.view.aabbMax;
    // The new bounds are stored even on no layer, so that a later Relayer places the leaf where it
    // really is.
    if (l.layer < 0) return;
    // Within the same cells, the bounds stored above are all a query needs. A loose leaf goes on
    // to be placed again, since it may now fit into cells.
    if (l.loose < 0 && CellsOf(l.min, l.max) == l.cells && Finite(l.min) && Finite(l.max)) return;
    Unplace(s.leaf);
    Place(s.leaf);
}

void Queries::Relayer(ColliderSlot& s) {
    if (s.leaf < 0) return;
    Leaf& l = leaves_[static_cast<size_t>(s.leaf)];
    int layer = LayerOf(s.layerBit);
    if (layer == l.layer) return;
    // Has to come before the layer changes, because Unplace looks up the old grid through l.layer.
    Unplace(s.leaf);
    l.layer = layer;
    Place(s.leaf);
}

void Queries::Remove(ColliderSlot& s) {
    if (s.leaf < 0) return;
    Unplace(s.leaf);
    Leaf& l = leaves_[static_cast<size_t>(s.leaf)];
    // A hole leaves all other ranks untouched; closing the gap here would mean renumbering every
    // later leaf.
    byRank_[static_cast<size_t>(l.rank)] = -1;
    ++holes_;
    // Holes at the end cost nothing to drop. With ranks [5, -1, 7], removing leaf 7 leaves [5] and
    // no holes.
    while (!byRank_.empty() && byRank_.back() < 0) {
        byRank_.pop_back();
        --holes_;
    }
    l = Leaf{};
    freeLeaves_.push_back(s.leaf);
    s.leaf = -1;
}

void Queries::Tidy() {
    Ranked();
}

// Puts the ranks back in creation order after a late joiner, and closes the gaps once they are many.
void Queries::Ranked() {
    // Up to 64 holes are tolerated, and beyond that up to half of the list: 100 holes in 200 ranks
    // stay, 101 are closed. Since ranks change below, this may run only while no marks are set.
    if (sorted_ && (holes_ <= 64 || holes_ * 2 <= static_cast<int>(byRank_.size()))) return;
    scratch_.clear();
    for (int i : byRank_)
        if (i >= 0) scratch_.push_back(i);
    if (!sorted_)
        std::sort(scratch_.begin(), scratch_.end(), [this](int a, int b) {
            return leaves_[static_cast<size_t>(a)].slot->order < leaves_[static_cast<size_t>(b)].slot->order;
        });
    byRank_.swap(scratch_);
    // Mark finds a leaf's bit through its rank, so each leaf must learn its new position.
    for (size_t r = 0; r < byRank_.size(); ++r)
        leaves_[static_cast<size_t>(byRank_[r])].rank = static_cast<int>(r);
    holes_ = 0;
    sorted_ = true;
    lastOrder_ = byRank_.empty() ? 0 : leaves_[static_cast<size_t>(byRank_.back())].slot->order;
}

void Queries::Mark(int leaf) {
    size_t rank = static_cast<size_t>(leaves_[static_cast<size_t>(leaf)].rank);
    size_t word = rank / 64;
    // Rank 70 sets bit 6 of word 1. Setting a bit twice has no effect, which is how a leaf met in
    // several cells is reported once.
    marks_[word] |= uint64_t{1} << (rank % 64);
    lowWord_ = std::min(lowWord_, word);
    highWord_ = std::max(highWord_, word);
}

// Calls visit with every leaf of the grid's loose list and of its cells that the bounds touch (a leaf in
// several of them more than once).
template <class Visit>
void Queries::Walk(const Grid& g, Vector3 mn, Vector3 mx, const Visit& visit) const {
    for (int i : g.loose)
        visit(i);
    if (g.area.empty()) return;
    CellRange r = CellsOf(mn, mx);
    // Clipping to the grid keeps the indices valid and makes the range empty for bounds that miss
    // it.
    int x0 = std::max(r.x0, g.area.x0), x1 = std::min(r.x0 + r.nx, g.area.x0 + g.area.nx);
    int z0 = std::max(r.z0, g.area.z0), z1 = std::min(r.z0 + r.nz, g.area.z0 + g.area.nz);
    for (int z = z0; z < z1; ++z) {
        size_t row = static_cast<size_t>(z - g.area.z0) * static_cast<size_t>(g.area.nx);
        for (int x = x0; x < x1; ++x)
            for (int i : g.cells[row + static_cast<size_t>(x - g.area.x0)])
                visit(i);
    }
}

template <class Test>
void Queries::Gather(Vector3 mn, Vector3 mx, uint32_t mask, size_t limit, const Test& test) {
    slots_.clear();
    // Written as a negation so that NaN bounds are rejected as well as inverted ones; the list is
    // already cleared, so the result is empty.
    if (!(mn.x <= mx.x && mn.y <= mx.y && mn.z <= mx.z) || limit == 0) return;
    Ranked();
    // With these starting values the reading loop below does not run unless something was marked.
    lowWord_ = marks_.size();
    highWord_ = 0;
    // Each round drops the lowest set bit: layers 0b1010 visits layer 1, then layer 3.
    for (uint32_t layers = mask & occupied_; layers; layers &= layers - 1) {
        const Grid& g = grids_[static_cast<size_t>(std::countr_zero(layers))];
        Walk(g, mn, mx, [&](int i) {
            const Leaf& l = leaves_[static_cast<size_t>(i)];
            if (Touch(l.min, l.max, mn, mx)) Mark(i);
        });
    }
    // Read the marks back in creation order, clearing them for the next query.
    for (size_t w = lowWord_; w <= highWord_ && w < marks_.size(); ++w) {
        // The word is cleared as it is read. Once the limit is reached the outer loop still goes
        // on, because marks left behind would turn up in the next query.
        uint64_t bits = std::exchange(marks_[w], 0);
        while (bits && slots_.size() < limit) {
            size_t rank = w * 64 + static_cast<size_t>(std::countr_zero(bits));
            bits &= bits - 1;
            ColliderSlot* s = leaves_[static_cast<size_t>(byRank_[rank])].slot;
            if (test(s->view)) slots_.push_back(s);
        }
    }
}

const std::vector<ColliderSlot*>& Queries::Box(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                               uint32_t mask, size_t limit) {
    // Normalizing keeps the box at its given size when the rotation is not of unit length.
    WorldShape box = WorldShape::Box(center, orientation.Normalized(), halfExtents);
    Gather(box.aabbMin, box.aabbMax, mask, limit, [&](const WorldShape& w) { return w.OverlapsBox(box); });
    return slots_;
}

const std::vector<ColliderSlot*>& Queries::Sphere(Vector3 center, float radius, uint32_t mask, size_t limit) {
    // A negative radius becomes a point test. NaN passes through std::max in this argument order
    // and is turned away by the bounds check in Gather.
    radius = std::max(radius, 0.0f);
    Vector3 r(radius, radius, radius);
    Gather(center - r, center + r, mask, limit,
           [&](const WorldShape& w) { return w.OverlapsSphere(center, radius); });
    return slots_;
}

ColliderSlot* Queries::Raycast(const Ray& ray, float maxDistance, uint32_t mask, float& distance,
                               Vector3& normal) {
    const Vector3 d = ray.direction.Normalized(), o = ray.origin;
    // On every path that returns null, distance and normal keep the caller's values.
    if (d == Vector3::zero() || !(maxDistance >= 0) || !(mask & occupied_)) return nullptr;
    // As far as a ray reaches: a little past maxDistance, the exact test decides.
    float reach = std::min(maxDistance, 1e6f);
    // For a maxDistance of 100 the march goes to 100.011, while the exact test below still uses
    // 100.
    reach += 0.01f + reach * 1e-5f;
    ColliderSlot* best = nullptr;
    float bestT = 0;
    Vector3 bestNormal;
    auto test = [&](int i) {
        const Leaf& l = leaves_[static_cast<size_t>(i)];
        if (!Finite(l.min) || !Finite(l.max)) return;
        ColliderSlot* s = l.slot;
        float t;
        Vector3 n;
        if (!s->view.Raycast(o, d, maxDistance, t, n)) return;
        // A view spanning several cells may be tested more than once; repeating the same hit
        // changes nothing. The order comparison makes ties independent of the order in which cells
        // and layers are visited.
        if (!best || t < bestT || (t == bestT && s->order < best->order)) {
            best = s;
            bestT = t;
            bestNormal = n;
        }
    };
    for (uint32_t layers = mask & occupied_; layers; layers &= layers - 1) {
        const Grid& g = grids_[static_cast<size_t>(std::countr_zero(layers))];
        for (int i : g.loose)
            test(i);
        if (g.area.empty()) continue;
        // The part of the ray over the grid's cells.
        const float lo[2] = {static_cast<float>(g.area.x0) * kCell, static_cast<float>(g.area.z0) * kCell};
        const float hi[2] = {static_cast<float>(g.area.x0 + g.area.nx) * kCell,
                             static_cast<float>(g.area.z0 + g.area.nz) * kCell};
        const float oo[2] = {o.x, o.z}, dd[2] = {d.x, d.z};
        float t0 = 0, t1 = reach;
        bool over = true;
        // Narrows [t0, t1] to the stretch inside the grid on both axes. For x from -32 to 36, an
        // origin at -50 and direction +1, the ray enters at 18 and leaves at 86.
        for (int k = 0; k < 2 && over; ++k) {
            if (std::fabs(dd[k]) < 1e-12f) {
                over = oo[k] >= lo[k] && oo[k] <= hi[k];
                continue;
            }
            float ta = (lo[k] - oo[k]) / dd[k], tb = (hi[k] - oo[k]) / dd[k];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
        }
        if (!over || t0 > t1) continue;
        // March along the axis the ray crosses fastest, one column of cells at a time, nearest first; a
        // column that starts beyond the best hit so far holds no nearer one.
        const int a = std::fabs(d.x) >= std::fabs(d.z) ? 0 : 1, b = 1 - a;
        const int a0 = a == 0 ? g.area.x0 : g.area.z0, an = a == 0 ? g.area.nx : g.area.nz;
        const int b0 = b == 0 ? g.area.x0 : g.area.z0, bn = b == 0 ? g.area.nx : g.area.nz;
        // The faster of the two axes being almost zero means the ray is vertical, so it stays over
        // one cell and must not be divided by dd[a].
        const bool steep = std::fabs(dd[a]) < 1e-12f;
        const int step = dd[a] >= 0 ? 1 : -1;
        // Starts one column early in case rounding put the entry point a cell too far on; the
        // clamp keeps the start inside the grid.
        int c = std::clamp(CellOf(oo[a] + dd[a] * t0) - step, a0, a0 + an - 1);
        for (; c >= a0 && c < a0 + an; c += step) {
            float s0 = t0, s1 = t1;
            if (!steep) {
                float ta = (static_cast<float>(c) * kCell - oo[a]) / dd[a];
                float tb = (static_cast<float>(c + 1) * kCell - oo[a]) / dd[a];
                if (ta > tb) std::swap(ta, tb);
                s0 = std::max(t0, ta - kRaySlack);
                s1 = std::min(t1, tb + kRaySlack);
            } else {
                c = std::clamp(CellOf(oo[a]), a0, a0 + an - 1);
            }
            // Columns come in order of distance, so once one starts too late the rest do too. The
            // best hit carries over from earlier layers and shortens this march as well.
            if (s0 > t1 || (best && s0 > bestT + kRaySlack)) break;
            // The extra column at the start may end before t0; it is skipped, and the march goes
            // on.
            if (s1 >= s0) {
                float p0 = oo[b] + dd[b] * s0, p1 = oo[b] + dd[b] * s1;
                if (p0 > p1) std::swap(p0, p1);
                // The ray moves no faster along b than along a, so it crosses at most about one
                // cell's width here and the loop visits only a few cells.
                int from = std::max(CellOf(p0 - kRaySlack), b0),
                    to = std::min(CellOf(p1 + kRaySlack), b0 + bn - 1);
                for (int e = from; e <= to; ++e) {
                    int x = a == 0 ? c : e, z = a == 0 ? e : c;
                    for (int i : g.cells[static_cast<size_t>(z - g.area.z0) * static_cast<size_t>(g.area.nx) +
                                         static_cast<size_t>(x - g.area.x0)])
                        test(i);
                }
            }
            if (steep) break;
        }
    }
    if (best) {
        distance = bestT;
        normal = bestNormal;
    }
    return best;
}

} // namespace platform::detail
