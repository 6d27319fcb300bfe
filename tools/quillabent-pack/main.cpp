// quillabent-pack: builds the game's package folder (bundles, copied files, files.txt). See
// tools/README.md for the command line.
#include <iostream>

#include "engine/log.h"
#include "quillabent-pack/pack.h"

static const char kUsage[] =
    "usage: quillabent-pack --out <package-folder>\n"
    "         [--bundle <name>=<folder> [--prefix <asset-path-prefix>] [--ext <from>=<to>]...]...\n"
    "         [--copy <file-or-folder>[=<path-in-package>]]...\n";

// The exit status tells a calling script what happened: 2 for a command line that was refused, 1
// for a build that failed, and 0 for success, which includes --help and --version.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    pack::PackPlan plan;
    std::string error;
    if (!pack::ParsePackArgs(args, plan, error)) {
        std::cerr << "quillabent-pack: " << engine::Printable(error) << "\n" << kUsage;
        return 2;
    }
    // Both flags must be handled before RunPack, since ParsePackArgs accepts them without --out.
    if (plan.help) {
        std::cout << kUsage;
        return 0;
    }
    if (plan.version) {
        std::cout << "quillabent-pack " QB_VERSION "\n";
        return 0;
    }
    return pack::RunPack(plan, std::cout, std::cerr) ? 0 : 1;
}
