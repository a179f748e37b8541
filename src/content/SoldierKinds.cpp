/*
 * Loads the soldiers' per-kind combat tables from a data file into one struct. Load rejects
 * unknown fields first, then passes every number through a size or range check, so a returned
 * struct is complete.
 */
#include "content/SoldierKinds.h"
#include "content/DataFields.h"

namespace content {

using platform::DataError;
using platform::DataNode;
using namespace fields;

namespace {
// N comes from the target array, so the length the file must have cannot drift from the struct.
template <size_t N>
void Table(const DataNode& root, const char* key, std::array<float, N>& out, float lo, float hi) {
    DataNode n = root[key];
    Sized(n, N);
    for (size_t i = 0; i < N; ++i)
        out[i] = Ranged(n[i], lo, hi);
}

} // namespace

SoldierKinds SoldierKinds::Load(const std::string& file) {
    DataNode d = platform::DataFiles::Load(file);
    OnlyFields(d, {"damageValues", "defenceValues", "healthValues", "attackValues", "attackDelays",
                   "rangeBoxes", "neededExp", "sliderSpeed", "towerSoldierIndex"});
    SoldierKinds t;
    Table(d, "damageValues", t.damageValues, 0, 10000);
    Table(d, "defenceValues", t.defenceValues, 0, 10000);
    Table(d, "healthValues", t.healthValues, 1, 100000);
    Table(d, "attackValues", t.attackValues, 0, 10000);
    // The lower bound keeps the delay between attacks above zero.
    Table(d, "attackDelays", t.attackDelays, 0.01f, 60);
    DataNode boxes = Sized(d["rangeBoxes"], kKinds);
    for (size_t i = 0; i < kKinds; ++i) {
        DataNode b = Sized(boxes[i], 3);
        t.rangeBoxes[i] = {Ranged(b[0], 0.1f, 200), Ranged(b[1], 0.1f, 200), Ranged(b[2], 0.1f, 200)};
    }
    DataNode exp = Sized(d["neededExp"], 6);
    // The member starts with six default values; without clearing, the loaded six would follow
    // them.
    t.neededExp.clear();
    for (size_t i = 0; i < 6; ++i)
        t.neededExp.push_back(RangedInt(exp[i], 1, 100000));
    t.sliderSpeed = Ranged(d["sliderSpeed"], 0.001f, 1000);
    // Stops at 6, the last foot kind; 7 to 9 are vehicles.
    t.towerSoldierIndex = RangedInt(d["towerSoldierIndex"], 0, 6);
    return t;
}

} // namespace content
