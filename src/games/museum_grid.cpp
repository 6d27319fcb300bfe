/*
 * Maps cell numbers to floor positions and keeps the set of cells that can be reached from the
 * current one. The two share a numbering that repeats every six cells, two rows of three. A walker
 * sets mLimitIndex, calls SetIndx, then draws a neighbour and hands the draw back to SetIndx.
 */
#include "games/museum_grid.h"

#include <algorithm>

#include "engine/random.h"

namespace Scripts {

engine::Vector2 GridPosition(engine::Vector2 anchor, int32_t roomIndex, int32_t idx) {
    // The second % brings negative indexes into 0..5 too. Cell 5 in room 2 has r = 5 and row = 2,
    // giving x = anchor.x - 4.8 - 24 and z = anchor.y - 7.
    const int32_t r = ((idx % 6) + 6) % 6;
    const int32_t row = (idx + 2) / 3;  // ⌈idx ÷ 3⌉ for the cells from 1
    float c = 0;
    if (r == 2 || r == 5) c = 4.8f;
    if (r == 3 || r == 4) c = 9.6f;
    return {anchor.x - c - (24.0f * roomIndex - 24.0f),
            anchor.y - 7.0f * (row - 1) - static_cast<float>(row / 3)};
}

void Neighbor::SetIndx(int32_t idx) {
    mList.clear();
    // One row of steps per idx mod 6, ascending, with 0 as filler; GetMaxNeighbor relies on that
    // order. With a limit of 12, cell 4 gets 3, 5 and 9, and cell 2 gets 1, 3 and 5 because -1 is
    // dropped.
    static const int kSteps[6][4] = {{-5, -1, 1, 0}, {-1, 1, 5, 0}, {-3, -1, 1, 3},
                                     {-5, -1, 1, 0}, {-1, 1, 5, 0}, {-3, -1, 1, 3}};
    const int r = ((idx % 6) + 6) % 6;
    for (int step : kSteps[r]) {
        if (step == 0) continue;
        const int32_t cell = idx + step;
        if (cell > 0 && cell <= mLimitIndex) mList.push_back(cell);
    }
    mCurIdx = idx;
}

int32_t Neighbor::GetRandNeighbor() {
    int32_t pick = mCurIdx;
    // The redraw loop below ends only if some neighbour differs from mLastIndex, which is what
    // this establishes.
    const bool anyOther =
        std::any_of(mList.begin(), mList.end(), [this](int32_t c) { return c != mLastIndex; });
    if (!anyOther) {
        if (!mList.empty()) pick = mList.front();
    } else {
        do {
            pick = mList[engine::Random::Range(0, static_cast<int>(mList.size()))];
        } while (pick == mLastIndex);
    }
    mLastIndex = mCurIdx;
    return pick;
}

int32_t Neighbor::GetMaxNeighbor() const {
    return mList.empty() ? mCurIdx : mList.back();
}

void Neighbor::Reset() {
    mList.clear();
    mCurIdx = 0;
}

}  // namespace Scripts
