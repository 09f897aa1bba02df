// Pictures written by an independent tool load and draw as that tool itself
// decodes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "GraphicsTestSupport.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/CDib.h"
#include "app/graphics/ColourPaletteC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "support/TempRootC.h"

namespace
{

// Builds the path from the ORLA_SOURCE_DIR macro, so the tests find their pictures whatever the
// working directory is.
std::string fixture(const std::string& name)
{
    return std::string(ORLA_SOURCE_DIR) + "/tests/app/graphics/fixtures/" + name;
}

// A plain (P3) PPM.
bool readPpm(const std::string& path, int& w, int& h, std::vector<RgbT>& pixels)
{
    std::ifstream in(path);
    std::string magic;
    int maxValue = 0;
    in >> magic >> w >> h >> maxValue;
    // Header comments are not skipped: a "#" where the width belongs makes the extraction fail and
    // leaves w at 0, so such a file is rejected here.
    if (magic != "P3" || w <= 0 || h <= 0 || maxValue != 255)
        return false;
    pixels.resize(std::size_t(w) * std::size_t(h));
    for (RgbT& p : pixels) {
        // Samples go through int because extracting into a std::uint8_t would read one character,
        // not a number.
        int r = 0, g = 0, b = 0;
        in >> r >> g >> b;
        p = RgbT{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
    }
    // A file with too few samples leaves the stream failed, so truncation shows up here and not
    // inside the loop.
    return bool(in);
}

class ForeignBmpTest : public ::testing::TestWithParam<std::string>
{
protected:
    // Runs even after a fatal assertion, so the display query set by one test does not leak into
    // the next.
    void TearDown() override
    {
        shutdownUiSingletons();
        setColourDisplayQuery(nullptr);
    }
    // Copies the fixture into the root and answers its instrument name.
    std::string install(const std::string& file)
    {
        gfx::writeHostFile(m_root.host("Application Data/" + file), gfx::readHostFile(fixture(file)));
        return "\\Application Data\\" + file;
    }
    // Destroyed after TearDown, so the singletons are shut down while the directory still exists.
    TempRootC m_root;
};

} // namespace

TEST_P(ForeignBmpTest, DrawsAsTheWriterDecodesIt)
{
    const std::string base = GetParam();
    int w = 0, h = 0;
    std::vector<RgbT> expected;
    ASSERT_TRUE(readPpm(fixture(base + ".ppm"), w, h, expected));
    // Parsed separately only for its depth and colour table. Both variants are checked against
    // this one table, so the top-down file must hold the same one.
    CDib file;
    const std::vector<std::uint8_t> bytes = gfx::readHostFile(fixture(base + ".bmp"));
    ASSERT_TRUE(file.read(bytes.data(), bytes.size()));
    const int bits = file.getBitCount();

    for (const std::string& variant : {base + ".bmp", base + "_topdown.bmp"}) {
        s_colour = true;
        setColourDisplayQuery(colourQuery);
        const BitmapC picture(install(variant).c_str(), 0);
        ASSERT_TRUE(picture.isLoadedFromFile()) << variant;
        ASSERT_EQ(picture.getSize(), SizeT(w, h));
        QuillColorTessmarkDcC dc;
        ASSERT_EQ(dc.open(), 0);
        dc.drawBitmap(PointT(3, 5), &picture);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const RgbT want = expected[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                // Undoes the (3, 5) drawing offset: picture pixel (0, 0) is frame index 5 * 320 +
                // 3 = 1603.
                const COLOUR_CODE got = dc.getFrameBuffer()[(y + 5) * 320 + x + 3];
                if (bits == 8) {
                    // 8-bit values are colour codes, drawn as they are: the
                    // file's own table gives the colour the writer meant.
                    const std::uint8_t* e = file.getColourTable() + 4 * got;
                    // Table entries are four bytes in blue, green, red order, hence the reversed
                    // indices; code 10 starts at byte 40.
                    ASSERT_EQ((RgbT{e[2], e[1], e[0]}), want) << variant << " at " << x << "," << y;
                } else {
                    const RgbT shown = ColourPaletteC::getShownColour(got);
                    // The limit is on the sum over the three channels, so 8 off in each still
                    // passes and 9 in each fails.
                    ASSERT_LE(std::abs(shown.red - want.red) + std::abs(shown.green - want.green) +
                                  std::abs(shown.blue - want.blue),
                              24)
                        << variant << " at " << x << "," << y;
                }
            }
    }
    if (bits != 1)
        return;
    // A 1-bit picture on a monochrome display: black is ink.
    s_colour = false;
    setColourDisplayQuery(colourQuery);
    for (const std::string& variant : {base + ".bmp", base + "_topdown.bmp"}) {
        const BitmapC picture(install(variant).c_str(), 0);
        QuillMonoDcC dc;
        ASSERT_EQ(dc.open(), 0);
        dc.drawBitmap(PointT(3, 5), &picture);
        const std::vector<std::uint8_t> codes = gfx::frameCodes(dc, true, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Red alone decides, which holds only while the picture's other colour has a
                // non-zero red.
                const bool black = expected[std::size_t(y) * std::size_t(w) + std::size_t(x)].red == 0;
                ASSERT_EQ(codes[std::size_t(y + 5) * 320 + std::size_t(x + 3)] == 0, black) << variant;
            }
    }
}

// Uses the parameterised fixture without a parameter, so GetParam() must not be called here.
TEST_F(ForeignBmpTest, RunLengthEncodedFilesAreRefused)
{
    s_colour = true;
    setColourDisplayQuery(colourQuery);
    const BitmapC picture(install("im_8bit_rle.bmp").c_str(), 0);
    EXPECT_FALSE(picture.isLoadedFromFile());
    EXPECT_EQ(picture.getPixels(), nullptr);
}

// Each name needs three fixtures: the .bmp, the _topdown.bmp and the .ppm with the expected
// pixels.
INSTANTIATE_TEST_SUITE_P(ImageMagick, ForeignBmpTest, ::testing::Values("im_1bit", "im_4bit", "im_8bit"));
