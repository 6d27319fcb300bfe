// The overworld's vocabulary: the four enumerations the scripts read by name, and GameInterface, what
// every natively written mini-game offers the stage.
#pragma once

#include <cstdint>

namespace Scripts {

enum class EM_GAME_TYPE : int32_t { Translate = 1, Turn = 2, Dig = 3, Box = 4, Museum = 5 };

// Bobm: a bomb, the pick fails.
enum class EM_TRANSLATE_REWARD : int32_t { Bobm = 1, RewardVip = 2, RewardRedpacket = 3, RewardStone = 4 };

// The four museum rooms.
enum class EM_MUSEUM : int32_t { China = 1, Louvre = 2, Egypt = 3, History = 4 };

// Relic qualities; Perfect has Gread's value.
enum class EM_RELIC_TYPE : int32_t { Poor = 1, Flaw = 2, Good = 3, Gread = 4, Perfect = 4 };

class GameInterface {
public:
    virtual ~GameInterface() = default;
    // An EM_GAME_TYPE value.
    virtual int32_t GetGameType() const = 0;
    // Switches the game's input and event handling on or off.
    virtual void SetGameActive(bool active) = 0;
};

}  // namespace Scripts
