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
#include <sstream>
#include <string>
#include <vector>

#include "tools/laytool/LayParser.h"
#include "tools/laytool/LayPrinter.h"
#include "tools/laytool/LayReader.h"
#include "tools/laytool/LayWriter.h"
#include "tools/common/ToolCommandLineC.h"
#include "tools/common/ToolOutputC.h"

namespace fs = std::filesystem;

namespace {
// Used when --faces is not given; only build passes it on, to writeLanguage.
constexpr const char* DEFAULT_FACES = "/usr/share/fonts/truetype/dejavu";

const char* const USAGE = "usage: laytool build -o <out.lay> [--faces <dir>] <source>...\n"
                         "       laytool dump <file.lay> [-o <out.txt>]\n"
                         "       laytool format <source>... [-o <out.txt>]\n"
                         "A folder source gives its *.txt and *.dlg files in name order.\n"
                         "Options take '--opt value' or '--opt=value'; --help, --version.\n";

// The whole of a regular file; false with the reason in error.
bool readWhole(const std::string& path, std::string& out, std::string& error)
{
    // The error_code overloads keep the file tests from throwing, so a failed lookup becomes a
    // plain refusal. Testing for existence first lets a missing path and a folder get different
    // reasons.
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        error = path + ": no such file";
        return false;
    }
    if (!fs::is_regular_file(path, ec)) {
        error = path + ": not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // Streaming the buffer copies the bytes unchanged, since the file was opened in binary. An
    // empty file inserts nothing and marks only the string stream as failed, so the test below
    // looks at in and an empty file still gives an empty text and true.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    out = text.str();
    return true;
}

// Sends the text to the file at path, or to stdout when path is empty, which is how an absent -o
// arrives here. Says itself what went wrong with a file, so callers only turn the result into an
// exit code.
bool emit(const std::string& path, const std::string& text)
{
    // A full disk or a closed pipe may show only when the buffered output is flushed, so the flush
    // decides the result.
    if (path.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0;
    }
    std::string error;
    if (!ToolOutputC::writeWhole(path, text.data(), text.size(), error)) {
        std::fprintf(stderr, "laytool: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Expands the sources into a flat file list, keeping the order of the command line. Only the files
// of one folder are sorted among themselves: "b.txt dir" with dir holding z.dlg and a.txt gives
// b.txt, dir/a.txt, dir/z.dlg. Subfolders are not entered, and a file named directly is taken
// whatever its extension.
bool collect(const std::vector<std::string>& sources, std::vector<std::string>& files)
{
    for (const std::string& source : sources) {
        std::error_code ec;
        if (fs::is_directory(source, ec)) {
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(source, ec)) {
                const std::string ext = entry.path().extension().string();
                // A separate code for each entry, so that a file whose type cannot be read is
                // skipped without changing ec, which is tested after the loop.
                std::error_code fileEc;
                if (entry.is_regular_file(fileEc) && (ext == ".txt" || ext == ".dlg"))
                    found.push_back(entry.path().string());
            }
            // A folder that cannot be opened yields an end iterator and sets ec; without this test
            // it would pass for an empty folder.
            if (ec) {
                std::fprintf(stderr, "laytool: cannot list %s\n", source.c_str());
                return false;
            }
            // Directory iteration has no defined order, so sorting is what makes the result
            // repeatable between machines.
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

// Feeds all files to one parser, which fills language across them. An unreadable file stops at
// once, while the parser's own errors are gathered and printed together at the end.
bool parseSources(const std::vector<std::string>& sources, LanguageT& language)
{
    std::vector<std::string> files;
    if (!collect(sources, files))
        return false;
    LayParserC parser(language);
    for (const std::string& file : files) {
        std::string text, error;
        if (!readWhole(file, text, error)) {
            std::fprintf(stderr, "laytool: %s\n", error.c_str());
            return false;
        }
        parser.parse(file, text);
    }
    // Must follow the last file and come before errors() and ok() are read.
    parser.finish();
    for (const std::string& error : parser.errors())
        std::fprintf(stderr, "%s\n", error.c_str());
    return parser.ok();
}

// What the command line gave after the command; an empty out means that no -o was seen.
struct ArgsT
{
    std::string out;
    std::string faces = DEFAULT_FACES;
    std::vector<std::string> inputs;
};

// False with the reason in error.
bool parseArgs(const std::vector<std::string>& argv, ArgsT& args, std::string& error)
{
    // Starts at 1 because argv[0] is the command. For {"build", "-o", "a.lay", "src"} the option
    // at 1 takes "a.lay" and moves i to 2, so the loop goes on with "src" as an input. A repeated
    // option keeps its last value.
    for (std::size_t i = 1; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (a == "-o" || a == "--output" || a == "--faces") {
            // The value is taken as it stands, even with a leading dash, but it may be neither
            // missing nor empty.
            if (i + 1 >= argv.size() || argv[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            (a == "--faces" ? args.faces : args.out) = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option '" + a + "'";
            return false;
        } else {
            args.inputs.push_back(a);
        }
    }
    return true;
}
} // namespace

// Checks the command and its arguments before touching any file, then runs one of three paths.
// Failures in the work itself return 1; mistakes in the call return what usageError gives.
int main(int argc, char** argv)
{
    ToolCommandLineC line("laytool", USAGE, argc, argv);
    int code = 0;
    if (line.answeredStandard(code))
        return code;
    if (line.args().empty())
        return line.usageError("no command given");
    const std::string& command = line.args()[0];
    if (command != "build" && command != "format" && command != "dump")
        return line.usageError("unknown command '" + command + "'");
    ArgsT args;
    std::string error;
    if (!parseArgs(line.args(), args, error))
        return line.usageError(error);
    if (args.inputs.empty())
        return line.usageError(command + " needs a source");

    if (command == "build") {
        if (args.out.empty())
            return line.usageError("build needs -o <out.lay>");
        LanguageT language;
        if (!parseSources(args.inputs, language))
            return 1;
        // The image is built whole in memory first, so a failure in writeLanguage leaves the
        // output path untouched.
        std::vector<std::uint8_t> image;
        if (!writeLanguage(language, args.faces, image, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        if (!ToolOutputC::writeWhole(args.out, image.data(), image.size(), error)) {
            std::fprintf(stderr, "laytool: %s\n", error.c_str());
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
    // Only dump gets this far, and it prints exactly one image, whereas the other commands merge
    // several sources into one language.
    if (args.inputs.size() != 1)
        return line.usageError("dump takes one language file");
    std::string bytes;
    if (!readWhole(args.inputs[0], bytes, error)) {
        std::fprintf(stderr, "laytool: %s\n", error.c_str());
        return 1;
    }
    LanguageT language;
    if (!readLanguage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), language, error)) {
        std::fprintf(stderr, "%s: %s\n", args.inputs[0].c_str(), error.c_str());
        return 1;
    }
    return emit(args.out, printLanguage(language)) ? 0 : 1;
}
