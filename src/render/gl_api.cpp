/*
 * Looks up every function into a local table and copies it to gl only when all were found, so a
 * failed load leaves gl as it was.
 */
#include "render/gl_api.h"

namespace render {

GlApi gl;

bool LoadGl(GlProcLookup lookup, std::string& missing) {
    GlApi loaded;
#define QB_GL_LOAD(type, name)                                \
    loaded.name = reinterpret_cast<type>(lookup("gl" #name)); \
    if (!loaded.name) {                                       \
        missing = "gl" #name;                                 \
        return false;                                         \
    }
    QB_GL_FUNCTIONS(QB_GL_LOAD)
#undef QB_GL_LOAD
    gl = loaded;
    return true;
}

}  // namespace render
