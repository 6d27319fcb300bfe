// A small atlas and skeleton shared by the skeletal tests.
#pragma once

namespace skeletal_fixture {

inline constexpr const char* kAtlas = R"(
hero.png
size: 256,128
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 2, 2
  size: 64, 100
  orig: 70, 104
  offset: 3, 2
  index: -1
arm
  rotate: true
  xy: 70, 2
  size: 20, 50
)";

// Root "root" with child "arm"; slot "body" shows the region "body". Durations: idle 1.0, jump 0.5,
// blink 0.5 (its attachment goes at 0.5), cheer 1.25 (keys of sections not applied still count).
inline constexpr const char* kSkeleton = R"({
  "skeleton": {"width": 70, "height": 104},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "length": 20}
  ],
  "slots": [{"name": "body", "bone": "root", "attachment": "body", "color": "ffffffff"},
            {"name": "hand", "bone": "arm", "attachment": "arm"}],
  "skins": {"default": {"body": {"body": {"x": 1, "y": 2}}, "hand": {"arm": {"type": "mesh", "path": "arm"}}}},
  "animations": {
    "idle": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1.0, "angle": 90}]}}},
    "jump": {"bones": {"root": {"translate": [{"time": 0}, {"time": 0.5, "y": 40}]}}},
    "blink": {"slots": {"body": {"attachment": [{"time": 0, "name": "body"}, {"time": 0.5, "name": null}]}}},
    "cheer": {"bones": {"arm": {"shear": [{"time": 1.25, "x": 3}]}}, "events": [{"time": 0.75, "name": "yay"}]}
  }
})";

}  // namespace skeletal_fixture
