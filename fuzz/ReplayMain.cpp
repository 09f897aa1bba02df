// Runs a fuzz target over files and folders of inputs, so that the seed corpus
// (and every crash once found) stays a regression test in the normal build.
//   fuzz_replay <target> <file or folder>...
#include "fuzz/FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using TargetF = int (*)(const uint8_t* data, size_t size);

static int runFile(TargetF target, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Copy into an exactly sized heap block so reads past the end are caught.
    std::vector<uint8_t> exact(bytes.begin(), bytes.end());
    target(exact.empty() ? nullptr : exact.data(), exact.size());
    return 0;
}

int main(int argc, char** argv)
{
    TargetF target = nullptr;
    for (const FuzzTargetT* t = FUZZ_TARGETS; argc > 1 && t->name != nullptr; ++t)
        if (std::string(t->name) == argv[1])
            target = t->run;
    if (target == nullptr) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <file or folder>...\ntargets:");
        for (const FuzzTargetT* t = FUZZ_TARGETS; t->name != nullptr; ++t)
            std::fprintf(stderr, " %s", t->name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    int failures = 0;
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
                if (entry.is_regular_file()) {
                    failures += runFile(target, entry.path());
                    ++count;
                }
            }
        } else {
            failures += runFile(target, arg);
            ++count;
        }
    }
    // The empty input is always worth a try.
    target(nullptr, 0);
    std::printf("replayed %d inputs\n", count);
    return failures == 0 ? 0 : 1;
}
