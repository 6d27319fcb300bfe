/*
 * Turns a capture request into PNG files on disk. Each public writing method builds a path and
 * hands it to WriteFile, which encodes the picture, stores it and records the path in written_.
 * Wants and Write test a frame with the same two conditions, so these must change together.
 */
#include "render/frame_capture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/trace.h"

namespace render {

std::string FrameFileName(long long frame) {
    char name[48];
    std::snprintf(name, sizeof name, "frame-%06lld.png", frame);
    return name;
}

// With every = 50, frames 0, 50 and 100 match; checking every > 0 first keeps the modulo from
// dividing by zero.
bool FrameCapture::Wants(long long frame) const {
    return (request_.every > 0 && frame % request_.every == 0) || request_.frames.count(frame) > 0;
}

bool FrameCapture::Write(long long frame, const engine::Texture2D& picture) const {
    bool ok = true;
    if (request_.every > 0 && frame % request_.every == 0)
        ok &=
            WriteFile((std::filesystem::path(request_.everyFolder) / FrameFileName(frame)).string(), picture);
    // A frame that meets both conditions is written twice, and &= still tries this file after the
    // first one failed.
    if (request_.frames.count(frame))
        ok &= WriteFile((std::filesystem::path(request_.framesFolder) / FrameFileName(frame)).string(),
                        picture);
    return ok;
}

bool FrameCapture::WriteLast(const engine::Texture2D& picture) const {
    return !wantsLast() || WriteFile(request_.lastFile, picture);
}

bool FrameCapture::WriteNamed(const std::string& fileName, const engine::Texture2D& picture) const {
    return WriteFile((std::filesystem::path(request_.framesFolder) / fileName).string(), picture);
}

bool FrameCapture::WriteFile(const std::string& path, const engine::Texture2D& picture) const {
    engine::TraceSpan span("Screenshot");
    const std::filesystem::path file(path);
    std::error_code ec;
    // Passing ec keeps a folder failure from throwing; the stream below then fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::string png = picture.EncodeToPNG();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (png.empty() || !out.write(png.data(), static_cast<std::streamsize>(png.size())) || !out.flush()) {
        engine::Log::Error("Screenshot '" + path + "' cannot be written");
        return false;
    }
    written_.push_back(path);
    return true;
}

}  // namespace render
