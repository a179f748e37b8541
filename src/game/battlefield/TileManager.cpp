/*
 * Keeps the record of which gate stands on which tile and settles what happens when a gate is
 * dropped. CheckTile handles single gates and CheckDoubleTile wide ones: each snaps the gate into
 * place, merges it with an equal one, or sends it back through Bounce. A merge calls UpgradeDoor
 * on the resident gate, which calls back here to clear its tiles and find a pair, so the records
 * change during that call. A tile's id, object and reservation belong together; UpdateTile sets
 * all three.
 */
#include "game/battlefield/TileManager.h"
#include "game/battlefield/DragObject.h"
#include "game/battlefield/MultiplierController.h"
#include "platform/scene/Scene.h"
#include <cmath>

using platform::SceneObject;
using platform::Vector3;

void TileManager::Awake() {
    BuildTiles();
}

void TileManager::Start() {
    BuildTiles();
}

// Can be called repeatedly and in any order with Awake and Start, since a tile that has its marker
// is skipped. One without a marker is reset and looked up again on each call.
void TileManager::BuildTiles() {
    platform::Transform& t = transform();
    platform::Transform* markers = t.childCount() > kMarkers ? &t.GetChild(kMarkers) : nullptr;
    for (int i = 0; i < kTiles; ++i) {
        TileGroup& g = tile[i];
        if (g.tilePose) continue; // already built; records kept
        g = TileGroup{};
        if (markers && i < markers->childCount()) g.tilePose = markers->GetChild(i).sceneObject();
    }
}

void TileManager::AddToStateHash(platform::StateHasher& hash) const {
    for (const TileGroup& g : tile) {
        hash.Add(g.tileID);
        hash.Add(g.tileObj);
        hash.Add(g.reserved);
    }
}

Vector3 TileManager::TilePosition(int index) const {
    if (!Valid(index) || !tile[index].tilePose) return Vector3::zero();
    return tile[index].tilePose->transform().position();
}

bool TileManager::Holds(int index, const SceneObject* gate) const {
    return Valid(index) && gate && tile[index].tileObj.Get() == gate;
}

// Reserves the first free tile in index order. A full grid yields the zero vector, which does not
// by itself signal failure; HasFreeTile answers that and has to test the same three conditions.
Vector3 TileManager::GetSpawnPoint() {
    BuildTiles();
    for (int i = 0; i < kTiles; ++i) {
        // A tile handed out is kept for its gate until the gate settles on it, so purchases in quick
        // succession each get a tile of their own.
        if (tile[i].tileID == "Empty" && !tile[i].reserved && tile[i].tilePose) {
            tile[i].reserved = true;
            tempPose = TilePosition(i);
            return tempPose;
        }
    }
    return Vector3::zero();
}

bool TileManager::HasFreeTile() {
    BuildTiles();
    for (const TileGroup& g : tile)
        if (g.tileID == "Empty" && !g.reserved && g.tilePose) return true;
    return false;
}

void TileManager::SnapSingle(SceneObject& gate, int index) const {
    Vector3 p = TilePosition(index);
    gate.transform().SetPosition({p.x, 0, p.z});
}

// The gate is centred between its tiles: with the right marker at x = 2, it stands at x = 0.85.
void TileManager::SnapPair(SceneObject& gate, int right) const {
    Vector3 p = TilePosition(right);
    gate.transform().SetPosition({p.x - kPairOffset, 0, p.z});
}

void TileManager::Bounce(SceneObject& gate, bool pair) {
    auto* door = gate.GetComponent<MultiplierController>();
    if (!door) return;
    // This also passes the old index on to the drag component, so a gate that has held no tile
    // passes -1 until the loop below finds its tile.
    door->SetFromOldPose();
    int back = door->GetOldIndex();
    getOldIndex = back;
    if (!Valid(back)) {
        // Never placed: back where it was bought, on the tile kept for it there if there is one (on a full
        // grid it waits off the grid and holds none).
        Vector3 at = door->oldPose;
        for (int i = 0; i < kTiles; ++i) {
            Vector3 p = TilePosition(i);
            // Positions are compared with a small tolerance and without the height, as snapping
            // puts gates at height 0 whatever the marker's.
            if (tile[i].reserved && std::fabs(p.x - at.x) < 0.01f && std::fabs(p.z - at.z) < 0.01f) {
                UpdateTile(door->doorId, i, &gate);
                door->SetOldPose(at, i);
                if (auto* drag = gate.GetComponent<DragObject>()) drag->SetOldIndexManual(i);
                return;
            }
        }
        return;
    }
    // Only free tiles are taken back: a gate that held one tile of a pair never overwrites its neighbour.
    if (IsEmpty(back)) UpdateTile(door->doorId, back, &gate);
    if (pair) {
        olderIndex = LeftPartner(back);
        if (IsEmpty(olderIndex)) UpdateTile(door->doorId, olderIndex, &gate);
    }
}

// The order of the cases matters: the gate's own tile comes first, or it would match its own id
// and merge with itself. Then come the merge with an equal gate, the refusal, and last the move to
// a free tile.
void TileManager::CheckTile(const std::string& newId, int tileIndex, SceneObject* newTileObj) {
    if (!newTileObj) return;
    if (!Valid(tileIndex)) {
        Bounce(*newTileObj, false);
        return;
    }
    TileGroup& t = tile[tileIndex];
    if (t.tileObj.Get() == newTileObj) {
        SnapSingle(*newTileObj, tileIndex);
        return;
    }
    if (t.tileObj && t.tileID == newId) {
        auto* resident = t.tileObj->GetComponent<MultiplierController>();
        if (auto* arriving = newTileObj->GetComponent<MultiplierController>()) arriving->DestrorDoor();
        if (resident) resident->UpgradeDoor(tileIndex);
        return;
    }
    auto* arriving = newTileObj->GetComponent<MultiplierController>();
    // A reserved tile yields only to a gate that has no valid old index; one that already had a
    // place on the grid is sent back.
    bool claim = t.reserved && arriving && !Valid(arriving->GetOldIndex());
    if (t.tileObj || (t.reserved && !claim)) {
        Bounce(*newTileObj, false);
        return;
    }
    UpdateTile(newId, tileIndex, newTileObj);
    SnapSingle(*newTileObj, tileIndex);
}

namespace {
// The right tile of the pair a double gate holds, or -1.
int RightTileOf(const TileManager& m, const SceneObject* gate) {
    // A gate on tiles 4 and 5 gives 5, because tile 4's left partner is 3. A gate on 19 and 0
    // gives 0. The second loop serves a gate that holds one tile only.
    for (int i = 0; i < TileManager::kTiles; ++i)
        if (m.tile[i].tileObj.Get() == gate && m.tile[TileManager::LeftPartner(i)].tileObj.Get() == gate)
            return i;
    for (int i = 0; i < TileManager::kTiles; ++i)
        if (m.tile[i].tileObj.Get() == gate) return i;
    return -1;
}
} // namespace

void TileManager::CheckDoubleTile(const std::string& newId, int tileIndex, SceneObject* newTileObj) {
    if (!newTileObj) return;
    if (Holds(tileIndex, newTileObj)) {
        SnapPair(*newTileObj, tileIndex);
        return;
    }
    if (Holds(olderIndex, newTileObj)) {
        SnapPair(*newTileObj, olderIndex);
        return;
    }
    // A drop too far left has no room for the second half, so it is refused before any record
    // changes.
    if (!Valid(tileIndex) || TilePosition(tileIndex).x < kLeftColumnX) {
        Bounce(*newTileObj, true);
        return;
    }
    int left = LeftPartner(tileIndex);
    olderIndex = left;
    // The id alone is not enough: a reserved tile still reads "Empty" while it waits for its gate.
    auto free = [this](int i) { return IsEmpty(i) && !tile[i].reserved; };
    if (free(tileIndex) && free(left)) {
        UpdateTile(newId, tileIndex, newTileObj);
        UpdateTile(newId, left, newTileObj);
        SnapPair(*newTileObj, tileIndex);
        return;
    }
    for (int hit : {tileIndex, left}) {
        if (!tile[hit].tileObj || tile[hit].tileID != newId) continue;
        // The equal gate grows from its own right tile, whichever of its two tiles the drop met.
        SceneObject* residentObj = tile[hit].tileObj.Get();
        // With the resident on 4 and 5, a drop on 6 meets it through left partner 5, and one on 4
        // meets it directly; both upgrade from tile 5.
        int right = RightTileOf(*this, residentObj);
        if (auto* arriving = newTileObj->GetComponent<MultiplierController>()) arriving->DestrorDoor();
        if (auto* resident = residentObj->GetComponent<MultiplierController>()) resident->UpgradeDoor(right);
        return;
    }
    Bounce(*newTileObj, true);
}

// Finds a free pair and occupies it at once: both tiles are recorded and the gate is snapped
// there. Returns the right tile, or -1 with the records unchanged. The caller must have cleared
// the gate's own tiles, or they do not count as free.
int TileManager::FindNearestEmptyDoubleTile(const std::string& newId, int tileIndex,
                                            SceneObject* newTileObj) {
    if (tileIndex < 0 || tileIndex >= kTiles) return -1;
    auto qualifies = [this](int i) {
        int l = LeftPartner(i);
        return tile[i].tilePose && TilePosition(i).x >= kLeftColumnX && IsEmpty(i) && !tile[i].reserved &&
               IsEmpty(l) && !tile[l].reserved;
    };
    auto take = [&](int i) {
        int l = LeftPartner(i);
        UpdateTile(newId, i, newTileObj);
        UpdateTile(newId, l, newTileObj);
        if (newTileObj) SnapPair(*newTileObj, i);
        olderIndex = l;
        return i;
    };
    // Nearest means index order, not distance: from tile 7 the search tries 7 to 19, then 1 to 6.
    // Tile 0 is tried only when the search starts there.
    for (int i = tileIndex; i < kTiles; ++i)
        if (qualifies(i)) return take(i);
    for (int i = 1; i < tileIndex; ++i)
        if (qualifies(i)) return take(i);
    return -1;
}

// Drops the reservation only; the tile's id and object stay as they are.
void TileManager::ReleaseSpawnPoint(Vector3 at) {
    for (int i = 0; i < kTiles; ++i) {
        Vector3 p = TilePosition(i);
        if (tile[i].reserved && std::fabs(p.x - at.x) < 0.01f && std::fabs(p.z - at.z) < 0.01f)
            tile[i].reserved = false;
    }
}

void TileManager::UpdateTile(const std::string& newId, int tileIndex, SceneObject* newTileObj) {
    if (!Valid(tileIndex)) return;
    tile[tileIndex].tileID = newId;
    tile[tileIndex].tileObj = newTileObj;
    tile[tileIndex].reserved = false;
}

// Leaves marker and reservation alone, so a tile promised to a new gate stays promised.
void TileManager::ClearTile(int index) {
    if (!Valid(index)) return;
    tile[index].tileID = "Empty";
    tile[index].tileObj.Reset();
}

// The index must be the pair's right tile, since the partner is counted to its left: 5 clears 5
// and 4. Both are cleared whoever holds them.
void TileManager::ClearDoubleTile(int index) {
    if (!Valid(index)) return;
    ClearTile(index);
    olderIndex = LeftPartner(index);
    ClearTile(olderIndex);
}
