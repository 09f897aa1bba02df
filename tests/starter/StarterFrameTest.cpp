// The frame mirror: display memory bytes through the palette, scaled.
#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <vector>

#include "app/graphics/ColourPaletteC.h"
#include "starter/StarterFrameC.h"

namespace
{
// Checks how a frame of 320 by 240 colour codes becomes pixels, first in memory and then through a
// PNG on disk. Both tests fill the buffer behind frameCopy(), call mirror(), and only then ask for
// output at a whole-number scale. The palette lookup here packs red, green and blue into 0xRRGGBB,
// the form in which pixels are compared.
std::uint32_t shown(int code)
{
    RgbT c = ColourPaletteC::getShownColour(static_cast<COLOUR_CODE>(code));
    return (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue;
}

TEST(StarterFrame, EveryByteIsOnePixelThroughThePaletteScaledByAWholeFactor)
{
    StarterFrameC frame;
    // Each row a different run of codes, so rows and columns cannot swap unseen.
    for (int i = 0; i < StarterFrameC::FRAME_BYTES; ++i)
        frame.frameCopy()[i] = static_cast<char>((i % 320 + 3 * (i / 320)) & 0xFF);
    ASSERT_TRUE(frame.mirror());

    for (int scale : {1, 3}) {
        std::vector<std::uint32_t> pixels;
        frame.toPixels(scale, pixels);
        const int w = 320 * scale;
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * 240 * scale);
        // Steps of 7 and 5 share no factor with scale 3, so the samples reach every position
        // inside the 3 by 3 blocks. At x 5, y 7 the source is column 1, row 2, hence code 1 + 3 *
        // 2 = 7.
        for (int y = 0; y < 240 * scale; y += 7)
            for (int x = 0; x < w; x += 5)
                ASSERT_EQ(pixels[y * w + x], shown((x / scale + 3 * (y / scale)) & 0xFF)) << x << "," << y;
    }
    EXPECT_EQ(shown(254), 0xFFFFFFu) << "white stays pure white";
    EXPECT_EQ(shown(255), 0u);
}

TEST(StarterFrame, ThePngHoldsTheScaledPixels)
{
    StarterFrameC frame;
    for (int i = 0; i < StarterFrameC::FRAME_BYTES; ++i)
        frame.frameCopy()[i] = static_cast<char>(i % 251);
    ASSERT_TRUE(frame.mirror());
    auto path = std::filesystem::temp_directory_path() / "orla_starter_frame_test.png";
    ASSERT_TRUE(frame.writePng(path.string(), 2));

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, path.string().c_str()));
    // Has to be set before PNG_IMAGE_SIZE, which sizes the buffer from the format: three bytes a
    // pixel here.
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(png.width, 640u);
    EXPECT_EQ(png.height, 480u);
    std::vector<std::uint32_t> pixels;
    frame.toPixels(2, pixels);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ((std::uint32_t(rgb[3 * i]) << 16) | (std::uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2], pixels[i]);
    std::filesystem::remove(path);

    EXPECT_FALSE(frame.writePng("/nonexistent-folder/x.png", 1));
}
} // namespace
