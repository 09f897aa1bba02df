// The layout reader: records bound to their adgets with the fall-backs,
// layouts cut short or corrupted refused without reading past their end,
// the factory's type table and stand-alone widgets.
#include <gtest/gtest.h>

#include <memory>

#include "WidgetTestSupport.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UiResourcesC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/SoftkeysWdgC.h"
#include "app/graphics/WidgetFactoryC.h"

namespace
{
using wtest::TextAdgC;
using wtest::WidgetFixture;

class WidgetLayoutTest : public WidgetFixture
{
protected:
    std::vector<std::uint8_t> layoutOf(std::int16_t id)
    {
        const std::uint8_t* data = nullptr;
        std::uint32_t length = 0;
        EXPECT_TRUE(UiResourcesC::getInstance()->getLayout(id, data, length));
        return std::vector<std::uint8_t>(data, data + length);
    }
    // Builds a tree from bytes; null when the factory refused the first record.
    std::unique_ptr<DialogWdgC> build(const std::vector<std::uint8_t>& bytes, DialogAdgC& owner)
    {
        UIiStreamC in(bytes.data(), std::uint32_t(bytes.size()));
        std::unique_ptr<DialogWdgC> tree(WidgetFactoryC::getInstance()->createDialogWdg(in, &owner));
        return tree;
    }
    static int leafCount(const DialogWdgC& tree)
    {
        int n = 0;
        for (int p = 0; p < tree.getPageCount(); ++p)
            n += tree.getPage(p)->getChildCount();
        return n;
    }
};

TEST_F(WidgetLayoutTest, EveryCutOfALayoutIsRefusedOrReadsLess)
{
    makeAdgets();
    const std::vector<std::uint8_t> full = layoutOf(16500);
    DialogAdgC owner(16599);
    const std::unique_ptr<DialogWdgC> whole = build(full, owner);
    ASSERT_TRUE(whole && whole->isTreeValid());
    const int all = leafCount(*whole);
    int refused = 0;
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        // A copy of exactly the cut length, so the sanitizer sees any read
        // past it.
        const std::vector<std::uint8_t> part(full.begin(), full.begin() + long(cut));
        const std::unique_ptr<DialogWdgC> tree = build(part, owner);
        owner.setWidget(nullptr);
        if (!tree || !tree->isTreeValid()) {
            ++refused;
            continue;
        }
        EXPECT_LT(leafCount(*tree), all) << "cut at " << cut;
    }
    // Cuts inside a record are refused; only cuts at a record's end (or one
    // byte into the next type, which then reads as no record) give a tree.
    EXPECT_GE(refused, int(full.size()) - 2 * 19);
    // The last byte missing always refuses.
    const std::vector<std::uint8_t> lastCut(full.begin(), full.end() - 1);
    const std::unique_ptr<DialogWdgC> tree = build(lastCut, owner);
    owner.setWidget(nullptr);
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->isTreeValid());
}

TEST_F(WidgetLayoutTest, ADialogWithARefusedLayoutIsNotShown)
{
    makeAdgets();
    // No layout under the id, and a layout that starts with a page record.
    DialogAdgC missing(16598);
    EXPECT_FALSE(missing.show());
    EXPECT_EQ(WidgetFactoryC::getInstance()->createDialogWidgets(std::int16_t(16598)), 0);
    std::vector<std::uint8_t> bytes = layoutOf(16500);
    DialogAdgC owner(16597);
    const std::vector<std::uint8_t> pageFirst(bytes.begin() + 11, bytes.end());
    EXPECT_EQ(build(pageFirst, owner), nullptr);
}

TEST_F(WidgetLayoutTest, CorruptedBytesNeverCrash)
{
    makeAdgets();
    const std::vector<std::uint8_t> full = layoutOf(16500);
    DialogAdgC owner(16599);
    std::uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes = full;
        for (int flips = 0; flips < 1 + round % 4; ++flips) {
            seed = seed * 1103515245u + 12345u;
            bytes[(seed >> 8) % bytes.size()] = std::uint8_t(seed >> 20);
        }
        const std::unique_ptr<DialogWdgC> tree = build(bytes, owner);
        owner.setWidget(nullptr);
        if (tree) {
            tree->nextPage();
            tree->moveFocus(0, 1);
        }
    }
}

TEST_F(WidgetLayoutTest, RecordsBindTheirAdgetOrFallBack)
{
    // 16501 registered; 16502 not, and the String default (10) registered;
    // 16503 not, with neither 10 nor 3 the third page's fields stay unbound.
    TextAdgC field(16501, "own");
    DialogAdgC dialog(16500);
    {
        TextAdgC stringDefault(10, "default");
        DialogWdgC* tree = show(dialog);
        ASSERT_NE(tree, nullptr);
        const PageWdgC* page = tree->getPage(0);
        EXPECT_EQ(page->getChild(1)->getAdget(), &field);
        EXPECT_EQ(page->getChild(3)->getAdget(), &stringDefault);
        EXPECT_EQ(page->getChild(3)->getAdgetId(), 10);
        // A label whose id, default and id 3 are all free stays unbound.
        EXPECT_EQ(page->getChild(0)->getAdget(), nullptr);
        dialog.hide();
    }
    TextAdgC fallback(3, "fallback");
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getPage(0)->getChild(3)->getAdget(), &fallback);
    EXPECT_EQ(tree->getPage(0)->getChild(3)->getAdgetId(), 3);
    // Leaf adgets outlive the shown tree.
    dialog.hide();
}

TEST_F(WidgetLayoutTest, FactoryTableAndSoftkeyVariants)
{
    struct CaseT
    {
        int type;
        bool built;
    };
    const CaseT table[] = {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, true},   {17, true},
                           {18, false}, {24, false}, {25, true}, {39, true}, {40, false}, {41, true}, {44, true},
                           {56, false}, {57, true},  {60, false}, {61, true}, {67, true},  {68, false}};
    for (const CaseT& c : table)
        EXPECT_EQ(WidgetFactoryC::isLeafType(c.type), c.built) << c.type;
    EXPECT_EQ(WidgetFactoryC::defaultAdgetId(42), 19);
    EXPECT_EQ(WidgetFactoryC::defaultAdgetId(43), 3);
    EXPECT_EQ(WidgetFactoryC::defaultAdgetId(55), 28);

    // A record of type 43: a softkey bar of type 42, keyboard variant 1.
    const std::uint8_t bar[] = {0, 43, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 30, 0x75, 0x31};
    UIiStreamC in(bar, sizeof bar);
    std::unique_ptr<LeafWdgC> leaf(WidgetFactoryC::getInstance()->createLeafWdg(nullptr, in));
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->getType(), 42);
    const auto* softkeys = dynamic_cast<const SoftkeysWdgC*>(leaf.get());
    ASSERT_NE(softkeys, nullptr);
    EXPECT_EQ(softkeys->getBarMode(), 1);
    // Without a numeric keyboard (no device services here) it is kept.
    EXPECT_TRUE(PageWdgC::barFitsKeyboard(leaf.get()));
}

TEST_F(WidgetLayoutTest, StandaloneWidgetsComeFromTheAdgetsOwnLayout)
{
    TextAdgC adget(16540, "alone");
    std::unique_ptr<LeafWdgC> widget(WidgetFactoryC::getInstance()->createStandaloneWidget(16540));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getType(), 6);
    EXPECT_EQ(widget->getAdget(), &adget);
    // 16541's dialog record names adget 16540; no layout at all for 16542.
    EXPECT_EQ(WidgetFactoryC::getInstance()->createStandaloneWidget(16541), nullptr);
    EXPECT_EQ(WidgetFactoryC::getInstance()->createStandaloneWidget(16542), nullptr);
}

} // namespace
