// laytool: builds the ".lay" language files of the instrument from their
// readable sources and prints a ".lay" back in the same form.
//
//   laytool build -o <out.lay> [--faces <dir>] <source file or folder>...
//   laytool dump <file.lay> [-o <out.txt>]
//   laytool format <source file or folder>... [-o <out.txt>]
//
// A folder contributes its *.txt and *.dlg files in name order. "format"
// prints the sources in the canonical form that "dump" prints, so a build is
// checked by comparing the two.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/laytool/LayParser.h"
#include "tools/laytool/LayPrinter.h"
#include "tools/laytool/LayReader.h"
#include "tools/laytool/LayWriter.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* DEFAULT_FACES = "/usr/share/fonts/truetype/dejavu";

int usage()
{
    std::fprintf(stderr,
                 "usage: laytool build -o <out.lay> [--faces <dir>] <source>...\n"
                 "       laytool dump <file.lay> [-o <out.txt>]\n"
                 "       laytool format <source>... [-o <out.txt>]\n");
    return 2;
}

bool readWhole(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeWhole(const std::string& path, const std::string& bytes)
{
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

bool emit(const std::string& path, const std::string& text)
{
    if (path.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return true;
    }
    if (!writeWhole(path, text)) {
        std::fprintf(stderr, "laytool: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool collect(const std::vector<std::string>& sources, std::vector<std::string>& files)
{
    for (const std::string& source : sources) {
        std::error_code ec;
        if (fs::is_directory(source, ec)) {
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(source, ec)) {
                const std::string ext = entry.path().extension().string();
                if (entry.is_regular_file() && (ext == ".txt" || ext == ".dlg"))
                    found.push_back(entry.path().string());
            }
            if (ec) {
                std::fprintf(stderr, "laytool: cannot list %s\n", source.c_str());
                return false;
            }
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(source, ec)) {
            files.push_back(source);
        } else {
            std::fprintf(stderr, "laytool: %s: no such source file or folder\n", source.c_str());
            return false;
        }
    }
    return true;
}

bool parseSources(const std::vector<std::string>& sources, LanguageT& language)
{
    std::vector<std::string> files;
    if (!collect(sources, files))
        return false;
    LayParserC parser(language);
    for (const std::string& file : files) {
        std::string text;
        if (!readWhole(file, text)) {
            std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
            return false;
        }
        parser.parse(file, text);
    }
    parser.finish();
    for (const std::string& error : parser.errors())
        std::fprintf(stderr, "%s\n", error.c_str());
    return parser.ok();
}

struct ArgsT
{
    std::string out;
    std::string faces = DEFAULT_FACES;
    std::vector<std::string> inputs;
};

bool parseArgs(int argc, char** argv, ArgsT& args)
{
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "-o" || a == "--faces") && i + 1 < argc) {
            (a == "-o" ? args.out : args.faces) = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return false;
        } else {
            args.inputs.push_back(a);
        }
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    ArgsT args;
    if (!parseArgs(argc, argv, args) || args.inputs.empty())
        return usage();

    if (command == "build") {
        if (args.out.empty())
            return usage();
        LanguageT language;
        if (!parseSources(args.inputs, language))
            return 1;
        std::vector<std::uint8_t> image;
        std::string error;
        if (!writeLanguage(language, args.faces, image, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        if (!writeWhole(args.out, std::string(image.begin(), image.end()))) {
            std::fprintf(stderr, "laytool: cannot write %s\n", args.out.c_str());
            return 1;
        }
        return 0;
    }
    if (command == "format") {
        LanguageT language;
        if (!parseSources(args.inputs, language))
            return 1;
        return emit(args.out, printLanguage(language)) ? 0 : 1;
    }
    if (command == "dump") {
        if (args.inputs.size() != 1)
            return usage();
        std::string bytes;
        if (!readWhole(args.inputs[0], bytes)) {
            std::fprintf(stderr, "laytool: cannot read %s\n", args.inputs[0].c_str());
            return 1;
        }
        LanguageT language;
        std::string error;
        if (!readLanguage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), language, error)) {
            std::fprintf(stderr, "%s: %s\n", args.inputs[0].c_str(), error.c_str());
            return 1;
        }
        return emit(args.out, printLanguage(language)) ? 0 : 1;
    }
    return usage();
}
