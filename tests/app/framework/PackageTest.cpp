#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PackageBuilder.h"
#include "app/framework/PackageC.h"

namespace {

std::vector<std::uint8_t> bytes(std::initializer_list<std::uint8_t> list)
{
    return list;
}

std::vector<TestItem> keyedItems(std::initializer_list<std::uint16_t> keys)
{
    std::vector<TestItem> items;
    for (std::uint16_t k : keys)
        items.push_back({k, bytes({static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8),
                                   static_cast<std::uint8_t>(items.size())})});
    return items;
}

// Looks key up and answers the first data byte, or -1 when missing.
int firstByteOf(const PackageC& pkg, std::uint16_t key)
{
    std::uint8_t* data = reinterpret_cast<std::uint8_t*>(1);
    std::uint32_t length = 99;
    if (pkg.lookup(key, data, length) != 0) {
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(length, 0u);
        return -1;
    }
    return data[0];
}

} // namespace

TEST(Package, WrongMagicInAnyByteIsRefusedAndLeavesViewDetached)
{
    for (int i = 0; i < 4; ++i) {
        std::vector<std::uint8_t> block = buildPackage(keyedItems({1, 2}));
        block[i] ^= 0x20;
        EXPECT_FALSE(PackageC::isPackage(block.data())) << i;
        PackageC pkg;
        std::vector<std::uint8_t> good = buildPackage(keyedItems({5}));
        ASSERT_EQ(pkg.attach(good.data()), 0);
        EXPECT_EQ(pkg.attach(block.data()), -1) << i;
        EXPECT_FALSE(pkg.isAttached());
        EXPECT_EQ(pkg.getCount(), 0);
        EXPECT_EQ(pkg.getHeaderSize(), 0u);
        EXPECT_EQ(firstByteOf(pkg, 5), -1);
    }
    PackageC pkg;
    EXPECT_FALSE(PackageC::isPackage(nullptr));
    EXPECT_EQ(pkg.attach(nullptr), -1);
    EXPECT_EQ(pkg.attach(nullptr, 100), -1);
}

TEST(Package, EntryLayoutOtherThan242NeedsAnExplicitAccessor)
{
    PackageLayout wideLength;
    wideLength.lenSize = 4;
    std::vector<std::uint8_t> block = buildPackage(keyedItems({1}), wideLength);
    PackageC plain;
    EXPECT_EQ(plain.attach(block.data()), -1);
    EXPECT_FALSE(plain.isAttached());

    // A view that knows the layout supplies its accessor when asked for one.
    struct OwnLayoutPackageC : PackageC
    {
        int setMapEntryAccessor(const MapEntryAccessorC* accessor) override
        {
            return PackageC::setMapEntryAccessor(accessor != nullptr ? accessor : &PackageC::g_MEA242);
        }
    } own;
    EXPECT_EQ(own.attach(block.data()), 0);
    EXPECT_EQ(firstByteOf(own, 1), 1);

    std::vector<std::uint8_t> standard = buildPackage(keyedItems({1}));
    EXPECT_EQ(plain.attach(standard.data()), 0);
    EXPECT_EQ(plain.getLenSize(), 2);
}

TEST(Package, UnsortedLookupFindsFirstOfDuplicateKeys)
{
    std::vector<std::uint8_t> block =
        buildPackage({{7, bytes({0xA1})}, {3, bytes({0xB2})}, {7, bytes({0xC3})}});
    PackageC pkg;
    ASSERT_EQ(pkg.attach(block.data()), 0);
    EXPECT_EQ(firstByteOf(pkg, 7), 0xA1);
    EXPECT_EQ(firstByteOf(pkg, 3), 0xB2);
    EXPECT_EQ(firstByteOf(pkg, 4), -1);
}

TEST(Package, SortedLookupFindsPresentKeysAndRefusesAbsentOnes)
{
    std::vector<std::uint8_t> block = buildPackage(keyedItems({1, 4, 9, 12, 30}), {.sorted = true});
    PackageC pkg;
    ASSERT_EQ(pkg.attach(block.data()), 0);
    EXPECT_EQ(firstByteOf(pkg, 12), 12);
    EXPECT_EQ(firstByteOf(pkg, 1), 1);
    EXPECT_EQ(firstByteOf(pkg, 30), 30);
    for (std::uint16_t absent : {0, 5, 13, 31, 65535})
        EXPECT_EQ(firstByteOf(pkg, absent), -1) << absent;
}

// The halving of the binary search differs for odd and even counts; every
// count up to 40 must find each key and no gap between them.
TEST(Package, BinarySearchAgreesWithLinearSearchForEveryCount)
{
    for (std::uint16_t n = 0; n <= 40; ++n) {
        std::vector<TestItem> items;
        for (std::uint16_t i = 0; i < n; ++i)
            items.push_back({static_cast<std::uint16_t>(3 * i + 2), bytes({static_cast<std::uint8_t>(i)})});
        std::vector<std::uint8_t> block = buildPackage(items, {.sorted = true});
        PackageC pkg;
        ASSERT_EQ(pkg.attach(block.data()), 0);
        for (std::uint16_t key = 0; key < 3 * n + 4; ++key)
            EXPECT_EQ(pkg.binarySearch(key), pkg.linearSearch(key)) << "n " << n << " key " << key;
    }
}

TEST(Package, EmptyPackageAnswersNothing)
{
    std::vector<std::uint8_t> block = buildPackage({}, {.sorted = true});
    PackageC pkg;
    ASSERT_EQ(pkg.attach(block.data(), static_cast<std::uint32_t>(block.size())), 0);
    EXPECT_TRUE(pkg.isEmpty());
    EXPECT_EQ(pkg.getCount(), 0);
    EXPECT_EQ(firstByteOf(pkg, 0), -1);
    EXPECT_EQ(pkg.getPackageSize(), 40u);

    PackageC detached;
    EXPECT_TRUE(detached.isEmpty());
    EXPECT_EQ(detached.getHeaderSize(), 0u);
    EXPECT_EQ(detached.getPackageSize(), 0u);
    EXPECT_EQ(detached.getName(), nullptr);
    detached.setType(5); // nothing to write to
    EXPECT_EQ(detached.getType(), 0u);
}

TEST(Package, HeaderSizePlacesTheIndexTable)
{
    std::vector<std::uint8_t> block = buildPackage(keyedItems({8, 9}), {.headerSize = 48});
    PackageC pkg;
    ASSERT_EQ(pkg.attach(block.data(), static_cast<std::uint32_t>(block.size())), 0);
    EXPECT_EQ(pkg.getMapEntryPtr(0), block.data() + 48);
    EXPECT_EQ(pkg.getMapEntryPtr(1), block.data() + 56);
    EXPECT_EQ(firstByteOf(pkg, 9), 9);
    EXPECT_EQ(pkg.getPackageSize(), block.size());
}

TEST(Package, SeparatePartsAttach)
{
    std::vector<std::uint8_t> block = buildPackage(keyedItems({2, 6}));
    std::vector<std::uint8_t> header(block.begin(), block.begin() + 40);
    std::vector<std::uint8_t> index(block.begin() + 40, block.begin() + 56);
    std::vector<std::uint8_t> data(block.begin() + 56, block.end());
    PackageC pkg;
    EXPECT_EQ(pkg.attach(header.data(), nullptr, 16, data.data(), 6), -1);
    EXPECT_EQ(pkg.attach(header.data(), index.data(), 16, nullptr, 6), -1);
    EXPECT_EQ(pkg.attach(nullptr, index.data(), 16, data.data(), 6), -1);
    ASSERT_EQ(pkg.attach(header.data(), index.data(), 16, data.data(), 6), 0);
    EXPECT_EQ(firstByteOf(pkg, 6), 6);
    // An index table too small for the entries the header counts.
    EXPECT_EQ(pkg.attach(header.data(), index.data(), 15, data.data(), 6), -1);
    EXPECT_FALSE(pkg.isAttached());
}

TEST(Package, SortKeysOrdersTheIndexForBinarySearch)
{
    std::vector<std::uint8_t> block = buildPackage(keyedItems({40, 7, 300, 1, 99}));
    PackageC pkg;
    ASSERT_EQ(pkg.attach(block.data()), 0);
    pkg.sortKeys();
    EXPECT_EQ(pkg.getStatus() & 1, 0) << "sorting does not mark the package sorted";
    std::vector<std::uint16_t> order;
    for (std::uint16_t i = 0; i < pkg.getCount(); ++i) {
        std::uint16_t key = 0;
        std::uint8_t* data = nullptr;
        std::uint32_t length = 0;
        EXPECT_EQ(pkg.getPackageItem(i, key, data, length), 0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data[0], key & 0xFF) << "entry still points at its own item";
        order.push_back(key);
    }
    EXPECT_EQ(order, (std::vector<std::uint16_t>{1, 7, 40, 99, 300}));
    pkg.setStatus(1);
    for (std::uint16_t key : {1, 7, 40, 99, 300})
        EXPECT_NE(pkg.binarySearch(key), nullptr) << key;
}

TEST(Package, HeaderFieldsReadAndWriteInPlace)
{
    std::vector<std::uint8_t> block = buildPackage(keyedItems({1}));
    PackageC pkg;
    ASSERT_EQ(pkg.attach(block.data()), 0);
    pkg.setType(0x01020304);
    pkg.setVersion(0xBEEF);
    pkg.setReserved(0xCAFEBABE);
    pkg.setHeaderSize(0x10028); // the field holds 16 bits
    const std::uint8_t name[8] = {'T', 'E', 'X', 'T', 'S', ' ', ' ', ' '};
    pkg.setName(name);
    EXPECT_EQ(pkg.getMagic(), 0x50434B47u);
    EXPECT_EQ(pkg.getType(), 0x01020304u);
    EXPECT_EQ(block[4], 0x01);
    EXPECT_EQ(pkg.getVersion(), 0xBEEF);
    EXPECT_EQ(pkg.getReserved(), 0xCAFEBABEu);
    EXPECT_EQ(pkg.getHeaderSize(), 0x28u);
    EXPECT_EQ(std::memcmp(pkg.getName(), name, 8), 0);
    EXPECT_EQ(pkg.getName(), block.data() + 8);
    EXPECT_EQ(pkg.getMapEntrySize(), 8);
    EXPECT_EQ(pkg.getKeySize(), 2);
    EXPECT_EQ(pkg.getOffsetSize(), 4);

    // A copy is another view of the same block.
    PackageC copy = pkg;
    copy.setVersion(7);
    EXPECT_EQ(pkg.getVersion(), 7);
    pkg.setMagic(0);
    EXPECT_EQ(copy.getNumOfEntries(), 0) << "the count requires the magic";
}

// Entries pointing outside the data area are never read and never handed out.
TEST(Package, EntryLeavingTheDataAreaCountsAsMissing)
{
    struct Case
    {
        const char* what;
        std::uint32_t offset;
        std::uint32_t length;
        bool found;
    };
    // The data area of the package below holds 6 bytes.
    const Case cases[] = {
        {"whole area", 0, 6, true},
        {"ends at the end", 4, 2, true},
        {"empty item at the end", 6, 0, true},
        {"one byte over", 5, 2, false},
        {"offset past the end", 7, 0, false},
        {"offset wraps round 32 bits", 0xFFFFFFFF, 2, false},
        {"length over", 0, 7, false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> block = buildPackage({{1, bytes({1, 2, 3})}, {2, bytes({4, 5, 6})}});
        std::uint8_t* entry = block.data() + 40 + 8;
        writeU32BE(entry + 2, c.offset);
        writeU16BE(entry + 6, c.length);
        for (bool sorted : {false, true}) {
            writeU16BE(block.data() + 18, sorted ? 1 : 0);
            PackageC pkg;
            ASSERT_EQ(pkg.attach(block.data(), static_cast<std::uint32_t>(block.size())), 0);
            std::uint8_t* data = nullptr;
            std::uint32_t length = 0;
            EXPECT_EQ(pkg.lookup(2, data, length), c.found ? 0 : -1) << c.what;
            EXPECT_EQ(data != nullptr, c.found) << c.what;
            if (c.found) {
                EXPECT_EQ(data, block.data() + 56 + c.offset) << c.what;
            }

            std::uint16_t key = 0;
            EXPECT_EQ(pkg.getPackageItem(1, key, data, length), 0);
            EXPECT_EQ(key, 2);
            EXPECT_EQ(data != nullptr, c.found) << c.what;
            if (!c.found) {
                EXPECT_EQ(length, 0u) << c.what;
            }
        }
    }
}

TEST(Package, IndexPastTheTableGivesNoItem)
{
    std::vector<std::uint8_t> block = buildPackage(keyedItems({1, 2}));
    PackageC pkg;
    ASSERT_EQ(pkg.attach(block.data()), 0);
    std::uint16_t key = 9;
    std::uint8_t* data = block.data();
    std::uint32_t length = 9;
    EXPECT_EQ(pkg.getPackageItem(2, key, data, length), 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(Package, SizedAttachRefusesTruncatedOrInconsistentPackages)
{
    const std::vector<std::uint8_t> good = buildPackage(keyedItems({1, 2, 3}));
    const auto size = static_cast<std::uint32_t>(good.size());
    struct Case
    {
        const char* what;
        std::uint32_t blockSize;
        unsigned patchAt; // 0: no patch
        std::uint32_t patchValue;
        unsigned patchBytes;
        int expected;
    };
    const Case cases[] = {
        {"exact size", size, 0, 0, 0, 0},
        {"room to spare", size + 10, 0, 0, 0, 0},
        {"one byte short", size - 1, 0, 0, 0, -1},
        {"shorter than a header", 39, 0, 0, 0, -1},
        {"data size beyond the block", size, 26, 1000, 4, -1},
        {"sizes that wrap round 32 bits", size, 22, 0xFFFFFFF0, 4, -1},
        {"more entries than the index table holds", size, 30, 4, 2, -1},
        {"entry size smaller than an entry", size, 32, 4, 1, -1},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> block = good;
        block.resize(std::max<std::size_t>(block.size(), c.blockSize));
        if (c.patchAt != 0)
            writeUIntBE(block.data() + c.patchAt, c.patchValue, c.patchBytes);
        PackageC pkg;
        EXPECT_EQ(pkg.attach(block.data(), c.blockSize), c.expected) << c.what;
        EXPECT_EQ(pkg.isAttached(), c.expected == 0) << c.what;
    }
}

TEST(Package, NestedPackageMustLieInsideItsParent)
{
    const std::vector<std::uint8_t> inner = buildPackage(keyedItems({10, 11}));
    const std::vector<std::uint8_t> outer =
        buildPackage({{1, bytes({0xAA, 0xBB})}, {2, inner}, {3, bytes({'P', 'C'})}});
    PackageC root;
    ASSERT_EQ(root.attach(const_cast<std::uint8_t*>(outer.data()), static_cast<std::uint32_t>(outer.size())), 0);
    PackageC child;
    ASSERT_EQ(child.attachItem(root, 2), 0);
    EXPECT_EQ(firstByteOf(child, 11), 11);
    EXPECT_EQ(child.attachItem(root, 1), -1) << "not a package";
    EXPECT_EQ(child.attachItem(root, 3), -1) << "too short for a header";
    EXPECT_EQ(child.attachItem(root, 4), -1) << "missing";

    // The inner package claims more data than the parent's data area holds
    // behind it; its own length field in the parent is not what bounds it.
    std::vector<std::uint8_t> grown = outer;
    const std::size_t innerAt = 40 + 3 * 8 + 2;
    writeU32BE(grown.data() + innerAt + 26, readU32BE(grown.data() + innerAt + 26) + 2);
    ASSERT_EQ(root.attach(grown.data(), static_cast<std::uint32_t>(grown.size())), 0);
    EXPECT_EQ(child.attachItem(root, 2), 0) << "the 2 bytes of item 3 follow it";
    writeU32BE(grown.data() + innerAt + 26, readU32BE(grown.data() + innerAt + 26) + 1);
    EXPECT_EQ(child.attachItem(root, 2), -1);
    EXPECT_FALSE(child.isAttached());
}

TEST(Package, AccessorReadsTheEntryLayout)
{
    std::uint8_t entry[10] = {};
    MapEntry242AccessorC& acc = PackageC::g_MEA242;
    acc.setKey(entry, 0x1234);
    acc.setOffset(entry, 0x89ABCDEF);
    acc.setLen(entry, 0x15678);
    EXPECT_EQ(entry[0], 0x12);
    EXPECT_EQ(entry[2], 0x89);
    EXPECT_EQ(entry[6], 0x56);
    EXPECT_EQ(entry[7], 0x78);
    EXPECT_EQ(acc.getKey(entry), 0x1234);
    EXPECT_EQ(acc.getOffset(entry), 0x89ABCDEFu);
    EXPECT_EQ(acc.getLen(entry), 0x5678u);
    EXPECT_EQ(acc.getSizeOf(), 8);
}
