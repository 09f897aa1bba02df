// The ASCII layouts of export (15370) and import (15300) and the view of
// the import file (15320) in the data manager: the validity rules, what a
// stored layout opens as, what continue writes, the distance unit kept for
// the data manager's run only, and the file's first lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/transfer/DAMAsciExportDefDlgC.h"
#include "app/data/transfer/DAMAsciImportDefDlgC.h"
#include "app/data/manager/DamASIWrongDataDlgC.h"
#include "app/data/manager/DamAsciLayout.h"
#include "app/data/manager/DamExpStatusDlgC.h"
#include "app/data/manager/Dam_AsciViewDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/data/transfer/DataManagerDialogsC.h"
#include "app/data/transfer/DAMImpAsciStsDlgC.h"
#include "app/data/transfer/DamDefNameDlgC.h"
#include "app/data/transfer/DamSaveJobDlgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "app/graphics/DialogWdgC.h"

namespace asciilayouttest
{
using namespace dam;
namespace fs = std::filesystem;

// The first three numbers are message box ids, passed to shown() to count how often a box came up;
// UNIT is the status id under which the distance unit is stored.
constexpr int WRONG_LAYOUT_BOX = 15390;
constexpr int FIXED_BOX = 6260;
constexpr int NOT_AVAILABLE_BOX = 6755;
constexpr unsigned short UNIT = 41;

// Utility double that adds properties to what the base double reports. The set can switch a
// property on but not off, because an id absent from it is still put to the base class.
class AsciiPropertiesD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    bool hasProperty(int id) override { return properties.count(id) != 0 || entry::UtilityD::hasProperty(id); }
    std::set<int> properties;
};

// The real pool with statuses that can be made fixed.
class FixingPoolD : public StatusPoolIC
{
public:
    // The wrapped pool is borrowed, not owned, so it has to outlive this object.
    explicit FixingPoolD(StatusPoolIC* real) : m_real(real) {}
    short getStatus(unsigned short id, short& value) override { return m_real->getStatus(id, value); }
    short setStatus(unsigned short id, short value) override { return m_real->setStatus(id, value); }
    // The real pool answers first, and its return code is passed on unchanged. The fixed flag is
    // then combined by OR, so an id already fixed in the real pool stays fixed. setStatus still
    // forwards a write to a listed id, so code learns of the fixing through this call alone.
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                        bool& fixed) override
    {
        const short rc = m_real->getStatusInfo(id, maximum, readable, writable, fixed);
        fixed = fixed || fixedIds.count(id) != 0;
        return rc;
    }
    std::set<unsigned short> fixedIds;

private:
    StatusPoolIC* m_real;
};

class AsciiLayoutTest : public DataManagerFixture
{
protected:
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        // The installed dialogs are cleared first, since installIfEmpty is meant to fill an empty
        // slot.
        DataManagerDialogsIC::install(nullptr);
        DataManagerDialogsC::installIfEmpty();
        fs::create_directories(m_root.host("Hard Disk/Jobs"));
        // The real pool is remembered before the wrapper takes its place, as TearDown has to put
        // it back.
        m_realPool = StatusPoolIC::instance();
        m_pool = std::make_unique<FixingPoolD>(m_realPool);
        StatusPoolIC::install(m_pool.get());
        // The layout statuses start at zero so that no test sees what an earlier one stored. In
        // the tests below, 327 is the separator, 328 to 335 are columns 1 to 8, 336 is the header
        // choice and 337 the user separator.
        for (unsigned short id = 326; id <= 338; ++id)
            devSetStatus(id, 0);
        devSetStatus(326, 1);
        ASSERT_EQ(devSetStatus(UNIT, 0), 0);
    }
    // The application goes first, while the doubles it may use are still installed. The pool and
    // the utility are then switched back, because m_pool and m_properties die with the fixture and
    // must not stay installed. The base class tears down last, mirroring SetUp.
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        StatusPoolIC::install(m_realPool);
        SystemUtilityIC::install(&m_utility);
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        DataManagerDialogsC::destroyInstance();
        DataManagerFixture::TearDown();
    }
    // Replaces the fixture's utility with one that has the mining property. The test using it
    // calls this before opening the dialog, so the property is already there when the columns are
    // set up.
    void withMining()
    {
        m_properties.properties = {dam_ascii::MINING_PROPERTY};
        SystemUtilityIC::install(&m_properties);
    }
    // Opens a dialog by way of a command, as the application does, rather than calling the dialog
    // directly. Both objects are created with new and are not deleted here.
    void open(DialogAdgC* dialog)
    {
        auto* command = new DlgCmdC();
        command->setOperation(dialog, DLG_OP_OPEN);
        run(command);
    }
    // Starts the data manager if none is running, so a second call in a test opens another dialog
    // under the same manager. Statuses that the dialog should show must be set before this call.
    DAMAsciExportDefDlgC& openExport()
    {
        if (manager() == nullptr)
            startManager(DamApplC::PAGE_TRANSFER);
        open(new DAMAsciExportDefDlgC(*manager(), 0, u"TXT", u"SITE"));
        auto* dialog = dynamic_cast<DAMAsciExportDefDlgC*>(top());
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // Import counterpart of openExport. The job name "PTS" is the one under which the import test
    // later looks for its points.
    DAMAsciImportDefDlgC& openImport()
    {
        if (manager() == nullptr)
            startManager(DamApplC::PAGE_TRANSFER);
        open(new DAMAsciImportDefDlgC(*manager(), "PTS", false));
        auto* dialog = dynamic_cast<DAMAsciImportDefDlgC*>(top());
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // The stick file the file list has picked.
    void pickFile(const std::string& bytes, const char16_t* name = u"pts.txt")
    {
        FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
        ASSERT_NE(list, nullptr);
        list->setPath(u"\\Hard Disk\\Jobs");
        list->setLabel(name);
        // The name is narrowed character by character, which holds for plain ASCII names like the
        // ones used here.
        std::string host;
        for (const char16_t* c = name; *c != 0; ++c)
            host.push_back(static_cast<char>(*c));
        // Binary mode keeps the line ends exactly as the test wrote them. The temporary stream is
        // destroyed at the end of the statement, so the file is flushed and closed before a dialog
        // reads it.
        std::ofstream(m_root.host("Hard Disk/Jobs/" + host), std::ios::binary) << bytes;
    }
    // Puts the codes into the lists in order. There must be at least as many lists as codes; lists
    // beyond the last code keep their selection. It does not go through the key handling, so a
    // test that needs the preview or the pending unit updated asks for that itself.
    static void setColumns(SelectionListAdgC* const* lists, std::initializer_list<int> codes)
    {
        int c = 0;
        for (int code : codes)
            lists[c++]->setSelectionAndInitial(static_cast<std::uint16_t>(code));
    }
    void press(std::int16_t softkey)
    {
        // The escape keys are queued before the softkey so that a message box raised by it finds a
        // key to close it. Without them a box could wait for input that does not come. What is
        // left over is cleared by drainPending.
        for (int i = 0; i < 3; ++i)
            pushKey(KEY_ESC);
        EXPECT_TRUE(pressSoftkey(softkey)) << softkey;
        drainPending();
    }
    // The fallback of -1 differs from every value the tests expect, so a status that cannot be
    // read fails the comparison.
    static short status(unsigned short id) { return devGetStatusOr(id, -1); }

    AsciiPropertiesD m_properties{m_doubles.log};
    StatusPoolIC* m_realPool = nullptr;
    // Owned here but installed as a plain pointer, which is why TearDown switches back to the real
    // pool before this member is destroyed.
    std::unique_ptr<FixingPoolD> m_pool;
};

TEST(AsciiLayoutRules, ColumnsAreValidAsTheRulesSay)
{
    struct CaseT
    {
        // Codes in column order: 0 is an unused column, 1 the point id, 2 easting, 3 northing, 4
        // height, 5 code, 6 attributes, 7 and 8 the further fields.
        std::vector<int> columns;
        // Number of leading columns in which a code may not occur twice; unused columns do not
        // count as repeats. With 6, a northing in columns 3 and 6 is refused, while one in columns
        // 3 and 7 passes.
        int repeatColumns;
        bool exportRules;
        // Whether the further fields 7 and 8 are allowed. The same kind of layout fails without it
        // and passes with it in the last two rows.
        bool mining;
        bool valid;
    } cases[] = {
        {{1, 2, 3, 0}, 2, false, false, true},          // id, E, N
        {{1, 4, 0, 0}, 2, false, false, true},          // id, H
        {{1, 2, 4, 0}, 2, false, false, false},         // id, E, H
        {{1, 0, 0, 0}, 2, false, false, false},         // id alone
        {{2, 3, 4, 0}, 2, false, false, false},         // no id
        {{1, 3, 0, 0}, 2, false, false, false},         // N without E
        {{1, 2, 3, 6, 0, 0, 0, 0}, 6, true, false, false}, // attributes without code
        {{1, 2, 3, 5, 6, 0, 0, 0}, 6, true, false, true},  // with code
        {{1, 2, 3, 5, 0, 0, 0, 0}, 6, true, false, true},  // code alone
        {{1, 2, 3, 4, 4, 0}, 2, false, false, true},      // import: a repeat in columns 3 and 4
        {{1, 2, 3, 0, 0, 3, 0, 0}, 6, true, false, false}, // export: a repeat in columns 1 to 6
        {{1, 2, 3, 0, 0, 0, 3, 0}, 6, true, false, true},  // beyond column 6 no repeat rule
        {{1, 2, 3, 7, 0, 0, 0, 0}, 6, true, false, false}, // further field without the property
        {{1, 2, 3, 7, 8, 0, 0, 0}, 6, true, true, true},   // and with it
    };
    for (const CaseT& c : cases)
    {
        std::string shown;
        // The codes are joined into text such as "1 2 4 0 " so that a failure names the row it
        // came from.
        for (int code : c.columns)
            shown += std::to_string(code) + " ";
        EXPECT_EQ(dam_ascii::isLayoutValid(c.columns.data(), static_cast<int>(c.columns.size()), c.repeatColumns,
                                           c.exportRules, c.mining),
                  c.valid)
            << shown;
    }
    // The unit items of the stored units.
    const std::uint16_t items[] = {0, 1, 2, 1, 2, 1, 2, 1, 0, 0};
    // Ten stored units fall onto three list items, so an item does not lead back to one stored
    // unit: item 1 stands for 1, 3, 5 and 7. This is why the dialogs keep a pending unit beside
    // the list selection.
    for (short unit = 0; unit < 10; ++unit)
        EXPECT_EQ(dam_ascii::unitItemOf(unit), items[unit]) << unit;
}

TEST_F(AsciiLayoutTest, AnInvalidLayoutShowsItsBoxAndStoresNothing)
{
    {
        DAMAsciImportDefDlgC& dialog = openImport();
        SelectionListAdgC* lists[] = {&dialog.columnList(0), &dialog.columnList(1), &dialog.columnList(2),
                                      &dialog.columnList(3)};
        // Point id, easting and height without a northing: the easting has no partner, so the
        // layout is refused.
        setColumns(lists, {1, 2, 4, 0});
        press(DAMAsciImportDefDlgC::SOFTKEY_CONTINUE);
        EXPECT_EQ(shown(WRONG_LAYOUT_BOX), 1);
        EXPECT_EQ(topId(), DAMAsciImportDefDlgC::DIALOG_ID);
        // Column 1 holds code 1 in the refused layout, so a zero here shows that nothing was
        // written, not even the columns that were fine by themselves.
        EXPECT_EQ(status(328), 0);
        // Columns 3 and 4 may repeat in the import.
        setColumns(lists, {1, 4, 2, 2});
        // The repeat is in permitted columns, but the easting still lacks a northing, so this
        // layout fails for that reason alone.
        EXPECT_FALSE(dialog.storeLayout());
        setColumns(lists, {1, 2, 3, 3});
        EXPECT_TRUE(dialog.storeLayout());
        // Column n is stored under status 327 + n, so the doubled northing of columns 3 and 4
        // lands in 330 and 331.
        EXPECT_EQ(status(330), 3);
        EXPECT_EQ(status(331), 3);
    }
    DAMAsciExportDefDlgC& dialog = openExport();
    for (int c = 0; c < 6; ++c)
        dialog.columnList(c).setSelectionAndInitial(static_cast<std::uint16_t>(c < 3 ? c + 1 : 0));
    // Column 6 is the last one under the export's repeat rule. It now holds the point id as column
    // 1 does, which spoils an otherwise valid id, easting, northing layout.
    dialog.columnList(5).setSelectionAndInitial(1);
    // The import half has already raised this box, so the export is checked against the count so
    // far instead of a fixed number.
    const int before = shown(WRONG_LAYOUT_BOX);
    press(DAMAsciExportDefDlgC::SOFTKEY_CONTINUE);
    EXPECT_EQ(shown(WRONG_LAYOUT_BOX), before + 1);
    EXPECT_EQ(topId(), DAMAsciExportDefDlgC::DIALOG_ID);
}

TEST_F(AsciiLayoutTest, StoredLayoutsOpenAsTheyCanBeShown)
{
    // Without the further fields: 7 and 8 in columns 1 to 6 come back as the
    // column's own code; columns 7 and 8 are hidden and never written.
    const short stored[] = {1, 7, 3, 8, 2, 0, 4, 5};
    for (int c = 0; c < 8; ++c)
        devSetStatus(static_cast<unsigned short>(328 + c), stored[c]);
    // 4 has no item of its own in the separator list, so the list is expected to fall back to item
    // 0.
    devSetStatus(327, 4);
    devSetStatus(337, '#');
    devSetStatus(336, 1);
    DAMAsciExportDefDlgC& dialog = openExport();
    const int expected[] = {1, 2, 3, 4, 2, 0, 0, 0};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(dialog.columnList(c).getSelection(), expected[c]) << c;
    // State 2 is what the hidden columns report here; with the mining property the same column is
    // expected to be in another state.
    EXPECT_EQ(dialog.columnList(6).getEditState(), 2);
    EXPECT_EQ(dialog.columnList(7).getEditState(), 2);
    EXPECT_EQ(dialog.separatorList().getSelection(), 0);
    // The stored character is still loaded although its field is not available while the comma is
    // selected.
    EXPECT_EQ(str(dialog.getUserSeparator()), "#");
    EXPECT_EQ(dialog.userSeparatorField().getEditState(), 2);
    EXPECT_EQ(dialog.headerList().getSelection(), 1);
    // Columns 2 and 5 both hold the easting now: refused until one moves.
    EXPECT_FALSE(dialog.storeLayout());
    // Emptying column 5 leaves 1, 2, 3, 4, 0, 0, which is id, easting, northing and height, with
    // no repeat.
    dialog.columnList(4).setSelectionAndInitial(0);
    ASSERT_TRUE(dialog.storeLayout());
    EXPECT_EQ(status(327), 0); // separator 4 opened as "," and is stored so
    // The 7 stored here at the start has been replaced by the 2 that the list showed, so storing
    // makes the substitution permanent.
    EXPECT_EQ(status(329), 2);
    EXPECT_EQ(status(334), 4); // not written
    EXPECT_EQ(status(335), 5);

    // A repeat among columns 1 to 6, or nothing stored: the defaults.
    for (bool repeat : {true, false})
    {
        // The repeat pass stores 1, 2, 3, 1, 5, 6, 7, 8, with column 4 repeating column 1. The
        // other pass stores zeros throughout.
        for (int c = 0; c < 8; ++c)
            devSetStatus(static_cast<unsigned short>(328 + c), repeat ? (c == 3 ? 1 : static_cast<short>(c + 1)) : 0);
        // The running application is dropped so that the next dialog reads the statuses afresh.
        // The earlier dialog reference must not be used after this.
        m_quill.reset();
        QuillIC::install(nullptr);
        DAMAsciExportDefDlgC& again = openExport();
        // The defaults fill columns 1 to 6 with their own numbers; columns 7 and 8 stay at 0
        // because the property is not set.
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(again.columnList(c).getSelection(), c < 6 ? c + 1 : 0) << repeat << c;
    }
}

TEST_F(AsciiLayoutTest, FurtherFieldsAreOfferedAndWrittenWithTheProperty)
{
    // This has to come before openExport, as the dialog decides on opening whether columns 7 and 8
    // are shown.
    withMining();
    const short stored[] = {1, 2, 3, 0, 0, 0, 7, 8};
    for (int c = 0; c < 8; ++c)
        devSetStatus(static_cast<unsigned short>(328 + c), stored[c]);
    DAMAsciExportDefDlgC& dialog = openExport();
    EXPECT_EQ(dialog.columnList(6).getSelection(), 7);
    EXPECT_EQ(dialog.columnList(7).getSelection(), 8);
    EXPECT_NE(dialog.columnList(6).getEditState(), 2);
    EXPECT_TRUE(dialog.columnList(0).isItemUsed(8));
    dialog.columnList(7).setSelectionAndInitial(0);
    // The layout is now 1, 2, 3, 8, 0, 0, 7, 0: a further field may also stand in one of the first
    // six columns.
    dialog.columnList(3).setSelectionAndInitial(8);
    ASSERT_TRUE(dialog.storeLayout());
    EXPECT_EQ(status(331), 8);
    // The status held 8 before, so the zero proves that column 8 is written once it is shown,
    // unlike in the test above.
    EXPECT_EQ(status(335), 0);
    // With the property the defaults run through all eight columns instead of stopping at six.
    dialog.setDefaults();
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(dialog.columnList(c).getSelection(), c + 1) << c;
}

TEST_F(AsciiLayoutTest, ThePreviewJoinsTheUsedColumnsWithTheSeparator)
{
    DAMAsciImportDefDlgC& dialog = openImport();
    SelectionListAdgC* lists[] = {&dialog.columnList(0), &dialog.columnList(1), &dialog.columnList(2),
                                  &dialog.columnList(3)};
    struct CaseT
    {
        std::vector<int> columns;
        // Separator item: 0 is a comma, 1 a blank, 2 a tab and 3 a semicolon.
        std::uint16_t separator;
        // Unused columns leave no gap: 1, 0, 2, 3 gives three names with two separators, not an
        // empty place between them.
        std::string preview;
    } cases[] = {
        {{1, 2, 3, 4}, 0, "Point ID,East,North,Height"},
        {{1, 0, 2, 3}, 3, "Point ID;East;North"},
        {{0, 1, 4, 0}, 1, "Point ID Height"},
        {{3, 2, 1, 0}, 2, "North\tEast\tPoint ID"},
    };
    for (const CaseT& c : cases)
    {
        setColumns(lists, {c.columns[0], c.columns[1], c.columns[2], c.columns[3]});
        dialog.separatorList().setSelectionAndInitial(c.separator);
        dialog.updatePreview();
        std::string preview = str(dialog.getPreview());
        // The preview is filled with blanks up to its width, and a longer text is not cut. The
        // blanks are removed below before the texts are compared.
        EXPECT_EQ(preview.size(), std::max<std::size_t>(DAMAsciImportDefDlgC::PREVIEW_WIDTH, c.preview.size()));
        while (!preview.empty() && preview.back() == ' ')
            preview.pop_back();
        EXPECT_EQ(preview, c.preview);
    }
    // The arrow on a column list refreshes it.
    dialog.focusById(DAMAsciImportDefDlgC::FIRST_COLUMN_LIST);
    setColumns(lists, {1, 2, 3, 0});
    dialog.separatorList().setSelectionAndInitial(0);
    dialog.updatePreview();
    // Moves column 1 from the point id to the easting. No updatePreview call follows, so the new
    // text must come from the key handling itself.
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(dialog.columnList(0).getSelection(), 2);
    // The search is tied to position 0, which makes it a test of the beginning and ignores the
    // blanks behind. The layout has no point id and could not be stored, yet it is previewed.
    EXPECT_EQ(str(dialog.getPreview()).rfind("East,East,North", 0), 0u) << str(dialog.getPreview());
}

TEST_F(AsciiLayoutTest, TheImportUnitHoldsWhileTheDataManagerRuns)
{
    ASSERT_EQ(devSetStatus(UNIT, 7), 0);
    pickFile("1,2,3\n");
    DAMAsciImportDefDlgC& dialog = openImport();
    EXPECT_EQ(dialog.unitList().getSelection(), 1);
    // The import takes over the unit of the shown item, so the stored 7 becomes 1. The export
    // keeps 7 in the same situation.
    EXPECT_EQ(dialog.getPendingUnit(), 1);
    // The second unit through the list's own key.
    dialog.focusById(DAMAsciImportDefDlgC::UNIT_LIST);
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(dialog.unitList().getSelection(), 2);
    EXPECT_EQ(dialog.getPendingUnit(), 2);
    press(DAMAsciImportDefDlgC::SOFTKEY_CONTINUE);
    // The choice reaches the status on continue; until then it is held as the pending unit.
    EXPECT_EQ(status(UNIT), 2);
    // The import status dialog stands in the definition's place.
    EXPECT_EQ(shown(NOT_AVAILABLE_BOX), 0);
    EXPECT_NE(dynamic_cast<DAMImpAsciStsDlgC*>(top()), nullptr);
    EXPECT_EQ(status(328), 1);
    EXPECT_EQ(status(326), 1);
    // A second definition does not take 2 as the value to restore.
    DAMAsciImportDefDlgC& second = openImport();
    second.unitList().setSelectionAndInitial(0);
    // Setting the list from code does not replace the user's choice, so the handler is called by
    // hand to carry the selection into the pending unit.
    second.onUnitChosen();
    ASSERT_TRUE(second.storeLayout());
    EXPECT_EQ(status(UNIT), 0);
    // The unit has gone from 7 to 2 to 0. Ending the data manager must bring back 7, the value
    // from before the first change, and not the 2 that the second definition found.
    ASSERT_EQ(m_quill->endApplication(), 0);
    EXPECT_EQ(manager(), nullptr);
    EXPECT_EQ(status(UNIT), 7);
}

TEST_F(AsciiLayoutTest, ContinueImportsTheFileIntoTheJobAndBackGoesToTheTargetName)
{
    // A header line, then id, easting and northing; the layout skips the
    // header and reads the three columns in metres.
    std::string file = "id,E,N\n";
    struct RowT
    {
        std::string id;
        double e;
        double n;
    };
    std::vector<RowT> rows;
    for (int i = 1; i <= 5; ++i)
    {
        // The first row is 1001.25 and 1999.5, the last 1006.25 and 1997.5. The steps need at most
        // two decimals, so writing three loses nothing and the narrow tolerance below can hold.
        rows.push_back({"P" + std::to_string(i), 1000.0 + i * 1.25, 2000.0 - i * 0.5});
        char line[64];
        std::snprintf(line, sizeof line, "P%d,%.3f,%.3f\n", i, rows.back().e, rows.back().n);
        file += line;
    }
    pickFile(file);
    DAMAsciImportDefDlgC& dialog = openImport();
    SelectionListAdgC* lists[] = {&dialog.columnList(0), &dialog.columnList(1), &dialog.columnList(2),
                                  &dialog.columnList(3)};
    setColumns(lists, {1, 2, 3, 0});
    dialog.separatorList().setSelectionAndInitial(0);
    dialog.unitList().setSelectionAndInitial(0);
    dialog.onUnitChosen();
    // Lines count from 1, so 2 starts the import behind the header line.
    dialog.firstLine() = 2;
    press(DAMAsciImportDefDlgC::SOFTKEY_CONTINUE);
    EXPECT_EQ(shown(NOT_AVAILABLE_BOX), 0);
    auto* import = dynamic_cast<DAMImpAsciStsDlgC*>(top());
    ASSERT_NE(import, nullptr);
    // press has already worked off the pending commands, so the import is expected to be finished
    // by now.
    EXPECT_TRUE(import->isDone());
    EXPECT_EQ(import->getCount(), rows.size());

    std::vector<RowT> stored;
    FSFixedPointIteratorC it;
    // Without this the iterator could start again after the last point and the loop below would
    // not end.
    it.setWrapAround(false);
    // Record order is the order in which the points were stored, which lets them be compared with
    // the file's rows index by index.
    it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    ASSERT_TRUE(it.open("PTS"));
    // The loop reads the current point before it moves on, so there must be at least one.
    ASSERT_GT(it.getCount(), 0);
    do
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        FSFixedPointC point;
        // A point that does not load is left out here and then shows up as a wrong size below.
        if (point.load(ref))
            stored.push_back({point.getPointId(), point.getEasting(), point.getNorthing()});
    } while (it.next());
    ASSERT_EQ(stored.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ(stored[i].id, rows[i].id) << i;
        EXPECT_NEAR(stored[i].e, rows[i].e, 1e-6) << i;
        EXPECT_NEAR(stored[i].n, rows[i].n, 1e-6) << i;
    }

    // Back from a second definition: the target-name dialog on the same file.
    m_quill.reset();
    QuillIC::install(nullptr);
    openImport();
    deliverKey(KEY_ESC);
    drainPending();
    EXPECT_EQ(shown(NOT_AVAILABLE_BOX), 0);
    EXPECT_EQ(topId(), DamDefNameDlgC::DIALOG_ID);
}

TEST_F(AsciiLayoutTest, TheExportKeepsAnUntouchedUnitAndGoesOnToTheExport)
{
    ASSERT_EQ(devSetStatus(UNIT, 7), 0);
    DAMAsciExportDefDlgC& dialog = openExport();
    EXPECT_EQ(dialog.unitList().getSelection(), 1);
    // Item 1 is shown for the stored 7, but the pending unit stays 7. Storing the item instead
    // would turn 7 into 1 without the user having touched the list.
    EXPECT_EQ(dialog.getPendingUnit(), 7);
    // Nothing was stored, so the dialog opened with the defaults 1 to 6; clearing columns 6 and 5
    // leaves id, easting, northing and height.
    dialog.columnList(5).setSelectionAndInitial(0);
    dialog.columnList(4).setSelectionAndInitial(0);
    ASSERT_TRUE(dialog.storeLayout());
    EXPECT_EQ(status(UNIT), 7);
    EXPECT_EQ(manager()->getLayoutEntries().count(), 0);
    EXPECT_EQ(status(333), 0);
}

TEST_F(AsciiLayoutTest, AFixedUnitShowsItsBoxAndTheUnitInForce)
{
    ASSERT_EQ(devSetStatus(UNIT, 2), 0);
    // The value is written first and then declared fixed, so both dialogs open with 2 in force.
    m_pool->fixedIds = {UNIT};
    for (bool exporting : {false, true})
    {
        const int before = shown(FIXED_BOX);
        SelectionListAdgC* unit = nullptr;
        if (exporting)
            unit = &openExport().unitList();
        else
            unit = &openImport().unitList();
        ASSERT_EQ(unit->getSelection(), 2);
        if (exporting)
            deliverKey(KEY_63); // the unit is on the second page
        dynamic_cast<DialogAdgC*>(top())->focusById(exporting ? DAMAsciExportDefDlgC::UNIT_LIST
                                                              : DAMAsciImportDefDlgC::UNIT_LIST);
        // Queued ahead so that the box raised by the arrow key can be closed, as in press.
        pushKey(KEY_ESC);
        deliverKey(KEY_LEFT);
        drainPending();
        EXPECT_EQ(shown(FIXED_BOX), before + 1) << exporting;
        // The arrow would have moved the list off item 2, so the selection must have been put back
        // to the unit in force.
        EXPECT_EQ(unit->getSelection(), 2) << exporting;
    }
}

TEST_F(AsciiLayoutTest, TheSaveAsStepOpensTheExportLayoutForTheAsciiFormat)
{
    startManager(DamApplC::PAGE_TRANSFER);
    FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
    list->setTargetCode(7);
    list->setPath(u"\\Hard Disk\\Jobs");
    list->setDestination(u"SITE", 0);
    open(new DamSaveJobDlgC(*manager()));
    auto* saveAs = dynamic_cast<DamSaveJobDlgC*>(top());
    ASSERT_NE(saveAs, nullptr);
    // The formats are stepped through until the one with index 3 is current. The limit of ten
    // steps ends the loop if it is not offered, and the assertion below then reports it.
    for (int i = 0; i < 10 && saveAs->getFormats()[saveAs->getCurrent()].index != 3; ++i)
        saveAs->nextFormat();
    ASSERT_EQ(saveAs->getFormats()[saveAs->getCurrent()].index, 3);
    press(DamSaveJobDlgC::SOFTKEY_EXPORT);
    ASSERT_EQ(topId(), DAMAsciExportDefDlgC::DIALOG_ID);
    expectGoldenFrame("dam_15370_ascii_export");
    // Escape goes back to the save-as step.
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), DamSaveJobDlgC::DIALOG_ID);
}

TEST_F(AsciiLayoutTest, TheImportLayoutAndItsBoxLookRight)
{
    // Separator item 3, so the pictured dialog shows the semicolon instead of the first item.
    devSetStatus(327, 3);
    openImport();
    expectGoldenFrame("dam_15300_ascii_import");
    // The box is built directly, since its look does not depend on the layout that would raise it.
    DamASIWrongDataDlgC box;
    expectGoldenBoxFrame("dam_15390_wrong_layout", box);
}

TEST_F(AsciiLayoutTest, TheViewShowsTheFirstLinesOfTheFile)
{
    std::string twenty;
    for (int i = 1; i <= 20; ++i)
        twenty += "P" + std::to_string(i) + ",100" + std::to_string(i) + ".5,200" + std::to_string(i) + ".25\r\n";
    pickFile(twenty);
    DAMAsciImportDefDlgC& dialog = openImport();
    press(DAMAsciImportDefDlgC::SOFTKEY_VIEW);
    auto* view = dynamic_cast<Dam_AsciViewDlgC*>(top());
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 13; ++i)
    {
        char expected[64];
        // For i = 0 this gives "01:P1,1001.5,2001.25": a two-digit line number, a colon and the
        // text of the line.
        std::snprintf(expected, sizeof expected, "%02d:P%d,100%d.5,200%d.25", i + 1, i + 1, i + 1, i + 1);
        std::string line = str(view->lineText(i));
        EXPECT_EQ(line.size(), Dam_AsciViewDlgC::LINE_FIELD_WIDTH) << i;
        EXPECT_EQ(line.substr(0, std::strlen(expected)), expected) << i;
        // Behind the text there may be nothing but the filling blanks, so the carriage return of
        // the file's line ends must not show.
        EXPECT_EQ(line.find_first_not_of(' ', std::strlen(expected)), std::string::npos) << line;
    }
    // The fourteenth line gives way to dots because the file goes on beyond the first page.
    EXPECT_EQ(str(view->lineText(13)).substr(0, 4), "... ");
    // The page key turns to the second page.
    const int beeps = calls("beepAlarm");
    deliverKey(KEY_63);
    EXPECT_EQ(calls("beepAlarm"), beeps);
    EXPECT_EQ(dynamic_cast<DialogWdgC*>(view->getWidget())->getCurrentPageIndex(), 1);
    expectGoldenFrame("dam_15320_view_page2");
    deliverKey(KEY_ESC);
    // The same dialog object is on top again, so the view was opened above the definition and did
    // not replace it.
    EXPECT_EQ(top(), &dialog);
}

TEST_F(AsciiLayoutTest, AShortOrMissingFileLeavesTheViewOnItsFirstPage)
{
    struct CaseT
    {
        std::string bytes;
        // Expected lines without their trailing blanks. An empty last entry checks that the line
        // after the file's end is blank.
        std::vector<std::string> lines;
    } cases[] = {
        // Three lines; a tab and a bell show as blanks.
        {"id\tE\n1,2,3\a\n2,3,4\n", {"01:id E", "02:1,2,3", "03:2,3,4", ""}},
        // A last line without its line end; a line cut at the width.
        {"x\n" + std::string(40, 'y'), {"01:x", "02:" + std::string(32, 'y'), ""}},
        // Fourteen lines exactly: the last one shows.
        {"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\n", {"01:a"}},
    };
    for (const CaseT& c : cases)
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        pickFile(c.bytes);
        openImport();
        press(DAMAsciImportDefDlgC::SOFTKEY_VIEW);
        auto* view = dynamic_cast<Dam_AsciViewDlgC*>(top());
        ASSERT_NE(view, nullptr);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
        {
            std::string line = str(view->lineText(static_cast<int>(i)));
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            EXPECT_EQ(line, c.lines[i]) << i;
        }
        // After fourteen lines the counter stands at 15, one past the last line read. That file
        // fills the page exactly, so its fourteenth line must be text and not the dots; the paging
        // check is skipped for it.
        if (view->getLineCounter() == 15)
        {
            std::string last = str(view->lineText(13));
            EXPECT_EQ(last.substr(0, 4), "14:n");
            continue;
        }
        const int beeps = calls("beepAlarm");
        // A file that ends on the first page has nothing to turn to: the key beeps once and the
        // page index stays 0.
        deliverKey(KEY_63);
        EXPECT_EQ(calls("beepAlarm"), beeps + 1);
        EXPECT_EQ(dynamic_cast<DialogWdgC*>(view->getWidget())->getCurrentPageIndex(), 0);
        EXPECT_EQ(topId(), Dam_AsciViewDlgC::DIALOG_ID);
    }
    // A file that does not open: fourteen blank lines.
    FileListC::instance(FileListC::OWNER_DATA_MANAGER)->setLabel(u"missing.txt");
    // The view is not opened through a command here, so readFile is called directly.
    Dam_AsciViewDlgC missing;
    missing.readFile();
    // Each line is a single blank, neither empty nor filled up to the field width as the lines of
    // a file that was read.
    for (int i = 0; i < Dam_AsciViewDlgC::LINES; ++i)
        EXPECT_EQ(str(missing.lineText(i)), " ") << i;
}
} // namespace asciilayouttest
