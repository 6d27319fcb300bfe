/*
 * Reads texture atlas text line by line into pages and regions. A line without a colon names a
 * page or a region, a line with one sets a value on whichever is open, and a blank line ends the
 * page. A region is gathered in region_ and joins the atlas only through CloseRegion, which checks
 * it when the next name, a blank line or the end of the text arrives. The first error is logged
 * and gives null, so callers never get a partly read atlas.
 */
#include "skeletal/atlas.h"

#include <charconv>

#include "engine/log.h"

namespace skeletal {
namespace {

// Stripping the carriage return lets text with Windows line ends parse the same way.
std::string_view Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "a, b, c" -> exactly `count` integers.
bool ReadInts(std::string_view value, int* out, int count) {
    for (int i = 0; i < count; ++i) {
        size_t comma = value.find(',');
        // A comma must follow each number except the last. For a count of 2, "1" fails on the
        // first pass and "1, 2, 3" on the second.
        if ((comma == std::string_view::npos) != (i == count - 1)) return false;
        std::string_view part = Trim(value.substr(0, comma));
        auto res = std::from_chars(part.data(), part.data() + part.size(), out[i]);
        // The number must fill the whole part, so "12px", an empty part and a value too large for
        // int are refused. Earlier outputs may be written by then; callers use them only on
        // success.
        if (res.ec != std::errc() || res.ptr != part.data() + part.size()) return false;
        if (comma != std::string_view::npos) value.remove_prefix(comma + 1);
    }
    return true;
}

class AtlasReader {
public:
    AtlasReader(const Material& material) : material_(material) {}

    // The line count and the open-region flag are not reset here, so a reader serves one text
    // only.
    std::shared_ptr<const Atlas> Read(std::string_view text) {
        atlas_ = std::make_shared<Atlas>();
        bool pageOpen = false;
        while (!text.empty()) {
            size_t nl = text.find('\n');
            std::string_view raw = text.substr(0, nl);
            // The last line may lack a newline; then the rest of the text is consumed and the loop
            // ends.
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
            ++line_;
            std::string_view line = Trim(raw);
            if (line.empty()) {
                // A blank line closes the page; the next name starts a new one.
                if (!CloseRegion()) return nullptr;
                pageOpen = false;
                continue;
            }
            size_t colon = line.find(':');
            // Any colon makes this a value line, so page and region names cannot contain one.
            if (colon == std::string_view::npos) {
                if (!CloseRegion()) return nullptr;
                if (!pageOpen) {
                    // The first name after a blank line, or at the start, is a page. Its size
                    // stays 0 by 0 unless a "size" line follows.
                    atlas_->pages.push_back({std::string(line), 0, 0, material_});
                    pageOpen = true;
                } else {
                    region_ = AtlasRegion{};
                    region_.name = std::string(line);
                    // The page is stored as a zero-based index, which stays valid when the pages
                    // vector grows.
                    region_.page = static_cast<int>(atlas_->pages.size()) - 1;
                    regionOpen_ = true;
                    hasSize_ = false;
                }
                continue;
            }
            if (!pageOpen) return Fail("a \"key: value\" line before any page name");
            if (!ReadPair(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)))) return nullptr;
        }
        // Text that ends without a blank line still has its last region open, and it would be lost
        // without this call.
        if (!CloseRegion()) return nullptr;
        if (atlas_->pages.empty()) return Fail("no page");
        return atlas_;
    }

private:
    bool ReadPair(std::string_view key, std::string_view value) {
        int v[4];
        // The same key can mean two things: "size" belongs to the page until the first region
        // name, and to the region after it.
        if (!regionOpen_) {
            // Page keys; only the size matters here (format, filter, repeat, pma are for the renderer).
            if (key != "size") return true;
            if (!ReadInts(value, v, 2) || v[0] < 0 || v[1] < 0) return Bad(key);
            atlas_->pages.back().width = v[0];
            atlas_->pages.back().height = v[1];
            return true;
        }
        AtlasRegion& r = region_;
        if (key == "xy") {
            if (!ReadInts(value, v, 2)) return Bad(key);
            r.x = v[0], r.y = v[1];
        } else if (key == "size") {
            if (!ReadInts(value, v, 2) || v[0] < 0 || v[1] < 0) return Bad(key);
            r.width = v[0], r.height = v[1];
            hasSize_ = true;
        } else if (key == "bounds") {
            if (!ReadInts(value, v, 4) || v[2] < 0 || v[3] < 0) return Bad(key);
            r.x = v[0], r.y = v[1], r.width = v[2], r.height = v[3];
            hasSize_ = true;
        } else if (key == "orig") {
            if (!ReadInts(value, v, 2)) return Bad(key);
            r.originalWidth = v[0], r.originalHeight = v[1];
        } else if (key == "offset") {
            if (!ReadInts(value, v, 2)) return Bad(key);
            r.offsetX = v[0], r.offsetY = v[1];
        } else if (key == "offsets") {
            if (!ReadInts(value, v, 4)) return Bad(key);
            // The four numbers are the offset and then the original size: "1, 2, 30, 40" gives
            // offset 1, 2 and original 30 by 40.
            r.offsetX = v[0], r.offsetY = v[1], r.originalWidth = v[2], r.originalHeight = v[3];
        } else if (key == "index") {
            if (!ReadInts(value, v, 1)) return Bad(key);
            r.index = v[0];
        } else if (key == "rotate") {
            // The word true stands for 90; a number is stored as it is, with no check of its
            // range.
            if (value == "true")
                r.rotate = 90;
            else if (value == "false")
                r.rotate = 0;
            else if (!ReadInts(value, v, 1))
                return Bad(key);
            else
                r.rotate = v[0];
        }
        // Other region keys (split, pad, custom values) do not concern the animation.
        return true;
    }

    bool CloseRegion() {
        // With no region open there is nothing to do, so Read can call this at every boundary.
        if (!regionOpen_) return true;
        regionOpen_ = false;
        // What counts is that a size was given, by "size" or "bounds"; a size of zero is accepted.
        if (!hasSize_) {
            Fail("region '" + region_.name + "' has no size");
            return false;
        }
        // Name and index together identify a region, so one name may recur with different indexes.
        for (const AtlasRegion& other : atlas_->regions)
            if (other.name == region_.name && other.index == region_.index) {
                Fail("region '" + region_.name + "' appears twice");
                return false;
            }
        // With no original size given, the packed size is used: a 30 by 40 region gets original 30
        // by 40.
        if (region_.originalWidth == 0 && region_.originalHeight == 0) {
            region_.originalWidth = region_.width;
            region_.originalHeight = region_.height;
        }
        atlas_->regions.push_back(std::move(region_));
        return true;
    }

    bool Bad(std::string_view key) {
        Fail("bad value for \"" + std::string(key) + "\"");
        return false;
    }

    // The null return lets Read fail in one statement. The line number is the one reached, so an
    // error found while closing a region points at the line that closed it.
    std::nullptr_t Fail(const std::string& why) {
        engine::Log::Error("[Skeletal] atlas text, line " + std::to_string(line_) + ": " + why);
        return nullptr;
    }

    Material material_;
    std::shared_ptr<Atlas> atlas_;
    AtlasRegion region_;
    bool regionOpen_ = false, hasSize_ = false;
    int line_ = 0;
};

}  // namespace

const AtlasRegion* Atlas::FindRegion(std::string_view name) const {
    // The index is ignored: among regions that share a name, the first in the text is returned.
    // The pointer refers into this atlas and must not outlive it.
    for (const AtlasRegion& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

std::shared_ptr<const Atlas> ParseAtlas(std::string_view text, const Material& material) {
    return AtlasReader(material).Read(text);
}

}  // namespace skeletal
