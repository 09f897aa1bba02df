// The data transfer's menu, import source page, export dialog and save-as
// step in the data manager, on real job files: what each key and softkey
// opens, the stick's wait, the statuses the export dialog keeps, the kinds
// it cannot name, the names it steps through, the formats and extensions
// of the save-as step and the names it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "app/adgets/ButtonAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/files/FileManagerApplC.h"
#include "app/data/files/FileListC.h"
#include "app/data/manager/UserFormatCheck.h"
#include "app/data/transfer/DataManagerDialogsC.h"
#include "app/data/transfer/DAMDataTransferDlgC.h"
#include "app/data/transfer/DAMExportDataDlgC.h"
#include "app/data/transfer/DAMImportDataDlgC.h"
#include "app/data/transfer/DamSaveJobDlgC.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/DlgCmdC.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"

namespace
{
using namespace dam;
namespace fs = std::filesystem;

// Ids of message boxes, counted through shown(). The count runs on for the whole test, so the
// tests that loop over cases compare it before and after a press.
constexpr int NOT_AVAILABLE_BOX = 6755;
constexpr int STICK_BOX = 6420;
constexpr int STICK_FULL_BOX = 6450;
constexpr int MEMORY_FULL_BOX = 6700;
constexpr int ITEM_BOX = 15050;
constexpr int FILE_EXISTS_BOX = 14905;
constexpr int INDIVIDUAL_BOX = 6745;

// The instrument's device properties: the keypad's and those a test names.
class TransferPropertiesD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    // Adds the ids in the set to what the base class already reports. A test can switch a property
    // on this way but can't take away one the base has.
    bool hasProperty(int id) override { return properties.count(id) != 0 || entry::UtilityD::hasProperty(id); }
    std::set<int> properties;
};

// Keeps the low byte of each character, which is enough for the plain ASCII paths and names
// compared here. A null pointer gives an empty string, so a missing path shows up as a failed
// comparison and not as a crash.
std::string narrowOf(const char16_t* text)
{
    std::string out;
    for (; text != nullptr && *text != 0; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

class TransferTest : public DataManagerFixture
{
protected:
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        // The slot is emptied first so that installIfEmpty() finds nothing there and puts in the
        // data manager's own dialogs.
        DataManagerDialogsIC::install(nullptr);
        DataManagerDialogsC::installIfEmpty();
        // This folder stands for the stick: tests remove it to pull the stick out and create it
        // again to plug one in.
        fs::create_directories(m_root.host("Hard Disk"));
        // The menu's saved state is static and outlives menu, manager and test. Without this reset
        // the focus left by an earlier test would decide which button Enter presses in the next
        // one.
        DAMDataTransferDlgC::savedState() = DialogWdgMementoC();
        // Target and kind are kept in device statuses and preselected by the next export dialog,
        // so each test starts from 0 for both. Target 0 is the stick, 1 the internal memory, 2 the
        // serial transfer.
        ASSERT_EQ(devSetStatus(DAMExportDataDlgC::STATUS_TARGET, 0), 0);
        ASSERT_EQ(devSetStatus(DAMExportDataDlgC::STATUS_KIND, 0), 0);
    }
    void TearDown() override
    {
        // The applications go first, while the utility, the file list and the dialogs they work
        // with are still in place. The base fixture is torn down last because it owns what the
        // steps above still use.
        m_quill.reset();
        QuillIC::install(nullptr);
        devSetExpInternal(false);
        // withProperties() may have installed m_properties, a member of this class that is
        // destroyed before the base fixture's members. Pointing back to m_utility here keeps the
        // global pointer from outliving its object.
        SystemUtilityIC::install(&m_utility);
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        DataManagerDialogsC::destroyInstance();
        DataManagerFixture::TearDown();
    }
    // Replaces the whole set, not adding to an earlier one. Call it before startTransfer() so that
    // the menu is built with the properties in force; TearDown() puts the usual utility back.
    void withProperties(const std::set<int>& properties)
    {
        m_properties.properties = properties;
        SystemUtilityIC::install(&m_properties);
    }
    // These three give null when a different dialog is on top, so a null check also tells whether
    // the expected dialog opened. Fetch the pointer again after a key that may close the dialog.
    DAMDataTransferDlgC* menu() const { return dynamic_cast<DAMDataTransferDlgC*>(top()); }
    DAMExportDataDlgC* exportDialog() const { return dynamic_cast<DAMExportDataDlgC*>(top()); }
    DamSaveJobDlgC* saveAs() const { return dynamic_cast<DamSaveJobDlgC*>(top()); }
    // The list shared under the data manager's owner id. It carries target code, path and
    // destination name from one step to the next, so tests set it to feed a dialog and read it to
    // see what a dialog handed on. The tests use it once the manager has been started.
    FileListC& list() const { return *FileListC::instance(FileListC::OWNER_DATA_MANAGER); }
    void startTransfer() { startManager(DamApplC::PAGE_TRANSFER); }
    // Opens a dialog the test has built itself, by the same kind of command the application
    // handles. This lets a test choose the constructor's arguments, such as an export dialog that
    // doesn't start from the current job.
    void open(DialogAdgC* dialog)
    {
        auto* command = new DlgCmdC();
        command->setOperation(dialog, DLG_OP_OPEN);
        run(command);
    }
    // With true the dialog proposes the current job; with false it takes the destination name in
    // the file list, which must then be set before the dialog is opened.
    DAMExportDataDlgC& openExport(bool currentJob = true)
    {
        startTransfer();
        open(new DAMExportDataDlgC(currentJob));
        EXPECT_NE(exportDialog(), nullptr);
        return *exportDialog();
    }
    // Puts in place what the file manager would have handed over: target code, folder and name.
    // The code decides what is saved: 7 job data, 9 a road, 14 the configuration. It has to be set
    // before the dialog opens, since title, formats and proposed file name follow from it.
    DamSaveJobDlgC& openSaveAs(std::int32_t mode, const char16_t* name = u"SITE")
    {
        startTransfer();
        list().setTargetCode(mode);
        list().setPath(u"\\Hard Disk\\Jobs");
        list().setDestination(name, 0);
        fs::create_directories(m_root.host("Hard Disk/Jobs"));
        open(new DamSaveJobDlgC(*manager()));
        EXPECT_NE(saveAs(), nullptr);
        return *saveAs();
    }
    // Presses the softkey with boxes answered by the keys given (Escape after them).
    void pressWithAnswers(std::int16_t softkey, std::vector<std::int32_t> answers = {})
    {
        // Answers are queued ahead of the press, because a box opened by the softkey may want its
        // key before pressSoftkey() returns.
        for (std::int32_t key : answers)
            pushKey(key);
        // Spare Escapes close boxes that have no answer of their own. With the single answer
        // KEY_SOFT1 the first box gets that key and the second one an Escape.
        for (int i = 0; i < 3; ++i)
            pushKey(KEY_ESC);
        // The pump lives to the end of the method, so it covers drainPending() as well as the
        // press itself.
        entry::ClockPumpC pump(m_clock, 20);
        EXPECT_TRUE(pressSoftkey(softkey)) << softkey;
        drainPending();
    }
    // The file manager is an application of its own and not a dialog of the data manager, so it is
    // looked up on m_quill. That needs a started m_quill, not one that was just reset.
    bool fileManagerOnTop() const
    {
        return dynamic_cast<FileManagerApplC*>(m_quill->getTopApplication()) != nullptr;
    }
    // Gives -1 when the bar has no such softkey, so a missing key can't pass for a disabled one,
    // which has state 2.
    static std::int32_t softkeyState(SoftkeysAdgC& bar, std::int16_t id)
    {
        const SoftkeysAdgC::EntryT* entry = bar.findEntry(id);
        return entry != nullptr ? entry->state : -1;
    }
    // Shares the log of the fixture's doubles. The base class is built before this member, so
    // m_doubles already exists here.
    TransferPropertiesD m_properties{m_doubles.log};
};

TEST_F(TransferTest, ExportByButtonOrSoftkeyOpensTheExportDialogOnTheCurrentJob)
{
    // A second job makes the check meaningful: with SITE alone, the dialog would show it even if
    // it ignored which job is current.
    makeJob("OTHER");
    for (bool bySoftkey : {true, false})
    {
        // Ends the manager of the round before, whose export dialog is still open, so that the
        // second round starts on a new menu.
        m_quill.reset();
        QuillIC::install(nullptr);
        startTransfer();
        ASSERT_EQ(topId(), DAMDataTransferDlgC::DIALOG_ID);
        if (bySoftkey)
            ASSERT_TRUE(pressSoftkey(DAMDataTransferDlgC::SOFTKEY_EXPORT));
        else
            deliverKey(KEY_ENTER); // the export button holds the focus
        ASSERT_NE(exportDialog(), nullptr) << bySoftkey;
        EXPECT_STREQ(exportDialog()->getExportName(), "SITE") << bySoftkey;
        EXPECT_EQ(str(exportDialog()->getNameText()), "SITE") << bySoftkey;
    }
}

TEST_F(TransferTest, TheMenuShowsTheDisplaysPicturesAndTakesThemAwayWhenItGoes)
{
    // The tests' instrument has a monochrome display (no property 23).
    ASSERT_FALSE(devHasColourDisplay());
    startTransfer();
    ASSERT_NE(menu(), nullptr);
    ASSERT_NE(menu()->getExportIcon(), nullptr);
    ASSERT_NE(menu()->getImportIcon(), nullptr);
    // Looks for the file name within the bitmap's name, so a folder in front of it doesn't matter.
    EXPECT_NE(std::string(menu()->getExportIcon()->getName()).find("IconTransferExport_bw.bmp"), std::string::npos)
        << menu()->getExportIcon()->getName();
    EXPECT_NE(std::string(menu()->getImportIcon()->getName()).find("IconTransferImport_bw.bmp"), std::string::npos);
    deliverKey(KEY_ESC);
    // Both pictures must leave the shared store with the menu; an entry left behind would outlast
    // the dialog that put it there.
    EXPECT_FALSE(BitmapStoreC::getInstance()->contains(DAMDataTransferDlgC::EXPORT_BITMAP));
    EXPECT_FALSE(BitmapStoreC::getInstance()->contains(DAMDataTransferDlgC::IMPORT_BITMAP));
}

TEST_F(TransferTest, PropertyNoImportDisablesImportAndExportStillWorks)
{
    withProperties({DAMDataTransferDlgC::PROPERTY_NO_IMPORT});
    startTransfer();
    ASSERT_NE(menu(), nullptr);
    draw();
    // Edit state 2 is the disabled state, for fields and softkeys alike.
    EXPECT_EQ(menu()->importButton().getEditState(), 2);
    EXPECT_EQ(softkeyState(menu()->softkeys(), DAMDataTransferDlgC::SOFTKEY_IMPORT), 2);
    // The softkey's key and the button's command do nothing.
    deliverKey(KEY_SOFT4);
    EXPECT_EQ(topId(), DAMDataTransferDlgC::DIALOG_ID);
    // Sends the command the import button would send, past the disabled button itself.
    // filterCommand() takes the pointer by reference and sets it to null once it has used up the
    // command, so null here means it went no further to open the page.
    CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
    command->setTarget(&menu()->importButton());
    menu()->filterCommand(command);
    EXPECT_EQ(command, nullptr);
    // Frees the command if the check above failed and it was not used up; deleting null does
    // nothing.
    delete command;
    EXPECT_EQ(topId(), DAMDataTransferDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(DAMDataTransferDlgC::SOFTKEY_EXPORT));
    EXPECT_EQ(topId(), DAMExportDataDlgC::DIALOG_ID);
}

TEST_F(TransferTest, EscapeEndsTheDataManagerFromTheMenuAndReturnsToItFromTheImportPage)
{
    startTransfer();
    ASSERT_TRUE(pressSoftkey(DAMDataTransferDlgC::SOFTKEY_IMPORT));
    ASSERT_EQ(topId(), DAMImportDataDlgC::DIALOG_ID);
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), DAMDataTransferDlgC::DIALOG_ID);
    deliverKey(KEY_ESC);
    EXPECT_EQ(manager(), nullptr);
}

TEST_F(TransferTest, AMenuOpenedAgainShowsTheFocusTheLastMenuLeft)
{
    startTransfer();
    ASSERT_NE(menu(), nullptr);
    // No menu was left yet: nothing restored, the export button first.
    EXPECT_FALSE(DAMDataTransferDlgC::savedState().isValid());
    // Moves the focus from the export to the import button. The menu is then left by the softkey,
    // since Enter would press the focused button and open the import page.
    deliverKey(KEY_RIGHT);
    ASSERT_TRUE(pressSoftkey(DAMDataTransferDlgC::SOFTKEY_EXPORT));
    EXPECT_TRUE(DAMDataTransferDlgC::savedState().isValid());
    // Ends the whole manager, not just the menu, so the focus can only come back through the
    // static saved state.
    m_quill.reset();
    QuillIC::install(nullptr);
    startTransfer();
    draw();
    deliverKey(KEY_ENTER); // the import button kept the focus
    EXPECT_EQ(topId(), DAMImportDataDlgC::DIALOG_ID);
}

TEST_F(TransferTest, ImportWithTheJobMemoryFullShowsItsBoxAndOpensNothing)
{
    startTransfer();
    fs::create_directories(m_root.host("sim"));
    // The simulated storage reads its free space from this file. It is written after the menu has
    // started, so the shortage must be noticed when import is pressed.
    std::ofstream(m_root.host("sim/stick.txt")) << "internal 0\n";
    pressWithAnswers(DAMDataTransferDlgC::SOFTKEY_IMPORT);
    EXPECT_EQ(shown(MEMORY_FULL_BOX), 1);
    EXPECT_EQ(topId(), DAMDataTransferDlgC::DIALOG_ID);
}

TEST_F(TransferTest, ContinueWaitsForTheStickThenStartsTheFileManagerOnItsJobsFolder)
{
    fs::remove_all(m_root.host("Hard Disk"));
    startTransfer();
    ASSERT_TRUE(pressSoftkey(DAMDataTransferDlgC::SOFTKEY_IMPORT));
    // Try again (1), then give up (0): asked twice, the page stays.
    pressWithAnswers(DAMImportDataDlgC::SOFTKEY_CONTINUE, {KEY_SOFT1});
    EXPECT_EQ(shown(STICK_BOX), 2);
    EXPECT_EQ(topId(), DAMImportDataDlgC::DIALOG_ID);
    EXPECT_FALSE(fileManagerOnTop());

    fs::create_directories(m_root.host("Hard Disk"));
    // No answer is given on purpose: with the stick in, no box should ask for one.
    pressWithAnswers(DAMImportDataDlgC::SOFTKEY_CONTINUE);
    EXPECT_TRUE(fileManagerOnTop());
    // Only the stick's root was created above, so the Jobs folder must come from the import page
    // itself.
    EXPECT_TRUE(fs::is_directory(m_root.host("Hard Disk/Jobs")));
    // Target code 1 tells the file manager that it was started for an import.
    EXPECT_EQ(list().getTargetCode(), 1);
}

TEST_F(TransferTest, OpenedAgainTheExportDialogShowsTheHandedOverNameNotTheCurrentJob)
{
    makeJob("OTHER");
    startTransfer();
    list().setDestination(u"OTHER", 0);
    open(new DAMExportDataDlgC(false));
    ASSERT_NE(exportDialog(), nullptr);
    EXPECT_EQ(str(exportDialog()->getNameText()), "OTHER");
}

TEST_F(TransferTest, BackFromTheFolderSelectionTheExportDialogShowsTheJobBeingExported)
{
    makeJob("OTHER");
    openExport();
    pressWithAnswers(DAMExportDataDlgC::SOFTKEY_EXPORT);
    ASSERT_TRUE(fileManagerOnTop());
    // Changes the current job behind the file manager's back. If the dialog read the current job
    // again on return, it would show OTHER; SITE proves that it keeps the job the export began
    // with.
    setText(DAMExportDataDlgC::VALUE_JOB_NAME, "OTHER");
    deliverKey(KEY_ESC);
    ASSERT_NE(exportDialog(), nullptr) << topId();
    EXPECT_EQ(str(exportDialog()->getNameText()), "SITE");
}

TEST_F(TransferTest, WithoutJobsTheNameIsTheNoJobTextAndExportNamesTheMissingJob)
{
    // SITE is the fixture's job and the only one here, so the job memory is now empty.
    deleteJob("SITE");
    DAMExportDataDlgC& dialog = openExport();
    EXPECT_EQ(str(dialog.getNameText()), "No job");
    pressWithAnswers(DAMExportDataDlgC::SOFTKEY_EXPORT);
    EXPECT_EQ(shown(ITEM_BOX), 1);
    EXPECT_EQ(topId(), DAMExportDataDlgC::DIALOG_ID);
    EXPECT_FALSE(fileManagerOnTop());
}

TEST_F(TransferTest, LeftOnTheFirstJobShowsTheLastAndRightOnTheLastTheFirst)
{
    makeJob("AAA");
    makeJob("ZZZ");
    // The ends of the list are asked from the iterator, true meaning from the last job, so the
    // test doesn't depend on the order in which the storage lists AAA, SITE and ZZZ.
    FSJobIteratorC jobs;
    ASSERT_TRUE(jobs.start(false));
    const std::string first = jobs.getJobName();
    ASSERT_TRUE(jobs.start(true));
    const std::string last = jobs.getJobName();
    // With one job both steps would land on the same name and prove nothing.
    ASSERT_NE(first, last);
    // Makes the first job current before the dialog opens, because the dialog starts from the
    // current job.
    setText(DAMExportDataDlgC::VALUE_JOB_NAME, first.c_str());
    DAMExportDataDlgC& dialog = openExport();
    ASSERT_EQ(str(dialog.getNameText()), first);
    dialog.previousName();
    EXPECT_EQ(str(dialog.getNameText()), last);
    dialog.nextName();
    EXPECT_EQ(str(dialog.getNameText()), first);
}

TEST_F(TransferTest, TheInternalMemoryTargetNeedsNoStickAndLastsUntilTheBackAction)
{
    fs::remove_all(m_root.host("Hard Disk"));
    DAMExportDataDlgC& dialog = openExport();
    dialog.setExportTarget(DAMExportDataDlgC::TARGET_INTERNAL);
    pressWithAnswers(DAMExportDataDlgC::SOFTKEY_EXPORT);
    EXPECT_EQ(shown(STICK_BOX), 0);
    EXPECT_TRUE(fileManagerOnTop());
    EXPECT_TRUE(fs::is_directory(m_root.host("Internal Memory/Jobs")));
    // The internal target works by redirecting the removable memory path. Code that asks for the
    // stick's path gets the internal memory until the redirection is taken back.
    EXPECT_EQ(narrowOf(devGetRemovableMemoryPath()), "\\Internal Memory");
    EXPECT_EQ(list().getTargetCode(), 7);
    // The file manager picks the folder there.
    EXPECT_EQ(narrowOf(list().getPath()), "\\Internal Memory\\Jobs");
    EXPECT_EQ(status(DAMExportDataDlgC::STATUS_TARGET), 1);
    // The data manager ending sends exports to the stick again; so does the
    // back action of an export dialog.
    m_quill.reset();
    QuillIC::install(nullptr);
    EXPECT_EQ(narrowOf(devGetRemovableMemoryPath()), "\\Hard Disk");
    openExport();
    // Switches the redirection on by hand, so the check after Escape shows that the back action
    // itself removes it and not just the end of the manager.
    devSetExpInternal(true);
    deliverKey(KEY_ESC);
    EXPECT_EQ(narrowOf(devGetRemovableMemoryPath()), "\\Hard Disk");
    EXPECT_EQ(topId(), DAMDataTransferDlgC::DIALOG_ID);
}

TEST_F(TransferTest, StatusesAreKeptWhenTheFileManagerTakesOverNeverOnEscape)
{
    struct CaseT
    {
        const char* what;
        bool escape;
        short target;
        short kind;
    } cases[] = {
        {"Escape", true, 0, 0},
        {"Export", false, 1, 1},
    };
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetStatus(DAMExportDataDlgC::STATUS_TARGET, 0), 0);
        ASSERT_EQ(devSetStatus(DAMExportDataDlgC::STATUS_KIND, 0), 0);
        m_quill.reset();
        QuillIC::install(nullptr);
        DAMExportDataDlgC& dialog = openExport();
        // Both choices differ from the stored 0. After Escape the statuses must still be 0, and
        // after the export they must be 1.
        dialog.setExportTarget(1);
        dialog.setDataKind(1);
        if (c.escape)
            deliverKey(KEY_ESC);
        else
            pressWithAnswers(DAMExportDataDlgC::SOFTKEY_EXPORT);
        EXPECT_EQ(status(DAMExportDataDlgC::STATUS_TARGET), c.target) << c.what;
        EXPECT_EQ(status(DAMExportDataDlgC::STATUS_KIND), c.kind) << c.what;
    }
}

TEST_F(TransferTest, KindsWithoutANameDisableTheFieldsAndExportStillRunsThatKind)
{
    struct CaseT
    {
        short kind;
        // The box expected on export, or 0 for none.
        int box;
        bool fileManager;
        // Compared only when the file manager opens, so the backup's 0 is never checked.
        std::int32_t mode;
    } cases[] = {
        {DAMExportDataDlgC::KIND_CODE_LIST, ITEM_BOX, false, 13},
        {DAMExportDataDlgC::KIND_CONFIGURATION, 0, true, 14},
        // The backup asks first; Escape answers its question with 0.
        {DAMExportDataDlgC::KIND_BACKUP, 14910, false, 0},
    };
    for (const CaseT& c : cases)
    {
        // Set before the dialog is opened, which preselects its kind from this status.
        ASSERT_EQ(devSetStatus(DAMExportDataDlgC::STATUS_KIND, c.kind), 0);
        m_quill.reset();
        QuillIC::install(nullptr);
        DAMExportDataDlgC& dialog = openExport();
        EXPECT_EQ(dialog.kindLabel().getEditState(), 2) << c.kind;
        EXPECT_EQ(dialog.nameField().getEditState(), 2) << c.kind;
        EXPECT_EQ(softkeyState(dialog.softkeys(), DAMExportDataDlgC::SOFTKEY_NAME), 2) << c.kind;
        EXPECT_EQ(softkeyState(dialog.softkeys(), DAMExportDataDlgC::SOFTKEY_LIST), 2) << c.kind;
        EXPECT_EQ(dialog.kindList().getSelection(), c.kind) << c.kind;
        // Whether a code list exists decides the outcome for that kind: without one the item box
        // appears, with one the file manager opens.
        const bool hasCodes = FSCodelistIteratorC().start(false);
        const int before = c.box != 0 ? shown(c.box) : 0;
        pressWithAnswers(DAMExportDataDlgC::SOFTKEY_EXPORT);
        // A code list with codes goes on to the file manager like the others.
        const bool toFileManager = c.fileManager || (c.kind == DAMExportDataDlgC::KIND_CODE_LIST && hasCodes);
        if (c.box != 0 && !toFileManager)
            EXPECT_EQ(shown(c.box) - before, 1) << c.kind;
        EXPECT_EQ(fileManagerOnTop(), toFileManager) << c.kind;
        if (toFileManager)
            EXPECT_EQ(list().getTargetCode(), c.mode) << c.kind;
    }
}

TEST_F(TransferTest, AFreshStickGetsTheFolderTheFileManagerOpensForEachKind)
{
    // The file manager cannot leave the folder of these kinds: without it the
    // export could never be written.
    struct CaseT
    {
        short kind;
        const char* folder;
    } cases[] = {
        {DAMExportDataDlgC::KIND_CONFIGURATION, "Hard Disk/System"},
    };
    for (const CaseT& c : cases)
    {
        // Removing and creating the root gives an empty stick, without folders left by an earlier
        // round.
        fs::remove_all(m_root.host("Hard Disk"));
        fs::create_directories(m_root.host("Hard Disk"));
        ASSERT_EQ(devSetStatus(DAMExportDataDlgC::STATUS_KIND, c.kind), 0);
        m_quill.reset();
        QuillIC::install(nullptr);
        DAMExportDataDlgC& dialog = openExport();
        ASSERT_EQ(dialog.kindList().getSelection(), c.kind);
        pressWithAnswers(DAMExportDataDlgC::SOFTKEY_EXPORT);
        ASSERT_TRUE(fileManagerOnTop()) << c.kind;
        // Both folders must have been made by the export, since the stick held nothing when it
        // began.
        EXPECT_TRUE(fs::is_directory(m_root.host(c.folder))) << c.folder;
        EXPECT_TRUE(fs::is_directory(m_root.host("Hard Disk/Jobs"))) << c.kind;
    }
}

TEST_F(TransferTest, TheSerialTargetSkipsTheStickAndOpensTheSerialTransfer)
{
    fs::remove_all(m_root.host("Hard Disk"));
    ASSERT_EQ(devSetStatus(DAMExportDataDlgC::STATUS_TARGET, 2), 0);
    DAMExportDataDlgC& dialog = openExport();
    EXPECT_EQ(dialog.targetList().getSelection(), 2);
    // A plain press, because pressWithAnswers() would queue Escapes that could close the serial
    // dialog before topId() is read.
    EXPECT_TRUE(pressSoftkey(DAMExportDataDlgC::SOFTKEY_EXPORT));
    drainPending();
    EXPECT_EQ(shown(STICK_BOX), 0);
    EXPECT_EQ(shown(NOT_AVAILABLE_BOX), 0);
    // Pushed over the export dialog, which is current again when it closes.
    EXPECT_EQ(topId(), 14720);
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), DAMExportDataDlgC::DIALOG_ID);
}

TEST_F(TransferTest, AStickWithoutFreeBytesIsReportedBeforeTheFileManager)
{
    fs::create_directories(m_root.host("sim"));
    // Gives the simulated stick no room: it is present, so the waiting box stays away, but nothing
    // fits on it.
    std::ofstream(m_root.host("sim/stick.txt")) << "capacity 0\n";
    openExport();
    pressWithAnswers(DAMExportDataDlgC::SOFTKEY_EXPORT);
    EXPECT_EQ(shown(STICK_FULL_BOX), 1);
    EXPECT_FALSE(fileManagerOnTop());
}

// ---- the save-as step ---------------------------------------------------------

TEST_F(TransferTest, TheRememberedFormatAndTheStoredExtensionsAreProposed)
{
    // The names come from the format list itself, so the test holds whatever they are called.
    // Position 0 proposes GSI and position 1 IDX.
    std::vector<std::string> names;
    {
        FormatListC formats(false);
        char name[57] = {};
        for (std::int32_t index = 0; index < 2; ++index)
        {
            formats.getFormatName(index, name, sizeof name);
            names.push_back(name);
        }
    }
    struct CaseT
    {
        std::string remembered;
        // Stored as text 1015. Empty and "0" both count as nothing stored and give IDX, while IDF
        // is taken over as it stands.
        const char* idexExtension;
        std::string format;
        const char* extension;
    } cases[] = {
        {names[1], "", names[1], "IDX"},
        {names[1], "0", names[1], "IDX"},
        {names[1], "IDF", names[1], "IDF"},
        {names[0], "", names[0], "GSI"},
        // Nothing remembered: the second format.
        {"", "", names[1], "IDX"},
    };
    for (const CaseT& c : cases)
    {
        // Both texts are written before the dialog is opened, since it reads them to make its
        // proposal.
        setText(DamSaveJobDlgC::TEXT_LAST_FORMAT, c.remembered.c_str());
        setText(1015, c.idexExtension);
        m_quill.reset();
        QuillIC::install(nullptr);
        DamSaveJobDlgC& dialog = openSaveAs(7);
        EXPECT_EQ(str(dialog.getFormatText()), c.format) << c.remembered << " " << c.idexExtension;
        EXPECT_EQ(str(dialog.extension()), c.extension) << c.remembered << " " << c.idexExtension;
        EXPECT_EQ(str(dialog.fileName()), "SITE");
        EXPECT_EQ(str(dialog.getTitle()), "Export job data");
    }
}

TEST_F(TransferTest, StepsThroughTheFormatsWrapAndNeverShowXmlOrDxf)
{
    DamSaveJobDlgC& dialog = openSaveAs(7);
    const auto& formats = dialog.getFormats();
    ASSERT_GE(formats.size(), 3U);
    // The index is the format's number in the full list, not its position here. With 2 and 4 left
    // out, the two differ from the third entry on.
    for (const auto& entry : formats)
        EXPECT_TRUE(entry.index != 2 && entry.index != 4) << entry.index;
    // Runs to the last entry, so the next step forward must wrap to 0 and the step back from there
    // to the last entry again.
    while (dialog.getCurrent() + 1 < formats.size())
        dialog.nextFormat();
    dialog.nextFormat();
    EXPECT_EQ(dialog.getCurrent(), 0U);
    EXPECT_EQ(str(dialog.getFormatText()), formats[0].name);
    dialog.previousFormat();
    EXPECT_EQ(dialog.getCurrent(), formats.size() - 1);
    // The GSI options are offered with the GSI format only.
    dialog.previousFormat();
    while (dialog.getCurrent() != 0)
        dialog.previousFormat();
    EXPECT_EQ(dialog.gsiList().getEditState(), 0);
    dialog.nextFormat();
    EXPECT_EQ(dialog.gsiList().getEditState(), 2);
}

TEST_F(TransferTest, AChangedGsiExtensionIsStoredAndProposedNextTime)
{
    // With no remembered format the dialog opens on the second one, hence the steps back to
    // position 0, the GSI format.
    setText(DamSaveJobDlgC::TEXT_LAST_FORMAT, "");
    DamSaveJobDlgC& dialog = openSaveAs(7);
    while (dialog.getCurrent() != 0)
        dialog.previousFormat();
    dialog.extension().assignNarrow("TXT");
    // Stores extension and format directly, without running an export. The GSI extension has its
    // own text, 1014, apart from the 1015 of the second format.
    dialog.storeExtension();
    dialog.storeFormat();
    EXPECT_EQ(text(1014), "TXT");
    EXPECT_EQ(text(DamSaveJobDlgC::TEXT_LAST_FORMAT), std::string(dialog.getFormats()[0].name));
    EXPECT_EQ(status(FormatListC::STATUS_SELECTED), 0);
    m_quill.reset();
    QuillIC::install(nullptr);
    DamSaveJobDlgC& again = openSaveAs(7);
    while (again.getCurrent() != 0)
        again.previousFormat();
    EXPECT_EQ(str(again.extension()), "TXT");
}

TEST_F(TransferTest, AnExistingFileIsAskedAboutAndDecliningKeepsTheDialog)
{
    DamSaveJobDlgC& dialog = openSaveAs(7);
    // Built from the extension the dialog proposes, so the old file sits exactly where the export
    // would write.
    const std::string file = "Hard Disk/Jobs/SITE." + str(dialog.extension());
    std::ofstream(m_root.host(file)) << "old";
    // No answer is queued, so the box gets an Escape, which declines.
    pressWithAnswers(DamSaveJobDlgC::SOFTKEY_EXPORT);
    EXPECT_EQ(shown(FILE_EXISTS_BOX), 1);
    EXPECT_EQ(topId(), DamSaveJobDlgC::DIALOG_ID);
    // The content is read back because a file opened for writing and then abandoned would still
    // exist, but empty.
    std::ifstream in(m_root.host(file));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(TransferTest, BothKindsAreNeverAskedAboutAnExistingFile)
{
    // Measurements and fixed points go into two files the status dialog names.
    ASSERT_EQ(devSetStatus(DAMExportDataDlgC::STATUS_KIND, DAMExportDataDlgC::KIND_BOTH), 0);
    DamSaveJobDlgC& dialog = openSaveAs(7);
    std::ofstream(m_root.host("Hard Disk/Jobs/SITE." + str(dialog.extension()))) << "old";
    pressWithAnswers(DamSaveJobDlgC::SOFTKEY_EXPORT);
    EXPECT_EQ(shown(FILE_EXISTS_BOX), 0);
    EXPECT_NE(topId(), DamSaveJobDlgC::DIALOG_ID);
}

TEST_F(TransferTest, NamesThatAreNoPlainFileNameSoundTheAlarmAndExportNothing)
{
    DamSaveJobDlgC& dialog = openSaveAs(7);
    for (const char* name : {"", "  ", "..", ".", "a\\b"})
    {
        dialog.fileName().assignNarrow(name);
        // The log of calls grows over the rounds, so the alarm is counted from here; each name
        // must sound it exactly once.
        const int beeps = calls("beepAlarm");
        pressWithAnswers(DamSaveJobDlgC::SOFTKEY_EXPORT);
        EXPECT_EQ(calls("beepAlarm") - beeps, 1) << name;
        EXPECT_EQ(topId(), DamSaveJobDlgC::DIALOG_ID) << name;
    }
}

// A user format chosen for the export that cannot be read (random bytes, a
// format cut short) or writes no point (no point line) is refused at once:
// a box names its file, the dialog stays, no file is written. A sound one
// starts the export.
TEST_F(TransferTest, AUserFormatThatCannotServeIsRefusedByItsFileName)
{
    std::ifstream sample(std::string(ORLA_SOURCE_DIR) + "/fuzz/corpus/frt/v2.frt", std::ios::binary);
    const std::string good(std::istreambuf_iterator<char>(sample), {});
    std::string noise;
    // Random looking but the same on every run. 151 is odd, so the values go through all 256 bytes
    // before they repeat, starting 7, 158, 53.
    for (int i = 0; i < 700; ++i)
        noise += static_cast<char>((i * 151 + 7) % 256);
    struct CaseT
    {
        const char* file;
        std::string content;
        bool refused;
    } const cases[] = {
        {"05-Noise.FRT", noise, true},
        {"06-Cut.FRT", good.substr(0, 40), true},
        {"07-Bare.FRT", "@frt_orig\r\n%N Bare\r\n#L F\r\n", true},
        {"08-Good.FRT", good, false},
    };
    // The files must be in place before a dialog opens and builds its list of formats.
    fs::create_directories(m_root.host("Internal Memory/Formats"));
    for (const CaseT& c : cases)
        std::ofstream(m_root.host(std::string("Internal Memory/Formats/") + c.file), std::ios::binary) << c.content;
    for (const CaseT& c : cases)
    {
        // The two leading digits of the file name are the format's number: "05-Noise.FRT" gives 0
        // * 10 + 5 = 5.
        const std::int16_t position = static_cast<std::int16_t>((c.file[0] - '0') * 10 + (c.file[1] - '0'));
        m_quill.reset();
        QuillIC::install(nullptr);
        DamSaveJobDlgC& dialog = openSaveAs(7);
        const auto& formats = dialog.getFormats();
        // Limits the search to one round through the list. A format that isn't offered then fails
        // the check below and doesn't loop for ever.
        std::size_t steps = 0;
        while (formats[dialog.getCurrent()].index != position && steps++ < formats.size())
            dialog.nextFormat();
        ASSERT_EQ(formats[dialog.getCurrent()].index, position) << c.file;
        const std::string target = "Hard Disk/Jobs/SITE." + str(dialog.extension());
        const int before = shown(INDIVIDUAL_BOX);
        pressWithAnswers(DamSaveJobDlgC::SOFTKEY_EXPORT);
        EXPECT_EQ(shown(INDIVIDUAL_BOX) - before, c.refused ? 1 : 0) << c.file;
        EXPECT_EQ(topId() == DamSaveJobDlgC::DIALOG_ID, c.refused) << c.file;
        // The accepted format is the last case, so no earlier round can have left a file under
        // this name.
        if (c.refused)
            EXPECT_FALSE(fs::exists(m_root.host(target))) << c.file;
        EXPECT_EQ(narrowOf(userformatcheck::fileName(position).c_str()), c.file);
    }
}

// The check the export dialog calls takes every format that writes a line
// for the records, in either version: record lines of version 1 (type 1, the
// job's and the measurements'), default lines of version 2 ('$'), with or
// without a program line. A format whose lines write no record (a header and
// a footer, a program line alone: the export prints it only ahead of a
// record's line) is refused.
TEST_F(TransferTest, TheFormatCheckTakesEveryFormatThatWritesRecordLines)
{
    // Common start of the two version 1 cases. They differ only in the lines after it, so the line
    // types alone decide between accepted and refused.
    const std::string v1 = "@t:FRT\r\n@i:CSV\r\n\r\n\r\n\r\n\r\n\r\n\r\n%N Version1\r\n\r\n";
    struct CaseT
    {
        const char* file;
        std::string content;
        userformatcheck::FaultT fault;
    } const cases[] = {
        {"05-TypeOne.FRT", v1 + "$1110000\"%s,%.4f\"0110000001100800000031\r\n$1113000\"job\"\r\n",
         userformatcheck::FAULT_NONE},
        {"06-Dollar.FRT", "@frt_orig\r\n%N Dollar\r\n$M \"%s,%.4f\"011031\r\n$J \"%s\"010\r\n",
         userformatcheck::FAULT_NONE},
        {"07-Program.FRT", "@frt_orig\r\n%N Program\r\n@AS\"stake %s\"\r\n$M \"%s\"011\r\n",
         userformatcheck::FAULT_NONE},
        {"08-HeadFoot.FRT", "@frt_orig\r\n%N HeadFoot\r\n@BA\"head\"\r\n@BE\"foot\"\r\n@_M\"id\"\r\n",
         userformatcheck::FAULT_NO_POINT_LINE},
        {"09-ProgramOnly.FRT", "@frt_orig\r\n%N ProgramOnly\r\n@BA\"head\"\r\n@AS\"stake %s\"\r\n",
         userformatcheck::FAULT_NO_POINT_LINE},
        {"10-Header1.FRT", v1 + "$1400000\"head\"\r\n$1500000\"foot\"\r\n", userformatcheck::FAULT_NO_POINT_LINE},
    };
    fs::create_directories(m_root.host("Internal Memory/Formats"));
    for (const CaseT& c : cases)
        std::ofstream(m_root.host(std::string("Internal Memory/Formats/") + c.file), std::ios::binary) << c.content;
    for (const CaseT& c : cases)
    {
        const std::int32_t position = (c.file[0] - '0') * 10 + (c.file[1] - '0');
        EXPECT_EQ(userformatcheck::check(position), c.fault) << c.file;
        // The check also leaves the format it looked at selected in the status. This holds for
        // refused formats too; the fallback -1 matches no position.
        EXPECT_EQ(devGetStatusOr(FormatListC::STATUS_SELECTED, -1), position) << c.file;
    }
}

// Proposed names are repaired, unlike typed ones, which the dialog refuses. Replacing the first
// dot of ".." is enough to stop it naming the parent folder, and an empty name becomes "_" so that
// there is always something to save under.
TEST(TransferNames, ProposedNamesBecomePlainFileNames)
{
    struct CaseT
    {
        std::u16string name;
        std::u16string file;
    } cases[] = {
        {u"A:B", u"A_B"},
        {u"TPS \"1\"", u"TPS '1'"},
        {u"a/b\\c", u"a_b_c"},
        {u"..", u"_."},
        {u"", u"_"},
    };
    for (const CaseT& c : cases)
        EXPECT_EQ(DamSaveJobDlgC::proposedFileName(c.name), c.file) << narrowOf(c.name.c_str());
}

TEST_F(TransferTest, RoadAndConfigurationExportsFixTheirFormatAndExtension)
{
    {
        // The colon can't stand in a file name, so "ROAD:1" must come out as "ROAD_1" by the same
        // repair as in proposedFileName().
        DamSaveJobDlgC& road = openSaveAs(9, u"ROAD:1");
        EXPECT_EQ(road.formatField().getEditState(), 1);
        EXPECT_EQ(road.getCurrent(), 0U);
        EXPECT_EQ(str(road.extension()), "GSI");
        EXPECT_EQ(str(road.fileName()), "ROAD_1");
        EXPECT_EQ(str(road.getTitle()), "Export road");
        // The picture is compared before the softkey is pressed, while the save-as dialog is still
        // on top.
        expectGoldenFrame("dam_14575_road");
        // Its status dialog: no road of that name, so nothing is written.
        pressWithAnswers(DamSaveJobDlgC::SOFTKEY_EXPORT);
        EXPECT_EQ(shown(NOT_AVAILABLE_BOX), 0);
        EXPECT_EQ(shown(14590), 1);
    }
    m_quill.reset();
    QuillIC::install(nullptr);
    // The configuration's file is named after the instrument and not after the SITE that
    // openSaveAs() hands over. Read from the text store, so the test holds with a name set or with
    // the fixed fallback for an empty one.
    const std::string instrument = text(DamSaveJobDlgC::VALUE_INSTRUMENT_NAME);
    DamSaveJobDlgC& configuration = openSaveAs(14);
    EXPECT_EQ(str(configuration.extension()), "CFG");
    EXPECT_EQ(configuration.maskList().getEditState(), 2);
    EXPECT_EQ(str(configuration.fileName()), instrument.empty() ? "Korvex" : instrument);
}
} // namespace
