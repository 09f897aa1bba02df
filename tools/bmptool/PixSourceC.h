#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One pixel source: the legend, the rows and what to write from them.
class PixSourceC
{
public:
    // The largest width and height a bitmap of the instrument may have.
    static constexpr int MAX_SIDE = 8192;

    bool parse(const std::string& text, std::string& error);
    bool parseFile(const std::string& path, std::string& error);

    int width() const { return m_width; }
    int height() const { return int(m_rows.size()); }
    bool wantsMonochrome() const { return m_monochrome; }
    // The colour code of pixel (x, y), top row 0.
    std::uint8_t code(int x, int y) const;
    // Ink in the monochrome picture: forced by ink/paper lines, otherwise
    // dark colours; the key colour is paper.
    bool isInk(int x, int y) const;

    // The .bmp files: 8-bit with the instrument palette, 1-bit black/white.
    bool colourBmp(std::vector<std::uint8_t>& out) const;
    bool monochromeBmp(std::vector<std::uint8_t>& out) const;

private:
    std::map<char, std::uint8_t> m_legend;
    std::string m_ink;
    std::string m_paper;
    std::vector<std::string> m_rows;
    int m_width = 0;
    bool m_monochrome = false;
};
