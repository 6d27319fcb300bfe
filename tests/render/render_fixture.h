// What the renderer's tests share: one off-screen context and renderer for the whole binary, frames
// drawn from a test world, and questions about the pixels of a picture.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/math.h"
#include "engine/texture.h"
#include "engine/world.h"

namespace rendertest {

// Draws the world's frame; fails the test (and returns null) when no off-screen context can be made.
std::shared_ptr<engine::Texture2D> Draw(engine::World& world);

// Every channel within `tolerance` of the wanted colour.
bool Near(engine::Color32 c, engine::Color32 want, int tolerance = 10);
// Pixels of the rectangle (pixels, y down, clipped to the picture) that pass the test.
int Count(const engine::Texture2D& picture, engine::Rect rect,
          const std::function<bool(engine::Color32)>& pass);
int CountNear(const engine::Texture2D& picture, engine::Rect rect, engine::Color32 want, int tolerance = 10);
// The part (0..1) of the rectangle's pixels near the wanted colour.
float Share(const engine::Texture2D& picture, engine::Rect rect, engine::Color32 want, int tolerance = 10);
// The pixel at a point given with y upwards (the engine's screen), as a camera sees it.
engine::Color32 AtScreen(const engine::Texture2D& picture, int x, int y);
// The smallest rectangle holding every pixel that passes (within `area` when given); empty when none does.
engine::Rect Bounds(const engine::Texture2D& picture, const std::function<bool(engine::Color32)>& pass,
                    engine::Rect area = {0, 0, 1e9f, 1e9f});

}  // namespace rendertest
