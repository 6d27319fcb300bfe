// What scripts can reach of the standard libraries: every known way out of the state is closed, files
// open inside the file root only, and what a game needs still works.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lua_fixture.h"

namespace {

namespace fs = std::filesystem;

// The state under test needs a file root, so this fixture builds its own state and its own ErrorOf
// and Eval on top of it. GoogleTest constructs a new fixture for each test, so folders, log and
// globals do not carry over from one test to the next.
class SandboxTest : public ::testing::Test {
protected:
    SandboxTest() : lua(Options(root.path())) {}

    // Static because it runs in the constructor's initialiser list, while the object is still
    // being built. Only the file root differs from the default options.
    static luabind::StateOptions Options(const std::string& fileRoot) {
        luabind::StateOptions options;
        options.fileRoot = fileRoot;
        return options;
    }

    // The chunk's error, or "" when it ran.
    std::string ErrorOf(const std::string& code) {
        // The last number is how many results the chunk leaves: 0 here, so there is nothing to pop
        // on success. A failure comes back as text instead of failing the test, which lets callers
        // match on it.
        luabind::CallError error;
        if (luabind::RunText(lua.L(), code, "=test", 0, 0, &error)) return "";
        return error.message;
    }
    // The text goes behind "return ", so it must be one expression; anything with statements has
    // to be wrapped in a function that is called at once. A chunk that raises is recorded as a
    // test failure. A result that does not convert gives only nullopt, which compares unequal to a
    // plain expected value.
    template <class T>
    std::optional<T> Eval(const std::string& expression) {
        luabind::CallError error;
        if (!luabind::RunText(lua.L(), "return " + expression, "=test", 0, 1, &error)) {
            ADD_FAILURE() << expression << ": " << error.message;
            return std::nullopt;
        }
        T out{};
        // The value is read into out before the pop, and the pop comes before ok is tested, so
        // both outcomes leave the stack as it was.
        bool ok = luabind::Converter<T>::To(lua.L(), -1, out);
        lua_pop(lua.L(), 1);
        if (!ok) return std::nullopt;
        return out;
    }
    // The length is passed along, so text with zero bytes, such as the binary chunk below, arrives
    // whole. Paths handed over as globals need no quoting inside Lua source.
    void Set(const char* name, const std::string& text) {
        lua_pushlstring(lua.L(), text.data(), text.size());
        lua_setglobal(lua.L(), name);
    }

    qbtest::TempDir root;   // the data root scripts may use
    qbtest::TempDir other;  // a folder outside it
    qbtest::LogCapture log;
    // Must stay below root: members are built in declaration order, and the constructor reads
    // root.path() to build the state. Being last, it is also destroyed first, while both folders
    // and the log still exist.
    luabind::State lua;
};

TEST_F(SandboxTest, TheWaysOutOfTheStateAreGone) {
    struct Case {
        const char* what;
        const char* expression;  // true when the way is closed
    };
    // The tables debug, os, io and package must themselves remain, since indexing nil would raise
    // and fail the row. ('').dump goes through the metatable of strings, a second route to the
    // same function. Standard Lua has four searchers; the one left serves package.preload, as the
    // require test shows.
    const Case cases[] = {
        {"the original load through load's upvalue", "debug.getupvalue == nil and debug.setupvalue == nil"},
        {"upvalues joined or named", "debug.upvalueid == nil and debug.upvaluejoin == nil"},
        {"locals of other frames (the C temporaries of load)",
         "debug.getlocal == nil and debug.setlocal == nil"},
        {"the registry", "debug.getregistry == nil"},
        {"metatables of userdata", "debug.getmetatable == nil and debug.setmetatable == nil"},
        {"the watchdog's hook", "debug.sethook == nil and debug.gethook == nil"},
        {"user values", "debug.getuservalue == nil and debug.setuservalue == nil"},
        {"an interactive prompt", "debug.debug == nil"},
        {"binary chunks from functions", "string.dump == nil and ('').dump == nil"},
        {"commands", "os.execute == nil and io.popen == nil"},
        {"ending the process", "os.exit == nil"},
        {"files by name outside io.open", "os.remove == nil and os.rename == nil and os.tmpname == nil"},
        {"the environment and the locale", "os.getenv == nil and os.setlocale == nil"},
        {"standard streams and temporary files",
         "io.stdin == nil and io.stdout == nil and io.stderr == nil and io.tmpfile == nil"},
        {"the default input and output",
         "io.read == nil and io.write == nil and io.input == nil and io.output == nil"},
        {"native libraries", "package.loadlib == nil and package.cpath == '' and package.searchpath == nil"},
        {"modules from the working folder", "package.path == '' and #package.searchers == 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval<bool>(c.expression), true) << c.what;
}

// Without a selection string getinfo normally fills in func as well, so both forms are tried. In
// the load case, level 1 is the reader and the higher levels are its callers. The reader returns
// nil at once, which load takes as the end of an empty chunk, so the only error that chunk should
// be able to give is its own assert.
TEST_F(SandboxTest, NoFunctionOnTheStackCanBeTakenFromIt) {
    EXPECT_EQ(Eval<bool>("debug.getinfo(1).func == nil and debug.getinfo(1, 'f').func == nil"), true);
    // The reader of load runs inside load: the frame above it is the library's load, which must not leak.
    ASSERT_EQ(ErrorOf(R"(
        local leaked
        load(function()
            for level = 1, 4 do
                local info = debug.getinfo(level, "fS")
                if info and info.func then leaked = info.func end
            end
            return nil
        end)
        assert(leaked == nil, "a function leaked")
    )"),
              "");
    // What error handlers use still works.
    EXPECT_EQ(Eval<bool>("debug.getinfo(1, 'Sl').currentline == 1"), true);
    EXPECT_NE(Eval<std::string>("debug.traceback('here')")->find("stack traceback"), std::string::npos);
}

TEST_F(SandboxTest, OnlyLuaTextLoads) {
    // Lua recognises a binary chunk by how it starts, before reading the body, so the signature
    // plus filler is enough. The refusal therefore comes from the mode and not from a malformed
    // body.
    const std::string binary = std::string(LUA_SIGNATURE) + std::string(32, '\0');
    Set("binary", binary);
    // The script asks for mode 'b', yet the message names 't': the mode it passes does not widen
    // what is accepted. load returns nil and a message, and select(2, ...) picks the message.
    EXPECT_EQ(Eval<std::string>("select(2, load(binary, 'b', 'b'))"),
              "attempt to load a binary chunk (mode is 't')");
    EXPECT_EQ(Eval<int>("load('return 5')()"), 5);
    EXPECT_EQ(Eval<bool>("load('return print')() == print"), true)
        << "a chunk without an environment sees the globals";
    // The counterpart of the case above: an environment that is given must be used, so x is found
    // in the table and gives 7.
    EXPECT_EQ(Eval<int>("load('return x', 'c', 't', {x = 7})()"), 7);

    // The file lies inside the root, so its path is acceptable and only its content can be
    // refused. loadfile returns the message while dofile raises it, hence the two ways of reading
    // it.
    std::string dumped = root / "dumped.lua";
    std::ofstream(dumped, std::ios::binary) << binary;
    Set("dumped", dumped);
    EXPECT_NE(Eval<std::string>("select(2, loadfile(dumped))")->find("binary chunk"), std::string::npos);
    EXPECT_NE(ErrorOf("dofile(dumped)").find("binary chunk"), std::string::npos);
}

TEST_F(SandboxTest, RequireFindsNoFilesAndNoNativeModules) {
    // A Main.lua in the working folder, and a path that names it: require looks at neither.
    fs::path previous = fs::current_path();
    // The working folder belongs to the whole process, so it is put back right after the call and
    // before the expectations.
    fs::current_path(other.path());
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before require could look for it.
    std::ofstream(other / "Main.lua") << "ranFromTheWorkingFolder = true";
    std::string error = ErrorOf("package.path = './?.lua'; require 'Main'");
    fs::current_path(previous);
    EXPECT_NE(error.find("module 'Main' not found"), std::string::npos) << error;
    // The global would exist only if Main.lua had run, which the error text alone does not rule
    // out.
    EXPECT_EQ(Eval<bool>("ranFromTheWorkingFolder == nil"), true);

    // A C module on a path of its own: there is no searcher for it.
    Set("cpath", other / "?.so");
    std::ofstream(other / "native.so") << "not really a library";
    // A searcher for C modules would find native.so and report that loading it failed. "Not found"
    // shows that the file was not even tried.
    EXPECT_NE(ErrorOf("package.cpath = cpath; require 'native'").find("module 'native' not found"),
              std::string::npos);
    // Preloaded modules still work, as do the libraries.
    EXPECT_EQ(
        Eval<int>("(function() package.preload.mine = function() return 3 end; return require 'mine' end)()"),
        3);
    EXPECT_EQ(Eval<bool>("require 'string' == string"), true);
}

TEST_F(SandboxTest, FilesOpenInsideTheDataRootOnly) {
    fs::create_directories(root / "saves");
    std::ofstream(other / "secret.txt") << "secret";
    // The text of a path through this link begins with the root, so comparing prefixes would
    // accept it; the link has to be resolved first.
    fs::create_symlink(other.path(), root / "link");  // a link inside that leads out
    Set("root", root.path());
    Set("outside", other / "secret.txt");
    Set("relative", "secret.txt");  // relative to the working folder, which is not in the root

    // Inside: written, read back, listed by lines.
    ASSERT_EQ(ErrorOf(R"(
        local f = assert(io.open(root .. "/saves/slot1.txt", "w"))
        f:write("level 3\nscore 40\n")
        f:close()
        local lines = {}
        for line in io.lines(root .. "/saves/slot1.txt") do lines[#lines + 1] = line end
        assert(#lines == 2 and lines[2] == "score 40")
        assert(io.type(io.open(root .. "/saves/../saves/slot1.txt")) == "file")
    )"),
              "");
    EXPECT_TRUE(fs::exists(root / "saves/slot1.txt"));

    struct Case {
        const char* what;
        const char* path;  // a Lua expression
    };
    // These expressions are pasted into Lua code, where root, outside and relative are the globals
    // set above. The match keeps the last two parts of the outside path: with /tmp/a as root and
    // /tmp/b/secret.txt outside, the result is /tmp/a/../b/secret.txt, which names the real file.
    const Case outside[] = {
        {"an absolute path outside", "outside"},
        {"a path that climbs out", "root .. '/../' .. outside:match('[^/]+/[^/]+$')"},
        {"a symbolic link that leads out", "root .. '/link/secret.txt'"},
        {"a relative path", "relative"},
        {"the system's files", "'/etc/passwd'"},
    };
    // The functions refuse in different ways: io.open and loadfile return nil, while io.lines and
    // dofile raise. A change that makes one of them raise or return instead will show up here.
    for (const Case& c : outside) {
        std::string path = c.path;
        EXPECT_EQ(Eval<bool>("io.open(" + path + ") == nil"), true) << c.what;
        EXPECT_NE(
            Eval<std::string>("select(2, io.open(" + path + ", 'w'))")->find("inside the data folder only"),
            std::string::npos)
            << c.what;
        EXPECT_NE(ErrorOf("for l in io.lines(" + path + ") do end").find("inside the data folder only"),
                  std::string::npos)
            << c.what;
        EXPECT_EQ(Eval<bool>("loadfile(" + path + ") == nil"), true) << c.what;
        EXPECT_NE(ErrorOf("dofile(" + path + ")").find("inside the data folder only"), std::string::npos)
            << c.what;
    }
    // Opening with 'w' empties a file at once, so a refusal that came after the open would already
    // have done damage. sgetc peeks at the first byte, the 's' of "secret"; an emptied file would
    // give end of file.
    EXPECT_EQ(std::ifstream(other / "secret.txt").rdbuf()->sgetc(), 's')
        << "not truncated by the refused 'w'";

    // The standard input and output stay closed, by name or by default.
    EXPECT_NE(ErrorOf("io.lines()"), "");
    // In standard Lua, calls without a name fall back to the default files or standard input.
    // ErrorOf sees only raised errors, so even loadfile, which otherwise returns nil and a
    // message, has to raise here.
    EXPECT_NE(ErrorOf("io.close()"), "");
    EXPECT_NE(ErrorOf("dofile()"), "");
    EXPECT_NE(ErrorOf("loadfile()"), "");
}

TEST_F(SandboxTest, AStateWithoutARootOpensNoFile) {
    // Built with default options, so no file root is set. The fixture's helpers work on its own
    // state, which is why the calls are spelled out for this one.
    luabind::State bare;
    std::ofstream(other / "x.txt") << "x";
    lua_pushstring(bare.L(), (other / "x.txt").c_str());
    lua_setglobal(bare.L(), "path");
    luabind::CallError error;
    ASSERT_TRUE(luabind::RunText(bare.L(), "return io.open(path) == nil", "=test", 0, 1, &error))
        << error.message;
    // The single result is still on top of the stack. It is not popped, because the state ends
    // with the test.
    EXPECT_TRUE(lua_toboolean(bare.L(), -1));
}

TEST_F(SandboxTest, WhatAGameNeedsStillWorks) {
    EXPECT_EQ(Eval<bool>("type(os.time()) == 'number' and type(os.clock()) == 'number'"), true);
    // The '!' asks for UTC; in local time, zones west of Greenwich would give 1969.
    EXPECT_EQ(Eval<std::string>("os.date('!%Y', 0)"), "1970");
    EXPECT_EQ(Eval<int>("os.difftime(10, 4)"), 6);
    EXPECT_EQ(Eval<std::string>("string.format('%d-%s', 3, ('ab'):rep(2))"), "3-abab");
    EXPECT_EQ(Eval<int>("select(2, pcall(error, {code = 4})).code"), 4);
    // The first call runs up to the yield and returns a + 1, which is 2. The coroutine is not
    // resumed, so b is never returned.
    EXPECT_EQ(Eval<int>("coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b end)(1)"), 2);
    // 'a,b' has length 3, floor(2.5) is 2 and 'é' counts as 1 character despite its two bytes: 3 +
    // 2 + 1 = 6.
    EXPECT_EQ(Eval<int>("#table.concat({'a', 'b'}, ',') + math.floor(2.5) + utf8.len('é')"), 6);
}

}  // namespace
