// The museum visitor's vocabulary: its states, its planned events and how it reports to the museum.
//
//   EM_STATE             Enter, RandWalk, Reward, FindExit, Quit, WalkNext
//   TimeLineData         one planned event of the current room: 0 leave, 1 drop a VIP reward, 2 drop a red
//                        packet; `timeline` counts the frames left until it is due
//   GameMuseumDelegate   what a visitor tells the museum: a reward to drop, and that it has left
#pragma once

#include <cstdint>

namespace Scripts {

enum class EM_STATE : int32_t { Enter = 0, RandWalk = 1, Reward = 2, FindExit = 3, Quit = 4, WalkNext = 5 };

struct TimeLineData {
    int32_t type = 0;
    int32_t value = 0;
    int32_t timeline = 0;
};

class GameMuseumDelegate {
public:
    virtual ~GameMuseumDelegate() = default;
    virtual void OnAddVipReward(int32_t protoId, float value) = 0;
    virtual void OnAddRedReward(int32_t protoId, float value) = 0;
    virtual void OnRecycleVisitor(int32_t protoId) = 0;
};

}  // namespace Scripts
