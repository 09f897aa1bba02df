#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("instrument_sim %s\n", ORLA_VERSION);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::puts("usage: instrument_sim [--help | --version]\nThe simulated instrument boards; none exist yet.");
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "instrument_sim: unknown option '%s'\nusage: instrument_sim [--help | --version]\n", argv[1]);
        return 2;
    }
    std::puts("instrument_sim: no simulated devices yet.");
    return 0;
}
