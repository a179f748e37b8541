// The yardstick of a battle frame: the work a full battle frame does for each soldier, written as plain
// loops over arrays with nothing allocated, so that the frame can be stated as a multiple of it. Soldiers are
// placed as BM_FullBattleFrame places them (ranks whose fronts meet mid-lane, holders in the trenches,
// walkers on the gate grid); each frame it sorts both sides into grids, looks for targets in each kind's
// range box (rocket launchers every frame, the others while they have no target in range), tests each
// soldier's capsule against the soldiers of its side nearby and the field's volumes (trenches, mine fields,
// river, bridge, gates), moves them over the ground and into the pits, fires shots on each kind's beat
// (direct hits, or projectiles for grenadiers, tanks, carriers and rocket launchers), runs the particles of
// muzzles, hits and blasts, and keeps 50 rockets of its own in flight.
#include "AllocationCounter.h"
#include "BattleSizes.h"
#include "content/SoldierKinds.h"
#include "platform/core/DataFile.h"
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kCell = 1.5f;
constexpr float kRadius = 0.45f, kHeight = 2.0f;
constexpr float kLaneMinZ = -80, kLaneMaxZ = 160, kLaneHalfWidth = 8;
constexpr int kRockets = 50;

// Soldiers of one side sorted into square cells by a counting sort, rebuilt every frame.
struct SideGrid {
    static constexpr int nx = static_cast<int>(2 * kLaneHalfWidth / kCell) + 1;
    static constexpr int nz = static_cast<int>((kLaneMaxZ - kLaneMinZ) / kCell) + 1;
    std::array<int, nx * nz + 1> start{};
    std::vector<int> items;

    static int Cx(float x) { return std::clamp(static_cast<int>((x + kLaneHalfWidth) / kCell), 0, nx - 1); }
    static int Cz(float z) { return std::clamp(static_cast<int>((z - kLaneMinZ) / kCell), 0, nz - 1); }

    void Build(const std::vector<int>& members, const std::vector<float>& x, const std::vector<float>& z) {
        start.fill(0);
        for (int i : members)
            ++start[static_cast<size_t>(Cz(z[static_cast<size_t>(i)]) * nx + Cx(x[static_cast<size_t>(i)])) +
                    1];
        for (size_t c = 1; c < start.size(); ++c)
            start[c] += start[c - 1];
        items.resize(members.size());
        std::array<int, nx * nz> fill;
        std::copy(start.begin(), start.end() - 1, fill.begin());
        for (int i : members) // members are in creation order, so every cell is too
            items[static_cast<size_t>(fill[static_cast<size_t>(Cz(z[static_cast<size_t>(i)]) * nx +
                                                               Cx(x[static_cast<size_t>(i)]))]++)] = i;
    }
    // Calls visit(i) for every soldier in the cells touching [x0, x1] x [z0, z1].
    template <class Visit>
    void Near(float x0, float x1, float z0, float z1, const Visit& visit) const {
        for (int cz = Cz(z0); cz <= Cz(z1); ++cz)
            for (int cx = Cx(x0); cx <= Cx(x1); ++cx) {
                size_t c = static_cast<size_t>(cz * nx + cx);
                for (int k = start[c]; k < start[c + 1]; ++k)
                    visit(items[static_cast<size_t>(k)]);
            }
    }
};

enum class VolumeKind { Trench, Mines, River, Bridge, Gate };
struct Volume {
    float x0, x1, z0, z1;
    VolumeKind kind;
};

struct Projectile {
    float sx, sy, sz, tx, tz, t, flight;
    int target;
    bool fromPlayer;
};

struct LimitBattle {
    content::SoldierKinds kinds;
    // One entry per soldier, in creation order.
    std::vector<float> x, y, z, laneX, health, cooldown;
    std::vector<int> side, kind, target, fivePicked;
    std::vector<uint8_t> inPit, slowed;
    std::array<std::vector<int>, 2> members; // indices per side (0 the enemy's, 1 the player's)
    std::array<SideGrid, 2> grids;
    std::vector<Volume> volumes;
    // Particles, as arrays; a dead one is replaced by the last.
    std::vector<float> px, py, pz, vx, vy, vz, life;
    size_t particles = 0;
    std::vector<Projectile> shots; // the soldiers' own projectiles
    std::array<Projectile, kRockets> rockets{};
    size_t nextRocketTarget = 0;
    uint64_t contacts = 0;

    LimitBattle(int soldiers, bool mixed) {
        platform::DataFiles::SetRoot(std::filesystem::path(TF_SOURCE_DIR) / "data");
        kinds = content::SoldierKinds::Load();
        const int perSide = soldiers / 2;
        const int walking = std::max(2, soldiers / 20), holding = std::max(2, soldiers / 10);
        const int mix[] = {0, 1, 2, 5, 7, 8, 9};
        auto place = [&](int i, bool player, float px0, float pz0) {
            x.push_back(px0);
            y.push_back(0);
            z.push_back(pz0);
            laneX.push_back(px0);
            health.push_back(1e9f);
            cooldown.push_back(0);
            side.push_back(player ? 1 : 0);
            kind.push_back(mixed ? mix[i % 7] : 0);
            target.push_back(-1);
            inPit.push_back(0);
            slowed.push_back(0);
            members[player ? 1 : 0].push_back(static_cast<int>(x.size()) - 1);
        };
        auto column = [](int i) { return -5.0f + 10.0f * static_cast<float>(i % 9) / 8.0f; };
        for (bool player : {true, false}) {
            int i = 0;
            for (int w = 0; player && w < walking; ++w, ++i)
                place(i, player, -4.6f + 2.3f * static_cast<float>(w % 5),
                      3.6f + 11.9f * static_cast<float>(w) / static_cast<float>(walking));
            for (int h = 0; h < holding; ++h, ++i)
                place(i, player, column(h), player ? 16.5f : 55.5f);
            for (int f = 0; i < perSide; ++f, ++i)
                place(i, player, -5.5f + 11.0f * static_cast<float>(f % 12) / 11.0f,
                      player ? 33.0f - 1.2f * static_cast<float>(f / 12)
                             : 39.0f + 1.2f * static_cast<float>(f / 12));
        }
        // The last level's field: three trenches, mine fields, the river with its bridge, ten gates.
        for (float tz : {16.5f, 36.0f, 55.5f})
            volumes.push_back({-6, 6, tz - 1, tz + 1, VolumeKind::Trench});
        volumes.push_back({-6, -2, 25, 28, VolumeKind::Mines});
        volumes.push_back({2, 6, 44, 47, VolumeKind::Mines});
        volumes.push_back({-6, 6, 40, 42, VolumeKind::River});
        volumes.push_back({-1.5f, 1.5f, 39.5f, 42.5f, VolumeKind::Bridge});
        for (int g = 0; g < 10; ++g)
            volumes.push_back({-5.5f + 2.3f * static_cast<float>(g % 5),
                               -4.0f + 2.3f * static_cast<float>(g % 5),
                               6.0f + 2.5f * static_cast<float>(g / 5),
                               7.5f + 2.5f * static_cast<float>(g / 5), VolumeKind::Gate});
        const size_t most = 64 * static_cast<size_t>(soldiers) + 4096;
        for (auto* v : {&px, &py, &pz, &vx, &vy, &vz, &life})
            v->resize(most);
        shots.reserve(4 * static_cast<size_t>(soldiers) + 16);
        fivePicked.reserve(8);
        for (Projectile& r : rockets)
            Launch(r);
    }

    size_t Count() const { return x.size(); }

    // Does the capsule of soldier j touch soldier i's range box (axis-aligned: soldiers face along z)?
    bool InBox(int i, int j) const {
        const auto& box = kinds.rangeBoxes[static_cast<size_t>(kind[static_cast<size_t>(i)])];
        size_t a = static_cast<size_t>(i), b = static_cast<size_t>(j);
        return std::fabs(x[b] - x[a]) <= box.x * 0.5f + kRadius &&
               std::fabs(z[b] - z[a]) <= box.z * 0.5f + kRadius && y[b] <= y[a] + box.y * 0.5f &&
               y[b] + kHeight >= y[a] - box.y * 0.5f;
    }

    void Burst(float bx, float by, float bz, int count, float speed) {
        for (int k = 0; k < count && particles < px.size(); ++k, ++particles) {
            // A cheap spread: the burst's particles fan out around the point.
            float a = static_cast<float>(k) * 2.39996f, s = speed * (0.5f + 0.1f * static_cast<float>(k % 5));
            px[particles] = bx;
            py[particles] = by;
            pz[particles] = bz;
            vx[particles] = std::cos(a) * s;
            vy[particles] = s;
            vz[particles] = std::sin(a) * s;
            life[particles] = 0.3f + 0.05f * static_cast<float>(k % 4);
        }
    }

    void Launch(Projectile& r) {
        const std::vector<int>& enemies = members[0];
        int t = enemies[nextRocketTarget++ % enemies.size()];
        r = {x[static_cast<size_t>(t)], 1.5f, 20, 0, 0, 0, 0.5f, t, true};
        r.tx = x[static_cast<size_t>(t)];
        r.tz = z[static_cast<size_t>(t)];
    }

    // A projectile's blast: every enemy soldier within 2 of where it landed.
    void Blast(const Projectile& p) {
        float bx = p.tx, bz = p.tz;
        grids[p.fromPlayer ? 0 : 1].Near(bx - 2.5f, bx + 2.5f, bz - 2.5f, bz + 2.5f, [&](int j) {
            float dx = x[static_cast<size_t>(j)] - bx, dz = z[static_cast<size_t>(j)] - bz;
            if (dx * dx + dz * dz <= (2 + kRadius) * (2 + kRadius)) health[static_cast<size_t>(j)] -= 1;
        });
        Burst(bx, 0.5f, bz, 12, 3);
    }

    // One frame of flight from where it started to where its target stood; true once it landed.
    bool Fly(Projectile& p) {
        p.t += kDt;
        float u = std::min(p.t / p.flight, 1.0f);
        Burst(p.sx + (p.tx - p.sx) * u, p.sy + std::sin(u * 3.14159f), p.sz + (p.tz - p.sz) * u, 1,
              0.5f); // trail
        return u >= 1.0f;
    }

    void Shoot(size_t from, int at, float flight) {
        if (shots.size() == shots.capacity()) return; // as many as were made room for
        size_t t = static_cast<size_t>(at);
        shots.push_back({x[from], 1.2f, z[from], x[t], z[t], 0, flight, at, side[from] == 1});
    }

    void Frame() {
        for (int s = 0; s < 2; ++s)
            grids[static_cast<size_t>(s)].Build(members[static_cast<size_t>(s)], x, z);
        const size_t n = Count();
        for (size_t i = 0; i < n; ++i) {
            const int me = static_cast<int>(i), k = kind[i];
            const SideGrid& enemies = grids[static_cast<size_t>(1 - side[i])];
            // Targeting: the first soldier in creation order in the range box (the first five for rockets).
            if (k == 9 || target[i] < 0 || !InBox(me, target[i])) {
                const auto& box = kinds.rangeBoxes[static_cast<size_t>(k)];
                float hx = box.x * 0.5f + kRadius, hz = box.z * 0.5f + kRadius;
                int first = -1;
                fivePicked.clear();
                enemies.Near(x[i] - hx, x[i] + hx, z[i] - hz, z[i] + hz, [&](int j) {
                    if (!InBox(me, j)) return;
                    if (first < 0 || j < first) first = j;
                    if (k == 9 && fivePicked.size() < 5) fivePicked.push_back(j);
                });
                target[i] = first;
            }
            // Contacts: the capsules of the own side nearby, and the field's volumes.
            const SideGrid& own = grids[static_cast<size_t>(side[i])];
            own.Near(x[i] - 2 * kRadius, x[i] + 2 * kRadius, z[i] - 2 * kRadius, z[i] + 2 * kRadius,
                     [&](int j) {
                         float dx = x[static_cast<size_t>(j)] - x[i], dz = z[static_cast<size_t>(j)] - z[i];
                         if (j != me && dx * dx + dz * dz < 4 * kRadius * kRadius) ++contacts;
                     });
            inPit[i] = slowed[i] = 0;
            for (const Volume& v : volumes)
                if (x[i] + kRadius >= v.x0 && x[i] - kRadius <= v.x1 && z[i] + kRadius >= v.z0 &&
                    z[i] - kRadius <= v.z1) {
                    if (v.kind == VolumeKind::Trench) inPit[i] = 1;
                    if (v.kind == VolumeKind::River) slowed[i] = 1;
                    if (v.kind == VolumeKind::Bridge) slowed[i] = 0;
                    if (v.kind == VolumeKind::Mines || v.kind == VolumeKind::Gate) ++contacts;
                }
            // Movement over the ground, down into a pit and out again.
            float ground = inPit[i] ? -1.0f : 0.0f;
            y[i] += (ground - y[i]) * 0.2f;
            if (target[i] < 0) {
                float speed = slowed[i] ? 1.2f : 2.4f;
                z[i] = std::clamp(z[i] + (side[i] ? speed : -speed) * kDt, kLaneMinZ, kLaneMaxZ);
                x[i] += (laneX[i] - x[i]) * 0.05f;
                continue;
            }
            // Shots on the kind's beat.
            cooldown[i] -= kDt;
            if (cooldown[i] > 0) continue;
            cooldown[i] = kinds.attackDelays[static_cast<size_t>(k)];
            size_t t = static_cast<size_t>(target[i]);
            Burst(x[i], y[i] + 1.2f, z[i] + (side[i] ? 0.5f : -0.5f), 4, 1.5f); // muzzle
            if (k == 5 || k == 7 || k == 8) {
                Shoot(i, target[i], k == 8 ? 0.1f : 0.5f);
            } else if (k == 9) {
                for (int j : fivePicked)
                    Shoot(i, j, 0.5f);
            } else {
                health[t] -= kinds.attackValues[static_cast<size_t>(k)];
                Burst(x[t], y[t] + 1, z[t], 8, 2); // the hit
            }
        }
        // Projectiles: the soldiers' own, and the 50 rockets, which are launched again once they land.
        for (size_t s = 0; s < shots.size();) {
            if (Fly(shots[s])) {
                Blast(shots[s]);
                shots[s] = shots.back();
                shots.pop_back();
            } else {
                ++s;
            }
        }
        for (Projectile& r : rockets)
            if (Fly(r)) {
                Blast(r);
                Launch(r);
            }
        // Particles.
        for (size_t p = 0; p < particles;) {
            life[p] -= kDt;
            if (life[p] <= 0) {
                --particles;
                px[p] = px[particles], py[p] = py[particles], pz[p] = pz[particles];
                vx[p] = vx[particles], vy[p] = vy[particles], vz[p] = vz[particles];
                life[p] = life[particles];
                continue;
            }
            vy[p] -= 9.81f * kDt;
            px[p] += vx[p] * kDt;
            py[p] += vy[p] * kDt;
            pz[p] += vz[p] * kDt;
            ++p;
        }
    }
};

} // namespace

// On the battles of BM_FullBattleFrame (BattleSizes.h).
static void BM_LimitLoop(benchmark::State& state) {
    LimitBattle battle(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (int i = 0; i < 120; ++i)
        battle.Frame(); // as the full battle settles for 120 frames
    size_t particles = 0;
    int64_t frames = 0;
    const AllocationCount before = AllocationsSoFar();
    for (auto _ : state) {
        battle.Frame();
        particles += battle.particles;
        ++frames;
        benchmark::DoNotOptimize(battle.contacts);
    }
    const AllocationCount made = AllocationsSoFar() - before;
    state.counters["soldiers"] = static_cast<double>(battle.Count());
    if (frames)
        state.counters["mallocs_per_frame"] =
            static_cast<double>(made.allocations) / static_cast<double>(frames);
    if (frames) state.counters["particles"] = static_cast<double>(particles) / static_cast<double>(frames);
}
BENCHMARK(BM_LimitLoop)->Apply(BattleSizes)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
