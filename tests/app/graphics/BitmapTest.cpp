/*
 * Follows pictures from bytes in a bitmap file to the pixels a screen would draw. The first tests
 * cover the colour palette and CDib, which parses and writes the file format. The fixture tests
 * then put files under a temporary root and load them through BitmapC, through BitmapRefC, which
 * reads on first use, and through BitmapStoreC, which keeps references by id. The kind of display
 * decides the stored bit depth at load, so it must be chosen before a picture is read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "GraphicsTestSupport.h"
#include "support/TempRootC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/CDib.h"
#include "app/graphics/ColourPaletteC.h"

namespace
{

// Each test gets its own temporary root. The display query and the picture store are shared by the
// process, so they are set up and taken down around each test.
class BitmapFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here keeps the test body from running, so no file is written without a
        // root.
        ASSERT_TRUE(m_root.valid());
        // Set back to colour each time, because an earlier test may have left it on monochrome.
        s_colour = true;
        setColourDisplayQuery(colourQuery);
    }
    void TearDown() override
    {
        // The store goes while m_root still exists, since members are destroyed after TearDown.
        BitmapStoreC::destroyInstance();
        setColourDisplayQuery(nullptr);
    }
    void useMonochrome()
    {
        s_colour = false;
        setColourDisplayQuery(colourQuery);
    }
    // Writes a picture under "\Application Data" and answers its instrument name.
    std::string put(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        // The host file is addressed with a forward slash, while the answer uses the backslash
        // form that the loaders expect.
        gfx::writeHostFile(m_root.host("Application Data/" + name), bytes);
        return "\\Application Data\\" + name;
    }

    TempRootC m_root;
};

} // namespace

// Code 255 repeats the black of code 0, so the checks for unique colours below stop at 254.
TEST(Palette, DefinedEntriesAndShownColours)
{
    EXPECT_EQ(ColourPaletteC::getColour(0), (RgbT{0, 0, 0}));
    EXPECT_EQ(ColourPaletteC::getColour(169), (RgbT{255, 153, 51}));
    EXPECT_EQ(ColourPaletteC::getColour(209), (RgbT{204, 204, 204}));
    EXPECT_EQ(ColourPaletteC::getColour(234), (RgbT{222, 222, 222}));
    EXPECT_EQ(ColourPaletteC::getColour(253), (RgbT{254, 254, 254}));
    EXPECT_EQ(ColourPaletteC::getColour(254), (RgbT{255, 255, 255}));
    EXPECT_EQ(ColourPaletteC::getColour(255), (RgbT{0, 0, 0}));
    // Shown: channels cut to five bits, white kept pure.
    EXPECT_EQ(ColourPaletteC::getShownColour(169), (RgbT{248, 152, 48}));
    EXPECT_EQ(ColourPaletteC::getShownColour(254), (RgbT{255, 255, 255}));
    // Weighted brightness in whole numbers, so equality is exact. A set of 255 entries means that
    // no two of the codes 0 to 254 are equally bright.
    std::set<int> brightness;
    for (int i = 0; i < 255; ++i) {
        const RgbT c = ColourPaletteC::getColour(COLOUR_CODE(i));
        brightness.insert(30 * c.red + 59 * c.green + 11 * c.blue);
        // Some neighbours look alike once cut to five bits.
        const RgbT shown = ColourPaletteC::getShownColour(COLOUR_CODE(i));
        // Compares shown colours and not codes, since nearest may answer a neighbour that looks
        // the same on the display.
        EXPECT_EQ(ColourPaletteC::getShownColour(ColourPaletteC::nearest(shown)), shown) << i;
    }
    EXPECT_EQ(brightness.size(), 255u);
}

TEST(Dib, HeaderMetricsAndColourCounts)
{
    // A negative height marks rows stored from the top down. The size and dimensions must use its
    // absolute value: 320 * 240 = 76800.
    CDib frame(SizeT(320, -240), 8);
    EXPECT_EQ(frame.getColourCount(), 256u);
    EXPECT_EQ(frame.getImageSize(), 76800u);
    EXPECT_EQ(frame.getDimensions(), SizeT(320, 240));
    EXPECT_EQ(CDib(SizeT(8, 8), 1).getColourCount(), 2u);
    // 24-bit pixels carry their own colour, so there is no table and the count is 0.
    EXPECT_EQ(CDib(SizeT(8, 8), 24).getColourCount(), 0u);
    // Three pixels of three bytes are 9, and rows are padded to a multiple of four, giving 12.
    EXPECT_EQ(CDib(SizeT(3, 1), 24).getRowStride(), 12u);
    EXPECT_EQ(CDib().getDimensions(), SizeT());
}

TEST(Dib, WriteThenReadKeepsHeaderTableAndPixels)
{
    CDib dib(SizeT(5, 3), 8);
    // The image must exist before pixels are written through getImage. Five pixels pad to a stride
    // of 8, so three rows take 24 bytes, and i * 7 reaches only 161, which fits a byte.
    ASSERT_TRUE(dib.makeImage());
    ASSERT_TRUE(dib.useInstrumentPalette());
    for (std::uint32_t i = 0; i < dib.getImageSize(); ++i)
        dib.getImage()[i] = std::uint8_t(i * 7);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(dib.write(bytes));
    // The offset of the pixels is stored low byte first at byte 10: 14 for the file header, 40 for
    // the info header and 1024 for the table make 1078.
    EXPECT_EQ(bytes[10] | bytes[11] << 8, 54 + 4 * 256);
    EXPECT_EQ(bytes.size(), 14u + 40u + 1024u + 24u);
    CDib back;
    ASSERT_TRUE(back.read(bytes.data(), bytes.size()));
    EXPECT_EQ(back.getDimensions(), SizeT(5, 3));
    EXPECT_EQ(back.getColourCount(), 256u);
    // Compares the whole image size, so the padding bytes must survive the round trip too.
    EXPECT_EQ(0, std::memcmp(back.getImage(), dib.getImage(), dib.getImageSize()));
    EXPECT_EQ(0, std::memcmp(back.getColourTable(), dib.getColourTable(), 1024));
}

// Each case damages a good 8-bit file; every one must be refused whole.
TEST(Dib, MalformedFilesAreRefused)
{
    const std::vector<std::uint8_t> good = gfx::makeBmp(4, 4, 8, std::vector<std::uint8_t>(16, 9));
    // A case overwrites bytes at an offset, or cuts the file short. A truncateTo of 0 means no
    // cut.
    struct CaseT
    {
        const char* what;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
        std::size_t truncateTo;
    };
    // Offsets count from the start of the file, so the info header begins at 14, width is at 18,
    // height at 22, compression at 30 and the colour count at 46. The negative width is -4, and
    // the huge height is 268435456 rows, far more than the file could hold.
    const CaseT cases[] = {
        {"no BM mark", 0, {'X', 'M'}, 0},
        {"header size 12", 14, {12, 0, 0, 0}, 0},
        {"width 0", 18, {0, 0, 0, 0}, 0},
        {"negative width", 18, {0xFC, 0xFF, 0xFF, 0xFF}, 0},
        {"height 0", 22, {0, 0, 0, 0}, 0},
        {"huge height", 22, {0, 0, 0, 0x10}, 0},
        {"RLE compression", 30, {1, 0, 0, 0}, 0},
        {"300 colours", 46, {0x2C, 0x01, 0, 0}, 0},
        {"offset past the end", 10, {0xFF, 0xFF, 0, 0}, 0},
        {"offset inside the header", 10, {20, 0, 0, 0}, 0},
        {"pixel data cut", 0, {}, good.size() - 3},
        {"header cut", 0, {}, 30},
    };
    for (const CaseT& c : cases) {
        std::vector<std::uint8_t> bad = good;
        // Copies nothing for the two cut cases, whose byte lists are empty.
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + std::ptrdiff_t(c.offset));
        if (c.truncateTo != 0)
            bad.resize(c.truncateTo);
        CDib dib;
        EXPECT_FALSE(dib.read(bad.data(), bad.size())) << c.what;
        // Even when the header itself was good, as with cut pixel data, a refused read must not
        // leave it behind.
        EXPECT_FALSE(dib.hasHeader()) << c.what;
    }
}

TEST_F(BitmapFileTest, OneBitFileIsWidenedOnColourAndKeptOnMonochrome)
{
    // Width 10, height 2: ones on the top row's left half.
    std::vector<std::uint8_t> rows(20, 0);
    // Pixels are listed one per byte with the top row first, so indices 0 to 4 are its left half
    // and index 19 is the last pixel of the bottom row.
    for (int x = 0; x < 5; ++x)
        rows[std::size_t(x)] = 1;
    rows[19] = 1;
    const std::string name = put("one.bmp", gfx::makeBmp(10, 2, 1, rows));

    BitmapC colour;
    ASSERT_TRUE(colour.loadFile(name.c_str()));
    EXPECT_TRUE(colour.isLoadedFromFile());
    EXPECT_EQ(colour.getSize(), SizeT(10, 2));
    EXPECT_EQ(colour.getBitsPerPixel(), 8);
    const std::uint8_t* p = colour.getPixels();
    // Stored bottom row first, stride 12.
    const std::uint8_t bottom[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 254, 0, 0};
    // A set bit becomes code 254, the palette's white, and a clear bit becomes 0. Only the 10 real
    // pixels of each row are compared, so the padding may hold anything.
    const std::uint8_t top[12] = {254, 254, 254, 254, 254, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(p, bottom, 10));
    EXPECT_EQ(0, std::memcmp(p + 12, top, 10));

    useMonochrome();
    BitmapC mono;
    ASSERT_TRUE(mono.loadFile(name.c_str()));
    EXPECT_EQ(mono.getBitsPerPixel(), 1);
    // Ten bits take two bytes, padded to 4 per row. The highest bit is the leftmost pixel, so
    // pixel 9 is 0x40 in the second byte, and the first five pixels are 0xF8.
    const std::uint8_t asRead[8] = {0x00, 0x40, 0, 0, 0xF8, 0x00, 0, 0};
    EXPECT_EQ(0, std::memcmp(mono.getPixels(), asRead, 8));
}

TEST_F(BitmapFileTest, EightBitValuesStayFourBitMapAndTopDownTurnsOver)
{
    // Four pixels fill a row without padding, so the buffers can be compared in one piece.
    const std::vector<std::uint8_t> codes = {1, 2, 3, 234, 5, 6, 7, 8};
    BitmapC bottomUp;
    ASSERT_TRUE(bottomUp.loadFile(put("b.bmp", gfx::makeBmp(4, 2, 8, codes)).c_str()));
    BitmapC topDown;
    // Written top row first, so the loader has to reverse the rows to reach the same layout. Its
    // size is still reported with a positive height.
    ASSERT_TRUE(topDown.loadFile(put("t.bmp", gfx::makeBmp(4, 2, 8, codes, true)).c_str()));
    EXPECT_EQ(topDown.getSize(), SizeT(4, 2));
    // Both keep the bottom row first.
    const std::uint8_t expected[8] = {5, 6, 7, 8, 1, 2, 3, 234};
    EXPECT_EQ(0, std::memcmp(bottomUp.getPixels(), expected, 8));
    EXPECT_EQ(0, std::memcmp(topDown.getPixels(), expected, 8));

    // 4-bit files carry the palette's first 16 colours in their table.
    BitmapC four;
    // Each value is looked up by its colour, not copied. Since the file's table holds the first 16
    // palette colours, 0, 7 and 15 come out as the same codes.
    ASSERT_TRUE(four.loadFile(put("f.bmp", gfx::makeBmp(3, 1, 4, {0, 7, 15})).c_str()));
    EXPECT_EQ(four.getBitsPerPixel(), 8);
    EXPECT_EQ(four.getPixels()[0], 0);
    EXPECT_EQ(four.getPixels()[1], 7);
    EXPECT_EQ(four.getPixels()[2], 15);
}

TEST_F(BitmapFileTest, CompanionNameAndFailedLoads)
{
    // The name has two dots on purpose: the companion's _f goes before the first one, so a.b.bmp
    // is paired with a_f.b.bmp.
    const std::string first = put("a.b.bmp", gfx::makeBmp(2, 1, 8, {1, 2}));
    put("a_f.b.bmp", gfx::makeBmp(3, 1, 8, {7, 8, 9}));
    BitmapC pair(first.c_str(), 5);
    EXPECT_TRUE(pair.isLoadedFromFile());
    EXPECT_EQ(pair.getTag(), 5);
    EXPECT_EQ(pair.getSize(), SizeT(2, 1));
    ASSERT_NE(pair.getSecondPixels(), nullptr);
    EXPECT_EQ(pair.getSecondSize(), SizeT(3, 1));
    EXPECT_EQ(pair.getSecondPixels()[2], 9);

    // Missing file, 24-bit file: no pixels, flag clear.
    BitmapC missing("\\Application Data\\none.bmp", 0);
    EXPECT_FALSE(missing.isLoadedFromFile());
    EXPECT_EQ(missing.getPixels(), nullptr);
    // CDib itself can hold 24-bit pixels. It is BitmapC that turns such a file down when loading.
    CDib deep(SizeT(2, 2), 24);
    deep.makeImage();
    std::vector<std::uint8_t> bytes;
    deep.write(bytes, true);
    BitmapC rgb(put("rgb.bmp", bytes).c_str(), 0);
    EXPECT_FALSE(rgb.isLoadedFromFile());
    EXPECT_EQ(rgb.getPixels(), nullptr);

    // A copy keeps the record but no pixels.
    const BitmapC copy(pair);
    // The flag is true although the copy has no pixels, so code that draws has to test the pixel
    // pointer as well.
    EXPECT_TRUE(copy.isLoadedFromFile());
    EXPECT_EQ(copy.getSize(), SizeT(2, 1));
    EXPECT_EQ(copy.getPixels(), nullptr);
}

// The companion may be read when first asked for; whatever asks first, the
// record reads as when both files were read at once, the companion last
// (its header wins). A monochrome display keeps each file's bit depth.
TEST_F(BitmapFileTest, ACompanionReadsAsIfReadWithItsPicture)
{
    const std::string first = put("p.bmp", gfx::makeBmp(2, 1, 8, {1, 2}));
    put("p_f.bmp", gfx::makeBmp(3, 1, 1, {1, 0, 1}));
    const std::string other = put("q.bmp", gfx::makeBmp(5, 1, 8, {1, 2, 3, 4, 5}));
    // Reads the low 16 bits of the width in the info header. It tells the headers apart: 2 for the
    // picture, 3 for its companion and 5 for the other file.
    const auto infoWidth = [](const BitmapC& b) {
        const std::uint8_t* info = b.getInfoHeader();
        return int(info[4] | info[5] << 8);
    };
    // Each entry is a different way of reaching the companion, tried on a picture that was just
    // created.
    const struct
    {
        const char* what;
        std::function<void(BitmapC&)> firstUse;
    } uses[] = {
        {"the second pixels", [](BitmapC& b) { EXPECT_NE(b.getSecondPixels(), nullptr); }},
        {"the second size", [](BitmapC& b) { EXPECT_EQ(b.getSecondSize(), SizeT(3, 1)); }},
        {"the headers", [&](BitmapC& b) { EXPECT_EQ(infoWidth(b), 3); }},
        {"a copy", [&](BitmapC& b) {
             // The copy has to carry the companion's size and header, so these must be known by
             // the time it is made.
             const BitmapC copy(b);
             EXPECT_EQ(copy.getSecondSize(), SizeT(3, 1));
             EXPECT_EQ(infoWidth(copy), 3);
         }},
        {"a setter", [](BitmapC& b) { EXPECT_EQ(b.setSecondSize(SizeT(1, 1)), SizeT(3, 1)); }},
        {"another file loaded", [&](BitmapC& b) {
             // Loading another file replaces the picture and the header but keeps the old
             // companion. The companion must therefore be read before the new header is stored, or
             // its width of 3 would overwrite the 5.
             ASSERT_TRUE(b.loadFile(other.c_str()));
             EXPECT_EQ(b.getSecondSize(), SizeT(3, 1));
             EXPECT_EQ(infoWidth(b), 5);
         }},
        {"two drawing threads at once", [](BitmapC& b) {
             // Each thread writes only its own element, and the results are compared after both
             // joins. Equal pointers mean that both threads got the same buffer and the companion
             // was not read twice into different ones.
             const std::uint8_t* seen[2] = {};
             std::thread a([&] { seen[0] = b.getSecondPixels(); });
             std::thread c([&] { seen[1] = b.getSecondPixels(); });
             a.join();
             c.join();
             EXPECT_NE(seen[0], nullptr);
             EXPECT_EQ(seen[0], seen[1]);
         }},
    };
    // Colour comes first because useMonochrome stays in force for the rest of the test.
    for (const bool colour : {true, false}) {
        if (!colour)
            useMonochrome();
        for (const auto& use : uses) {
            SCOPED_TRACE(std::string(use.what) + (colour ? ", colour" : ", monochrome"));
            BitmapC pair(first.c_str(), 1);
            ASSERT_TRUE(pair.isLoadedFromFile());
            EXPECT_EQ(pair.getSize(), SizeT(2, 1));
            // On monochrome the picture file has 8 bits and the companion 1. The answer is already
            // 1 here, since the companion's header counts as read last.
            EXPECT_EQ(pair.getBitsPerPixel(), colour ? 8 : 1);
            use.firstUse(pair);
            // After another file is loaded its 8 bits replace the companion's 1. The std::string
            // makes this a comparison of text, since two char pointers would compare addresses.
            EXPECT_EQ(pair.getBitsPerPixel(), colour ? 8 : use.what == std::string("another file loaded") ? 8 : 1);
            // Holds for every use, because the second pixel of the other file is 2 as well.
            EXPECT_EQ(pair.getPixels()[1], 2);
        }
    }
}

TEST_F(BitmapFileTest, MovingThePixelPointerNeverChangesWhatIsFreed)
{
    BitmapC strip;
    ASSERT_TRUE(strip.loadFile(put("s.bmp", gfx::makeBmp(4, 4, 8, std::vector<std::uint8_t>(16, 3))).c_str()));
    // This is the start of the buffer that loading allocated, and setPixels moves the drawing
    // pointer away from it.
    const std::uint8_t* start = strip.getPixels();
    // Setters answer the previous value. Eight bytes skip two rows of four, leaving the two-row
    // strip that setSize then describes.
    EXPECT_EQ(strip.setPixels(start + 8), start);
    EXPECT_EQ(strip.setSize(SizeT(4, 2)), SizeT(4, 4));
    // Destruction frees the buffer read (the sanitizer would object otherwise).
}

TEST_F(BitmapFileTest, ReferencesLoadOnceAndRetryOnlyAfterRelease)
{
    // The file does not exist yet, so the first read must fail.
    BitmapRefC ref("\\Application Data\\late.bmp");
    EXPECT_EQ(ref.getKind(), BitmapRefC::KIND_WITH_COMPANION);
    BitmapC* failed = ref.get();
    // A failed read still gives an object, only one without pixels, so callers cannot rely on a
    // null test alone.
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->getPixels(), nullptr);
    put("late.bmp", gfx::makeBmp(2, 2, 8, {1, 2, 3, 4}));
    // The file is there now, but the reference keeps its failed result and does not try the disk
    // at each call. Only release makes the next question read again.
    EXPECT_EQ(ref.get(), failed);
    EXPECT_EQ(ref.getPixels(), nullptr);
    ref.release();
    EXPECT_EQ(ref.getSize(), SizeT(2, 2));

    put("late_f.bmp", gfx::makeBmp(1, 1, 8, {9}));
    // The caller owns what createForPath returns, so the unique_ptr deletes it.
    std::unique_ptr<BitmapRefC> path(BitmapRefC::createForPath("\\Application Data\\late.bmp"));
    EXPECT_EQ(path->getKind(), BitmapRefC::KIND_PATH);
    EXPECT_TRUE(path->isLoadedFromFile());
    EXPECT_EQ(path->getSecondPixels(), nullptr); // no companion for a path
    // A new path drops the picture already read, and nothing is loaded until the size is asked
    // for.
    path->setPath("\\Application Data\\late_f.bmp");
    EXPECT_FALSE(path->isLoaded());
    EXPECT_EQ(path->getSize(), SizeT(1, 1));

    // Without a name there is nothing to read, so get answers null here, unlike for a missing
    // file, and the size is empty.
    BitmapRefC empty(nullptr);
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(empty.getSize(), SizeT());

    const std::string longName(400, 'x');
    BitmapRefC cut(longName.c_str());
    // Names longer than 255 characters are cut, not refused.
    EXPECT_EQ(std::strlen(cut.getName()), 255u);
}

TEST_F(BitmapFileTest, StoreKeepsFirstRegistrationAndFreesOnRemove)
{
    const std::string a = put("a.bmp", gfx::makeBmp(1, 1, 8, {1}));
    const std::string b = put("b.bmp", gfx::makeBmp(2, 1, 8, {2, 2}));
    BitmapStoreC* store = BitmapStoreC::getInstance();
    EXPECT_TRUE(store->add(1, a.c_str()));
    // A second name for a used id is refused and the first stays. Replacing a picture therefore
    // takes a remove before the add.
    EXPECT_FALSE(store->add(1, b.c_str()));
    EXPECT_FALSE(store->add(2, nullptr));
    EXPECT_STREQ(store->find(1)->getName(), a.c_str());
    EXPECT_FALSE(store->find(1)->isLoaded()); // nothing read at registration
    // Asking for the size is what reads the file.
    EXPECT_EQ(store->find(1)->getSize(), SizeT(1, 1));
    EXPECT_TRUE(store->contains(1));
    EXPECT_EQ(store->find(2), nullptr);
    EXPECT_TRUE(store->remove(1));
    EXPECT_FALSE(store->remove(1));
    EXPECT_EQ(store->find(1), nullptr);
    EXPECT_TRUE(store->add(3, b.c_str()));
    store->clear();
    EXPECT_EQ(store->size(), 0u);
}

// A dialog made anew registers its view's pictures again: those read before
// come back without a read of their file, as long as the name is the same.
TEST_F(BitmapFileTest, APictureWhoseLastUserLeftIsNotReadAgainUnderItsName)
{
    const std::string a = put("a.bmp", gfx::makeBmp(1, 1, 8, {1}));
    const std::string b = put("b.bmp", gfx::makeBmp(2, 1, 8, {2, 2}));
    BitmapStoreC* store = BitmapStoreC::getInstance();
    // Ids 7 and 8 name the same file, but only 7 will be read. Id 9 names a file that does not
    // exist yet.
    ASSERT_TRUE(store->addUser(7, a.c_str()));
    ASSERT_TRUE(store->addUser(8, a.c_str()));
    ASSERT_TRUE(store->addUser(9, "\\Application Data\\missing.bmp"));
    // These two calls do the reading: 7 succeeds and 9 fails, while 8 stays unread.
    EXPECT_EQ(store->find(7)->getSize(), SizeT(1, 1));
    EXPECT_EQ(store->find(9)->getSize(), SizeT());
    // Each id had a single user, so one release takes it out of the store's visible entries.
    for (BITMAP_ID id : {7, 8, 9})
        store->releaseUser(id);
    for (BITMAP_ID id : {7, 8, 9})
        EXPECT_FALSE(store->contains(id)) << id;
    // The file goes: a picture read before comes back loaded; one never
    // drawn, and one that failed, are read again.
    ASSERT_TRUE(std::filesystem::remove(m_root.host("Application Data/a.bmp")));
    // Now the file that failed before exists, so a fresh attempt can be told from a remembered
    // failure.
    put("missing.bmp", gfx::makeBmp(1, 2, 8, {3, 3}));
    ASSERT_TRUE(store->addUser(7, a.c_str()));
    ASSERT_TRUE(store->addUser(8, a.c_str()));
    ASSERT_TRUE(store->addUser(9, "\\Application Data\\missing.bmp"));
    // Must be asked before getSize, which would itself cause a load. With the file gone, true can
    // only come from the picture kept earlier.
    EXPECT_TRUE(store->find(7)->isLoaded());
    EXPECT_EQ(store->find(7)->getSize(), SizeT(1, 1));
    // Same name as id 7, yet the kept picture does not serve it. Id 8 was not read in time, so it
    // tries the missing file and ends with an empty size.
    EXPECT_FALSE(store->find(8)->isLoaded());
    EXPECT_EQ(store->find(8)->getSize(), SizeT());
    EXPECT_EQ(store->find(9)->getSize(), SizeT(1, 2));
    // Another picture under the id is the one registered.
    store->releaseUser(7);
    // The id matches the kept picture but the name does not, so the old one must not come back.
    // The size of 2 by 1 proves that b.bmp was read.
    ASSERT_TRUE(store->addUser(7, b.c_str()));
    EXPECT_STREQ(store->find(7)->getName(), b.c_str());
    EXPECT_EQ(store->find(7)->getSize(), SizeT(2, 1));
    store->clear();
}
