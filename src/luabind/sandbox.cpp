#include "luabind/sandbox.h"

#include <lauxlib.h>
#include <lualib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace luabind {

namespace {

// Every wrapper holds the library's own function as upvalue 1 (the file wrappers the root as upvalue 2)
// and runs its C code directly in the wrapper's own frame: the original never sits on the stack where
// debug.getinfo could see it, and it runs on exactly the arguments the wrapper checked.
int CallOriginal(lua_State* L) {
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

std::string RootOf(lua_State* L) {
    size_t size = 0;
    const char* root = lua_tolstring(L, lua_upvalueindex(2), &size);
    return std::string(root, size);
}

// Sets the mode argument at `index` to "t"; arguments after it that were absent stay absent (load and
// loadfile tell an absent environment from a nil one).
void ForceTextMode(lua_State* L, int index) {
    if (lua_gettop(L) < index) lua_settop(L, index);
    lua_pushliteral(L, "t");
    lua_replace(L, index);
}

// The failure results of io.open (fail, message, error number); loadfile returns the first two.
int PushOutside(lua_State* L, const char* path, bool withErrorNumber) {
    luaL_pushfail(L);
    lua_pushfstring(L, "%s: scripts open files inside the data folder only", path);
    if (!withErrorNumber) return 2;
    lua_pushinteger(L, EACCES);
    return 3;
}

// load(chunk [, name [, mode [, env]]])
int LoadTextOnly(lua_State* L) {
    ForceTextMode(L, 3);
    return CallOriginal(L);
}

// loadfile(name [, mode [, env]]): a file inside the root; never the standard input.
int LoadFileInsideRoot(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    if (!IsInsideFolder(RootOf(L), path)) return PushOutside(L, path, false);
    ForceTextMode(L, 2);
    return CallOriginal(L);
}

// dofile(name): as loadfile, raising on failure.
int DoFileInsideRoot(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    if (!IsInsideFolder(RootOf(L), path))
        return luaL_error(L, "cannot open %s: scripts open files inside the data folder only", path);
    lua_settop(L, 1);
    if (luaL_loadfilex(L, path, "t") != LUA_OK) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// io.open(name [, mode])
int OpenInsideRoot(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    if (!IsInsideFolder(RootOf(L), path)) return PushOutside(L, path, true);
    return CallOriginal(L);
}

// io.lines(name, ...): a named file only (without one it would read the standard input).
int LinesInsideRoot(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    if (!IsInsideFolder(RootOf(L), path))
        return luaL_error(L, "%s: scripts open files inside the data folder only", path);
    return CallOriginal(L);
}

// io.close(file): without a file it would close the standard output.
int CloseFileOnly(lua_State* L) {
    luaL_checkany(L, 1);
    return CallOriginal(L);
}

// debug.getinfo([thread,] f [, what]) without "f" in what.
int GetInfoWithoutFunctions(lua_State* L) {
    int whatIndex = lua_type(L, 1) == LUA_TTHREAD ? 3 : 2;
    std::string what = luaL_optstring(L, whatIndex, "lnSrtu");
    what.erase(std::remove(what.begin(), what.end(), 'f'), what.end());
    if (lua_gettop(L) < whatIndex) lua_settop(L, whatIndex);
    lua_pushlstring(L, what.data(), what.size());
    lua_replace(L, whatIndex);
    return CallOriginal(L);
}

// table[name] = the wrapper over the function that was there.
void Wrap(lua_State* L, int table, const char* name, lua_CFunction wrapper,
          const std::string* root = nullptr) {
    lua_getfield(L, table, name);
    if (root) lua_pushlstring(L, root->data(), root->size());
    lua_pushcclosure(L, wrapper, root ? 2 : 1);
    lua_setfield(L, table, name);
}

// Clears every field of the global table `name` that `keep` does not list.
void KeepOnly(lua_State* L, const char* name, std::initializer_list<std::string_view> keep) {
    lua_getglobal(L, name);
    std::vector<std::string> drop;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        lua_pop(L, 1);
        if (lua_type(L, -1) != LUA_TSTRING) continue;
        std::string_view key = lua_tostring(L, -1);
        if (std::find(keep.begin(), keep.end(), key) == keep.end()) drop.emplace_back(key);
    }
    for (const std::string& key : drop) {
        lua_pushnil(L);
        lua_setfield(L, -2, key.c_str());
    }
    lua_pop(L, 1);
}

void RestrictLoading(lua_State* L, const std::string& root) {
    lua_pushglobaltable(L);
    int globals = lua_gettop(L);
    Wrap(L, globals, "load", LoadTextOnly);
    Wrap(L, globals, "loadfile", LoadFileInsideRoot, &root);
    Wrap(L, globals, "dofile", DoFileInsideRoot, &root);
    lua_pop(L, 1);

    lua_getglobal(L, "string");
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    lua_pop(L, 1);

    lua_getglobal(L, "package");
    for (const char* field : {"loadlib", "searchpath"}) {
        lua_pushnil(L);
        lua_setfield(L, -2, field);
    }
    for (const char* field : {"path", "cpath"}) {
        lua_pushliteral(L, "");
        lua_setfield(L, -2, field);
    }
    lua_createtable(L, 2, 0);  // preload only; the host adds its own searchers after it
    lua_getfield(L, -2, "searchers");
    lua_rawgeti(L, -1, 1);
    lua_rawseti(L, -3, 1);
    lua_pop(L, 1);
    lua_setfield(L, -2, "searchers");
    lua_pop(L, 1);
}

void RestrictFiles(lua_State* L, const std::string& root) {
    KeepOnly(L, "io", {"open", "lines", "close", "type"});
    lua_getglobal(L, "io");
    int io = lua_gettop(L);
    Wrap(L, io, "open", OpenInsideRoot, &root);
    Wrap(L, io, "lines", LinesInsideRoot, &root);
    Wrap(L, io, "close", CloseFileOnly);
    lua_pop(L, 1);
    KeepOnly(L, "os", {"clock", "date", "difftime", "time"});
}

// The registry key of the debug library as Lua made it, for host code.
const char kHostDebugKey = 0;

void RestrictDebug(lua_State* L) {
    lua_getglobal(L, "debug");
    lua_newtable(L);
    lua_pushnil(L);
    while (lua_next(L, -3)) {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -4);
    }
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kHostDebugKey);
    lua_pop(L, 1);
    KeepOnly(L, "debug", {"traceback", "getinfo"});
    lua_getglobal(L, "debug");
    Wrap(L, lua_gettop(L), "getinfo", GetInfoWithoutFunctions);
    lua_pop(L, 1);
}

}  // namespace

bool IsInsideFolder(const std::string& root, const std::string& path) {
    namespace fs = std::filesystem;
    if (root.empty() || path.empty()) return false;
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(fs::absolute(root, ec), ec);
    if (ec) return false;
    fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return false;
    // Compared part by part, so /data is not inside /dat; a trailing separator adds an empty part.
    auto parts = [](const fs::path& p) {
        std::vector<fs::path> out;
        for (const fs::path& part : p)
            if (!part.empty()) out.push_back(part);
        return out;
    };
    std::vector<fs::path> folderParts = parts(folder);
    std::vector<fs::path> targetParts = parts(target);
    return targetParts.size() >= folderParts.size() &&
           std::equal(folderParts.begin(), folderParts.end(), targetParts.begin());
}

void PushHostDebugLibrary(lua_State* L) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kHostDebugKey) != LUA_TTABLE) {
        lua_pop(L, 1);
        luaL_requiref(L, LUA_DBLIBNAME, luaopen_debug, 0);  // a state made without the sandbox
    }
}

void OpenSandboxedLibraries(lua_State* L, const std::string& fileRoot) {
    luaL_openlibs(L);
    RestrictLoading(L, fileRoot);
    RestrictFiles(L, fileRoot);
    RestrictDebug(L);
}

}  // namespace luabind
