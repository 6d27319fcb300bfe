// The walking grid laid over a museum room's floor: cells in rows of three that snake away from the
// room's anchor (cells 1, 2, 3 towards -x, 4, 5, 6 back, ...), and the neighbour set of a cell.
//
//   GridPosition   a cell's (x, z) in a room, from the anchor of room 1
//   Neighbor       the neighbours of the current cell within the room's highest index, the random
//                  pick that does not go straight back, and the way towards the far end
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace Scripts {

// x = anchor.x - c - (24 × room - 24), z = anchor.z - 7 × (row - 1) - ⌊row ÷ 3⌋ with row = ⌈idx ÷ 3⌉ and
// the column offset c by idx mod 6 (0 or 1: 0; 2 or 5: 4.8; 3 or 4: 9.6).
engine::Vector2 GridPosition(engine::Vector2 anchor, int32_t roomIndex, int32_t idx);

class Neighbor {
public:
    int32_t mLimitIndex = 0;
    std::vector<int32_t> mList;
    int32_t mCurIdx = 0;
    int32_t mLastIndex = -1;

    // The neighbours of idx in the room (1 .. mLimitIndex), in the grid's order; idx becomes current.
    void SetIndx(int32_t idx);
    // A random neighbour other than the cell the visitor came from; the current cell becomes that one.
    // In a room too small to walk (no neighbour, or only the one just left) it is the only choice there
    // is, or the current cell: the walk never waits for a draw that cannot come.
    int32_t GetRandNeighbor();
    // The last neighbour added (the one furthest along the grid); the current cell when there is none.
    int32_t GetMaxNeighbor() const;
    void Reset();
};

}  // namespace Scripts
