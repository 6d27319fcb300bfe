/*
 * Reads the sheet's pieces and the winning fold order into one PaperConfig. Pieces are read first,
 * one by one, and their links are checked in a second pass once the whole list is known. The
 * winning order comes last because its numbers are looked up among those pieces. The first fault
 * ends the reading, and `out` is assigned only after both texts have passed.
 */
#include "games/paper_config.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace games {
namespace {

// A piece number: decimal digits only, from 1, fitting 32 bits.
bool ReadNumber(std::string_view text, int32_t& out) {
    // Nine digits at most means at most 999999999, which fits 32 bits, so from_chars cannot
    // overflow and its result needs no check. Leading zeros pass: "007" reads as 7.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out >= 1;
}

// Returns at least one part, and empty parts are kept: "3_5" gives "3" and "5", "3_" gives "3" and
// "", and an empty text gives one empty part, which ReadNumber then refuses. The parts are views,
// so the text passed in must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t cut = text.find('_', start);
        parts.push_back(
            text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) return parts;
        start = cut + 1;
    }
}

// A key that holds a text, or a number read as its text ("type": 1 and "type": "1" alike).
bool ReadText(const nlohmann::ordered_json& o, const char* key, std::string& out) {
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (it->is_string()) {
        out = it->get<std::string>();
        return true;
    }
    if (it->is_number_integer()) {
        out = std::to_string(it->get<int64_t>());
        return true;
    }
    // Fractions, booleans, null and nested values count as unreadable, just like a missing key.
    return false;
}

// Null when no piece has the number. The pointer leads into the vector, so it holds only while the
// vector is left unchanged.
const PaperPiece* Find(const std::vector<PaperPiece>& pieces, int32_t index) {
    for (const PaperPiece& p : pieces)
        if (p.index == index) return &p;
    return nullptr;
}

}  // namespace

bool ReadPaperConfig(std::string_view cfgData, std::string_view relicData, PaperConfig& out,
                     ConfigFault& fault) {
    nlohmann::ordered_json root;
    if (!ParseConfigText(cfgData, "cfgData", root, fault)) return false;
    if (!root.is_object() || root.empty()) {
        fault = {"cfgData", "not an object of pieces"};
        return false;
    }
    PaperConfig config;
    std::set<std::string> names;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string at = "cfgData[\"" + it.key() + "\"]";
        PaperPiece piece;
        if (!ReadNumber(it.key(), piece.index)) {
            fault = {at, "the key is not a piece number"};
            return false;
        }
        if (!it->is_object()) {
            fault = {at, "not an object"};
            return false;
        }
        std::string type;
        if (!ReadText(*it, "type", type) || (type != "1" && type != "2")) {
            fault = {at + ".type", "not 1 (a face) or 2 (a corner)"};
            return false;
        }
        piece.type = type == "1" ? 1 : 2;
        if (!ReadText(*it, "name", piece.name) || piece.name.empty()) {
            fault = {at + ".name", "missing"};
            return false;
        }
        if (!names.insert(piece.name).second) {
            fault = {at + ".name", "'" + piece.name + "' is another piece's node too"};
            return false;
        }
        if (!ReadText(*it, "attach", piece.attach)) {
            fault = {at + ".attach", "missing"};
            return false;
        }
        std::vector<std::string_view> attached = Split(piece.attach);
        // attached[0] exists because Split never returns an empty list. With a single number
        // subAttach keeps its 0, which can stand for "none" since ReadNumber accepts nothing below
        // 1.
        if (attached.size() > 2 || !ReadNumber(attached[0], piece.mainAttach) ||
            (attached.size() == 2 && !ReadNumber(attached[1], piece.subAttach))) {
            fault = {at + ".attach", "not one or two piece numbers joined by '_'"};
            return false;
        }
        // Only a face needs a hinge node; for a corner the key is not read and rotatePoint stays
        // empty.
        if (piece.type == 1 &&
            (!ReadText(*it, "rotatePoint", piece.rotatePoint) || piece.rotatePoint.empty())) {
            fault = {at + ".rotatePoint", "missing"};
            return false;
        }
        piece.config = *it;
        config.pieces.push_back(std::move(piece));
    }
    // A separate pass, because a piece may name one that comes later in the object: piece 1 with
    // "attach": "5" can be judged only after piece 5 has been read.
    for (const PaperPiece& piece : config.pieces) {
        for (int32_t other : {piece.mainAttach, piece.subAttach}) {
            if (other == 0) continue;
            const PaperPiece* found = Find(config.pieces, other);
            const std::string at = "cfgData[\"" + std::to_string(piece.index) + "\"].attach";
            if (!found) {
                fault = {at, "names piece " + std::to_string(other) + ", which does not exist"};
                return false;
            }
            // A face carries corners; a corner belongs to faces.
            if (found->type == piece.type) {
                fault = {at, "names piece " + std::to_string(other) +
                                 (piece.type == 1 ? ", a face" : ", a corner")};
                return false;
            }
        }
    }

    nlohmann::json relic;
    if (!ParseConfigText(relicData, "relicData", relic, fault)) return false;
    // find is called on an object only; for other kinds `win` becomes end() and the next test
    // reports the fault.
    auto win = relic.is_object() ? relic.find("winCondition") : relic.end();
    if (!relic.is_object() || win == relic.end() || !(win->is_string() || win->is_number_integer())) {
        fault = {"relicData.winCondition", "missing"};
        return false;
    }
    const std::string order =
        win->is_string() ? win->get<std::string>() : std::to_string(win->get<int64_t>());
    std::set<int32_t> seen;
    for (std::string_view part : Split(order)) {
        int32_t face = 0;
        // ReadNumber must succeed before Find runs, since it is what fills `face`.
        const PaperPiece* found = ReadNumber(part, face) ? Find(config.pieces, face) : nullptr;
        // The insert comes last, so only existing faces enter the set. "1_3_1" fails on its second
        // 1, and an order naming a corner fails on the type. Faces left out of the order are not
        // reported.
        if (!found || found->type != 1 || !seen.insert(face).second) {
            fault = {"relicData.winCondition", "'" + order + "' is not an order of the sheet's faces"};
            return false;
        }
        // Copies the part into a string of its own, as the view points into `order`, which ends
        // with this function.
        config.winOrder.emplace_back(part);
    }
    out = std::move(config);
    return true;
}

}  // namespace games
