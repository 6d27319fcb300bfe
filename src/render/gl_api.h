// The OpenGL 3.3 core entry points the renderer calls, loaded from whichever context is current.
//
//   gl                 the table; call as gl.Clear(GL_COLOR_BUFFER_BIT)
//   LoadGl(getProc)    fills it through the context's own lookup (OSMesaGetProcAddress,
//                      SDL_GL_GetProcAddress); false, naming the first missing function, when one is absent
//
// A loader of our own rather than a dispatch library: the off-screen Mesa context is neither GLX nor
// EGL, and a dispatch library that only knows those two finds no current context behind it.
#pragma once

#include <GL/glcorearb.h>

#include <string>

// The header declares OpenGL 1.1's functions without pointer types.
typedef void(APIENTRYP PFNGLGENTEXTURESPROC)(GLsizei n, GLuint* textures);
// n counts the names in the array, so a single texture goes as 1 and its address. GL skips the
// name 0, so deleting a texture that was never created has no effect.
typedef void(APIENTRYP PFNGLDELETETEXTURESPROC)(GLsizei n, const GLuint* textures);
// Acts on the active texture unit, and later TexImage2D, TexSubImage2D and TexParameteri calls
// reach whichever texture is bound there. Binding therefore comes before an upload or a parameter
// change.
typedef void(APIENTRYP PFNGLBINDTEXTUREPROC)(GLenum target, GLuint texture);
// Replaces a rectangle inside storage that TexImage2D has already allocated; one that reaches
// outside it raises a GL error. Rows in client memory are taken to start at multiples of
// GL_UNPACK_ALIGNMENT bytes, 4 by default, so 5-byte rows would be read 8 bytes apart unless the
// alignment is set to 1 first.
typedef void(APIENTRYP PFNGLTEXSUBIMAGE2DPROC)(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                               GLsizei width, GLsizei height, GLenum format, GLenum type,
                                               const void* pixels);
// first and count are in vertices, not triangles: with GL_TRIANGLES, two triangles need a count of
// 6. The core profile needs a vertex array object bound for this.
typedef void(APIENTRYP PFNGLDRAWARRAYSPROC)(GLenum mode, GLint first, GLsizei count);
// In the core profile indices is a byte offset into the bound element buffer, despite its pointer
// type. Starting at the seventh GL_UNSIGNED_SHORT index means passing 12 cast to a pointer.
typedef void(APIENTRYP PFNGLDRAWELEMENTSPROC)(GLenum mode, GLsizei count, GLenum type, const void* indices);

namespace render {

// The one list behind both the table and its loader: X receives a pointer type and a name without
// the gl prefix. X(PFNGLCLEARPROC, Clear) becomes the member Clear in GlApi and a lookup of
// "glClear" in LoadGl, so a new function needs just one line here. The loader casts whatever it
// finds to the given type, so a type that does not fit the name still compiles. Each line except
// the last needs its trailing backslash.
#define QB_GL_FUNCTIONS(X)                                       \
    X(PFNGLGETSTRINGPROC, GetString)                             \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                         \
    X(PFNGLGETERRORPROC, GetError)                               \
    X(PFNGLVIEWPORTPROC, Viewport)                               \
    X(PFNGLSCISSORPROC, Scissor)                                 \
    X(PFNGLENABLEPROC, Enable)                                   \
    X(PFNGLDISABLEPROC, Disable)                                 \
    X(PFNGLCLEARCOLORPROC, ClearColor)                           \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                           \
    X(PFNGLCLEARPROC, Clear)                                     \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                             \
    X(PFNGLCOLORMASKPROC, ColorMask)                             \
    X(PFNGLCULLFACEPROC, CullFace)                               \
    X(PFNGLFRONTFACEPROC, FrontFace)                             \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
    X(PFNGLREADPIXELSPROC, ReadPixels)                           \
    X(PFNGLFINISHPROC, Finish)                                   \
    X(PFNGLGENTEXTURESPROC, GenTextures)                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                     \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)           \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                             \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)               \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)       \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)               \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)         \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)         \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                 \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                           \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)

// Holds nothing but function pointers, so LoadGl can publish a whole table by plain assignment.
// Members are null until then, and calling through one before a successful load is undefined.
struct GlApi {
// Turns each list entry into a pointer member that starts as null.
#define QB_GL_MEMBER(type, name) type name = nullptr;
    QB_GL_FUNCTIONS(QB_GL_MEMBER)
#undef QB_GL_MEMBER
};

// Shared by the whole renderer. Calls through it act on the context current on the calling thread,
// so that context must be one the pointers are valid for.
extern GlApi gl;

using GlProcLookup = void* (*)(const char* name);
// lookup gets full names such as "glClear" and signals an absent function with null. It has to
// resolve the old OpenGL 1.1 names as well as the newer ones, since all go through it. missing is
// written only on failure.
bool LoadGl(GlProcLookup lookup, std::string& missing);

}  // namespace render
