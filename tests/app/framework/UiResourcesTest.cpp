/*
 * Exercises the lookup of layouts, texts, fonts and language information in a package image built
 * in memory, then layout scaling and the registry of adgets. Most resource tests build an image,
 * attach it to a UiResourcesC and ask for items by key. The display query picks the font package
 * and the scale, and it is shared by the whole process, so the fixture resets it after each test.
 * The registry tests use their own tables and compare pointers only.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PackageBuilder.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UiResourcesC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/FontC.h"

namespace {
bool colourDisplay()
{
    return true;
}
bool monoDisplay()
{
    return false;
}

// Adds no terminating zero, so the lengths read back later are those of the text alone.
std::vector<std::uint8_t> textBytes(const std::string& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// A language image whose font packages hold one item each, keyed by their
// root key, so a test sees which one the resources attached.
std::vector<std::uint8_t> fontLanguageImage(bool withMonoFonts, bool withColourFonts, bool withInfo = true)
{
    // Root keys are 1 for layouts, 2 for texts, 3 for monochrome fonts, 4 for colour fonts and 5
    // for language information. Leaving a key out gives an image without that package.
    std::vector<TestItem> root;
    root.push_back({1, buildPackage({{900, {0, 3, 0, 2}}}, {true})});
    root.push_back({2, buildPackage({{5, textItem(u"Five")}, {7, textItem(u"Seven")}}, {true})});
    if (withMonoFonts)
        root.push_back({3, buildPackage({{3, {1, 2, 3}}})});
    if (withColourFonts)
        root.push_back({4, buildPackage({{4, {4, 5, 6}}})});
    // Inside this package key 1 is the language name, key 2 its version and key 3 a further text
    // read by getLanguageItem3.
    if (withInfo)
        root.push_back({5, buildPackage({{1, textBytes("English")}, {2, textBytes("1.2.3.4")}, {3, textBytes("2.1")}})});
    return buildPackage(root, {true});
}

class UiResourcesTest : public ::testing::Test
{
protected:
    // Without this a query set by one test would decide fonts and scaling in the next.
    void TearDown() override { setColourDisplayQuery(nullptr); }
};
} // namespace

TEST_F(UiResourcesTest, FontsFollowTheDisplayWithFallback)
{
    // A colour display prefers package 4 and falls back to 3, and a monochrome one does the
    // reverse. With neither package there are no fonts, and asking for a key gives -1.
    struct CaseT
    {
        bool colour, mono3, colour4;
        int expectedKey; // -1: no fonts
    } cases[] = {
        {true, true, true, 4},  {true, true, false, 3},  {false, true, true, 3},
        {false, false, true, 4}, {true, false, false, -1},
    };
    for (const CaseT& c : cases) {
        setColourDisplayQuery(c.colour ? colourDisplay : monoDisplay);
        // Declared before res, so the bytes outlive the object attached to them.
        std::vector<std::uint8_t> image = fontLanguageImage(c.mono3, c.colour4);
        UiResourcesC res;
        res.attach(image.data(), static_cast<std::uint32_t>(image.size()));
        if (c.expectedKey < 0) {
            EXPECT_EQ(res.getFontCount(), 0u);
            EXPECT_EQ(res.getFontKey(0), -1);
        } else {
            EXPECT_EQ(res.getFontCount(), 1u);
            EXPECT_EQ(res.getFontKey(0), c.expectedKey);
            const std::uint8_t* data = nullptr;
            std::uint32_t length = 0;
            EXPECT_TRUE(res.getFont(static_cast<FONT_ID>(c.expectedKey), data, length));
            EXPECT_EQ(length, 3u);
        }
        // Being valid takes both font packages, even where the fallback supplied a font. In the
        // second row key 3 is served and yet the resources are not valid.
        EXPECT_EQ(res.isValid(), c.mono3 && c.colour4);
    }
}

TEST_F(UiResourcesTest, SevenFontItemsCountAsFive)
{
    std::vector<TestItem> fonts;
    for (std::uint16_t k = 1; k <= 7; ++k)
        fonts.push_back({k, {static_cast<std::uint8_t>(k)}});
    // This is the item with key 2, at index 1.
    fonts[1].bytes.clear(); // an item without data has no key
    // The same fonts go into packages 3 and 4, so the result does not depend on the display, which
    // this test leaves unset.
    std::vector<std::uint8_t> image =
        buildPackage({{1, buildPackage({{1, {3}}})}, {2, buildPackage({{1, textItem(u"x")}})}, {3, buildPackage(fonts)},
                      {4, buildPackage(fonts)}});
    UiResourcesC res;
    res.attach(image.data(), static_cast<std::uint32_t>(image.size()));
    // The count stops at five, and the empty item still takes one of those places: index 1 is
    // counted but has key -1. Index 5 also gives -1, because key 6 falls beyond the limit.
    EXPECT_EQ(res.getFontCount(), 5u);
    EXPECT_EQ(res.getFontKey(0), 1);
    EXPECT_EQ(res.getFontKey(1), -1);
    EXPECT_EQ(res.getFontKey(4), 5);
    EXPECT_EQ(res.getFontKey(5), -1);
}

TEST_F(UiResourcesTest, LayoutsTextsAndInformation)
{
    std::vector<std::uint8_t> image = fontLanguageImage(true, true);
    UiResourcesC res;
    res.attach(image.data(), static_cast<std::uint32_t>(image.size()));
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    ASSERT_TRUE(res.getLayout(900, data, length));
    EXPECT_EQ(length, 4u);
    // A failed lookup clears both outputs, so the pointer and length from the previous success
    // cannot be used by mistake.
    EXPECT_FALSE(res.getLayout(901, data, length));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);
    ASSERT_NE(res.getText(7), nullptr);
    // The letters begin at index 1, not at index 0.
    EXPECT_EQ(res.getText(7)[1], 'S');
    // Key 6 lies between the two stored keys 5 and 7, so a search that settles for a neighbour
    // would fail here.
    EXPECT_EQ(res.getText(6), nullptr);
    res.getLanguageName(data, length);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "English");
    res.getLanguageVersion(data, length);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "1.2.3.4");
    res.getLanguageItem3(data, length);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "2.1");

    std::vector<std::uint8_t> noInfo = fontLanguageImage(true, true, false);
    res.attach(noInfo.data(), static_cast<std::uint32_t>(noInfo.size()));
    // A recognisable length shows what the call leaves untouched. Only the pointer is cleared when
    // there is no information, so callers must test the pointer before using the length.
    length = 77;
    res.getLanguageName(data, length);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 77u); // left alone without an information package
}

TEST_F(UiResourcesTest, DamagedImagesLeaveViewsDetached)
{
    std::vector<std::uint8_t> image = fontLanguageImage(true, true);
    std::vector<std::vector<std::uint8_t>> damaged;
    // The size passed to attach is the shortened one, so the damage can be found only by comparing
    // the sizes inside the image with it.
    damaged.push_back(std::vector<std::uint8_t>(image.begin(), image.begin() + 60)); // truncated
    std::vector<std::uint8_t> badMagic = image;
    badMagic[1] = 'X';
    damaged.push_back(badMagic);
    std::vector<std::uint8_t> hugeData = image;
    // A size this close to the 32-bit limit also catches a check that adds first: 0xFFFFFF00 plus
    // an offset of 256 wraps to 0 and would seem to fit.
    writeU32BE(hugeData.data() + 26, 0xFFFFFF00u); // data size past the block
    damaged.push_back(hugeData);
    for (std::vector<std::uint8_t>& bytes : damaged) {
        UiResourcesC res;
        res.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        EXPECT_FALSE(res.isValid());
        EXPECT_EQ(res.getText(5), nullptr);
        EXPECT_EQ(res.getFontCount(), 0u);
    }
    UiResourcesC empty;
    // No image at all is accepted quietly and gives the same detached state.
    empty.attach(nullptr, 0);
    EXPECT_FALSE(empty.isValid());
}

TEST_F(UiResourcesTest, BuiltinFontOnlyForItsKey)
{
    FontC* font = nullptr;
    ASSERT_TRUE(UiResourcesC::getBuiltinFont(10000, font));
    EXPECT_EQ(font, Ansi16x9FntC::getInstance());
    // The pointer still holds the font found before, so the null below shows that a refusal
    // overwrites it.
    EXPECT_FALSE(UiResourcesC::getBuiltinFont(1, font));
    EXPECT_EQ(font, nullptr);
}

TEST_F(UiResourcesTest, LoadAndShutdownServices)
{
    std::vector<std::uint8_t> image = fontLanguageImage(true, true);
    loadUiResources(image.data(), static_cast<std::uint32_t>(image.size()));
    EXPECT_EQ(getUiResourceImage(), image.data());
    EXPECT_NE(UiResourcesC::getInstance()->getText(5), nullptr);
    // The registry needs only a non-null address here, so that of the image serves. The entry is
    // there to prove that shutdown empties the registry.
    RegistryC::getInstance()->registerAdget(reinterpret_cast<AdgetC*>(&image), 40);
    // Destroys the resource instance, forgets the image and clears the registry, while the image
    // bytes remain owned by this test.
    shutdownUiSingletons();
    EXPECT_FALSE(UiResourcesC::hasInstance());
    EXPECT_EQ(getUiResourceImage(), nullptr);
    EXPECT_EQ(UiResourcesC::getInstance()->getText(5), nullptr); // a fresh, empty instance
    EXPECT_TRUE(RegistryC::getInstance()->isEmpty());
    // The getInstance calls above created new objects. A second shutdown removes them, so later
    // tests start without any.
    shutdownUiSingletons();
}

TEST_F(UiResourcesTest, LayoutScaling)
{
    // Monochrome keeps the zero and positive values listed, while -3 gives -2, as adding a half
    // and cutting toward zero would. Colour stretches both axes, and y also starts 53 lower: 100
    // becomes 111 across, but 53 + 118 = 171 down.
    struct CaseT
    {
        bool colour;
        std::int16_t v;
        std::int16_t x, y;
    } cases[] = {
        {false, 0, 0, 0}, {false, 9, 9, 9}, {false, 100, 100, 100}, {false, -3, -2, -2},
        {true, 0, 0, 53}, {true, 9, 10, 64}, {true, 100, 111, 171}, {true, 17, 19, 73},
    };
    for (const CaseT& c : cases) {
        setColourDisplayQuery(c.colour ? colourDisplay : monoDisplay);
        EXPECT_EQ(scaleLayoutX(c.v), c.x) << c.colour << " " << c.v;
        EXPECT_EQ(scaleLayoutY(c.v), c.y) << c.colour << " " << c.v;
        // The point form has to agree with the two single-axis functions, x and y each with its
        // own scale.
        PointT p(c.v, c.v);
        scaleLayoutPoint(p);
        EXPECT_EQ(p, PointT(c.x, c.y));
    }
}

TEST(Registry, RegisterFindRemove)
{
    RegistryC reg;
    int a = 0, b = 0, c = 0;
    // The casts make distinct addresses to register. These pointers are only compared, not used as
    // adgets.
    auto* pa = reinterpret_cast<AdgetC*>(&a);
    auto* pb = reinterpret_cast<AdgetC*>(&b);
    auto* pc = reinterpret_cast<AdgetC*>(&c);
    // Ids 2 and -1 and a null pointer are refused without taking an entry, as the count of 1 below
    // confirms.
    EXPECT_FALSE(reg.registerAdget(pa, 2));
    EXPECT_FALSE(reg.registerAdget(pa, -1));
    EXPECT_FALSE(reg.registerAdget(nullptr, 5));
    EXPECT_TRUE(reg.registerAdget(pa, 17));
    // Registering the same pair again succeeds but adds nothing. A different adget under a used id
    // is refused, and the first one stays.
    EXPECT_TRUE(reg.registerAdget(pa, 17));
    EXPECT_EQ(reg.getCount(), 1);
    EXPECT_FALSE(reg.registerAdget(pb, 17));
    EXPECT_TRUE(reg.registerAdget(pb, 18));
    EXPECT_TRUE(reg.registerAdget(pc, 19));
    // Removes the first entry of three, so the finds that follow show that the others survive the
    // gap.
    EXPECT_EQ(reg.removeId(17), pa);
    EXPECT_EQ(reg.getCount(), 2);
    EXPECT_EQ(reg.findAdget(18), pb);
    EXPECT_EQ(reg.findAdget(19), pc);
    EXPECT_EQ(reg.findAdget(17), nullptr);
    EXPECT_EQ(reg.removeId(17), nullptr);
    // remove searches by pointer and answers the id it freed, or 1 when the pointer is not
    // registered.
    EXPECT_EQ(reg.remove(pc), 19);
    EXPECT_EQ(reg.remove(pc), 1);
    EXPECT_TRUE(reg.isValid());
    EXPECT_EQ(reg.remove(pb), 18);
    EXPECT_TRUE(reg.isEmpty());
}

TEST(Registry, FullTableRefuses)
{
    RegistryC reg;
    // One element more than the table holds, so the refused registration has an address of its own
    // and cannot pass as a repeat.
    int dummy[RegistryC::CAPACITY + 1];
    // Ids start at 3, because the registry refuses 2.
    for (int i = 0; i < RegistryC::CAPACITY; ++i)
        ASSERT_TRUE(reg.registerAdget(reinterpret_cast<AdgetC*>(&dummy[i]), static_cast<std::int16_t>(i + 3)));
    EXPECT_FALSE(reg.registerAdget(reinterpret_cast<AdgetC*>(&dummy[RegistryC::CAPACITY]), 1000));
    EXPECT_FALSE(reg.isValid()); // 653 used entries lie outside 0..652
    // Freeing one entry brings the used count back into the valid range, and the neighbouring id
    // must still be found.
    EXPECT_EQ(reg.removeId(3), reinterpret_cast<AdgetC*>(&dummy[0]));
    EXPECT_EQ(reg.findAdget(4), reinterpret_cast<AdgetC*>(&dummy[1]));
    EXPECT_TRUE(reg.isValid());
}
