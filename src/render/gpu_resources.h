// What the passes of a frame share: pictures and meshes copied to the GPU, the quad batch, the glyphs.
#pragma once

#include "render/glyph_atlas.h"
#include "render/mesh_cache.h"
#include "render/quad_batch.h"
#include "render/texture_cache.h"

namespace render {

struct GpuResources {
    TextureCache textures;
    MeshCache meshes;
    QuadBatch batch;
    GlyphAtlas glyphs;
};

}  // namespace render
