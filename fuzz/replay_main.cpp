// Replay driver for fuzz targets built without libFuzzer: runs the target over every file of the corpus
// folders given, then over mutations of them drawn from a fixed seed, so a ctest run repeats exactly.
//
//   fuzz_<name> [--mutations N] [--seed S] [--verbose] [--save-input K FILE] <corpus folder or file>...
//
// A fault shows as the process dying (a sanitizer report or a signal); the line printed before it names
// the input. Re-run with --save-input K FILE to write mutated input number K to FILE and stop, then feed
// FILE to the target under a debugger or to a libFuzzer build.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

constexpr size_t kMaxInput = 256 * 1024;

// What is running now, for the crash line; filled before each input so the handler only writes it.
char gCurrent[512] = "startup";

void OnFatalSignal(int sig) {
    const char head[] = "\nfuzz replay: crashed on ";
    ssize_t ignored = write(2, head, sizeof head - 1);
    ignored = write(2, gCurrent, strlen(gCurrent));
    ignored = write(2, "\n", 1);
    (void)ignored;
    signal(sig, SIG_DFL);
    raise(sig);
}

// Only where no sanitizer has put its own handler (its report is better than ours).
void InstallCrashLine() {
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_DFL) signal(sig, OnFatalSignal);
    }
}

// A small, fully specified generator (xorshift64*), so the same seed gives the same inputs everywhere.
struct Rng {
    uint64_t state;
    uint64_t Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1DULL;
    }
    size_t Below(size_t n) { return n == 0 ? 0 : size_t(Next() % n); }
};

void Mutate(std::string& s, const std::vector<std::string>& corpus, Rng& rng) {
    static const uint32_t kInteresting[] = {0,      1,      0x7F,   0x80,       0xFF,
                                            0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
    const int ops = 1 + int(rng.Below(4));
    for (int op = 0; op < ops; ++op) {
        switch (rng.Below(9)) {
            case 0:  // flip a bit
                if (!s.empty()) s[rng.Below(s.size())] ^= char(1u << rng.Below(8));
                break;
            case 1:  // a random byte
                if (!s.empty()) s[rng.Below(s.size())] = char(rng.Next());
                break;
            case 2: {  // an interesting value, 1, 2 or 4 bytes little-endian
                if (s.empty()) break;
                uint32_t v = kInteresting[rng.Below(std::size(kInteresting))];
                size_t width = size_t(1) << rng.Below(3);
                size_t at = rng.Below(s.size());
                for (size_t i = 0; i < width && at + i < s.size(); ++i) s[at + i] = char(v >> (8 * i));
                break;
            }
            case 3: {  // insert random bytes
                size_t n = 1 + rng.Below(16);
                std::string bytes;
                for (size_t i = 0; i < n; ++i) bytes += char(rng.Next());
                s.insert(rng.Below(s.size() + 1), bytes);
                break;
            }
            case 4: {  // erase a range
                if (s.empty()) break;
                size_t at = rng.Below(s.size());
                s.erase(at, 1 + rng.Below(std::min<size_t>(s.size() - at, 64)));
                break;
            }
            case 5: {  // repeat a range
                if (s.empty()) break;
                size_t at = rng.Below(s.size());
                std::string piece = s.substr(at, 1 + rng.Below(64));
                s.insert(rng.Below(s.size() + 1), piece);
                break;
            }
            case 6:  // cut the tail
                s.resize(rng.Below(s.size() + 1));
                break;
            case 7: {  // splice in the tail of another input
                if (corpus.empty()) break;
                const std::string& other = corpus[rng.Below(corpus.size())];
                s = s.substr(0, rng.Below(s.size() + 1)) + other.substr(rng.Below(other.size() + 1));
                break;
            }
            default: {  // copy bytes over another place (moves headers and offsets around)
                if (s.size() < 2) break;
                size_t from = rng.Below(s.size()), to = rng.Below(s.size());
                size_t n = std::min({size_t(1 + rng.Below(32)), s.size() - from, s.size() - to});
                std::memmove(&s[to], &s[from], n);
                break;
            }
        }
    }
    if (s.size() > kMaxInput) s.resize(kMaxInput);
}

bool ReadFile(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = std::move(bytes).str();
    return bool(in);
}

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    long mutations = 0;
    uint64_t seed = 1;
    bool verbose = false;
    long saveIndex = -1;
    std::string savePath;
    std::vector<std::filesystem::path> roots;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--mutations" && i + 1 < argc) {
            mutations = std::atol(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--save-input" && i + 2 < argc) {
            saveIndex = std::atol(argv[++i]);
            savePath = argv[++i];
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        } else {
            roots.emplace_back(a);
        }
    }

    std::vector<std::filesystem::path> files;
    for (const auto& root : roots) {
        std::error_code ec;
        if (std::filesystem::is_directory(root, ec)) {
            for (const auto& e : std::filesystem::directory_iterator(root, ec))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.push_back(root);
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> corpus;
    for (const auto& f : files) {
        std::string bytes;
        if (!ReadFile(f, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", f.c_str());
            return 2;
        }
        corpus.push_back(std::move(bytes));
    }

    InstallCrashLine();
    for (size_t i = 0; i < corpus.size() && saveIndex < 0; ++i) {
        std::snprintf(gCurrent, sizeof gCurrent, "corpus file %s", files[i].c_str());
        if (verbose) std::fprintf(stderr, "%s\n", gCurrent);
        Run(corpus[i]);
    }
    Rng rng{seed * 0x9E3779B97F4A7C15ULL + 1};
    for (long k = 0; k < mutations; ++k) {
        std::string input = corpus.empty() ? std::string() : corpus[rng.Below(corpus.size())];
        Mutate(input, corpus, rng);
        if (k == saveIndex) {
            std::ofstream(savePath, std::ios::binary) << input;
            std::printf("wrote mutated input %ld (%zu bytes) to %s\n", k, input.size(), savePath.c_str());
            return 0;
        }
        if (saveIndex >= 0) continue;
        std::snprintf(gCurrent, sizeof gCurrent,
                      "mutated input %ld (seed %llu; --save-input %ld FILE writes it)", k,
                      (unsigned long long)seed, k);
        if (verbose) std::fprintf(stderr, "%s\n", gCurrent);
        Run(input);
    }
    std::printf("%zu corpus files and %ld mutated inputs ran cleanly (seed %llu)\n", corpus.size(), mutations,
                (unsigned long long)seed);
    return 0;
}
