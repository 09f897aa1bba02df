// bmptool: the instrument's pictures from readable pixel sources.
//
//   bmptool build <source folder> <output folder>
//       every <Name>.pix becomes <Name>.bmp (8 bits per pixel, the values
//       colour codes of the instrument palette) and, when the source asks
//       for it, <Name>_bw.bmp (1 bit per pixel for monochrome displays).
//       A source named <Name>_bw.pix gives only the monochrome <Name>_bw.bmp.
//   bmptool sheet <folder> <out.png>
//       a contact sheet of every .bmp of the folder with its name.
//
// Source format (see resources/bitmaps/README.md):
//   # comment
//   colour <char> <code>     a legend entry: the character stands for a code
//   variant bw               also write the monochrome picture
//   ink <chars>              these characters are ink in the monochrome
//   paper <chars>            picture whatever their brightness
//   pixels                   the rows follow, top row first, all one width
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PixSourceC.h"
#include "SheetPictureC.h"
#include "support/FramePngC.h"
#include "tools/common/ToolCommandLineC.h"
#include "tools/common/ToolOutputC.h"

// Four leading bytes, then 18 bytes for each of 256 characters; SheetC::text shows how a glyph is
// laid out.
extern const std::uint8_t g_ansi16x9Table[4 + 256 * 18];

namespace fs = std::filesystem;

namespace
{

const char* const USAGE =
    "usage: bmptool build <source folder> <output folder>\n"
    "       bmptool sheet <folder> <out.png>\n"
    "build turns every <Name>.pix into <Name>.bmp (and <Name>_bw.bmp when asked);\n"
    "sheet draws every .bmp of the folder with its name into one PNG. --help, --version.\n";

bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::string error;
    if (ToolOutputC::writeWhole(path.string(), bytes.data(), bytes.size(), error))
        return true;
    std::fprintf(stderr, "bmptool: %s\n", error.c_str());
    return false;
}

// A folder that exists; false after saying what is wrong.
bool isFolder(const fs::path& folder)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    std::fprintf(stderr, "bmptool: %s: %s\n", folder.c_str(),
                 fs::exists(folder, ec) ? "not a folder" : "no such folder");
    return false;
}

// A source that fails is reported and counted, and the loop goes on, so one run shows the problems
// of all sources. Pictures already written stay, and the result is 1 if anything failed.
int build(const fs::path& sources, const fs::path& output)
{
    if (!isFolder(sources))
        return 1;
    std::error_code ec;
    std::vector<fs::path> files;
    // If the folder cannot be opened, the loop runs zero times and ec tells this apart from an
    // empty folder.
    for (const auto& entry : fs::directory_iterator(sources, ec))
        if (entry.path().extension() == ".pix")
            files.push_back(entry.path());
    if (ec) {
        std::fprintf(stderr, "bmptool: cannot read %s\n", sources.c_str());
        return 1;
    }
    // The error code is not looked at, because the folder check that follows settles it: an
    // existing folder is fine, and a file of that name is reported.
    fs::create_directories(output, ec);
    if (!isFolder(output))
        return 1;
    // Directory order is unspecified. Sorting also puts Name.pix before Name_bw.pix, as '.' sorts
    // before '_', so when both give Name_bw.bmp the separate source is written last.
    std::sort(files.begin(), files.end());
    int failures = 0;
    for (const fs::path& file : files) {
        // A fresh object for each file, since parse adds to the legend and rows it already holds.
        PixSourceC pix;
        std::string error;
        if (!pix.parseFile(file.string(), error)) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
            ++failures;
            continue;
        }
        // For "Arrow_bw" the size is 8 and the comparison starts at 5. A stem that is only "_bw"
        // has no name before the suffix and is treated as an ordinary source.
        const std::string stem = file.stem().string();
        std::vector<std::uint8_t> bytes;
        // A source of its own for the monochrome picture (when it must differ
        // in size or drawing): "<Name>_bw.pix" gives only the 1-bit file.
        if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "_bw") == 0) {
            if (!pix.monochromeBmp(bytes)) {
                std::fprintf(stderr, "%s: cannot make the monochrome picture\n", file.c_str());
                ++failures;
            } else if (!writeFile(output / (stem + ".bmp"), bytes)) {
                ++failures;
            }
            continue;
        }
        if (!pix.colourBmp(bytes)) {
            std::fprintf(stderr, "%s: cannot make the picture\n", file.c_str());
            ++failures;
            continue;
        }
        if (!writeFile(output / (stem + ".bmp"), bytes)) {
            ++failures;
            continue;
        }
        if (!pix.wantsMonochrome())
            continue;
        if (!pix.monochromeBmp(bytes)) {
            std::fprintf(stderr, "%s: cannot make the monochrome picture\n", file.c_str());
            ++failures;
        } else if (!writeFile(output / (stem + "_bw.bmp"), bytes)) {
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

// ---- contact sheet ----------------------------------------------------------

bool loadPicture(const fs::path& path, SheetPictureC& picture)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!picture.read(bytes.data(), bytes.size()))
        return false;
    picture.name = path.filename().string();
    return true;
}

// A canvas of colour codes, one byte per pixel with the top row first. Its size is fixed when it
// is made, so the layout must be complete by then. The drawing methods all go through put, which
// drops pixels outside the canvas, so an oversized picture or name is cut off.
class SheetC
{
public:
    SheetC(int width, int height, std::uint8_t paper)
        : m_width(width), m_height(height), m_codes(std::size_t(width) * std::size_t(height), paper)
    {
    }
    void put(int x, int y, std::uint8_t v)
    {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_codes[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = v;
    }
    void picture(int x, int y, const SheetPictureC& p)
    {
        for (int r = 0; r < p.height; ++r)
            for (int c = 0; c < p.width; ++c)
                put(x + c, y + r, p.codes[std::size_t(r) * std::size_t(p.width) + std::size_t(c)]);
    }
    // A glyph is 9 columns by 16 rows, stored as two bands of nine bytes; each byte holds eight
    // rows of one column, lowest bit on top. Row 10 of column 4 is byte 1 * 9 + 4 = 13, bit 2. The
    // characters are read as unsigned so that bytes above 127 do not give a negative index.
    void text(int x, int y, const std::string& s, std::uint8_t ink)
    {
        for (unsigned char ch : s) {
            const std::uint8_t* glyph = g_ansi16x9Table + 4 + std::size_t(ch) * 18;
            for (int c = 0; c < 9; ++c)
                for (int r = 0; r < 16; ++r)
                    if ((glyph[(r / 8) * 9 + c] >> (r % 8)) & 1)
                        put(x + c, y + r, ink);
            x += 9;
        }
    }
    // Draws one pixel outside the given rectangle, so the picture inside keeps its edge pixels.
    // Running from -1 to w and h inclusive closes the corners.
    void frame(int x, int y, int w, int h, std::uint8_t v)
    {
        for (int i = -1; i <= w; ++i) {
            put(x + i, y - 1, v);
            put(x + i, y + h, v);
        }
        for (int i = -1; i <= h; ++i) {
            put(x - 1, y + i, v);
            put(x + w, y + i, v);
        }
    }
    bool save(const std::string& path) const
    {
        ToolOutputC out(path);
        std::string error;
        // The order matters: the PNG goes to the temporary path, and commit is reached only when
        // open and write have both succeeded.
        if (!out.open(error) || !FramePngC::write(out.tempPath(), m_codes.data(), m_width, m_height) ||
            !out.commit(error)) {
            // The PNG writer has no error text to give, so an empty error gets a general message.
            // The joined string lives until the end of this statement, which is why it is built
            // inside the call.
            std::fprintf(stderr, "bmptool: %s\n", error.empty() ? ("cannot write " + path).c_str() : error.c_str());
            return false;
        }
        return true;
    }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_codes;
};

// Works in three passes: load the pictures, place them, then draw, because the canvas height is
// known only after the last one is placed. A file that cannot be loaded is named and left out
// without changing the exit code.
int sheet(const fs::path& folder, const std::string& out)
{
    if (!isFolder(folder))
        return 1;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".bmp")
            files.push_back(entry.path());
    if (ec) {
        std::fprintf(stderr, "bmptool: cannot read %s\n", folder.c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    std::vector<SheetPictureC> pictures;
    for (const fs::path& f : files) {
        SheetPictureC p;
        if (loadPicture(f, p))
            pictures.push_back(std::move(p));
        else
            std::fprintf(stderr, "bmptool: %s is no picture this sheet shows\n", f.c_str());
    }
    // Shelves: pictures left to right, each with its name under it.
    const int sheetWidth = 1400;
    const int gap = 12;
    // Top left corner of the picture itself; the frame lies one pixel outside it, within the gap.
    // Entry i belongs to pictures[i].
    struct PlaceT
    {
        int x, y;
    };
    std::vector<PlaceT> places;
    int x = gap, y = gap, shelf = 0;
    for (const SheetPictureC& p : pictures) {
        // The name can be wider than its picture: nine characters need 81 pixels, even under a 32
        // pixel picture. The 20 extra rows below hold 2 of space, 16 of text and 2 more of space.
        const int w = std::max(p.width, int(p.name.size()) * 9);
        const int h = p.height + 20;
        // Two entries 700 wide do not share a shelf: the second would start at 724 and need 724 +
        // 700 + 12 = 1436. The test x > gap keeps an entry wider than the sheet from leaving an
        // empty shelf before it.
        if (x + w + gap > sheetWidth && x > gap) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        places.push_back({x, y});
        x += w + gap;
        shelf = std::max(shelf, h);
    }
    // y is still the top of the last shelf, so its height is added here. A single picture 32 high
    // gives 12 + 52 + 12 = 76 rows.
    SheetC s(sheetWidth, y + shelf + gap, 209);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        s.frame(places[i].x, places[i].y, pictures[i].width, pictures[i].height, 255);
        s.picture(places[i].x, places[i].y, pictures[i]);
        s.text(places[i].x, places[i].y + pictures[i].height + 2, pictures[i].name, 0);
    }
    // Returns before save, so a folder without a usable picture produces no PNG.
    if (pictures.empty()) {
        std::fprintf(stderr, "bmptool: %s holds no picture to show\n", folder.c_str());
        return 1;
    }
    return s.save(out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    ToolCommandLineC line("bmptool", USAGE, argc, argv);
    int code = 0;
    if (line.answeredStandard(code))
        return code;
    const std::vector<std::string>& args = line.args();
    if (args.empty())
        return line.usageError("no command given");
    if (args[0] != "build" && args[0] != "sheet")
        return line.usageError("unknown command '" + args[0] + "'");
    // Options are looked for before the arguments are counted, so a mistyped one is named instead
    // of reported as a wrong count. A lone "-" passes as an argument; a folder whose name starts
    // with '-' has to be given as "./-name".
    for (std::size_t i = 1; i < args.size(); ++i)
        if (args[i].size() > 1 && args[i][0] == '-')
            return line.usageError("unknown option '" + args[i] + "'");
    // The count includes the command itself.
    if (args.size() != 3)
        return line.usageError(args[0] + " takes two arguments");
    return args[0] == "build" ? build(args[1], args[2]) : sheet(args[1], args[2]);
}
