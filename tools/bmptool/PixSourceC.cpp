/*
 * Turns a text description of a picture into bitmap bytes, with either one byte or one bit per
 * pixel. parseFile hands the whole text to parse, which fills the legend, the rows and the
 * monochrome settings that the other methods read. Lookups and bitmaps need a parse that returned
 * true, because parse is what proves that the rows are equally wide and use only legend
 * characters. Parsing does not clear what is already held, so one object serves one source.
 */
#include "PixSourceC.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/graphics/CDib.h"
#include "app/graphics/ColourPaletteC.h"

bool PixSourceC::parseFile(const std::string& path, std::string& error)
{
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec))
        in.open(path);
    if (!in) {
        error = "cannot open";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

bool PixSourceC::parse(const std::string& text, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool inPixels = false;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a CRLF file in place, and in a row it would count
        // as one more pixel.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string where = "line " + std::to_string(number) + ": ";
        // Nothing leaves this state again: after "pixels" each line that is not empty is a row, so
        // '#' is a pixel there and not a comment.
        if (inPixels) {
            if (line.empty())
                continue;
            if (line.size() > std::size_t(MAX_SIDE)) {
                error = where + "row of " + std::to_string(line.size()) + " pixels, more than " +
                        std::to_string(MAX_SIDE);
                return false;
            }
            if (m_rows.size() >= std::size_t(MAX_SIDE)) {
                error = where + "more than " + std::to_string(MAX_SIDE) + " rows";
                return false;
            }
            // Width 0 means that no row has been taken yet; the first one sets the width for the
            // rest.
            if (m_width == 0)
                m_width = int(line.size());
            if (int(line.size()) != m_width) {
                error = where + "row of " + std::to_string(line.size()) + " pixels, the first has " +
                        std::to_string(m_width);
                return false;
            }
            for (char c : line)
                if (m_legend.count(c) == 0) {
                    error = where + "'" + std::string(1, c) + "' is not in the legend";
                    return false;
                }
            m_rows.push_back(line);
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "colour") {
            std::string symbol;
            // A missing code leaves -1 in place, which the range check refuses.
            int code = -1;
            words >> symbol >> code;
            if (symbol.size() != 1 || code < 0 || code > 255) {
                error = where + "a legend entry is 'colour <one character> <code 0-255>'";
                return false;
            }
            if (m_legend.count(symbol[0]) != 0) {
                error = where + "'" + symbol + "' is in the legend twice";
                return false;
            }
            m_legend[symbol[0]] = std::uint8_t(code);
        } else if (keyword == "variant") {
            std::string which;
            words >> which;
            if (which != "bw") {
                error = where + "the only variant is bw";
                return false;
            }
            m_monochrome = true;
        } else if (keyword == "ink") {
            // Takes one word, so the characters stand without spaces, and a second ink line
            // replaces the first.
            words >> m_ink;
        } else if (keyword == "paper") {
            words >> m_paper;
        } else if (keyword == "pixels") {
            inPixels = true;
        } else {
            error = where + "unknown keyword '" + keyword + "'";
            return false;
        }
    }
    if (m_rows.empty()) {
        error = "no pixels";
        return false;
    }
    return true;
}

std::uint8_t PixSourceC::code(int x, int y) const
{
    return m_legend.at(m_rows[std::size_t(y)][std::size_t(x)]);
}

// The order decides: ink wins over paper for a character named in both, and both win over the key
// colour and the brightness.
bool PixSourceC::isInk(int x, int y) const
{
    const char c = m_rows[std::size_t(y)][std::size_t(x)];
    if (m_ink.find(c) != std::string::npos)
        return true;
    if (m_paper.find(c) != std::string::npos)
        return false;
    const std::uint8_t v = m_legend.at(c);
    if (v == ColourPaletteC::KEY_COLOUR)
        return false;
    const RgbT rgb = ColourPaletteC::getShownColour(v);
    // The weights add up to 100, so this asks for a brightness below 128 without dividing. Pure
    // red gives 30 * 255 = 7650, below 12800, and is ink; pure green gives 15045 and is paper.
    return 30 * rgb.red + 59 * rgb.green + 11 * rgb.blue < 100 * 128;
}

bool PixSourceC::colourBmp(std::vector<std::uint8_t>& out) const
{
    CDib dib(SizeT(width(), height()), 8);
    if (!dib.makeImage() || !dib.useInstrumentPalette())
        return false;
    const std::uint32_t stride = dib.getRowStride();
    for (int y = 0; y < height(); ++y) {
        // Bitmap rows are stored bottom row first: with a height of 3, source row 0 goes to stored
        // row 2. The stride includes the padding at the end of a row, so it can exceed the width.
        std::uint8_t* row = dib.getImage() + std::size_t(height() - 1 - y) * stride;
        for (int x = 0; x < width(); ++x)
            row[x] = code(x, y);
    }
    return dib.write(out, true);
}

bool PixSourceC::monochromeBmp(std::vector<std::uint8_t>& out) const
{
    CDib dib(SizeT(width(), height()), 1);
    if (!dib.makeImage())
        return false;
    // Entry 0 black (ink), entry 1 white (paper).
    std::uint8_t* table = dib.getColourTable();
    // Colour table entries take four bytes, so bytes 4 to 6 are the blue, green and red of entry
    // 1.
    table[4] = table[5] = table[6] = 255;
    const std::uint32_t stride = dib.getRowStride();
    for (int y = 0; y < height(); ++y) {
        std::uint8_t* row = dib.getImage() + std::size_t(height() - 1 - y) * stride;
        // Only paper bits are set, so ink relies on the image starting as zeros. The leftmost
        // pixel is the highest bit: x = 10 is byte 1, mask 0x20.
        for (int x = 0; x < width(); ++x)
            if (!isInk(x, y))
                row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
    }
    return dib.write(out, true);
}
