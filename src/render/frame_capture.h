// Which frames a run keeps as pictures, and where: every Nth frame into a folder, chosen frames into a
// folder, the last frame into a file. A frame nobody asked for is not drawn at all, so headless runs
// keep their speed.
//
//   FrameCapture::Wants(frame)          this frame is to be drawn and written
//   Write(frame, picture)                writes it where it was asked for ("frame-000120.png" in folders)
//   WriteLast(picture)                   the last frame's file, when one was asked for
//   WriteNamed(name, picture)            a picture the game asked for by name, into the chosen frames'
//                                        folder (the run's picture folder)
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/texture.h"

namespace render {

struct CaptureRequest {
    std::string lastFile;  // --screenshot FILE
    long long every = 0;   // --screenshot-every N DIR
    std::string everyFolder;
    std::set<long long> frames;  // --screenshot-at F1,F2,..
    std::string framesFolder;
};

class FrameCapture {
public:
    explicit FrameCapture(CaptureRequest request) : request_(std::move(request)) {}

    bool any() const { return wantsLast() || request_.every > 0 || !request_.frames.empty(); }
    bool wantsLast() const { return !request_.lastFile.empty(); }
    bool Wants(long long frame) const;
    // False, with an error line, when a file cannot be written.
    bool Write(long long frame, const engine::Texture2D& picture) const;
    bool WriteLast(const engine::Texture2D& picture) const;
    // `fileName` is a plain file name (engine::ScreenCapture checked it).
    bool WriteNamed(const std::string& fileName, const engine::Texture2D& picture) const;
    // The files written so far.
    const std::vector<std::string>& written() const { return written_; }

private:
    bool WriteFile(const std::string& path, const engine::Texture2D& picture) const;
    CaptureRequest request_;
    mutable std::vector<std::string> written_;
};

// "frame-000120.png"
std::string FrameFileName(long long frame);

}  // namespace render
