// Sandbox: the standard libraries as scripts have them. A game script needs none of the ways out of
// the Lua state, so they are taken away when a State is made:
//
//   loading   load, loadfile, dofile and require take Lua text only (a crafted precompiled chunk crashes
//             the runtime); string.dump is gone
//   require   finds what package.preload and the host's own searchers give: no package.path or cpath
//             search, no package.loadlib or package.searchpath, so nothing loads from the working
//             folder and no native library loads at all
//   files     io.open, io.lines, loadfile and dofile reach only files inside the file root (the game's
//             data root), judged after symbolic links are resolved; io.close (of a file) and io.type
//             stay, and the methods of open files; no io.popen, io.tmpfile, io.read, io.write,
//             io.input, io.output or standard streams
//   os        clock, date, difftime and time only
//   debug     traceback, and getinfo without the "f" option (which hands out any function on the
//             stack); nothing that reads or writes upvalues, locals, metatables, the registry or hooks
//
//   OpenSandboxedLibraries(L, root)   opens the standard libraries so restricted
//   IsInsideFolder(root, path)        the file rule above (an empty root holds nothing)
//   PushHostDebugLibrary(L)           the whole debug library, for chunks the host runs for itself (a
//                                     script reload rebinding upvalues); kept where scripts cannot reach
#pragma once

#include <lua.h>

#include <string>

namespace luabind {

void OpenSandboxedLibraries(lua_State* L, const std::string& fileRoot);

bool IsInsideFolder(const std::string& root, const std::string& path);

void PushHostDebugLibrary(lua_State* L);

}  // namespace luabind
