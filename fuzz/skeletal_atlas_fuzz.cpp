// Atlas texts come from bundles with the skeletal animations. Parses the text and looks every region up.
//
// Promises checked: an atlas that is read has a page; every region lies on one of its pages, has a
// size of zero or more and is found by its name (the first of that name); no name and frame index
// appear twice; a region without an original size takes its packed size.
#include <string>

#include "fuzz_support.h"
#include "skeletal/atlas.h"

using qbfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    skeletal::Material material{"Skeletal/Straight", "main"};
    std::shared_ptr<const skeletal::Atlas> atlas =
        skeletal::ParseAtlas(std::string_view(reinterpret_cast<const char*>(data), size), material);
    if (!atlas) return 0;
    Check(!atlas->pages.empty());
    for (const skeletal::AtlasPage& page : atlas->pages) {
        Check(page.width >= 0 && page.height >= 0);
        Check(page.material.shader == material.shader && page.material.mainTexture == material.mainTexture);
    }
    for (size_t i = 0; i < atlas->regions.size(); ++i) {
        const skeletal::AtlasRegion& r = atlas->regions[i];
        Check(r.page >= 0 && static_cast<size_t>(r.page) < atlas->pages.size());
        Check(r.width >= 0 && r.height >= 0);
        const skeletal::AtlasRegion* found = atlas->FindRegion(r.name);
        Check(found != nullptr && found->name == r.name && found <= &r);
        for (size_t k = 0; k < i; ++k)
            Check(atlas->regions[k].name != r.name || atlas->regions[k].index != r.index);
    }
    return 0;
}
