// A paper sheet's configuration and its winning order come from the scripts (a level from the
// backend). The first line is the relic text with "winCondition", the rest the sheet. Reads them as
// the Paper game does before it touches a piece.
//
// Promises checked: a taken sheet numbers its pieces from 1 once each, names every node once, gives
// every face a hinge, attaches faces only to corners and corners only to faces, all of them in the
// sheet; the winning order names faces of the sheet, once each; a refusal names cfgData or relicData.
#include <set>
#include <string>

#include "fuzz_support.h"
#include "games/paper_config.h"

using qbfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qbfuzz::FuzzReader in(data, size);
    const std::string relic(in.Line());
    games::PaperConfig config;
    games::ConfigFault fault;
    if (!games::ReadPaperConfig(in.Rest(), relic, config, fault)) {
        Check((fault.key.rfind("cfgData", 0) == 0 || fault.key.rfind("relicData", 0) == 0) &&
              !fault.what.empty());
        return 0;
    }
    std::set<int32_t> numbers;
    std::set<std::string> names;
    auto typeOf = [&](int32_t index) {
        for (const games::PaperPiece& p : config.pieces)
            if (p.index == index) return p.type;
        return 0;
    };
    for (const games::PaperPiece& p : config.pieces) {
        Check(p.index >= 1 && numbers.insert(p.index).second);
        Check(!p.name.empty() && names.insert(p.name).second);
        Check(p.type == 1 || p.type == 2);
        Check(p.type == 2 || !p.rotatePoint.empty());
        for (int32_t other : {p.mainAttach, p.subAttach})
            if (other != 0) Check(typeOf(other) == 3 - p.type);
        Check(p.mainAttach != 0);
    }
    std::set<std::string> order;
    Check(!config.winOrder.empty());
    for (const std::string& face : config.winOrder) {
        Check(typeOf(std::stoi(face)) == 1);
        Check(order.insert(face).second);
    }
    return 0;
}
