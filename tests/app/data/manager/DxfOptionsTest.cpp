// The DXF import options (14760) and the layer choice (14780) in the data
// manager, over drawings on the stick: the scan, where continue goes, the
// pages of layers, the names shown, and what the option record carries
// back and forth and on to the import.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/transfer/DAMDXFLayerDlgC.h"
#include "app/data/transfer/DAMDXFOptionDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/data/transfer/DataManagerDialogsC.h"
#include "app/data/transfer/DAMImpDxfStsDlgC.h"
#include "app/exchange/dxf/DxfImportC.h"
#include "app/framework/DlgCmdC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSJobC.h"
#include "platform/CoreTypes.h"

namespace dxfoptionstest
{
using namespace dam;
namespace fs = std::filesystem;

// Builds small DXF drawings as text, writes them below the fixture's host root and steers the two
// dialogs with softkeys and keys. A drawing has to be named in the shared FileListC before
// openOptions(), because the options dialog scans that file when it opens. Continue then puts
// either the layer dialog or the import status dialog on top, and the tests tell which by casting
// top(). One DXF record with layers, tags and switches passes from dialog to dialog, so the checks
// read it from the dialog on top. Two tests go as far as reading the stored points back from the
// job PLAN.
constexpr int NOT_AVAILABLE_BOX = 6755;

std::string dxfPair(int code, const std::string& value)
{
    return std::to_string(code) + "\n" + value + "\n";
}

// A drawing with a LAYER table, POINT entities on their layers and, when
// asked, a block with two ATTDEF tags and an INSERT naming its point.
std::string drawing(const std::vector<std::string>& tableLayers,
                    const std::vector<std::pair<std::string, std::vector<double>>>& points, bool withTags = false)
{
    std::string out = dxfPair(0, "SECTION") + dxfPair(2, "TABLES") + dxfPair(0, "TABLE") + dxfPair(2, "LAYER");
    for (const std::string& layer : tableLayers)
        out += dxfPair(0, "LAYER") + dxfPair(2, layer) + dxfPair(70, "0");
    out += dxfPair(0, "ENDTAB") + dxfPair(0, "ENDSEC");
    // The block and its tags sit on layer "0", so that layer turns up in the scan even when the
    // table does not list it. Only the definition is written here; the ENTITIES section holds
    // nothing but the POINTs.
    if (withTags)
        out += dxfPair(0, "SECTION") + dxfPair(2, "BLOCKS") + dxfPair(0, "BLOCK") + dxfPair(8, "0") + dxfPair(2, "BLK") +
               dxfPair(0, "ATTDEF") + dxfPair(8, "0") + dxfPair(2, "PTID") + dxfPair(0, "ATTDEF") + dxfPair(8, "0") +
               dxfPair(2, "NOTE") + dxfPair(0, "ENDBLK") + dxfPair(0, "ENDSEC");
    // With no points the section stays empty, but the drawing is still complete up to its EOF.
    out += dxfPair(0, "SECTION") + dxfPair(2, "ENTITIES");
    for (const auto& [layer, xyz] : points)
    {
        char number[64];
        out += dxfPair(0, "POINT") + dxfPair(8, layer);
        for (int i = 0; i < 3; ++i)
        {
            // Four decimals are needed: the height test tells -9999.9995 from -9999.9975, and
            // three would round that difference away. Each point must bring at least three values.
            std::snprintf(number, sizeof number, "%.4f", xyz[static_cast<std::size_t>(i)]);
            // i = 0, 1, 2 gives the group codes 10, 20 and 30 for x, y and z.
            out += dxfPair(10 + 10 * i, number);
        }
    }
    out += dxfPair(0, "ENDSEC") + dxfPair(0, "EOF");
    return out;
}

// Keeps no drawing or dialog of its own: the chosen file is held by the data manager's FileListC
// and the dialog under test is whatever stands on top. Fetch the dialog again after a press, since
// it may have been replaced.
class DxfOptionsTest : public DataManagerFixture
{
protected:
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        // Emptied first, so that installIfEmpty() does put in the data manager's dialogs.
        DataManagerDialogsIC::install(nullptr);
        DataManagerDialogsC::installIfEmpty();
        // The folder must exist before pick() writes into it, as an ofstream creates no
        // directories.
        fs::create_directories(m_root.host("Hard Disk/Jobs"));
        ASSERT_EQ(devSetStatus(41, 0), 0);
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        DataManagerDialogsC::destroyInstance();
        // The base fixture goes down last, mirroring SetUp(), where it comes up first.
        DataManagerFixture::TearDown();
    }
    // The name only sets the label in the file list; the bytes go to plan.dxf in any case. A
    // second call replaces the earlier drawing.
    void pick(const std::string& bytes, const char16_t* name = u"plan.dxf")
    {
        FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
        ASSERT_NE(list, nullptr);
        list->setPath(u"\\Hard Disk\\Jobs");
        list->setLabel(name);
        // Binary mode keeps the line ends as built. The temporary stream closes at the end of this
        // statement, so the file is complete before a dialog reads it.
        std::ofstream(m_root.host("Hard Disk/Jobs/plan.dxf"), std::ios::binary) << bytes;
    }
    // Null when another kind of dialog is on top, which is how the tests see where a softkey led.
    DAMDXFOptionDlgC* options() const { return dynamic_cast<DAMDXFOptionDlgC*>(top()); }
    DAMDXFLayerDlgC* layers() const { return dynamic_cast<DAMDXFLayerDlgC*>(top()); }
    // Starts the manager only when none is running. Use the returned reference only until a
    // softkey puts another dialog in its place.
    DAMDXFOptionDlgC& openOptions()
    {
        if (manager() == nullptr)
            startManager(DamApplC::PAGE_TRANSFER);
        auto* command = new DlgCmdC();
        // PLAN is the job the import stores into; the tests open their points under the same name.
        command->setOperation(new DAMDXFOptionDlgC(*manager(), "PLAN", false), DLG_OP_OPEN);
        run(command);
        EXPECT_NE(options(), nullptr);
        return *options();
    }
    // The ESC keys are queued before the softkey because a box raised while it is handled needs
    // its answer already waiting. drainPending() then drops the unused ones, so that they do not
    // reach the next dialog.
    void press(std::int16_t softkey)
    {
        for (int i = 0; i < 3; ++i)
            pushKey(KEY_ESC);
        EXPECT_TRUE(pressSoftkey(softkey)) << softkey;
        drainPending();
    }
    // Names in the order of the record, which is also the order of the rows. Call it only while
    // the layer dialog is on top.
    std::vector<std::string> layerNames()
    {
        std::vector<std::string> out;
        for (const DxfListEntryT& layer : layers()->record().layers())
            out.push_back(layer.name);
        return out;
    }
    static std::string trimmed(const FixStringT& text)
    {
        std::string s = str(text);
        // The test for empty comes first, so a text of blanks alone ends as "" without calling
        // back() on an empty string.
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
    // numbered(14) gives L01 to L14. The leading zero keeps sorting by name equal to counting, L09
    // before L10, which the paging test builds on.
    static std::vector<std::string> numbered(int n)
    {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof name, "L%02d", i);
            out.push_back(name);
        }
        return out;
    }
};

TEST_F(DxfOptionsTest, OneLayerGoesStraightToTheImportTwoOpenTheLayerChoice)
{
    pick(drawing({"0"}, {{"0", {1, 2, 3}}}));
    DAMDXFOptionDlgC& one = openOptions();
    EXPECT_EQ(one.record().layers().size(), 1u);
    EXPECT_EQ(str(one.prefix()), "DXF");
    EXPECT_EQ(one.prefixField().getOptions(), DAMDXFOptionDlgC::PREFIX_OPTIONS);
    EXPECT_DOUBLE_EQ(one.heightTest(), -9999.999);
    // No tags: the attribute list and its label are hidden.
    EXPECT_EQ(one.tagList().getEditState(), 2);
    EXPECT_EQ(one.tagLabelField().getEditState(), 2);
    press(DAMDXFOptionDlgC::SOFTKEY_CONTINUE);
    // The import status dialog stands in the options' place and has read
    // the drawing's one point.
    EXPECT_EQ(shown(NOT_AVAILABLE_BOX), 0);
    auto* import = dynamic_cast<DAMImpDxfStsDlgC*>(top());
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->getCount(), 1u);

    m_quill.reset();
    QuillIC::install(nullptr);
    // The table lists only Walls; Trees is known from its POINT alone. Together they make two
    // layers, enough for the layer choice to open.
    pick(drawing({"Walls"}, {{"Walls", {1, 2, 3}}, {"Trees", {4, 5, 6}}}));
    openOptions();
    press(DAMDXFOptionDlgC::SOFTKEY_CONTINUE);
    ASSERT_NE(layers(), nullptr);
    EXPECT_EQ(layerNames(), (std::vector<std::string>{"Trees", "Walls"}));
    // Selection 0 is the side on which a layer is read, so a fresh list has every layer chosen and
    // continue is open at once.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(layers()->rowList(row).getSelection(), 0) << row;
    // Two layers fill rows 0 and 1; the row after them is hidden.
    EXPECT_EQ(layers()->rowList(2).getEditState(), 2);
    EXPECT_EQ(trimmed(layers()->getTitle()), "Layers 1/1");
    EXPECT_EQ(layers()->getContinueState(), 0);
}

TEST_F(DxfOptionsTest, FourteenLayersPageBySixToTheLastSixAndRoundAgain)
{
    pick(drawing(numbered(14), {}));
    openOptions();
    press(DAMDXFOptionDlgC::SOFTKEY_CONTINUE);
    ASSERT_NE(layers(), nullptr);
    expectGoldenFrame("dam_14780_layers_page1");
    // Pages of six would start at L01, L07 and L13, but the last would hold only two names. It is
    // pulled back to show a full six, starting at 14 - 6 + 1 = 9, and the next page key returns to
    // L01.
    struct StepT
    {
        const char* firstRow;
        const char* title;
    } steps[] = {{"L07", "Layers 2/3"}, {"L09", "Layers 3/3"}, {"L01", "Layers 1/3"}};
    EXPECT_EQ(trimmed(layers()->rowText(0)), "L01");
    EXPECT_EQ(trimmed(layers()->getTitle()), "Layers 1/3");
    for (const StepT& step : steps)
    {
        deliverKey(KEY_63);
        EXPECT_EQ(trimmed(layers()->rowText(0)), step.firstRow);
        EXPECT_EQ(trimmed(layers()->getTitle()), step.title);
        if (std::string(step.title) == "Layers 3/3")
            expectGoldenFrame("dam_14780_layers_page3");
    }
    // Down to the last row scrolls the window by one.
    for (int i = 0; i < 6; ++i)
        deliverKey(KEY_DOWN);
    // The index counts through all layers from 0, the row within the window. Six steps from L01
    // reach index 6, which is L07, in the bottom row 5, so the window starts at index 1.
    EXPECT_EQ(layers()->getIndex(), 6);
    EXPECT_EQ(layers()->getRow(), 5);
    EXPECT_EQ(trimmed(layers()->rowText(0)), "L02");
    // A window starting between two pages counts as the later one: a start at L02 is past page 1
    // and reads 2, just as the start at L09 read 3.
    EXPECT_EQ(trimmed(layers()->getTitle()), "Layers 2/3");
}

TEST_F(DxfOptionsTest, NamesAreSortedWithoutCaseAndLongOnesShowTheirEnd)
{
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXY"; // 25 characters
    pick(drawing({"b", "A", "c", longName}, {}));
    openOptions();
    press(DAMDXFOptionDlgC::SOFTKEY_CONTINUE);
    ASSERT_NE(layers(), nullptr);
    EXPECT_EQ(layerNames(), (std::vector<std::string>{"A", longName, "b", "c"}));
    // A row has room for 20 characters: 25 less the first 5 leaves F to Y.
    EXPECT_EQ(trimmed(layers()->rowText(1)), longName.substr(5));
    char cut[32];
    // The name has 43 characters. END stands at 41 to 43, beyond the 34 that count, and characters
    // 15 to 34 are all x.
    DAMDXFLayerDlgC::shownName(std::string(40, 'x').append("END").c_str(), cut, sizeof cut);
    EXPECT_EQ(std::string(cut), std::string(20, 'x')); // the last 20 of the first 34
}

TEST_F(DxfOptionsTest, ContinueWaitsForALayerAndChoicesGoBackAndForth)
{
    pick(drawing({"A", "B", "C"}, {}, true));
    DAMDXFOptionDlgC& first = openOptions();
    ASSERT_EQ(first.record().tags().size(), 2u);
    EXPECT_EQ(str(first.getTagText()), "PTID");
    EXPECT_NE(first.tagList().getEditState(), 2);
    expectGoldenFrame("dam_14760_dxf_options");
    // Selection 1 has opposite meanings in these two lists: it turns block references off and
    // lines on, as the record confirms at the end of the test.
    first.blocksList().setSelectionAndInitial(1);
    first.linesList().setSelectionAndInitial(1);
    press(DAMDXFOptionDlgC::SOFTKEY_CONTINUE);
    ASSERT_NE(layers(), nullptr);
    // The tag list stood on PTID at continue, so only that tag is marked so far.
    EXPECT_TRUE(layers()->record().tags()[0].selected);
    EXPECT_FALSE(layers()->record().tags()[1].selected);
    // The block's own layer "0" sorts first. Every row switched off with
    // its list: continue is refused.
    EXPECT_EQ(layerNames(), (std::vector<std::string>{"0", "A", "B", "C"}));
    for (int row = 0; row < 4; ++row)
    {
        // The first row already has the focus, so the step down begins with the second.
        if (row > 0)
            deliverKey(KEY_DOWN);
        deliverKey(KEY_RIGHT);
    }
    ASSERT_EQ(layers()->getContinueState(), 2);
    // Called directly, so that the handler itself is seen to refuse, whatever the softkey's state.
    // A DlgCmdC would open a dialog; any other command returned is the caller's to delete.
    CommandC* refused = layers()->onContinue();
    EXPECT_EQ(dynamic_cast<DlgCmdC*>(refused), nullptr);
    delete refused;
    EXPECT_EQ(topId(), DAMDXFLayerDlgC::DIALOG_ID);
    EXPECT_EQ(shown(NOT_AVAILABLE_BOX), 0);
    deliverKey(KEY_LEFT); // layer C again
    EXPECT_EQ(layers()->getContinueState(), 0);

    // Back to the options: no scan, the choices as they were set.
    press(DAMDXFLayerDlgC::SOFTKEY_BACK);
    ASSERT_NE(options(), nullptr);
    // A fresh scan would build the layer list anew and lose what was switched off in the layer
    // dialog.
    EXPECT_FALSE(options()->scansOnActivate());
    EXPECT_EQ(options()->blocksList().getSelection(), 1);
    EXPECT_EQ(options()->linesList().getSelection(), 1);
    EXPECT_EQ(options()->record().layers().size(), 4u);
    // The second tag, then on again: the layer choices are kept and both
    // tags are chosen.
    options()->focusById(DAMDXFOptionDlgC::TAG_LIST);
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(str(options()->getTagText()), "NOTE");
    press(DAMDXFOptionDlgC::SOFTKEY_CONTINUE);
    ASSERT_NE(layers(), nullptr);
    EXPECT_TRUE(layers()->record().tags()[0].selected);
    EXPECT_TRUE(layers()->record().tags()[1].selected);
    const std::vector<DxfListEntryT>& chosen = layers()->record().layers();
    // Only C, the last in the order 0, A, B, C, was switched on again; the trip through the
    // options must leave the other three off.
    EXPECT_EQ((std::vector<int>{chosen[0].selected, chosen[1].selected, chosen[2].selected, chosen[3].selected}),
              (std::vector<int>{0, 0, 0, 1}));
    EXPECT_TRUE(layers()->record().readLines());
    EXPECT_FALSE(layers()->record().readBlockReferences());
    // The layer dialog hands the record to the import.
    press(DAMDXFLayerDlgC::SOFTKEY_CONTINUE);
    EXPECT_EQ(shown(NOT_AVAILABLE_BOX), 0);
    EXPECT_NE(dynamic_cast<DAMImpDxfStsDlgC*>(top()), nullptr);
}

// The field reads "No height at -9999.999": a Z of that value (within
// 0.001) has no height, and +9999.999 is a height like any other.
TEST_F(DxfOptionsTest, TheShownNoHeightValueIsTheZWithoutHeight)
{
    // This drawing only serves to open the options; the points under test come from z.dxf further
    // down.
    pick(drawing({"0"}, {}));
    DAMDXFOptionDlgC& dialog = openOptions();
    // Continue fills the record; the status dialog it hands on is not run
    // here, the record is read by a reader of the test's own.
    auto* handOn = dynamic_cast<DlgCmdC*>(dialog.onContinue());
    ASSERT_NE(handOn, nullptr);
    // Neither object is run, so both are deleted here, the dialog first because it is reached
    // through the command.
    delete handOn->getDialog();
    delete handOn;
    DxfImportC& record = dialog.record();
    {
        // The job must be stored, with room for fixed points, before the reader can put points
        // into it.
        FSJobC job;
        job.setName("PLAN");
        ASSERT_TRUE(job.setContentType(FS_CONTENT_FIXPOINT));
        ASSERT_TRUE(job.store());
    }
    // The distances from -9999.999 are 0, 0.0005 and 0.0015, so the tolerance of 0.001 takes in
    // the first two and leaves out the third. The last two are ordinary heights.
    const std::vector<double> zs = {-9999.999, -9999.9995, -9999.9975, 9999.999, 12.5};
    std::vector<std::pair<std::string, std::vector<double>>> points;
    for (double z : zs)
        points.push_back({"0", {1, 2, z}});
    const std::string path = m_root.host("Hard Disk/Jobs/z.dxf");
    std::ofstream(path, std::ios::binary) << drawing({"0"}, points);
    // Built from the dialog's record, so the reader works with the prefix and the no-height value
    // that continue filled in.
    DxfImportC reader(record, false);
    std::FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    std::int32_t mode = 0;
    // mode carries the reader's state from one call to the next. The drawing has only 38 pairs, so
    // the bound matters only if no final result ever comes.
    for (int guard = 0; guard < 10000; ++guard)
    {
        const short r = reader.importNextPair(file, mode);
        // A failure ends the loop like the normal end does; it would show as missing points in the
        // comparison below.
        if (r == DxfImportC::RESULT_END || r == DxfImportC::RESULT_ERROR || r == DxfImportC::RESULT_STORE_FAILED)
            break;
    }
    std::fclose(file);
    std::vector<bool> withHeight;
    std::vector<std::string> ids;
    FSFixedPointIteratorC it;
    // Record order is the order of storing, so the results line up with zs.
    it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    ASSERT_TRUE(it.open("PLAN"));
    ASSERT_GT(it.getCount(), 0);
    // The body runs before any test, hence the check for a count above 0. isLast() is asked before
    // next(), so the walk ends at the last record even if the iterator would wrap round.
    do
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        FSFixedPointC p;
        if (p.load(ref))
        {
            withHeight.push_back(isValidDouble(p.getHeight()));
            ids.push_back(p.getPointId());
        }
    } while (!it.isLast() && it.next());
    EXPECT_EQ(withHeight, (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(ids.front(), "DXF1");
}

TEST_F(DxfOptionsTest, ADrawingThatDoesNotOpenHasNoLayersAndGoesStraightOn)
{
    pick("");
    // pick() left an empty plan.dxf; the label now names a file that does not exist, so the
    // opening itself fails.
    FileListC::instance(FileListC::OWNER_DATA_MANAGER)->setLabel(u"gone.dxf");
    DAMDXFOptionDlgC& dialog = openOptions();
    EXPECT_TRUE(dialog.record().layers().empty());
    EXPECT_TRUE(dialog.record().tags().empty());
    EXPECT_EQ(dialog.tagList().getEditState(), 2);
    // With no layers there is nothing to choose, so continue passes over the layer dialog as it
    // does for a single layer.
    press(DAMDXFOptionDlgC::SOFTKEY_CONTINUE);
    EXPECT_EQ(shown(NOT_AVAILABLE_BOX), 0);
    EXPECT_EQ(layers(), nullptr);
    auto* import = dynamic_cast<DAMImpDxfStsDlgC*>(top());
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->getCount(), 0u);
}

TEST_F(DxfOptionsTest, ADrawingWrittenByEzdxfGivesItsLayersTagsAndChosenPoints)
{
    // The drawing of an independent writer (python3-ezdxf): 14 layers with
    // a point each, a block with two attribute definitions and one insert.
    const std::string path = m_root.host("Hard Disk/Jobs/plan.dxf");
    // ORLA_SOURCE_DIR has to be a string literal to join its neighbours at compile time. The
    // quotes around the path keep the blank in "Hard Disk" from splitting it in the shell, and -B
    // stops Python writing bytecode files.
    const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                "/tests/integration/python/ascii_dxf_files.py drawing '" + path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Set by hand, since pick() would overwrite the drawing just made.
    FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
    list->setPath(u"\\Hard Disk\\Jobs");
    list->setLabel(u"plan.dxf");
    DAMDXFOptionDlgC& dialog = openOptions();
    // L01..L14, the block's "0" and what ezdxf's table adds ("Defpoints").
    std::vector<std::string> scanned;
    for (const DxfListEntryT& layer : dialog.record().layers())
        scanned.push_back(layer.name);
    // Looked up by name and not compared as a whole list, because the writer adds layers of its
    // own.
    for (const std::string& name : numbered(14))
        EXPECT_NE(std::find(scanned.begin(), scanned.end(), name), scanned.end()) << name;
    EXPECT_NE(std::find(scanned.begin(), scanned.end(), "0"), scanned.end());
    ASSERT_EQ(dialog.record().tags().size(), 2u);
    EXPECT_EQ(str(dialog.getTagText()), "PTID");
    press(DAMDXFOptionDlgC::SOFTKEY_CONTINUE);
    ASSERT_NE(layers(), nullptr);
    // Only L02 (with the insert) and L05 stay chosen, row by row.
    const int n = static_cast<int>(layers()->record().layers().size());
    for (int i = 0; i < n; ++i)
    {
        if (i > 0)
            deliverKey(KEY_DOWN);
        // Makes sure the focus is on layer i before KEY_RIGHT; otherwise the name checked and the
        // row switched could differ.
        ASSERT_EQ(layers()->getIndex(), i);
        const std::string name = layers()->record().layers()[static_cast<std::size_t>(i)].name;
        if (name != "L02" && name != "L05")
            deliverKey(KEY_RIGHT);
    }
    std::vector<std::string> chosen;
    for (const DxfListEntryT& layer : layers()->record().layers())
        if (layer.selected != 0)
            chosen.push_back(layer.name);
    ASSERT_EQ(chosen, (std::vector<std::string>{"L02", "L05"}));
    // Continue runs the import of the chosen layers into the job.
    layers()->record().setReadBlockReferences(true);
    press(DAMDXFLayerDlgC::SOFTKEY_CONTINUE);
    EXPECT_EQ(shown(NOT_AVAILABLE_BOX), 0);
    auto* import = dynamic_cast<DAMImpDxfStsDlgC*>(top());
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(import->isDone());
    // One POINT each on L02 and L05 and the insert on L02 make 3.
    EXPECT_EQ(import->getCount(), 3u);
    std::vector<std::string> ids;
    std::vector<double> eastings;
    FSFixedPointIteratorC it;
    it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    ASSERT_TRUE(it.open("PLAN"));
    do
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        FSFixedPointC p;
        if (p.load(ref))
        {
            ids.push_back(p.getPointId());
            eastings.push_back(p.getEasting());
        }
    } while (!it.isLast() && it.next());
    // The points of L02 and L05 numbered from the prefix, the insert named
    // by its PTID attribute.
    EXPECT_EQ(ids, (std::vector<std::string>{"DXF1", "DXF2", "INS1"}));
    // In the order of the ids: 102 and 105 are the points of L02 and L05, 500 is the insert.
    EXPECT_EQ(eastings, (std::vector<double>{102.0, 105.0, 500.0}));
}
} // namespace dxfoptionstest
