#pragma once
#include "platform/core/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"
#include <array>
#include <string>

// The grid of 20 tiles above the player's base where gates stand: which gate holds which tile. Tile i's
// marker is child i of the manager's first child. A gate of level 2 or more holds a right tile and its
// left partner (i - 1, or 19 for tile 0).
class TileManager : public platform::Behaviour {
public:
    static constexpr int kTiles = 20;
    // The manager's child that holds the tiles' markers, one per tile in tile order.
    static constexpr int kMarkers = 0;
    static constexpr float kPairOffset = 1.15f;   // a pair's centre lies this far left of its right tile
    static constexpr float kLeftColumnX = -2.25f; // tiles left of this cannot be the right tile of a pair

    struct TileGroup {
        std::string tileID = "Empty";
        platform::Ref<platform::SceneObject> tileObj;
        platform::Ref<platform::SceneObject> tilePose;
        // Handed out as a new gate's spawn point and not yet claimed by it.
        bool reserved = false;
    };

    std::array<TileGroup, kTiles> tile;
    platform::Vector3 tempPose;
    int olderIndex = 0;
    int getOldIndex = 0;

    void Awake() override;
    void Start() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    platform::Vector3 GetSpawnPoint();
    // Whether a gate bought now would get a tile of its own.
    bool HasFreeTile();
    void CheckTile(const std::string& newId, int tileIndex, platform::SceneObject* newTileObj);
    void CheckDoubleTile(const std::string& newId, int tileIndex, platform::SceneObject* newTileObj);
    int FindNearestEmptyDoubleTile(const std::string& newId, int tileIndex,
                                   platform::SceneObject* newTileObj);
    void UpdateTile(const std::string& newId, int tileIndex, platform::SceneObject* newTileObj);
    void ClearTile(int index);
    void ClearDoubleTile(int index);
    // Gives back the spawn point handed out at `at` when its gate went elsewhere before settling there.
    void ReleaseSpawnPoint(platform::Vector3 at);

    static int LeftPartner(int index) { return index == 0 ? kTiles - 1 : index - 1; }
    static bool Valid(int index) { return index >= 0 && index < kTiles; }
    platform::Vector3 TilePosition(int index) const;
    bool IsEmpty(int index) const { return Valid(index) && tile[index].tileID == "Empty"; }

private:
    void BuildTiles();
    void SnapSingle(platform::SceneObject& gate, int index) const;
    void SnapPair(platform::SceneObject& gate, int right) const;
    void Bounce(platform::SceneObject& gate, bool pair);
    bool Holds(int index, const platform::SceneObject* gate) const;
};
