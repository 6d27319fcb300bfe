// ScreenCapture: a picture of the frame being made, asked for by the game itself (the scripts keep
// pictures of their key moments). The request names a file; whatever shows the world's frames — the
// executable's frame output — takes the requests once the frame is done, draws that frame and writes
// each as PNG into its picture folder. With nothing showing frames the requests are dropped.
//
//   ScreenCapture::CaptureScreenshot(name)   asks for this frame; false with an error line for a name
//                                            that is not a plain file name ("cards.png"; ".png" added)
//   ScreenCaptureRequests                    the current world's pending names; Take() empties them
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/world.h"

namespace engine {

class ScreenCaptureRequests : public WorldService {
public:
    explicit ScreenCaptureRequests(World&) {}
    void Add(std::string fileName) { pending_.push_back(std::move(fileName)); }
    std::vector<std::string> Take() { return std::exchange(pending_, {}); }
    bool empty() const { return pending_.empty(); }

private:
    std::vector<std::string> pending_;
};

struct ScreenCapture {
    static bool CaptureScreenshot(std::string_view fileName);
    // The name as it will be written ("cards" → "cards.png"), or empty when it may not name a file in the
    // picture folder: empty, a path (a separator, ".."), a hidden name, a control character, too long.
    static std::string PictureFileName(std::string_view fileName);
};

}  // namespace engine
