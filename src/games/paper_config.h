// The paper sheet's configuration texts, checked whole before a piece is touched.
//
//   cfgData     a JSON object whose keys are the piece numbers (decimal, from 1) and whose values are
//               {"type": 1 face or 2 corner (a number or its text), "name": the node below "Origami_1",
//                "attach": one or two piece numbers joined by "_" (main, then sub), "rotatePoint": a
//                face's hinge node}; a face's attached pieces are corners, a corner's are faces
//   relicData   {"winCondition": the winning fold order, face numbers joined by "_"}
//
// The pieces keep the object's order. Whether the named nodes exist is the game's check.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "games/config_json.h"

namespace games {

struct PaperPiece {
    int32_t index = 0;
    int32_t type = 0;  // 1 face, 2 corner
    std::string name;
    std::string attach;  // as written
    int32_t mainAttach = 0, subAttach = 0;
    std::string rotatePoint;  // faces only
    nlohmann::ordered_json config;
};

struct PaperConfig {
    std::vector<PaperPiece> pieces;
    std::vector<std::string> winOrder;  // the numbers as written
};

// False with the fault ("cfgData[\"3\"].rotatePoint": "missing").
bool ReadPaperConfig(std::string_view cfgData, std::string_view relicData, PaperConfig& out,
                     ConfigFault& fault);

}  // namespace games
