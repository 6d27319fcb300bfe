// The off-screen context: Mesa's software OpenGL 3.3 core profile, drawing into memory. Headless runs
// and screenshots use it; no display is needed.
#pragma once

#include <memory>
#include <string>

namespace render {

class OffscreenContext {
public:
    // Null, with `error` set, when Mesa cannot make a 3.3 core context or the entry points are missing.
    static std::unique_ptr<OffscreenContext> Create(std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool MakeCurrent();

private:
    OffscreenContext() = default;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace render
