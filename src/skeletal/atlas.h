// Texture atlases: the pages of packed images a skeleton's attachments are cut from.
//
//   Material      what draws a page: a shader name, the main texture's name and the texture itself
//   AtlasPage     one packed image: its file name, its size, its material
//   AtlasRegion   one named rectangle on a page
//   Atlas         pages and regions; FindRegion(name)
//   ParseAtlas    reads the atlas text (README: "Atlas text"); null with an error line when malformed
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/texture.h"

namespace skeletal {

struct Material {
    std::string shader;
    std::string mainTexture;
    std::shared_ptr<const engine::Texture2D> texture;  // what a renderer cuts the regions from; may be null
};

struct AtlasPage {
    std::string name;           // the image file named by the atlas text
    int width = 0, height = 0;  // 0 when the text gives no size
    Material material;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;    // on the page, unrotated size
    int rotate = 0;                             // degrees the region is turned on the page
    int originalWidth = 0, originalHeight = 0;  // before whitespace was stripped
    int offsetX = 0, offsetY = 0;
    int index = -1;  // frame number of an image sequence, -1 for none
};

class Atlas {
public:
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;

    // The first region with this name, or null.
    const AtlasRegion* FindRegion(std::string_view name) const;
};

// Every page gets `material` (the game draws an atlas with one material).
std::shared_ptr<const Atlas> ParseAtlas(std::string_view text, const Material& material);

}  // namespace skeletal
