// Reading the manifest, and the paths that may not be written below the sandbox.
#include "shell/manifest.h"

#include <gtest/gtest.h>

namespace Scripts {
namespace {

// Checks the two steps between manifest text and a sandbox write: ReadManifest splits the text
// into numbered entries, and SandboxPathRefusal gives the reason a path may not be used, with an
// empty reason meaning it is accepted.
TEST(Manifest, OnlyPathsThatStayInsideTheSandboxAreKept) {
    struct Case {
        const char* path;
        bool safe;
    };
    const Case cases[] = {
        {"lua.abpack", true},
        {"bundles/ui/main.abpack", true},
        {"./lua.abpack", true},
        {"a..b/c", true},  // dots inside a name climb nowhere
        {"", false},
        {"/etc/passwd", false},
        {"../outside", false},
        {"lua/../../outside", false},
        {"lua/..", false},
        {"lua\\..\\outside", false},
        {"C:/Windows/x", false},
        {"c:relative", false},
        {"file:///etc/passwd", false},
        {"lua/", false},
        {"lua/.", false},  // the folder itself, as "lua/" is
        {".", false},
        {"line\nbreak", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SandboxPathRefusal(c.path).empty(), c.safe) << "'" << c.path << "'";
    // The explicit length keeps the embedded NUL; built from the bare literal, the string would
    // end after "a".
    EXPECT_FALSE(SandboxPathRefusal(std::string("a\0b", 3)).empty());
}

TEST(Manifest, ReadsTheFirstFieldOfEveryNonBlankLine) {
    const std::string text =
        "\xEF\xBB\xBFlua.abpack|0123|42\r\n"
        "\n"
        "   \n"
        "sub/dir/sound.abpack\n"
        "../escape.abpack|x\n"
        "last-without-newline|a|b|c";
    std::vector<ManifestLine> lines = ReadManifest(text);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].path, "lua.abpack");
    EXPECT_EQ(lines[0].lineNumber, 1);
    EXPECT_EQ(lines[1].path, "sub/dir/sound.abpack");
    EXPECT_EQ(lines[1].lineNumber, 4);
    EXPECT_EQ(lines[2].path, "../escape.abpack");
    // A refused path stays in the result with its reason, which leaves reporting or skipping it to
    // the caller.
    EXPECT_FALSE(lines[2].refusal.empty());
    EXPECT_EQ(lines[3].path, "last-without-newline");
    EXPECT_TRUE(ReadManifest("").empty());
}

}  // namespace
}  // namespace Scripts
