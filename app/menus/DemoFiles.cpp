/*
 * Loads the texts and pictures of a demo folder without trusting a file's size or format.
 * demoFilesRead brings a file into memory up to a limit that each caller sets. Texts then go
 * through parseDemoText, pictures through a header check before the bitmap is loaded. The parsing
 * halves take plain bytes, so they work without a file.
 */
#include "app/menus/DemoFiles.h"

#include <vector>

#include "app/graphics/BitmapC.h"
#include "app/graphics/CDib.h"
#include "platform/FileC.h"

namespace
{
// Every line read may be of 255 characters and give one character of the
// text: more than this cannot change the text.
constexpr std::size_t DEMOFILES_TEXT_BYTES = DEMO_TEXT_MAX * DEMO_TEXT_LINE_READ + 2;
// Header, colour table of 256 entries and 320 x 240 pixels of 8 bits.
constexpr std::uint64_t DEMOFILES_PICTURE_BYTES = 14 + 40 + 1024 + 320u * 240u + 4096;

// The size is checked before the buffer is allocated. A file above the limit is shortened when cut
// is set and refused otherwise: half a text is still usable, half a picture is not. An empty file
// succeeds with empty data.
bool demoFilesRead(const std::u16string& path, std::uint64_t limit, std::vector<std::uint8_t>& data, bool cut)
{
    plat::FileC file;
    if (file.open(path, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
        return false;
    std::uint64_t size = 0;
    if (file.size(size) != plat::Rc::Ok)
        return false;
    if (size > limit)
    {
        if (!cut)
            return false;
        size = limit;
    }
    data.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    if (size != 0 && file.read(data.data(), data.size(), got) != plat::Rc::Ok)
        return false;
    // The read may deliver fewer bytes than the size announced, so only those received are kept.
    data.resize(got);
    return true;
}

// Characters outside ASCII become 0, which matches no letter of an extension.
char demoFilesLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char>(c - u'A' + 'a') : static_cast<char>(c < 0x80 ? c : 0);
}
} // namespace

// A line longer than 255 characters is continued as a new line: 300 characters give two lines,
// from 255 and 45 characters, each cut to 32. Bytes are passed on unconverted.
std::string parseDemoText(const std::uint8_t* data, std::size_t size)
{
    std::string result;
    if (data == nullptr)
        return result;
    std::size_t at = 0;
    while (at < size && result.size() < DEMO_TEXT_MAX)
    {
        // One line as a bounded line read takes it: up to the line feed or
        // 255 characters.
        std::string line;
        std::size_t taken = 0;
        while (at < size && taken < DEMO_TEXT_LINE_READ)
        {
            const char c = static_cast<char>(data[at++]);
            ++taken;
            if (c == '\n')
                break;
            if (c != 0)
                line.push_back(c);
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > DEMO_TEXT_LINE_SHOWN)
            line.resize(DEMO_TEXT_LINE_SHOWN);
        result += line;
        result.push_back('\n');
    }
    // The last line may overshoot: 399 characters plus a full line of 33 would make 432.
    if (result.size() > DEMO_TEXT_MAX)
        result.resize(DEMO_TEXT_MAX);
    return result;
}

std::string readDemoText(const std::u16string& path)
{
    std::vector<std::uint8_t> data;
    if (!demoFilesRead(path, DEMOFILES_TEXT_BYTES, data, true))
        return std::string();
    return parseDemoText(data.data(), data.size());
}

int demoEntryKind(const std::u16string& name)
{
    // The dot must be the fourth character from the end, so "a.bmp" passes and "a.jpeg" does not.
    const std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos || name.size() - dot != 4)
        return 0;
    std::string ext;
    for (std::size_t i = dot; i < name.size(); ++i)
        ext.push_back(demoFilesLower(name[i]));
    if (ext == ".bmp")
        return 1;
    if (ext == ".txt")
        return 2;
    return 0;
}

bool loadDemoPictureBytes(const std::uint8_t* data, std::size_t size, bool colourDisplay, BitmapC& bitmap)
{
    if (data == nullptr || size > DEMOFILES_PICTURE_BYTES)
        return false;
    // The header first: a well-formed uncompressed BMP of the screen's size
    // and depth, or nothing.
    CDib dib;
    if (!dib.read(data, size))
        return false;
    const SizeT dimensions = dib.getDimensions();
    if (dimensions.width != DEMO_PICTURE_WIDTH || dimensions.height != DEMO_PICTURE_HEIGHT)
        return false;
    if (dib.getBitCount() != (colourDisplay ? 8 : 1))
        return false;
    return bitmap.loadBytes(data, size);
}

bool loadDemoPicture(const std::u16string& path, bool colourDisplay, BitmapC& bitmap)
{
    std::vector<std::uint8_t> data;
    if (!demoFilesRead(path, DEMOFILES_PICTURE_BYTES, data, false))
        return false;
    return loadDemoPictureBytes(data.data(), data.size(), colourDisplay, bitmap);
}
