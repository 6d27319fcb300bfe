/*
 * Builds an OSMesa context in steps that depend on one another: the context is made, then made
 * current, and then the GL entry points are looked up through Mesa. A failure at any step fills
 * the error and returns null, and the half-built object is released on the way out. The private
 * state holds the context together with the memory Mesa draws into, so the two live equally long.
 */
#include "render/offscreen_context.h"

#include <GL/osmesa.h>

#include <vector>

#include "render/gl_api.h"

namespace render {
namespace {

// The renderer draws into framebuffers of its own; the context's buffer only has to exist.
constexpr int kBufferSize = 4;

void* Lookup(const char* name) {
    return reinterpret_cast<void*>(OSMesaGetProcAddress(name));
}

}  // namespace

struct OffscreenContext::State {
    OSMesaContext context = nullptr;
    // 4 x 4 pixels of four bytes, 64 in all. Mesa keeps the pointer given in MakeCurrent, so the
    // vector must not be resized afterwards.
    std::vector<unsigned char> buffer = std::vector<unsigned char>(kBufferSize * kBufferSize * 4);
};

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error) {
    // Name and value pairs, closed by a single zero.
    const int attributes[] = {OSMESA_FORMAT,
                              OSMESA_RGBA,
                              OSMESA_DEPTH_BITS,
                              24,
                              OSMESA_PROFILE,
                              OSMESA_CORE_PROFILE,
                              OSMESA_CONTEXT_MAJOR_VERSION,
                              3,
                              OSMESA_CONTEXT_MINOR_VERSION,
                              3,
                              0};
    std::unique_ptr<OffscreenContext> made(new OffscreenContext());
    made->state_ = std::make_unique<State>();
    made->state_->context = OSMesaCreateContextAttribs(attributes, nullptr);
    if (!made->state_->context) {
        error = "Mesa could not make an OpenGL 3.3 core context";
        return nullptr;
    }
    if (!made->MakeCurrent()) {
        error = "Mesa could not make its context current";
        return nullptr;
    }
    std::string missing;
    if (!LoadGl(&Lookup, missing)) {
        error = "Mesa's OpenGL lacks " + missing;
        return nullptr;
    }
    return made;
}

OffscreenContext::~OffscreenContext() {
    // This body runs before state_ is released, so the context goes before its buffer. The context
    // is null when creation failed.
    if (state_ && state_->context) OSMesaDestroyContext(state_->context);
}

bool OffscreenContext::MakeCurrent() {
    return OSMesaMakeCurrent(state_->context, state_->buffer.data(), GL_UNSIGNED_BYTE, kBufferSize,
                             kBufferSize);
}

}  // namespace render
