// The data manager's menu, the delete-data dialog, the measurement and code
// viewers with their edit dialogs, and the shared file list, on real job
// files; the boxes are answered by the keys queued before each step.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "DataManagerFixture.h"
#include "GraphicsTestSupport.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "app/adgets/editors/AlphaEdC.h"
#include "app/data/manager/DamDMDlgC.h"
#include "app/data/manager/DamDataNotChangedDlgC.h"
#include "app/data/manager/DamEditMeasExistsDlgC.h"
#include "app/data/manager/DamEditMeasFailedDlgC.h"
#include "app/data/manager/DamEditCodeDlgC.h"
#include "app/data/manager/DamEditMeasDlgC.h"
#include "app/data/manager/DamInit1DlgC.h"
#include "app/data/files/FileListC.h"
#include "app/data/manager/viewers/DamEvd34DlgC.h"
#include "app/data/manager/viewers/DamEvd35DlgC.h"
#include "app/framework/FileManagerIC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UiServices.h"
#include "app/displays/PolygonalWdgC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/survey/Area1DlgC.h"
#include "app/programs/survey/AreaC.h"
#include "app/storage/FS3DOffsetC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "platform/CoreTypes.h"

namespace dam
{
namespace
{
// Copies length + 1 units, so the terminator comes along with the text. Nothing checks the size of
// the name field, so a name passed here must be short enough for it.
FileEntryT entry(FileEntryKindT kind, const char16_t* name)
{
    FileEntryT e;
    e.kind = kind;
    std::char_traits<char16_t>::copy(e.name, name, std::char_traits<char16_t>::length(name) + 1);
    return e;
}

// The result of getEntry is ignored on purpose: an index past the end leaves an empty name, as the
// owner test below shows. A wrong index therefore appears as a text mismatch and not as a crash.
std::u16string nameAt(const FileListC& list, std::size_t index)
{
    FileEntryT e;
    list.getEntry(index, e);
    return e.name;
}

// The list is one shared object found through FileListC::instance, so it would outlive a test and
// carry its entries, path and selection into the next one.
class FileListTest : public DataManagerFixture
{
protected:
    void TearDown() override
    {
        // Both owner codes are released because the tests differ in who makes the list first: two
        // of them ask as the data manager, one as the file manager. A release by the other user
        // leaves the list in place.
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        FileListC::release(FileListC::OWNER_FILE_MANAGER);
        DataManagerFixture::TearDown();
    }
};

TEST_F(FileListTest, SortKeepsTheParentFirstFoldersBeforeFilesAndEqualNamesInTheirOrder)
{
    struct CaseT
    {
        const char* what;
        std::vector<FileEntryT> in;
        std::vector<std::u16string> out;
    };
    // Each case gives the entries in the order they are added and the names expected after
    // sorting. In the fourth, beta, Zeta (folder), Alpha, alpha (folder) must become alpha, Zeta,
    // Alpha, beta: the kind decides first, then the name without regard to case. In the third all
    // names are equal once case is ignored, so only a stable sort passes.
    const CaseT cases[] = {
        {"parent stays first",
         {entry(FILE_ENTRY_FOLDER, u"..."), entry(FILE_ENTRY_FILE, u"b.txt"), entry(FILE_ENTRY_FOLDER, u"A")},
         {u"...", u"A", u"b.txt"}},
        {"without a parent entry 0 takes part",
         {entry(FILE_ENTRY_FILE, u"z"), entry(FILE_ENTRY_FILE, u"a")},
         {u"a", u"z"}},
        {"case only: order kept",
         {entry(FILE_ENTRY_FILE, u"Job"), entry(FILE_ENTRY_FILE, u"JOB"), entry(FILE_ENTRY_FILE, u"job")},
         {u"Job", u"JOB", u"job"}},
        {"folders then files, each by name, case ignored",
         {entry(FILE_ENTRY_FILE, u"beta"), entry(FILE_ENTRY_FOLDER, u"Zeta"), entry(FILE_ENTRY_FILE, u"Alpha"),
          entry(FILE_ENTRY_FOLDER, u"alpha")},
         {u"alpha", u"Zeta", u"Alpha", u"beta"}},
        {"Windows-1252 capitals fold",
         {entry(FILE_ENTRY_FILE, u"\u00e9b"), entry(FILE_ENTRY_FILE, u"\u00c9a")},
         {u"\u00c9a", u"\u00e9b"}},
    };
    FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
    ASSERT_NE(list, nullptr);
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one list, so it is emptied first; entries left by the case before would
        // break the count check below.
        list->clear();
        for (const FileEntryT& e : c.in)
            list->addEntry(e);
        list->sort();
        // Fatal, unlike the name checks, so that the loop does not go on to compare indexes the
        // list does not have.
        ASSERT_EQ(list->getCount(), c.out.size());
        for (std::size_t i = 0; i < c.out.size(); ++i)
            EXPECT_EQ(nameAt(*list, i), c.out[i]) << i;
    }
}

// Walks through the list's remaining rules in one sequence on one object. The steps build on each
// other: the single entry, the selection and the path set early are what the later checks start
// from.
TEST_F(FileListTest, OwnerRuleEntriesSelectionFolderAndRename)
{
    FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
    ASSERT_NE(list, nullptr);
    // Another user finds the same list; its release leaves it intact.
    EXPECT_EQ(FileListC::instance(FileListC::OWNER_FILE_MANAGER), list);
    list->addEntry(entry(FILE_ENTRY_FILE, u"a"));
    FileListC::release(FileListC::OWNER_FILE_MANAGER);
    ASSERT_EQ(FileListC::existing(), list);
    EXPECT_EQ(list->getCount(), 1u);

    // Filled with a kind and a name beforehand, so the checks prove that getEntry overwrites the
    // caller's entry for a missing index and does not merely return 0.
    FileEntryT beyond = entry(FILE_ENTRY_FILE, u"left over");
    EXPECT_EQ(list->getEntry(5, beyond), 0);
    EXPECT_EQ(beyond.kind, FILE_ENTRY_NONE);
    EXPECT_EQ(std::u16string(beyond.name), u"");

    // The selection is plain 16-bit arithmetic, not held within the list, which has one entry
    // here: 1 - 2 wraps to 0xFFFF, and 0xFFFF + 3 wraps round to 2. Code that uses the selection
    // must expect an index with no entry behind it.
    list->setSelected(1);
    list->moveSelectionBack(2);
    EXPECT_EQ(list->getSelected(), 0xFFFF);
    list->moveSelectionForward(3);
    EXPECT_EQ(list->getSelected(), 2);

    char16_t path[FileListC::PATH_UNITS] = {};
    // Starts as "x", so an empty label afterwards means that getFolder cleared it. Its return
    // value tells the two states apart: 0 with a path only, 1 once a label is set.
    char16_t label[FileListC::TEXT_UNITS] = {u'x'};
    ASSERT_TRUE(list->setPath(u"\\Hard Disk"));
    EXPECT_EQ(list->getFolder(path, label), 0);
    EXPECT_EQ(std::u16string(label), u"");
    EXPECT_EQ(std::u16string(path), u"\\Hard Disk");
    ASSERT_TRUE(list->setLabel(u"a"));
    EXPECT_EQ(list->getFolder(path, label), 1);
    EXPECT_EQ(std::u16string(label), u"a");

    // A text longer than its field is refused and the field kept.
    const std::u16string tooLong(FileListC::PATH_UNITS, u'p');
    // The text has exactly PATH_UNITS characters, so with its terminator it is one unit too long
    // for the field. The old path must survive whole, not as a cut-off copy of the new one.
    EXPECT_FALSE(list->setPath(tooLong.c_str()));
    EXPECT_EQ(std::u16string(list->getPath()), u"\\Hard Disk");

    list->clear();
    for (const char16_t* name : {u"...", u"old", u"b", u"old"})
        list->addEntry(entry(FILE_ENTRY_FILE, name));
    // The rename reaches both entries called "old", not just the first, and the list is in sorted
    // order afterwards: "...", old, b, old becomes "...", b, c, c. The selection ends on index 3,
    // the last of the renamed entries.
    EXPECT_TRUE(list->renameEntry(u"old", u"c"));
    EXPECT_EQ(nameAt(*list, 0), u"...");
    EXPECT_EQ(nameAt(*list, 1), u"b");
    EXPECT_EQ(nameAt(*list, 2), u"c");
    EXPECT_EQ(nameAt(*list, 3), u"c");
    EXPECT_EQ(list->getSelected(), 3);
}

// Opens a file, the parent entry and a folder in turn, always on the same three entries. The list
// is not sorted or refilled in between, so the indexes 0, 1 and 2 keep their meaning through the
// whole test.
TEST_F(FileListTest, OpenSelectedLabelsAFileDescendsIntoAFolderAndRefusesAnOverlongPath)
{
    std::filesystem::create_directories(m_root.host("Hard Disk/DATA"));
    std::filesystem::create_directories(m_root.host("Hard Disk/SUB"));
    {
        std::FILE* file = std::fopen(m_root.host("Hard Disk/DATA/a.gsi").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    FileListC* list = FileListC::instance(FileListC::OWNER_FILE_MANAGER);
    ASSERT_TRUE(list->setPath(u"\\Hard Disk\\DATA"));
    list->addEntry(entry(FILE_ENTRY_FOLDER, u"..."));
    list->addEntry(entry(FILE_ENTRY_FILE, u"a.gsi"));
    list->addEntry(entry(FILE_ENTRY_FOLDER, u"SUB"));
    list->setSelected(1);
    EXPECT_TRUE(list->openSelected());
    EXPECT_EQ(std::u16string(list->getLabel()), u"a.gsi");
    // With a label set, opening the parent entry takes only the label away; the path stays at the
    // DATA folder.
    list->setSelected(0);
    EXPECT_TRUE(list->openSelected());
    EXPECT_EQ(std::u16string(list->getLabel()), u"");
    EXPECT_EQ(std::u16string(list->getPath()), u"\\Hard Disk\\DATA");
    list->setSelected(2);
    EXPECT_TRUE(list->openSelected());
    EXPECT_EQ(std::u16string(list->getPath()), u"\\Hard Disk\\DATA\\SUB");

    // 253 units are accepted as a path, but the folder still selected, SUB, would add a separator
    // and three letters: 253 + 1 + 3 = 257, which is refused. The path must then be unchanged,
    // with no part of the folder's name appended.
    const std::u16string deep(253, u'd');
    ASSERT_TRUE(list->setPath(deep.c_str()));
    EXPECT_FALSE(list->openSelected());
    EXPECT_EQ(std::u16string(list->getPath()), deep);
    EXPECT_EQ(std::u16string(list->getLabel()), u"");
}

// ---- the menu and the delete-data dialog ------------------------------------

class FileManagerD : public FileManagerIC
{
public:
    // Notes the mode asked for and gives no application, which makes the caller take its "not
    // available" way. The test can so prove that the slot was asked without a file manager to run.
    ApplicationC* createFileManagerAppl(std::int32_t mode) override
    {
        modes.push_back(mode);
        return nullptr;
    }
    std::vector<std::int32_t> modes;
};

// Answers a box when it is shown (a key queued then), so that a box that
// closes by itself before it does not take the answer.
class AnsweringFactoryD : public WidgetFactoryIC
{
public:
    // The answer runs before the widgets are built, so its key is already queued when the box
    // begins to wait. It runs each time a dialog with boxId is built; every dialog is passed on to
    // the next factory either way.
    bool createDialogWidgets(DialogAdgC& dialog) override
    {
        if (dialog.getId() == boxId && answer != nullptr)
            answer();
        return next->createDialogWidgets(dialog);
    }
    // Not owned, and used without a null check, so it has to be set before this factory is
    // installed.
    WidgetFactoryIC* next = nullptr;
    int boxId = 0;
    std::function<void()> answer;
};

// Drives the menu and the delete-data dialog through their own methods, then runs the command they
// hand back as the main loop would. It also undoes the process-wide things its tests replace:
// display context, widget factory, file manager slot, file list and the menu's saved state.
class MenuTest : public DataManagerFixture
{
protected:
    void TearDown() override
    {
        // The ordinary context goes back in before the monochrome one is destroyed; the other way
        // round, the installed pointer would for a moment name a dead object.
        DisplayContextIC::install(&m_dc);
        m_mono.reset();
        WidgetFactoryIC::install(&m_factory);
        // The slot may still point to a file manager that was a local variable of the test body
        // and is gone by now.
        FileManagerIC::install(nullptr);
        FileListC::release(FileListC::OWNER_FILE_MANAGER);
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        DamDMDlgC::resetSavedState();
        DataManagerFixture::TearDown();
    }
    // Null when another dialog is on top, so tests check topId() or this pointer before they rely
    // on it.
    DamDMDlgC* menu() const { return dynamic_cast<DamDMDlgC*>(top()); }
    // A monochrome display from now on, as an instrument without colour
    // reports it: layouts unscaled, the "_bw" pictures, a two-level frame.
    void useMonochromeDisplay()
    {
        // The pictures are copied from the resource folder into the test's own root, where the
        // menu loads them from. An ASSERT that fails here leaves only this helper, so the caller
        // wraps the call in ASSERT_NO_FATAL_FAILURE.
        for (const char* name : {"IconManageJobs", "IconManageFixpoints", "IconManageMeasurements", "IconManageCodes",
                                 "IconManageFormats", "IconManageDeleteData", "IconManageFileManager"})
        {
            const std::string file = std::string(name) + "_bw.bmp";
            const auto bytes = gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Application Data/" + file);
            ASSERT_FALSE(bytes.empty()) << file;
            gfx::writeHostFile(m_root.host("Application Data/" + file), bytes);
        }
        s_colour = false;
        setColourDisplayQuery(colourQuery);
        // Opened and given its font before it is installed, so that drawing never meets a
        // half-prepared context. The whole helper has to run before the manager starts, because
        // the menu's layout and pictures depend on the display reported then.
        m_mono = std::make_unique<QuillMonoDcC>();
        ASSERT_EQ(m_mono->open(), 0);
        m_mono->addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(m_mono.get());
    }
    std::unique_ptr<QuillMonoDcC> m_mono;
    DamInit1DlgC* deleteDialog() const { return dynamic_cast<DamInit1DlgC*>(top()); }
    void press(std::int16_t button)
    {
        // Stays null when the button leads to no command, which run() accepts. Otherwise run()
        // executes and deletes the command, so it must not be used afterwards.
        CommandC* command = nullptr;
        menu()->onButton(button, command);
        run(command);
        drainPending();
    }
    // Delete in the dialog: yes to the question, the timed box, then the
    // answer to the delete-more question.
    void deleteShown(bool more)
    {
        // Two answers are needed, but a timed box comes between the questions. Only the first key
        // is queued now; the second is queued when box 7040 is built, since the timed box would
        // swallow a key already waiting.
        AnsweringFactoryD answering;
        answering.next = &m_factory;
        answering.boxId = 7040;
        answering.answer = [this, more] { pushKey(more ? KEY_SOFT1 : KEY_SOFT4); };
        WidgetFactoryIC::install(&answering);
        pushKey(KEY_SOFT1);
        CommandC* command = nullptr;
        {
            // deleteData does not return until its boxes are closed, and the timed one closes only
            // as the clock moves. The pump must therefore be alive around the call, and its scope
            // ends before the command is run.
            entry::ClockPumpC pump(m_clock, 20);
            deleteDialog()->deleteData(command);
        }
        // The answering factory is a local, so the recording factory has to be back in place
        // before this function returns, and before the command builds another dialog.
        WidgetFactoryIC::install(&m_factory);
        run(command);
        drainPending();
    }
};

TEST_F(MenuTest, ArrowsMoveTheFocusOverTheTwoRowsAndWrapLeftAndRight)
{
    struct CaseT
    {
        std::int16_t from;
        std::int32_t key;
        std::int16_t to;
    };
    // The cases describe two rows of three buttons, 7881 to 7883 and 7884 to 7886. Right from 7883
    // goes on to 7884 and right from 7886 wraps to 7881, while up from 7882 and down from 7885
    // stay put. Up from 7884 lands on 7881, the button above it.
    const CaseT cases[] = {
        {7886, KEY_RIGHT, 7881}, {7881, KEY_LEFT, 7886}, {7882, KEY_UP, 7882},   {7885, KEY_DOWN, 7885},
        {7884, KEY_UP, 7881},    {7883, KEY_DOWN, 7886}, {7883, KEY_RIGHT, 7884}, {7884, KEY_LEFT, 7883},
    };
    for (const CaseT& c : cases)
        EXPECT_EQ(DamDMDlgC::moveFocus(c.from, c.key), c.to) << c.from << " " << c.key;
}

TEST_F(MenuTest, MonochromeFramesOfBothPagesShowTheBlackAndWhitePictures)
{
    // The headless runs draw the colour menu; this one is monochrome.
    ASSERT_NO_FATAL_FAILURE(useMonochromeDisplay());
    ASSERT_FALSE(uiHasColourDisplay());
    startManager(DamApplC::PAGE_MENU);
    ASSERT_NE(menu(), nullptr);
    auto* tree = dynamic_cast<DialogWdgC*>(menu()->getWidget());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->countPages(), 2);
    for (int page = tree->countPages() - 1; page >= 0; --page)
    {
        // Pages count from 0 but the golden names from 1, so page 1 is compared with
        // "dam_menu_7880_mono_page2". compareGolden gives back an empty text on a match and the
        // difference otherwise.
        tree->selectPage(page);
        draw();
        const std::string name = "dam_menu_7880_mono_page" + std::to_string(page + 1);
        const std::string diff = gfx::compareGolden(name, gfx::frameCodes(*m_mono, true, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
}

TEST_F(MenuTest, MeasurementsAndFixedPointsWithoutJobsShowTheNoJobBox)
{
    startManager(DamApplC::PAGE_MENU);
    ASSERT_EQ(topId(), DamDMDlgC::DIALOG_ID);
    // The fixture begins with a measurement job, so the "no job" situation has to be made; both
    // buttons below depend on it.
    FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_MEASUREMENT);
    for (std::int16_t button : {DamDMDlgC::MEASUREMENTS_BUTTON, DamDMDlgC::FIXED_POINTS_BUTTON})
    {
        // Both buttons raise the same box id, so each round compares with the count before it. The
        // key is queued before the press because the box waits for its answer inside that call.
        const int before = shown(7035);
        pushKey(KEY_SOFT4);
        press(button);
        EXPECT_EQ(shown(7035), before + 1) << button;
        EXPECT_EQ(topId(), DamDMDlgC::DIALOG_ID) << button;
    }
    // With a job the measurements open the selection.
    makeJob("SITE");
    press(DamDMDlgC::MEASUREMENTS_BUTTON);
    EXPECT_EQ(topId(), 7200);
    // Escape there returns to the menu.
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), DamDMDlgC::DIALOG_ID);
}

TEST_F(MenuTest, FileManagerWaitsForTheStickThenStartsThroughTheSlot)
{
    startManager(DamApplC::PAGE_MENU);
    FileManagerD files;
    // The slot keeps a plain pointer to this local object; it must stay alive through both
    // presses, and TearDown empties the slot.
    FileManagerIC::install(&files);
    // No stick: the box asks three times; 0 ends with nothing started.
    for (std::int32_t key : {KEY_SOFT1, KEY_SOFT1, KEY_SOFT4})
        pushKey(key);
    // The three queued keys answer three showings of box 6420: try again, try again, give up.
    // Neither the slot nor the file list may have been touched by then, since the stick is looked
    // for first.
    press(DamDMDlgC::FILE_MANAGER_BUTTON);
    EXPECT_EQ(shown(6420), 3);
    EXPECT_TRUE(files.modes.empty());
    EXPECT_EQ(FileListC::existing(), nullptr);

    // The stick in: the list's target code 0 and the slot asked; it gives
    // nothing, so the "not available" box.
    std::filesystem::create_directories(m_root.host("Hard Disk"));
    // Counts all boxes, not one id: the 6420 count staying at 3 and the total growing by one
    // together show that exactly one other box came up.
    const std::size_t boxes = m_factory.shown.size();
    {
        // The "not available" box closes by itself on the clock.
        entry::ClockPumpC pump(m_clock, 20);
        press(DamDMDlgC::FILE_MANAGER_BUTTON);
    }
    EXPECT_EQ(shown(6420), 3);
    EXPECT_EQ(files.modes, std::vector<std::int32_t>{FileManagerIC::MODE_DEFAULT});
    ASSERT_NE(FileListC::existing(), nullptr);
    EXPECT_EQ(FileListC::existing()->getTargetCode(), 0);
    EXPECT_EQ(m_factory.shown.size(), boxes + 1);
    EXPECT_EQ(topId(), DamDMDlgC::DIALOG_ID);
}

TEST_F(MenuTest, DeletingMeasurementsOfAJobWithoutThemLeavesItAndStillShowsTheBox)
{
    startManager(DamApplC::PAGE_DELETE_DATA);
    ASSERT_NE(deleteDialog(), nullptr);
    deleteDialog()->selectKind(DamInit1DlgC::KIND_MEASUREMENTS);
    EXPECT_EQ(str(deleteDialog()->getJobText()), "SITE");
    // The job has no measurements yet, so nothing is there to delete, but the timed box 7055
    // appears all the same. Yes to the second question keeps the dialog open, which the second
    // deletion below relies on.
    deleteShown(true);
    EXPECT_EQ(shown(7055), 1);
    EXPECT_NE(loadJob("SITE"), nullptr);
    EXPECT_EQ(topId(), DamInit1DlgC::DIALOG_ID);

    // With measurements: the job stays, empty; no to "more" opens the menu.
    measurement("P1");
    deleteShown(false);
    EXPECT_NE(loadJob("SITE"), nullptr);
    // The job record alone is left (the storage counts it with the rows).
    EXPECT_EQ(countJobItems("SITE", FS_CONTENT_MEASUREMENT, 1), 1);
    EXPECT_EQ(topId(), DamDMDlgC::DIALOG_ID);
}

TEST_F(MenuTest, DeletingTheWholeCurrentJobShowsTheNextCurrentJobAndTheToleranceJobGoes)
{
    makeJob("OTHER");
    // Stored under content code 5 and never chosen in the dialog, so its disappearance at the end
    // can only be a side effect of deleting the whole job.
    FSJobC tolerance;
    tolerance.setName("Tolerance");
    ASSERT_TRUE(tolerance.insertStored("Tolerance", 5));
    startManager(DamApplC::PAGE_DELETE_DATA);
    deleteDialog()->selectKind(DamInit1DlgC::KIND_WHOLE_JOB);
    ASSERT_EQ(str(deleteDialog()->getJobText()), "SITE");
    deleteShown(true);
    EXPECT_EQ(loadJob("SITE"), nullptr);
    // System text 913 holds the name of the current job. It and the dialog's own job text are
    // checked separately, because the dialog could show the new job while the system still named
    // the deleted one, or the reverse.
    char current[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(913, current);
    EXPECT_EQ(std::string(current), "OTHER");
    EXPECT_EQ(str(deleteDialog()->getJobText()), "OTHER");
    EXPECT_EQ(countJobItems("Tolerance", 5, 0), 0);
}

TEST_F(MenuTest, TheKindChosenLastIsOfferedAgain)
{
    startManager(DamApplC::PAGE_DELETE_DATA);
    deleteDialog()->selectKind(DamInit1DlgC::KIND_FIXED_POINTS);
    // Leaving the dialog is what writes the choice to status 311. The second dialog is a fresh
    // object that shares nothing with the first, so it can learn the kind only from the stored
    // status when it is activated.
    deleteDialog()->deactivate();
    short kind = 0;
    ASSERT_EQ(devGetStatus(311, kind), 0);
    EXPECT_EQ(kind, 2);
    DamInit1DlgC again(*manager());
    again.activate();
    EXPECT_EQ(again.getDataKind(), DamInit1DlgC::KIND_FIXED_POINTS);
}

// ---- the measurement and code viewers ---------------------------------------

class MeasurementViewerTest : public DataManagerFixture
{
protected:
    // Whether the text line of the dialog shown refuses '*' (the searches'
    // wildcard, kept out of stored ids and codes).
    static bool refusesStar(std::int16_t line)
    {
        // The line is looked up in the registry of adgets, so its dialog has to be open. An
        // unknown id or an adget without a character mask gives false, and a mistyped line number
        // fails the test instead of passing it.
        const auto* mask = dynamic_cast<const CharClassMaskIC*>(RegistryC::getInstance()->findAdget(line));
        return mask != nullptr && (mask->getCharExclusionMask() & AlphaEdC::NO_STAR) != 0;
    }
    // Stores a measurement in SITE whose program numbers the caller picks, because the viewer's
    // title, coordinates, height sign and right to delete all depend on them.
    static FSRecordRefT measured(const char* id, std::uint8_t app, std::uint8_t sub, double height = 1.5,
                                 double constant = -0.0344)
    {
        FSMeasurementC record;
        record.setPointId(id);
        record.setHz(1.0);
        record.setV(1.5);
        record.setSlopeDistance(10.0);
        record.setTargetHeight(height);
        record.setReflectorConstant(constant);
        record.setAppId(app);
        record.setAppSubId(sub);
        return storeIn(record);
    }
    // The scheme is stored ahead of the value, since a coding value uses the nearest scheme before
    // it. Without withScheme the value can still find one stored by an earlier call.
    static FSRecordRefT coded(const char* id, const char* code, bool withScheme)
    {
        if (withScheme)
        {
            FSCodingSchemeC scheme;
            scheme.setAttributeName(0, "Kind");
            scheme.setAttributeName(1, "Size");
            scheme.setAppId(107);
            storeIn(scheme);
        }
        FSThematicCodingValueC value;
        value.setPointId(id);
        value.setCode(code);
        value.setAttributeValue(0, "oak");
        value.setAppId(107);
        return storeIn(value);
    }
    // Opens the viewer for a given record of SITE, starting the manager only when none is on top.
    // The record list is opened anew each time, so rows added or deleted directly in the storage
    // are taken into account. The record must be of a kind that has a viewer, as the result is
    // dereferenced unchecked.
    DamEvd3XDlgC& showKey(const FSRecordRefT& ref)
    {
        if (manager() == nullptr)
            startManager();
        manager()->setJobName(wide("SITE"));
        EXPECT_TRUE(manager()->openRecordList(false));
        EXPECT_TRUE(manager()->getRecordList().seekKey(ref.key));
        CommandC* command = nullptr;
        EXPECT_TRUE(manager()->showCurrentRecord(command));
        run(command);
        return *viewer();
    }
    // Picks the method by the actual class of the viewer; any id other than delete counts as edit,
    // and a viewer of another class does nothing. Running the command may replace the dialog, so
    // callers fetch viewer() again where the old reference could be stale.
    void softkey(DamEvd3XDlgC& open, std::int16_t id)
    {
        CommandC* command = nullptr;
        if (auto* measurement = dynamic_cast<DamEvd34DlgC*>(&open))
        {
            if (id == DamEvd34DlgC::SOFTKEY_DELETE)
                measurement->deleteMeasurement(command);
            else
                measurement->editMeasurement(command);
        }
        else if (auto* code = dynamic_cast<DamEvd35DlgC*>(&open))
        {
            if (id == DamEvd35DlgC::SOFTKEY_DELETE)
                code->deleteCode(command);
            else
                code->editCode(command);
        }
        run(command);
        drainPending();
    }
};

TEST_F(MeasurementViewerTest, TitleCoordinatesConstantAndTargetHeightSign)
{
    struct CaseT
    {
        std::uint8_t app;
        std::uint8_t sub;
        double constant;
        TEXT_ID title;
        bool coordinates;
        const char* constantText;
        double height;
    };
    // The stored height is always 1.5; the last column is what the viewer must show, so 116/0
    // turns it into -1.5 and 116/1 does not. The constant is stored in metres and shown in
    // millimetres with its sign: -0.0344 becomes "-34.4", 0.0 becomes "+0.0", and an invalid value
    // an empty text.
    const CaseT cases[] = {
        {105, 0, -0.0344, 7883, false, "-34.4", 1.5}, {123, 0, 0.0, 7883, false, "+0.0", 1.5},
        {123, 5, INVALID_DOUBLE, 7884, false, "", 1.5}, {107, 6, 0.0, 7884, true, "+0.0", 1.5},
        {116, 0, 0.0, 7883, true, "+0.0", -1.5},      {116, 1, 0.0, 7883, true, "+0.0", 1.5},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.app) + "/" + std::to_string(c.sub));
        station("S1");
        orientation("BS", 1, true);
        FSCorrectionsC corrections;
        storeIn(corrections);
        const FSRecordRefT ref = measured("P1", c.app, c.sub, 1.5, c.constant);
        FSMeasurementC stored;
        ASSERT_TRUE(stored.load(ref));
        // The helper sets no easting, so this proves that the stored record has one nevertheless.
        // A viewer without coordinates is then hiding them for that program, not missing the data.
        ASSERT_NE(stored.getEasting(), INVALID_DOUBLE) << "the record's coordinates";
        DamEvd3XDlgC& open = showKey(ref);
        ASSERT_EQ(open.getId(), DamEvd34DlgC::DIALOG_ID);
        FixStringT title;
        title.loadText(c.title);
        EXPECT_EQ(str(open.getLineText(DamEvd34DlgC::TEXT_TITLE)), str(title));
        EXPECT_EQ(open.getLineValue(DamEvd34DlgC::VALUE_EASTING) != INVALID_DOUBLE, c.coordinates);
        EXPECT_EQ(str(open.getLineText(DamEvd34DlgC::TEXT_CONSTANT)), c.constantText);
        EXPECT_DOUBLE_EQ(open.getLineValue(DamEvd34DlgC::VALUE_TARGET_HEIGHT), c.height);
        EXPECT_EQ(str(open.getLineText(DamEvd34DlgC::TEXT_POINT_ID)), "P1");
    }
}

TEST_F(MeasurementViewerTest, DeletingASurveyMeasurementTakesItsCodeAndSchemeAndShowsTheNext)
{
    station("S1");
    // The storing order matters: the scheme before the code that uses it, and the code before the
    // measurement, which needs the code's record reference for its link.
    const FSRecordRefT scheme = [] {
        FSCodingSchemeC s;
        s.setAppId(107);
        return storeIn(s);
    }();
    FSThematicCodingValueC value;
    value.setPointId("P1");
    value.setCode("TREE");
    value.setAppId(107);
    const FSRecordRefT code = storeIn(value);
    FSMeasurementC first;
    first.setPointId("P1");
    first.setAppId(107);
    first.setSlopeDistance(5.0);
    first.setLinkedRef(code);
    const FSRecordRefT p1 = storeIn(first);
    const FSRecordRefT p2 = measured("P2", 107, 0);
    DamEvd3XDlgC& open = showKey(p1);
    pushKey(KEY_SOFT1);
    {
        entry::ClockPumpC pump(m_clock, 20);
        softkey(open, DamEvd34DlgC::SOFTKEY_DELETE);
    }
    EXPECT_EQ(shown(7075), 1);
    EXPECT_EQ(shown(7055), 1);
    // All three rows must be gone, not just the measurement: the code it links to and the scheme
    // of that code were used by nothing else.
    for (const FSRecordRefT& gone : {p1, code, scheme})
    {
        std::vector<std::uint8_t> blob;
        EXPECT_FALSE(FSStorageC::getInstance()->loadBlob(gone, blob)) << gone.key;
    }
    EXPECT_EQ(currentKey(), p2.key);
    EXPECT_EQ(str(viewer()->getLineText(DamEvd34DlgC::TEXT_POINT_ID)), "P2");

    // The last record that can be shown (the station taken away): the
    // selection opens.
    const FSRecordRefT s1 = [this] {
        // With P1 and its code deleted, the list should start at the station. The type check after
        // this lambda guards that, so the direct row deletion cannot hit P2 by mistake.
        manager()->getRecordList().start(false);
        FSRecordRefT first;
        manager()->getRecordList().getCurrentRef(first);
        return first;
    }();
    ASSERT_EQ(s1.type, FS_ITEM_STATION);
    ASSERT_TRUE(FSStorageC::getInstance()->deleteRow(s1, s1.type));
    showKey(p2);
    pushKey(KEY_SOFT1);
    {
        entry::ClockPumpC pump(m_clock, 20);
        softkey(*viewer(), DamEvd34DlgC::SOFTKEY_DELETE);
    }
    EXPECT_EQ(topId(), 7200);
}

// A deletion the medium refuses (a measurement with its code, a coding
// value with its scheme) deletes nothing and says so with the memory box,
// not the deleted box; the viewer stays on the record, and deleting again
// once the medium takes it deletes it.
TEST_F(MeasurementViewerTest, ARefusedDeletionSaysSoAndTheRecordStaysShown)
{
    struct RowT
    {
        const char* what;
        bool measurement;
        int refusedType;
    };
    // The type says which row's deletion is refused: 13 the code, 10 the measurement, 11 the
    // scheme. Failing at different rows of the same deletion shows that it is all or nothing,
    // wherever it stops.
    for (const RowT& row : {RowT{"a measurement, at its code", true, 13}, RowT{"a measurement", true, 10},
                            RowT{"a coding value, at its scheme", false, 11}})
    {
        SCOPED_TRACE(row.what);
        const FSRecordRefT code = coded("P1", "TREE", true);
        FSRecordRefT shownRef = code;
        if (row.measurement)
        {
            FSMeasurementC first;
            first.setPointId("P1");
            first.setAppId(107);
            first.setSlopeDistance(5.0);
            first.setLinkedRef(code);
            shownRef = storeIn(first);
        }
        measured("P2", 107, 0);
        DamEvd3XDlgC& open = showKey(shownRef);
        // Taken once the viewer is open and before writes are refused. The box counts are kept as
        // well, because the recording factory and the job go on through all three rounds.
        const std::vector<RecordingRowT> before = rows();
        const int deletedBoxes = shown(7055);
        const int memoryBoxes = shown(6700);
        ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT,
                                             "OLD.fs_itemtype = " + std::to_string(row.refusedType), true));
        // The first key says yes to the delete question, the second closes the memory box. No
        // clock pump is needed, as the timed deleted box must not appear here.
        pushKey(KEY_SOFT1);
        pushKey(KEY_ESC);
        softkey(open, row.measurement ? DamEvd34DlgC::SOFTKEY_DELETE : DamEvd35DlgC::SOFTKEY_DELETE);
        allowWrites();
        EXPECT_EQ(shown(6700), memoryBoxes + 1);
        EXPECT_EQ(shown(7055), deletedBoxes);
        EXPECT_EQ(rows(), before);
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(currentKey(), shownRef.key);
        // Also fatal because the second deletion goes through the same reference; it is valid only
        // while this very viewer is still on top.
        ASSERT_EQ(viewer(), &open);

        pushKey(KEY_SOFT1);
        {
            entry::ClockPumpC pump(m_clock, 20);
            softkey(open, row.measurement ? DamEvd34DlgC::SOFTKEY_DELETE : DamEvd35DlgC::SOFTKEY_DELETE);
        }
        EXPECT_EQ(shown(7055), deletedBoxes + 1);
        std::vector<std::uint8_t> blob;
        EXPECT_FALSE(FSStorageC::getInstance()->loadBlob(shownRef, blob));
        // Ends the application stack, so manager() finds nothing in the next round and showKey
        // starts a new manager.
        m_quill.reset();
        QuillIC::install(nullptr);
    }
}

TEST_F(MeasurementViewerTest, AnotherProgramsMeasurementIsNotDeletedAndADeclinedQuestionChangesNothing)
{
    const FSRecordRefT p1 = measured("P1", 105, 0);
    const FSRecordRefT p2 = measured("P2", 107, 0);
    DamEvd3XDlgC& open = showKey(p1);
    // Yes to the question, then the key that closes box 7025, the refusal. The record of program
    // 105 stays stored, yet the list moves on to P2 as it would after a deletion.
    pushKey(KEY_SOFT1);
    pushKey(KEY_SOFT4);
    softkey(open, DamEvd34DlgC::SOFTKEY_DELETE);
    EXPECT_EQ(shown(7025), 1);
    std::vector<std::uint8_t> blob;
    EXPECT_TRUE(FSStorageC::getInstance()->loadBlob(p1, blob));
    EXPECT_EQ(currentKey(), p2.key);

    pushKey(KEY_SOFT4); // no
    softkey(*viewer(), DamEvd34DlgC::SOFTKEY_DELETE);
    EXPECT_TRUE(FSStorageC::getInstance()->loadBlob(p2, blob));
    EXPECT_EQ(currentKey(), p2.key);
    EXPECT_EQ(topId(), DamEvd34DlgC::DIALOG_ID);
}

TEST_F(MeasurementViewerTest, EditingStoresInPlaceAndAsksForAnIdOfAnotherRecord)
{
    measured("P1", 107, 0);
    const FSRecordRefT p2 = measured("P2", 107, 0, 1.5);
    softkey(showKey(p2), DamEvd34DlgC::SOFTKEY_EDIT);
    auto* edit = dynamic_cast<DamEditMeasDlgC*>(top());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(str(edit->getPointText()), "P2");
    EXPECT_TRUE(refusesStar(15141));

    // Unchanged (the height typed again): the box, back to the viewer.
    edit->getTargetHeight() = 1.5;
    CommandC* command = nullptr;
    {
        entry::ClockPumpC pump(m_clock, 20);
        edit->save(command);
    }
    run(command);
    EXPECT_EQ(shown(7045), 1);
    ASSERT_EQ(topId(), DamEvd34DlgC::DIALOG_ID);

    // The id of another record: no keeps the dialog, yes stores in place.
    softkey(*viewer(), DamEvd34DlgC::SOFTKEY_EDIT);
    // The first edit dialog was closed by the save above, so the pointer has to be fetched again
    // for the newly opened one.
    edit = dynamic_cast<DamEditMeasDlgC*>(top());
    ASSERT_NE(edit, nullptr);
    edit->getPointText().assignNarrow("P1");
    edit->getTargetHeight() = 2.0;
    pushKey(KEY_SOFT4);
    command = nullptr;
    edit->save(command);
    run(command);
    drainPending();
    EXPECT_EQ(shown(15200), 1);
    // The dialog on top by its id, before the edit pointer is used again.
    ASSERT_EQ(topId(), DamEditMeasDlgC::DIALOG_ID);
    ASSERT_EQ(top(), edit);
    FSMeasurementC stored;
    ASSERT_TRUE(stored.load(p2));
    EXPECT_STREQ(stored.getPointId(), "P2");

    // The dialog kept both edits after the no, so only the answer differs this time. The reference
    // p2 still loads the record and its key is still current, which shows an update in place and
    // not a new row.
    pushKey(KEY_SOFT1);
    command = nullptr;
    edit->save(command);
    run(command);
    drainPending();
    ASSERT_TRUE(stored.load(p2));
    EXPECT_STREQ(stored.getPointId(), "P1");
    EXPECT_DOUBLE_EQ(stored.getTargetHeight(), 2.0);
    EXPECT_EQ(topId(), DamEvd34DlgC::DIALOG_ID);
    EXPECT_EQ(currentKey(), p2.key);
}

TEST_F(MeasurementViewerTest, ARefusedUpdateShowsItsBoxKeepsTheRecordAndTheEditsForAnotherSave)
{
    const FSRecordRefT p1 = measured("P1", 107, 0, 1.5);
    softkey(showKey(p1), DamEvd34DlgC::SOFTKEY_EDIT);
    auto* edit = dynamic_cast<DamEditMeasDlgC*>(top());
    ASSERT_NE(edit, nullptr);
    edit->getPointText().assignNarrow("P9");
    edit->getTargetHeight() = 2.25;
    // The storage refuses every write while it counts as full.
    FSStorageC::getInstance()->setMemoryFull(true);
    pushKey(KEY_SOFT4); // the box's one button, OK, sits on the right
    CommandC* command = nullptr;
    edit->save(command);
    run(command);
    drainPending();
    // Taken back before the first check, because an ASSERT that failed earlier would leave the
    // shared storage refusing writes for the tests that follow.
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(shown(15210), 1);
    // The dialog on top by its id, before the edit pointer is used again.
    ASSERT_EQ(topId(), DamEditMeasDlgC::DIALOG_ID);
    ASSERT_EQ(top(), edit);
    FSMeasurementC stored;
    ASSERT_TRUE(stored.load(p1));
    EXPECT_STREQ(stored.getPointId(), "P1");
    EXPECT_DOUBLE_EQ(stored.getTargetHeight(), 1.5);

    // The edits are still there: saved again once the storage takes them.
    command = nullptr;
    // No key is queued this time: P9 belongs to no other record, so the question of box 15200 does
    // not come up.
    edit->save(command);
    run(command);
    drainPending();
    ASSERT_TRUE(stored.load(p1));
    EXPECT_STREQ(stored.getPointId(), "P9");
    EXPECT_DOUBLE_EQ(stored.getTargetHeight(), 2.25);
    EXPECT_EQ(topId(), DamEvd34DlgC::DIALOG_ID);
    EXPECT_EQ(currentKey(), p1.key);
}

// The area program keeps its own copies of the points and its polygon view
// repaints on a count change only: resumed after the data manager (a point
// edited there, the count the same) it must draw the view anew.
TEST_F(MeasurementViewerTest, TheAreaProgramRepaintsItsPolygonAfterTheDataManagerAboveItEnds)
{
    // Set up by hand because startManager would put the survey at the bottom; here the area
    // program has to be the one below the data manager.
    m_quill = std::make_unique<QuillC>();
    QuillIC::install(m_quill.get());
    auto* area = new AreaC();
    ASSERT_EQ(m_quill->startApplication(area), 0);
    boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    ASSERT_EQ(topId(), Area1DlgC::DIALOG_ID);
    // Three corners give the polygon its points, one measurement each. The number of points, 3, is
    // what must stay the same until the end.
    const double corners[3][2] = {{10, 0}, {10, 10}, {0, 10}};
    for (const auto& corner : corners)
    {
        m_observation->values[81] = corner[0];
        m_observation->values[82] = corner[1];
        m_observation->values[83] = 1.0;
        boxesOf([&] { EXPECT_TRUE(pressSoftkey(AreaMeasBaseDlgC::KEY_ALL)); });
    }
    ASSERT_EQ(area->getCalc().getPointCount(), 3);
    // Looks on the current page of the dialog on top and gives null when there is no such widget.
    // It is a function, not a pointer kept once, because the view may be another object after the
    // area program resumes.
    const auto polygon = [this]() -> PolygonalWdgC* {
        auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
        PageWdgC* page = tree != nullptr ? tree->getCurrentPage() : nullptr;
        for (int i = 0; page != nullptr && i < page->getChildCount(); ++i)
            if (auto* found = dynamic_cast<PolygonalWdgC*>(page->getChild(i)))
                return found;
        return nullptr;
    };
    draw();
    PolygonalWdgC* view = polygon();
    ASSERT_NE(view, nullptr);
    // The first draw may paint because the points are new; the second must not. Without this check
    // a view that repaints on each draw would pass the final comparison as well.
    const int painted = view->getRepaintCount();
    draw();
    ASSERT_EQ(view->getRepaintCount(), painted) << "the count unchanged, no repaint";

    // The data manager above the area: the first area point's id edited.
    auto* manager = new DamApplC(DamApplC::PAGE_SELECTION);
    ASSERT_TRUE(manager->prepareStart());
    ASSERT_EQ(m_quill->startApplication(manager), 0);
    // An empty ref's key is -1, not 0.
    FSRecordRefT first = FSRecordRefT::empty();
    // Takes the first measurement row of the current job; isValid stops later rows from replacing
    // it.
    for (const RecordingRowT& row : rows(text(913).c_str()))
        if (row.type == FS_ITEM_MEASUREMENT && !first.isValid())
            first = refOf(row, text(913).c_str());
    ASSERT_TRUE(first.isValid());
    manager->setJobName(wide(text(913).c_str()));
    ASSERT_TRUE(manager->openRecordList(false));
    ASSERT_TRUE(manager->getRecordList().seekKey(first.key));
    CommandC* command = nullptr;
    ASSERT_TRUE(manager->showCurrentRecord(command));
    run(command);
    ASSERT_NE(viewer(), nullptr);
    softkey(*viewer(), DamEvd34DlgC::SOFTKEY_EDIT);
    auto* edit = dynamic_cast<DamEditMeasDlgC*>(top());
    ASSERT_NE(edit, nullptr);
    edit->getPointText().assignNarrow("EDITED");
    command = nullptr;
    edit->save(command);
    run(command);
    drainPending();
    FSMeasurementC stored;
    ASSERT_TRUE(stored.load(first));
    EXPECT_STREQ(stored.getPointId(), "EDITED");

    ASSERT_EQ(m_quill->endApplication(), 0);
    ASSERT_EQ(topId(), Area1DlgC::DIALOG_ID);
    EXPECT_EQ(area->getCalc().getPointCount(), 3);
    // The dialog's widgets may be built anew when it is shown again; either
    // way the view draws once on resuming, then by its count again.
    PolygonalWdgC* again = polygon();
    ASSERT_NE(again, nullptr);
    // Traced from a count n: the first draw after resuming gives n + 1 although there are still 3
    // points, and the second leaves it at n + 1. The forced repaint is thus used up by one draw.
    const int before = again->getRepaintCount();
    draw();
    EXPECT_EQ(again->getRepaintCount(), before + 1) << "the resumed program draws the polygon anew";
    const int resumed = again->getRepaintCount();
    draw();
    EXPECT_EQ(again->getRepaintCount(), resumed) << "one forced draw, then by the count again";
}

TEST_F(MeasurementViewerTest, CodeViewerEmptiesTheNamesOfARecordWithoutSchemeAndSavesEdits)
{
    const FSRecordRefT named = coded("P1", "TREE", true);
    const FSRecordRefT bare = coded("P2", "WALL", false);
    DamEvd3XDlgC& open = showKey(named);
    ASSERT_EQ(open.getId(), DamEvd35DlgC::DIALOG_ID);
    EXPECT_EQ(str(open.getLineText(DamEvd35DlgC::TEXT_FIRST_NAME)), "Kind");
    // The nearest preceding scheme is the one of the first code: the bare
    // record still finds it, so take it away to meet a missing scheme.
    FSRecordRefT schemeRef;
    {
        FSThematicCodingValueC value;
        ASSERT_TRUE(value.load(named));
        value.getCodingSchemeRef(schemeRef);
    }
    ASSERT_TRUE(FSStorageC::getInstance()->deleteRow(schemeRef, schemeRef.type));
    DamEvd3XDlgC& next = showKey(bare);
    // The viewer object is reused for the second record, so the name "Kind" from the first would
    // remain on its line unless the viewer empties it. The value "oak" is still there because it
    // belongs to the record, not to the scheme.
    ASSERT_EQ(&next, &open);
    EXPECT_EQ(str(next.getLineText(DamEvd35DlgC::TEXT_CODE)), "WALL");
    EXPECT_EQ(str(next.getLineText(DamEvd35DlgC::TEXT_FIRST_NAME)), "");
    EXPECT_EQ(str(next.getLineText(DamEvd35DlgC::TEXT_FIRST_VALUE)), "oak");

    // Edit: saving without a commit shows the box and stays.
    softkey(next, DamEvd35DlgC::SOFTKEY_EDIT);
    auto* edit = dynamic_cast<DamEditCodeDlgC*>(top());
    ASSERT_NE(edit, nullptr);
    // Both lines are compared as one pair, so a failure prints which of the two accepts the star.
    EXPECT_EQ(std::vector<bool>({refusesStar(15161), refusesStar(15162)}), std::vector<bool>({true, true}));
    CommandC* command = nullptr;
    {
        entry::ClockPumpC pump(m_clock, 20);
        edit->save(command);
    }
    run(command);
    EXPECT_EQ(shown(7045), 1);
    // The dialog on top by its id, before the edit pointer is used again.
    ASSERT_EQ(topId(), DamEditCodeDlgC::DIALOG_ID);
    ASSERT_EQ(top(), edit);
    // The text is put straight into the dialog, so the line's commit is made by hand; the save
    // before it, without a commit, ended in the "not changed" box. Unlike the measurement's edit
    // dialog, this one stays open after that box.
    edit->getValueText(0).assignNarrow("elm");
    edit->commitLine(DamEditCodeDlgC::FIRST_VALUE_LINE);
    command = nullptr;
    edit->save(command);
    run(command);
    EXPECT_EQ(topId(), DamEvd35DlgC::DIALOG_ID);
    FSThematicCodingValueC stored;
    ASSERT_TRUE(stored.load(bare));
    EXPECT_STREQ(stored.getAttributeValue(0), "elm");
}
TEST_F(MeasurementViewerTest, FramesOfTheTargetOffsetViewerAndTheEditBoxes)
{
    station("S1");
    FS3DOffsetC offsets;
    offsets.setPointId("P7");
    offsets.setFirstOffset(0.25);
    offsets.setSecondOffset(-1.5);
    // One of the three offsets is left invalid, so the golden frames also cover how the viewer
    // draws a missing value.
    offsets.setThirdOffset(INVALID_DOUBLE);
    const FSRecordRefT ref = storeIn(offsets);
    DamEvd3XDlgC& open = showKey(ref);
    ASSERT_EQ(open.getId(), 7540);
    EXPECT_EQ(str(open.getLineText(1)), "P7");
    EXPECT_DOUBLE_EQ(open.getLineValue(1), -1.5);
    auto* tree = dynamic_cast<DialogWdgC*>(open.getWidget());
    ASSERT_NE(tree, nullptr);
    for (int page = tree->countPages() - 1; page >= 0; --page)
    {
        tree->selectPage(page);
        expectGoldenFrame("dam_viewer_7540_page" + std::to_string(page + 1));
    }
    {
        // Each box is built directly and compared without an application asking for it. The
        // separate scopes destroy one box before the next is made.
        DamEditMeasExistsDlgC box;
        expectGoldenBoxFrame("dam_box_15200", box);
    }
    {
        DamEditMeasFailedDlgC box;
        expectGoldenBoxFrame("dam_box_15210", box);
    }
    {
        DamDataNotChangedDlgC box;
        expectGoldenBoxFrame("dam_box_7045", box);
    }
}
} // namespace
} // namespace dam
