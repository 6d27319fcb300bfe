// quillabent: the game's runtime on the desktop, headless by default.
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "engine/log.h"

int main(int argc, char** argv) {
    // Leaves out argv[0], the program's own name.
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::ParseOptions(args, options, error)) {
        std::fprintf(stderr, "quillabent: %s\n%s", engine::Printable(error).c_str(),
                     app::UsageText().c_str());
        // 2 marks a refused command line, as Run returns 1 for its own failures.
        return 2;
    }
    // Help that was asked for is no error, so it goes to stdout with exit code 0.
    if (options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(app::VersionText(), stdout);
        return 0;
    }
    return app::Run(options);
}
