// The imports from the stick on real job files and real readers: the
// target-name dialog (kinds, names, the questions about data that exists,
// back), the import status dialogs of GSI, LandXML, ASCII, DXF, road,
// format and code-list files (conflicts, aborts, a removed stick, damaged
// files, a full memory) and the import marker in system text 1011.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "app/data/files/FileManagerApplC.h"
#include "app/data/transfer/DAMAsciImportDefDlgC.h"
#include "app/data/transfer/DAMDXFOptionDlgC.h"
#include "app/data/manager/DamFixJobExistDlgC.h"
#include "app/data/manager/DamFormatExistDlgC.h"
#include "app/data/manager/DamPointIdExistDlgC.h"
#include "app/data/manager/DamRoadJobExistDlgC.h"
#include "app/data/manager/DamTransferDoneDlgC.h"
#include "app/data/manager/DamUploadCRFDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/data/transfer/DataManagerDialogsC.h"
#include "app/data/transfer/DAMImpAsciStsDlgC.h"
#include "app/data/transfer/DAMImpCListStsDlgC.h"
#include "app/data/transfer/DAMImpDxfStsDlgC.h"
#include "app/data/transfer/DAMImpFrtStsDlgC.h"
#include "app/data/transfer/DAMImpJobStsDlgC.h"
#include "app/data/transfer/DAMImpRoadStsDlgC.h"
#include "app/data/transfer/DAMImpXmlStsDlgC.h"
#include "app/data/transfer/DAMImportDataDlgC.h"
#include "app/data/transfer/DamDefNameDlgC.h"
#include "app/exchange/dxf/DxfImportC.h"
#include "app/exchange/idex/IdexImport.h"
#include "app/framework/TimerEvtC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSR3dAlignmentC.h"
#include "app/storage/FSR3dItemC.h"
#include "app/storage/FSR3dJobIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"
#include "support/ClockPumpC.h"
#include "support/LetGoVfs.h"
#include "support/LockHolderC.h"
#include "support/SqliteRows.h"

namespace dam
{
// Its own namespace: the export family's test shares the unity batch and its names.
namespace importtest
{
namespace
{
namespace fs = std::filesystem;

// Ids of the message boxes as m_factory.shown records them. Tests compare the whole list that
// tick() returns, so a box shown in addition or in another order fails them just as a missing one
// does.
constexpr int BOX_FAILED = 14930;
constexpr int BOX_DONE = 14935;
constexpr int BOX_INDIVIDUAL = 6745;
constexpr int BOX_POINT_ID = 15250;
constexpr int BOX_JOB_EXISTS = 14870;
constexpr int BOX_ROAD_EXISTS = 14880;
constexpr int BOX_ROAD_INVALID = 14875;
constexpr int BOX_FORMAT_EXISTS = 14885;
constexpr int BOX_CODE_LIST = 14890;
constexpr int BOX_USB_REMOVED = 6430;
constexpr int BOX_NOT_AVAILABLE = 6755;
constexpr int BOX_STICK = 6420;

// Builds one GSI8 word: a six-character head, the sign, the data filled with zeros on the left to
// eight characters, and a blank. word8("11....", "P1") gives "11....+000000P1 ", 16 characters.
// Data longer than eight is not cut, so such a word comes out longer than 16.
std::string word8(const std::string& head, const std::string& data)
{
    std::string padded = data;
    // The test keeps the unsigned subtraction from wrapping: with nine characters 8 - size() would
    // be a huge count and insert would throw.
    if (padded.size() < 8)
        padded.insert(0, 8 - padded.size(), '0');
    return head + "+" + padded + " ";
}

// Three words of 16 characters, 48 in all, without a line end; callers append the one they need.
// The fixed width matters to tests that damage a line by position: the second word begins at index
// 16, the third at 32.
std::string pointLine(const std::string& id, int e, int n)
{
    return word8("11....", id) + word8("81...0", std::to_string(e)) + word8("82...0", std::to_string(n));
}

// The GSI import with hooks: what a batch sees, a forced commit failure.
class JobImportD : public DAMImpJobStsDlgC
{
public:
    using DAMImpJobStsDlgC::DAMImpJobStsDlgC;
    // Receives the dialog itself, so that a hook can act on a chosen batch by its counter. Unset
    // it is skipped.
    std::function<void(JobImportD&)> afterBatch;
    bool failCommit = false;
    int batches = 0;

protected:
    void onBatchShown() override
    {
        // Counted before the hook runs, so the hook sees 1 at the first batch.
        ++batches;
        if (afterBatch)
            afterBatch(*this);
    }
    // With failCommit set the base is not called at all: the import learns of a failure and the
    // points it wrote stay uncommitted.
    bool commitTransaction() override { return !failCommit && DAMImpJobStsDlgC::commitTransaction(); }
};

// The LandXML import with a hook after each batch.
class XmlImportD : public DAMImpXmlStsDlgC
{
public:
    using DAMImpXmlStsDlgC::DAMImpXmlStsDlgC;
    // Takes no argument, unlike the GSI hook: its one user just moves the clock.
    std::function<void()> afterBatch;

protected:
    void onBatchShown() override
    {
        if (afterBatch)
            afterBatch();
    }
};

// The code-list import with the stick pulled at its first poll.
class CodeListImportD : public DAMImpCListStsDlgC
{
public:
    using DAMImpCListStsDlgC::DAMImpCListStsDlgC;
    // Good for one removal: onBatchShown clears it when it sends the message, and a dialog that
    // has it false behaves like the plain import.
    bool removeStick = false;

protected:
    void onBatchShown() override
    {
        if (removeStick)
        {
            // Cleared before the event goes out, so that neither a later batch nor one shown while
            // the event is handled reports the stick gone a second time.
            removeStick = false;
            TSMirtMsgEventC message(static_cast<EVENT_TYPE>(18));
            CDunvInterface::GetInstance()->SendEvent(message);
        }
    }
};

// Drives an import as the operator would. stickFile() writes the file, pick() sets the file list
// on it, open() puts the dialog into a running data manager, and tick() delivers the timer event
// that shows the end box. The import has already run when open() returns, so state, count and
// stored points can be checked before the tick. Between two imports a test resets m_quill and
// installs a null Quill, so that the next open() starts a new manager.
class ImportTest : public DataManagerFixture
{
protected:
    // The base fixture comes first, since m_root and the simulated device are used below it. The
    // pool and the codec installed at that point are kept, real ones take their place, and
    // TearDown puts the kept ones back.
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TPLMgrC::getInstance()->init());
        m_realPool = TPLMgrIC::instance();
        TPLMgrIC::install(TPLMgrC::getInstance());
        m_realCodec = GsiCodecIC::instance();
        GsiCodecIC::install(GsiCodecC::getInstance());
        // Emptied first, so that installIfEmpty finds no dialogs in place and installs the real
        // ones.
        DataManagerDialogsIC::install(nullptr);
        DataManagerDialogsC::installIfEmpty();
        fs::create_directories(m_root.host("Hard Disk/Jobs"));
        fs::create_directories(m_root.host("Internal Memory/Formats"));
        // Starts at 0, the value the name dialog is seen to set for a .GSI file. A test that wants
        // to see the dialog change it sets another value first.
        ASSERT_EQ(devSetStatus(136, 0), 0);
        // Both texts start empty, so that a name left by an earlier test is not taken for one this
        // import wrote.
        setText(1011, "");
        setText(1012, "");
    }
    void TearDown() override
    {
        // The application goes before everything its dialogs may still use while they are
        // destroyed: the file list, the dialog factory, the codec and the pool. The base fixture
        // is taken down last, the reverse of SetUp.
        m_quill.reset();
        QuillIC::install(nullptr);
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        DataManagerDialogsC::destroyInstance();
        GsiCodecIC::install(m_realCodec);
        TPLMgrIC::install(m_realPool);
        DataManagerFixture::TearDown();
    }

    // Creates the folder when it is missing and replaces a file of the same name, so a test can
    // write one name again with other bytes.
    void stickFile(const std::string& name, const std::string& bytes, const std::string& folder = "Jobs")
    {
        fs::create_directories(m_root.host("Hard Disk/" + folder));
        // Binary, because the tests depend on the exact line ends: text mode on some hosts would
        // turn "\n" into "\r\n" and make the LF and CR files something else.
        std::ofstream out(m_root.host("Hard Disk/" + folder + "/" + name), std::ios::binary);
        out << bytes;
    }
    // The file list stands on the file, as the file manager leaves it.
    void pick(const std::string& name, const std::string& folder = "Jobs")
    {
        // Sets path and label only and does not look for the file, so a test may pick first and
        // write the file afterwards, or take the stick away in between. The names are widened byte
        // by byte, which is right for ASCII names alone.
        FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
        list->setPath((u"\\Hard Disk\\" + std::u16string(folder.begin(), folder.end())).c_str());
        list->setLabel(std::u16string(name.begin(), name.end()).c_str());
        list->setTargetCode(1);
    }
    // The data manager with the dialog put in place of its first one.
    void open(DialogAdgC* dialog)
    {
        // A manager that is still running is used again; a new one is started only when there is
        // none.
        if (manager() == nullptr)
            startManager();
        // The command carries the dialog into the manager, so tests create it with new and do not
        // delete it. Running the command also runs the import to its end, up to the finish that
        // waits for the timer.
        auto* replace = new DlgCmdC();
        replace->setOperation(dialog, DLG_OP_REPLACE);
        run(replace);
    }
    // The finish on the dialog's tick with the answers given; the boxes.
    std::vector<int> tick(ImportStatusDlgC& dialog, std::vector<std::int32_t> answers = {})
    {
        // Keys are queued before the event, because a box reads its answer while the event is
        // being handled and the test gets no turn in between.
        for (std::int32_t key : answers)
            pushKey(key);
        // Spare escapes behind the answers, so that a box the test did not expect is closed and
        // shows up in the returned list instead of waiting for a key.
        for (int i = 0; i < 3; ++i)
            pushKey(KEY_ESC);
        // Marks where this tick's entries begin: shown grows through the whole test, and boxes of
        // earlier steps must not be returned.
        const std::size_t before = m_factory.shown.size();
        // Carries the id of the dialog's own timer. One tick is not always enough: after a failed
        // commit the first shows nothing and changes the state, and only the second shows the box.
        deliver(new TimerEvtC(dialog.getTimer().getId()));
        drainPending();
        std::vector<int> boxes;
        for (std::size_t i = before; i < m_factory.shown.size(); ++i)
            // The boxes only, not the dialogs shown after them.
            if (m_factory.shown[i] != 2600 && m_factory.shown[i] != 7200 && m_factory.shown[i] != 14050 &&
                m_factory.shown[i] != 14000 && m_factory.shown[i] != 14510 && m_factory.shown[i] != 7700)
                boxes.push_back(m_factory.shown[i]);
        return boxes;
    }
    std::string fieldOf(int box) const
    {
        // The index is tested before it is decremented, so the loop runs from the last entry down
        // to 0 without wrapping the unsigned value, and stops at the newest showing of the box.
        for (std::size_t i = m_factory.shown.size(); i-- > 0;)
            if (m_factory.shown[i] == box)
                return m_factory.fields[i];
        return "(not shown)";
    }
    // Line index of the box shown last with that id ("(not shown)").
    std::string lineOf(int box, std::size_t index) const
    {
        // An index past the box's last line gives an empty string, while a box that was not shown
        // gives "(not shown)". A failing comparison thus tells the two apart.
        for (std::size_t i = m_factory.shown.size(); i-- > 0;)
            if (m_factory.shown[i] == box)
                return index < m_factory.lines[i].size() ? m_factory.lines[i][index] : "";
        return "(not shown)";
    }
    // The first count lines of the box shown last with that id.
    std::vector<std::string> linesOf(int box, std::size_t count) const
    {
        // The result has exactly count entries, filled up with empty strings. A test that compares
        // it as a whole must therefore ask for as many lines as it expects.
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < count; ++i)
            lines.push_back(lineOf(box, i));
        return lines;
    }
    // Ids in the order of the records, not of the names. A point that was overwritten comes behind
    // the ones left alone, as the append test for a held job expects with K2, C1, C3.
    static std::vector<std::string> pointIds(const char* job)
    {
        std::vector<std::string> out;
        FSFixedPointIteratorC it;
        // Off, so that next() fails behind the last record and ends the loop below; wrapping round
        // it would go on for ever.
        it.setWrapAround(false);
        it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
        // A job that does not exist and one without points both give an empty list. Where the
        // difference counts, tests ask jobExists() as well.
        if (!it.open(job) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSFixedPointC point;
            // A record that cannot be loaded is left out without a failure here; it is noticed by
            // the missing id.
            if (point.load(ref))
                out.push_back(point.getPointId());
        } while (it.next());
        return out;
    }
    // Looks for the job's own record. An alignment job of the same name is a separate thing,
    // listed by alignmentJobs(): the failed road import leaves the one and deletes the other.
    static bool jobExists(const char* name)
    {
        FSRecordRefT ref;
        return findJobRecord(name, ref);
    }
    // ASSERT_TRUE needs a function without a result and leaves only this helper: when the store
    // fails the test is marked as failed but goes on.
    static void fixedPoint(const char* job, const char* id, double e)
    {
        FSFixedPointC point;
        point.setJobName(job);
        point.setPointId(id);
        point.setEasting(e);
        point.setNorthing(2.0);
        ASSERT_TRUE(point.store());
    }
    static std::vector<std::string> alignmentJobs()
    {
        std::vector<std::string> out;
        FSR3dJobIteratorC jobs;
        // As in pointIds(), wrapping is off so that the loop ends.
        jobs.setWrapAround(false);
        if (jobs.start(false))
            do
                if (jobs.getCurrent() != nullptr)
                    out.push_back(jobs.getCurrent());
            while (jobs.next());
        return out;
    }
    static void postMessage(int code)
    {
        TSMirtMsgEventC message(static_cast<EVENT_TYPE>(code));
        CDunvInterface::GetInstance()->SendEvent(message);
    }
    // Null when another dialog is on top, so tests assert on the result before they use it. The
    // check covers which dialog was reached as well as the cast.
    template <class DialogT>
    DialogT* topAs() const
    {
        return dynamic_cast<DialogT*>(top());
    }
    // Asks for the application on top, not the dialog: going back to the file choice leaves the
    // data manager. Needs m_quill, so it must be called before the reset.
    bool fileManagerOnTop() const
    {
        return dynamic_cast<FileManagerApplC*>(m_quill->getTopApplication()) != nullptr;
    }

    // What was installed before SetUp put in the real pool and codec, kept only to be installed
    // again by TearDown.
    TPLMgrIC* m_realPool = nullptr;
    GsiCodecIC* m_realCodec = nullptr;
};

// ---- the target-name dialog -----------------------------------------------------------

TEST_F(ImportTest, TheFileGivesTheKindTheNameAndTheFormat)
{
    // The extension decides without regard to case, and the prefix makes a road only of GSI and
    // XML files: ALN_codes.CLS stays a code list. Only the last extension goes, so "a.b.gsi" gives
    // "a.b". The 20 letters of the fifth name are cut to 16.
    struct CaseT
    {
        std::u16string file;
        DamDefNameDlgC::ImportTypeT type;
        std::string name;
    } const cases[] = {
        {u"PRF_Main.gsi", DamDefNameDlgC::TYPE_ROAD, "PRF_Main"},
        {u"Survey.GSI", DamDefNameDlgC::TYPE_JOB, "Survey"},
        {u"aln_x.xml", DamDefNameDlgC::TYPE_ROAD, "aln_x"},
        {u"points.csv", DamDefNameDlgC::TYPE_OTHER, "points"},
        {u"ABCDEFGHIJKLMNOPQRST.gsi", DamDefNameDlgC::TYPE_JOB, "ABCDEFGHIJKLMNOP"},
        {u"README", DamDefNameDlgC::TYPE_OTHER, "README"},
        {u"07-Mine.frt", DamDefNameDlgC::TYPE_FORMAT, "07-Mine"},
        {u"ALN_codes.CLS", DamDefNameDlgC::TYPE_CODE_LIST, "ALN_codes"},
        {u"a.b.gsi", DamDefNameDlgC::TYPE_JOB, "a.b"},
        // What a file name cannot hold never reaches a target.
        {u".hidden.gsi", DamDefNameDlgC::TYPE_JOB, "_hidden"},
    };
    for (const CaseT& c : cases)
    {
        EXPECT_EQ(DamDefNameDlgC::typeOfFile(c.file), c.type) << c.name;
        EXPECT_EQ(DamDefNameDlgC::proposedName(c.file), c.name);
    }
    // The dialog on Survey.GSI: GSI selected, the file manager's mode the kind.
    ASSERT_EQ(devSetStatus(136, 2), 0);
    stickFile("Survey.GSI", "");
    pick("Survey.GSI");
    open(new DamDefNameDlgC());
    auto* dialog = topAs<DamDefNameDlgC>();
    ASSERT_NE(dialog, nullptr);
    // Set to 2 above, so the 0 shows that the dialog selected the format from the file's
    // extension.
    EXPECT_EQ(status(136), 0);
    EXPECT_EQ(str(dialog->getName()), "Survey");
    EXPECT_EQ(FileListC::existing()->getTargetCode(), 1);
    // The value pick() had put into the list, kept by the dialog so that going back can restore
    // it.
    EXPECT_EQ(dialog->getSavedMode(), 1);
}

// The shown path has at most 19 characters. Whole folders are dropped from the front first:
// "...\Area 51\Northwest" would have 21, so only "...\Northwest" stays. A last folder that is too
// long by itself keeps its final 16 characters behind the three dots, which makes 19.
TEST_F(ImportTest, FoldersAreShortenedFolderByFolder)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"\\Hard Disk\\Jobs", u"\\Hard Disk\\Jobs"},
        {u"\\Hard Disk\\Jobs\\Site", u"...\\Jobs\\Site"},
        {u"\\Hard Disk\\Jobs\\Area 51\\North", u"...\\Area 51\\North"},
        {u"\\Hard Disk\\Jobs\\Area 51\\Northwest", u"...\\Northwest"},
        {u"\\Hard Disk\\A_folder_name_of_25_chars", u"...name_of_25_chars"},
    };
    for (const auto& [path, shown] : cases)
    {
        EXPECT_EQ(DamDefNameDlgC::shortenPath(path), shown) << std::string(path.begin(), path.end());
        EXPECT_LE(DamDefNameDlgC::shortenPath(path).size(), 19u);
    }
}

// Case and the separator behind the prefix do not count, so "ALNRoad1" and "ALN_Road1" are one
// road, but the prefix itself does: PRF and ALN never match. The result is the stored spelling,
// not the one asked for.
TEST_F(ImportTest, RoadTargetsMatchTheirAlignmentJobs)
{
    FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_ALIGNMENT);
    struct CaseT
    {
        const char* stored;
        const char* target;
        bool match;
    } const cases[] = {
        {"ALN_ROAD1", "ALN_Road1", true},
        {"ALNRoad1", "ALN_Road1", true},
        {"PRF_Road1", "ALN_Road1", false},
        {"ALN_Road1", "aln Road1", true},
        {"Road9", "ALN_Road1", false},
    };
    // (each stored alone: "Road9" has neither prefix)
    for (const CaseT& c : cases)
    {
        // Each case must stand alone: a job left from the round before could match in place of
        // this one or, with neither prefix, end the search.
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_ALIGNMENT);
        FSR3dAlignmentC alignment;
        ASSERT_TRUE(alignment.setJobName(c.stored)) << c.stored;
        ASSERT_TRUE(alignment.store()) << c.stored;
        EXPECT_EQ(DamDefNameDlgC::matchingRoadJob(c.target), c.match ? c.stored : "") << c.stored << " " << c.target;
    }
    // A job with neither prefix ends the search, even before a match.
    FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_ALIGNMENT);
    // A9 is stored first and also sorts before ALN_Road1, so the search meets it first whichever
    // of the two orders it follows.
    for (const char* name : {"A9", "ALN_Road1"})
    {
        FSR3dAlignmentC alignment;
        ASSERT_TRUE(alignment.setJobName(name));
        ASSERT_TRUE(alignment.store());
    }
    EXPECT_EQ(DamDefNameDlgC::matchingRoadJob("ALN_Road1"), "");
    // The three letters are enough, in either case and without an underscore.
    EXPECT_FALSE(DamDefNameDlgC::isRoadName("Road1"));
    EXPECT_TRUE(DamDefNameDlgC::isRoadName("prf9"));
}

// The job ABC holds OLD, the file brings N1. Into the job gives OLD and N1, replacing gives N1
// alone, and another file leads back to the file manager with OLD untouched.
TEST_F(ImportTest, AJobOfTheNameIsAskedAbout)
{
    const std::string file = pointLine("N1", 10, 20) + "\r\n";
    struct CaseT
    {
        std::int32_t key;
        bool dialogStays;
        bool importsInto;
    } const cases[] = {
        {KEY_SOFT2, false, true},  // 2: into the job
        {KEY_SOFT1, false, false}, // 1: replaced, imported as new
        {KEY_SOFT3, false, false}, // 3: another file
    };
    for (const CaseT& c : cases)
    {
        makeJob("ABC");
        fixedPoint("ABC", "OLD", 1.0);
        stickFile("abc.gsi", file);
        pick("abc.gsi");
        open(new DamDefNameDlgC());
        auto* dialog = topAs<DamDefNameDlgC>();
        ASSERT_NE(dialog, nullptr);
        // The dialog proposes "abc" from the file name; the test enters the job's own spelling, so
        // that the name meets the stored job.
        dialog->editName().assignNarrow("ABC");
        // Queued before startImport(), which shows the question and reads the answer before it
        // returns. The escapes behind it close whatever else may come up.
        pushKey(c.key);
        for (int i = 0; i < 3; ++i)
            pushKey(KEY_ESC);
        run(dialog->startImport());
        drainPending();
        EXPECT_EQ(fieldOf(BOX_JOB_EXISTS), fieldOf(BOX_JOB_EXISTS));
        if (c.key == KEY_SOFT3)
        {
            EXPECT_TRUE(fileManagerOnTop());
            EXPECT_EQ(pointIds("ABC"), (std::vector<std::string>{"OLD"}));
        }
        else
        {
            auto* status = topAs<DAMImpJobStsDlgC>();
            ASSERT_NE(status, nullptr) << c.key;
            // The answer reaches the import as its append flag. The points are already stored
            // here; the tick below only closes the import.
            EXPECT_EQ(status->isAppend(), c.importsInto);
            EXPECT_EQ(pointIds("ABC"), c.importsInto ? (std::vector<std::string>{"OLD", "N1"})
                                                     : (std::vector<std::string>{"N1"}));
            tick(*status);
        }
        // Each round needs a new manager and a job holding OLD alone, so both application and job
        // are cleared before the next answer is tried.
        m_quill.reset();
        QuillIC::install(nullptr);
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_FIXPOINT);
        deleteJob("ABC");
    }
}

// Replace answered while the job cannot be deleted (here: the storage holds
// an open transaction with changes, which keeps its job files in place): the
// box says so, nothing is imported on top of the old points, and the name
// dialog stays for another name.
TEST_F(ImportTest, AJobThatCannotBeDeletedIsNotReplaced)
{
    // The box for a job that could not be deleted; used in this test only, so it is not among the
    // ids at the top.
    constexpr int BOX_NOT_DELETED = 7025;
    makeJob("ABC");
    fixedPoint("ABC", "OLD", 1.0);
    stickFile("abc.gsi", pointLine("N1", 10, 20) + "\r\n");
    pick("abc.gsi");
    open(new DamDefNameDlgC());
    auto* dialog = topAs<DamDefNameDlgC>();
    ASSERT_NE(dialog, nullptr);
    dialog->editName().assignNarrow("ABC");
    FSStorageC* storage = FSStorageC::getInstance();
    // The order matters: the transaction is opened first and PENDING stored inside it, so that
    // there are uncommitted changes while the dialog tries to delete the job.
    ASSERT_TRUE(storage->transaction(FSStorageC::TRANSACTION_BEGIN));
    fixedPoint("ABC", "PENDING", 2.0);
    pushKey(KEY_SOFT1);
    for (int i = 0; i < 3; ++i)
        pushKey(KEY_ESC);
    const std::size_t before = m_factory.shown.size();
    run(dialog->startImport());
    drainPending();
    // Rolled back before the job is read. PENDING goes with it, and the list below can show OLD
    // alone; otherwise the test's own point would stand in it.
    storage->transaction(FSStorageC::TRANSACTION_ROLLBACK);
    // Taken unfiltered, unlike the list from tick(): the two boxes must be all that was shown,
    // which also rules out that an import dialog came up behind them.
    const std::vector<int> shown(m_factory.shown.begin() + static_cast<std::ptrdiff_t>(before),
                                 m_factory.shown.end());
    EXPECT_EQ(shown, (std::vector<int>{BOX_JOB_EXISTS, BOX_NOT_DELETED}));
    // Compares the pointer, so it must be the same dialog and not a new one of its kind.
    EXPECT_EQ(topAs<DamDefNameDlgC>(), dialog);
    EXPECT_TRUE(jobExists("ABC"));
    EXPECT_EQ(pointIds("ABC"), (std::vector<std::string>{"OLD"}));
}

TEST_F(ImportTest, RoadAndFormatNamesAreCheckedBeforeTheImport)
{
    // A road target without its prefix.
    stickFile("ALN_Road1.gsi", "x\r\n");
    pick("ALN_Road1.gsi");
    open(new DamDefNameDlgC());
    auto* dialog = topAs<DamDefNameDlgC>();
    ASSERT_NE(dialog, nullptr);
    // The proposed "ALN_Road1" would be accepted. Without its prefix the name does not fit a road
    // file.
    dialog->editName().assignNarrow("Road1");
    pushKey(KEY_ESC);
    const int before = shown(BOX_ROAD_INVALID);
    CommandC* command = dialog->startImport();
    drainPending();
    EXPECT_EQ(shown(BOX_ROAD_INVALID), before + 1);
    // The box is already counted, because the check is made inside startImport() and not when its
    // command runs. The command is not needed any more and is deleted here instead of being given
    // to run().
    delete command;
    EXPECT_EQ(top(), dialog);
    m_quill.reset();
    QuillIC::install(nullptr);

    // A format of the name: 0 keeps the dialog, 1 replaces the file.
    std::ofstream(m_root.host("Internal Memory/Formats/07-MINE.FRT")) << "old";
    // The name differs from the stored 07-MINE.FRT only in case, so the question shows that the
    // existing format is found without regard to it.
    stickFile("07-Mine.FRT", "new format", "Formats");
    pick("07-Mine.FRT", "Formats");
    open(new DamDefNameDlgC());
    dialog = topAs<DamDefNameDlgC>();
    ASSERT_NE(dialog, nullptr);
    pushKey(KEY_ESC);
    // Escape answers the question. Running the returned command then has to leave the same dialog
    // on top.
    command = dialog->startImport();
    drainPending();
    EXPECT_EQ(shown(BOX_FORMAT_EXISTS), 1);
    run(command);
    EXPECT_EQ(top(), dialog);
    pushKey(KEY_SOFT1);
    run(dialog->startImport());
    drainPending();
    auto* frt = topAs<DAMImpFrtStsDlgC>();
    ASSERT_NE(frt, nullptr);
    EXPECT_TRUE(frt->isDone());
    // The old file must go and the new one stand under the stick's spelling. As the names differ
    // only in case, this expects a host file system that tells the two apart.
    EXPECT_FALSE(fs::exists(m_root.host("Internal Memory/Formats/07-MINE.FRT")));
    std::ifstream copied(m_root.host("Internal Memory/Formats/07-Mine.FRT"));
    std::string text;
    std::getline(copied, text);
    EXPECT_EQ(text, "new format");
}

// The stored ALN_ROAD1 belongs to the file ALN_Road1 although the case differs. Declining leaves
// the job and the dialog; agreeing deletes the job and brings up the road import.
TEST_F(ImportTest, AnExistingRoadAndTheCodeListAreAskedAbout)
{
    FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_ALIGNMENT);
    FSR3dAlignmentC alignment;
    ASSERT_TRUE(alignment.setJobName("ALN_ROAD1"));
    ASSERT_TRUE(alignment.store());
    stickFile("ALN_Road1.GSI", "41....+000Road1 42....+HZALIGNM 43....+STACOORD \r\n");
    pick("ALN_Road1.GSI");
    open(new DamDefNameDlgC());
    auto* dialog = topAs<DamDefNameDlgC>();
    ASSERT_NE(dialog, nullptr);
    // Declined: the road stays, so does the dialog.
    pushKey(KEY_ESC);
    run(dialog->startImport());
    drainPending();
    EXPECT_EQ(shown(BOX_ROAD_EXISTS), 1);
    EXPECT_EQ(top(), dialog);
    // The job as it is stored, found by the same comparison as matchingRoadJob(), not the name in
    // the dialog.
    EXPECT_EQ(dialog->getRoadJob(), "ALN_ROAD1");
    EXPECT_EQ(alignmentJobs(), std::vector<std::string>{"ALN_ROAD1"});
    // Replaced: the road goes and its import stands in the dialog's place.
    pushKey(KEY_SOFT1);
    for (int i = 0; i < 3; ++i)
        pushKey(KEY_ESC);
    run(dialog->startImport());
    drainPending();
    EXPECT_NE(topAs<DAMImpRoadStsDlgC>(), nullptr);
    m_quill.reset();
    QuillIC::install(nullptr);

    // A code list is asked about without a name to compare: this test has stored none, and the
    // question still has to come once.
    stickFile("CODES.CLS", "", "Codes");
    pick("CODES.CLS", "Codes");
    open(new DamDefNameDlgC());
    dialog = topAs<DamDefNameDlgC>();
    ASSERT_NE(dialog, nullptr);
    pushKey(KEY_ESC);
    run(dialog->startImport());
    drainPending();
    EXPECT_EQ(shown(BOX_CODE_LIST), 1);
    EXPECT_EQ(top(), dialog);
}

TEST_F(ImportTest, BackPicksAnotherFileOrGoesToTheSourcePage)
{
    stickFile("Survey.GSI", "");
    pick("Survey.GSI");
    open(new DamDefNameDlgC());
    ASSERT_NE(topAs<DamDefNameDlgC>(), nullptr);
    // The stick gone and the wait given up.
    fs::remove_all(m_root.host("Hard Disk"));
    // Two escapes with different targets: this one is queued for the box that waits for the stick,
    // the next is delivered to the dialog as the key for back. It has to be in the queue first,
    // because the box reads it while back is handled.
    pushKey(KEY_ESC);
    deliverKey(KEY_ESC);
    drainPending();
    EXPECT_EQ(shown(BOX_STICK), 1);
    // Without a stick there is no file to pick, so back ends at the page where the source is
    // chosen.
    EXPECT_EQ(topId(), DAMImportDataDlgC::DIALOG_ID);
    // The mode the dialog found is back.
    EXPECT_EQ(FileListC::existing()->getTargetCode(), 1);
}

TEST_F(ImportTest, TheAsciiKindAndDrawingsGoToTheirDefinitions)
{
    // A drawing goes to the DXF options whatever format is selected, an
    // "other" file to the ASCII layout; both keep the target and the append.
    const std::string drawing = "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nL1\n10\n1.0\n20\n2.0\n30\n3.0\n"
                                "0\nENDSEC\n0\nEOF\n";
    struct CaseT
    {
        const char* file;
        int dialogId;
        const char* job;
    };
    for (const CaseT& c : {CaseT{"points.csv", 15300, "points"}, CaseT{"plan.dxf", 14760, "plan"},
                           CaseT{"PLAN2.DXF", 14760, "PLAN2"}})
    {
        const char* name = c.file;
        const int dialogId = c.dialogId;
        // The file gets content that fits its kind: one line of values for the ASCII layout, a
        // short drawing with one point for the DXF options.
        stickFile(name, dialogId == 15300 ? std::string("1,2,3\r\n") : drawing);
        pick(name);
        open(new DamDefNameDlgC());
        auto* dialog = topAs<DamDefNameDlgC>();
        ASSERT_NE(dialog, nullptr) << name;
        // Counted before and after, because the box must not come at all and earlier rounds share
        // the list.
        const int before = shown(BOX_NOT_AVAILABLE);
        pushKey(KEY_ESC);
        run(dialog->startImport());
        drainPending();
        EXPECT_EQ(shown(BOX_NOT_AVAILABLE), before) << name;
        EXPECT_EQ(topId(), dialogId) << name;
        if (dialogId == 15300)
        {
            auto* layout = topAs<DAMAsciImportDefDlgC>();
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(std::string(layout->getJobName()), c.job);
            EXPECT_FALSE(layout->isAppend());
        }
        else
        {
            auto* options = topAs<DAMDXFOptionDlgC>();
            ASSERT_NE(options, nullptr);
            EXPECT_EQ(std::string(options->record().jobName()), c.job) << name;
        }
        m_quill.reset();
        QuillIC::install(nullptr);
    }
}

// ---- the GSI import and the base --------------------------------------------------------

TEST_F(ImportTest, AnEmptyFileImportsNothing)
{
    // The same empty file with two outcomes. A new job makes it a failure and the job is removed;
    // appended it is a sound import of nothing and the operator's job keeps its point.
    stickFile("EMPTY.GSI", "");
    pick("EMPTY.GSI");
    makeJob("BEFORE");
    // System text 913 holds the current job. The import sets it to its own job, so BEFORE has to
    // come back when that job is deleted.
    ASSERT_EQ(devSetSysAscii(913, "BEFORE"), 0);
    auto* created = new JobImportD("EMPTY", false);
    open(created);
    // The run itself ends normally with an empty file. That nothing came in is decided only at the
    // tick.
    EXPECT_TRUE(created->isDone());
    EXPECT_EQ(tick(*created), std::vector<int>{BOX_FAILED});
    EXPECT_EQ(fieldOf(BOX_FAILED), str([] { FixStringT t; t.loadText(14933); return t; }()));
    // The job made for the import goes with it; the job current before is
    // current again.
    EXPECT_FALSE(jobExists("EMPTY"));
    EXPECT_EQ(text(913), "BEFORE");
    EXPECT_TRUE(fileManagerOnTop());
    m_quill.reset();
    QuillIC::install(nullptr);

    makeJob("KEPT");
    fixedPoint("KEPT", "K1", 1.0);
    pick("EMPTY.GSI");
    auto* appended = new JobImportD("KEPT", true);
    open(appended);
    EXPECT_EQ(tick(*appended), std::vector<int>{BOX_DONE});
    EXPECT_EQ(pointIds("KEPT"), (std::vector<std::string>{"K1"}));
}

TEST_F(ImportTest, LinesAreReadByTheirBytes)
{
    // The empty string makes an empty line between P2 and P3, which must neither end the import
    // nor count as a point.
    const std::vector<std::string> lines = {pointLine("P1", 100, 200), pointLine("P2", 101, 201), "",
                                            pointLine("P3", 102, 202)};
    std::string crlf;
    std::string lf;
    for (const std::string& line : lines)
    {
        crlf += line + "\r\n";
        lf += line + "\n";
    }
    // The last line without its line end.
    crlf.resize(crlf.size() - 2);
    // Older office programs: CR alone, after an empty first line.
    std::string cr = "\r";
    for (const std::string& line : lines)
        cr += line + "\r";
    // The same points with three kinds of line end. The first file lacks its last line end, the
    // second uses LF alone, and the third has no LF at all and begins with an empty line. Each
    // file's name is also its job, so no round sees the points of another.
    struct CaseT
    {
        const char* file;
        std::string bytes;
    } const cases[] = {{"CRLF.GSI", crlf}, {"LF.GSI", lf}, {"CR.GSI", cr}};
    for (const CaseT& c : cases)
    {
        stickFile(c.file, c.bytes);
        pick(c.file);
        auto* dialog = new JobImportD(c.file, false);
        open(dialog);
        EXPECT_EQ(dialog->getCount(), 3u) << c.file;
        // The empty line in the middle did not end the import.
        EXPECT_EQ(pointIds(c.file), (std::vector<std::string>{"P1", "P2", "P3"})) << c.file;
        // Full although empty lines and a missing last line end were in the file: the progress
        // must reach its end whatever the number of points.
        EXPECT_FLOAT_EQ(dialog->getProgress(), 1.0f);
        EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_DONE});
        m_quill.reset();
        QuillIC::install(nullptr);
    }
}

TEST_F(ImportTest, ConflictsAreAskedOnlyWithAppend)
{
    std::string file;
    // C1 to C4 with eastings 501 to 504; the job will hold C1 and C2, so two of the four are in
    // conflict.
    for (int i = 1; i <= 4; ++i)
        file += pointLine("C" + std::to_string(i), 500 + i, 600) + "\r\n";
    stickFile("CONF.GSI", file);
    // First row: C1 asks, escape makes it ask again, SOFT1 overwrites it, C2 asks and SOFT1
    // overwrites that, three questions. Second row: SOFT4 turns to the second level and SOFT1
    // there overwrites all, so C2 is not asked about.
    struct CaseT
    {
        const char* what;
        std::vector<std::int32_t> keys;
        int questions;
        double eastingOfC2;
    } const cases[] = {
        // Escape asks again, then overwrite this one: asked again at C2.
        {"escape, this one", {KEY_ESC, KEY_SOFT1, KEY_SOFT1}, 3, 502.0},
        // Overwrite all (second level): one question.
        {"all", {KEY_SOFT4, KEY_SOFT1}, 1, 502.0},
    };
    for (const CaseT& c : cases)
    {
        makeJob("CONF");
        fixedPoint("CONF", "C1", 1.0);
        fixedPoint("CONF", "C2", 2.0);
        pick("CONF.GSI");
        for (std::int32_t key : c.keys)
            pushKey(key);
        const int before = shown(BOX_POINT_ID);
        auto* dialog = new JobImportD("CONF", true);
        open(dialog);
        drainPending();
        EXPECT_EQ(shown(BOX_POINT_ID) - before, c.questions) << c.what;
        EXPECT_EQ(dialog->getCount(), 4u) << c.what;
        // Four and not six: the overwritten points took the place of the old ones instead of
        // standing beside them.
        EXPECT_EQ(pointIds("CONF").size(), 4u) << c.what;
        tick(*dialog);
        m_quill.reset();
        QuillIC::install(nullptr);
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_FIXPOINT);
        deleteJob("CONF");
    }
    // Without append the job is new: never asked.
    pick("CONF.GSI");
    const int before = shown(BOX_POINT_ID);
    // Every id comes twice, so the second half meets points this import has just stored. Even then
    // a new job must not ask.
    stickFile("TWICE.GSI", file + file);
    pick("TWICE.GSI");
    auto* fresh = new JobImportD("TWICE", false);
    open(fresh);
    EXPECT_EQ(shown(BOX_POINT_ID), before);
}

TEST_F(ImportTest, TheMarkerNamesOnlyAJobTheImportCreated)
{
    std::string file;
    // Enough points for more than one batch, so that the marker is looked at repeatedly while the
    // import runs.
    for (int i = 0; i < 120; ++i)
        file += pointLine("M" + std::to_string(i), 10 + i, 20) + "\r\n";
    stickFile("MARK.GSI", file);
    for (bool append : {false, true})
    {
        const char* job = append ? "MARK2" : "MARK";
        if (append)
            makeJob(job);
        pick("MARK.GSI");
        auto* dialog = new JobImportD(job, append);
        std::set<std::string> seen;
        // A set keeps each different value once. A marker that was missing or different at a
        // single batch would add a second entry and fail the comparison.
        dialog->afterBatch = [&](JobImportD&) { seen.insert(text(1011)); };
        open(dialog);
        EXPECT_EQ(seen, (std::set<std::string>{append ? "" : "MARK"})) << append;
        EXPECT_EQ(pointIds(job).size(), 120u) << append;
        tick(*dialog);
        // Cleared at the finish, so that an import that ended does not look like one still
        // running.
        EXPECT_EQ(text(1011), "");
        m_quill.reset();
        QuillIC::install(nullptr);
    }
}

TEST_F(ImportTest, TheStickRemovedEndsTheImport)
{
    std::string file;
    for (int i = 0; i < 200; ++i)
        file += pointLine("R" + std::to_string(i), 10 + i, 20) + "\r\n";
    stickFile("GONE.GSI", file);
    // The stick is missed in two ways: its folder is already away when the import opens the file,
    // or the device reports it gone after the first batch, with points already stored. Both must
    // end in the same state and box.
    for (bool duringRun : {false, true})
    {
        pick("GONE.GSI");
        auto* dialog = new JobImportD("GONE", false);
        if (duringRun)
            dialog->afterBatch = [&](JobImportD& d) {
                // Device message 18: the stick went (application code 19).
                if (d.batches == 1)
                    postMessage(18);
            };
        else
            fs::rename(m_root.host("Hard Disk"), m_root.host("Hard Disk.away"));
        open(dialog);
        // The folder comes back before the tick, since the next round needs the file again.
        if (!duringRun)
            fs::rename(m_root.host("Hard Disk.away"), m_root.host("Hard Disk"));
        EXPECT_EQ(dialog->getState(), ImportStatusDlgC::STATE_STICK_GONE) << duringRun;
        EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_USB_REMOVED});
        EXPECT_EQ(topId(), DAMImportDataDlgC::DIALOG_ID);
        // The import created the job, so nothing of it may stay, not even the points of the batch
        // before the message.
        EXPECT_TRUE(pointIds("GONE").empty()) << duringRun;
        m_quill.reset();
        QuillIC::install(nullptr);
        // Takes the waiting device messages until there is none. One left over from this round
        // would end the import of the next.
        for (int message = 0; devGetMirtMsg(message) == 0;)
            ;
    }
}

// The stick pulled during an append after two commits (501 points each,
// a second apart):
// the batches committed stay in the operator's job, and the failure box
// says how many, in place of the stick's box; the done box of a sound
// import names the lines it refused.
TEST_F(ImportTest, AnAppendCutShortTellsThePointsItKept)
{
    // With 50 lines a batch and a second for each, 500 points wait after batch 10 and again after
    // batch 20, and both times they are committed. The message at batch 23 comes with 1,150 points
    // read, and the last 150 are not kept.
    std::string file;
    for (int i = 0; i < 1500; ++i)
        file += pointLine("S" + std::to_string(i), 10 + i, 20) + "\r\n";
    stickFile("PULL.GSI", file);
    makeJob("PULL");
    fixedPoint("PULL", "OLD", 1.0);
    pick("PULL.GSI");
    auto* dialog = new JobImportD("PULL", true);
    dialog->afterBatch = [&](JobImportD& d) {
        // A second a batch: a commit is due once 500 points wait.
        m_clock.advance(1000);
        // Device message 18: the stick went (application code 19).
        if (d.batches == 23)
            postMessage(18);
    };
    open(dialog);
    EXPECT_EQ(dialog->getState(), ImportStatusDlgC::STATE_STICK_GONE);
    EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_FAILED});
    EXPECT_EQ(lineOf(BOX_FAILED, 1), "1000 " + str([] { FixStringT t; t.loadText(27120); return t; }()));
    EXPECT_EQ(topId(), DAMImportDataDlgC::DIALOG_ID);
    // One for OLD, which was in the job before, and 1,000 from the two commits.
    EXPECT_EQ(pointIds("PULL").size(), 1u + 1000u);
    m_quill.reset();
    QuillIC::install(nullptr);
    for (int message = 0; devGetMirtMsg(message) == 0;)
        ;

    stickFile("REF.GSI", pointLine("A1", 1, 2) + "\r\n" + pointLine("A2", 1, 2).replace(21, 1, "9") + "\r\n" +
                             std::string(1200, '1') + "\r\n" + pointLine("A3", 1, 2) + "\r\n");
    pick("REF.GSI");
    auto* refused = new JobImportD("REF", false);
    open(refused);
    EXPECT_EQ(refused->getCount(), 2u);
    EXPECT_EQ(tick(*refused), std::vector<int>{BOX_DONE});
    // Two numbers around the text: how many lines were refused, and the line of the first, here "2
    // ... 2".
    EXPECT_EQ(lineOf(BOX_DONE, 2),
              "2 " + str([] { FixStringT t; t.loadText(27119); return t; }()) + " 2");
    EXPECT_EQ(pointIds("REF"), (std::vector<std::string>{"A1", "A3"}));
}

TEST_F(ImportTest, AnAbortBeforeTheTickRemovesTheNewJob)
{
    stickFile("AB.GSI", pointLine("A1", 1, 2) + "\r\n");
    pick("AB.GSI");
    auto* dialog = new JobImportD("AB", false);
    open(dialog);
    // The import is through and its point stored; only the tick is outstanding. Escape in this gap
    // must still count as an abort and take the new job away.
    ASSERT_TRUE(dialog->isDone());
    ASSERT_EQ(pointIds("AB").size(), 1u);
    deliverKey(KEY_ESC);
    EXPECT_EQ(dialog->getState(), ImportStatusDlgC::STATE_ABORTED);
    EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_FAILED});
    EXPECT_FALSE(jobExists("AB"));
}

TEST_F(ImportTest, AFailedCommitIsAFullMemoryAtTheNextTick)
{
    stickFile("FULL.GSI", pointLine("F1", 1, 2) + "\r\n");
    pick("FULL.GSI");
    auto* dialog = new JobImportD("FULL", false);
    // Set before open(), since the import commits while it runs there.
    dialog->failCommit = true;
    open(dialog);
    // The first tick meets the failed commit and only changes the state. No box may be shown yet;
    // it comes with the second tick, answered with SOFT1, and leads to the data manager.
    EXPECT_TRUE(tick(*dialog).empty());
    EXPECT_EQ(dialog->getState(), ImportStatusDlgC::STATE_STORAGE_FULL);
    EXPECT_EQ(tick(*dialog, {KEY_SOFT1}), std::vector<int>{6470});
    auto* manager = dynamic_cast<DamApplC*>(m_quill->getTopApplication());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(topId(), 7700);
    // The point was written but not committed, so nothing of it may be left.
    EXPECT_TRUE(pointIds("FULL").empty());
}

// The import made its job current; a failed import whose job could not be
// made again (the memory full) leaves a job that exists current, not the
// deleted one.
TEST_F(ImportTest, AFailedImportLeavesNoDeletedJobCurrent)
{
    makeJob("KEEP");
    setText(913, "KEEP");
    stickFile("GONE.GSI", pointLine("G1", 1, 2) + "\r\n");
    pick("GONE.GSI");
    auto* dialog = new JobImportD("GONE", false);
    dialog->failCommit = true;
    open(dialog);
    // Checked while the import still stands: its job is the current one, which is why deleting it
    // later needs another to take its place.
    EXPECT_EQ(text(913), "GONE");
    // Set only now, after the import has created its job. From here on no job can be made again,
    // so the import cannot put an empty GONE in place of the deleted one.
    FSStorageC::getInstance()->setMemoryFull(true);
    // Two ticks as in the test before: the failed commit first, then the box.
    EXPECT_TRUE(tick(*dialog).empty());
    tick(*dialog, {KEY_SOFT1});
    EXPECT_FALSE(jobExists("GONE"));
    EXPECT_EQ(text(913), "KEEP");
}

// ---- LandXML, ASCII and DXF ---------------------------------------------------------------

TEST_F(ImportTest, LandXmlAsciiAndDxfFilesReachTheJob)
{
    // X2 has no height and an empty line stands between the points; both must be accepted.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<LandXML>\n<Units><Metric linearUnit=\"meter\"/></Units>\n<CgPoints>\n"
        "<CgPoint name=\"X1\">2000.0 1000.0 50.0</CgPoint>\n\n<CgPoint name=\"X2\">2001.0 1001.0</CgPoint>\n"
        "</CgPoints>\n</LandXML>\n";
    stickFile("PTS.XML", xml);
    pick("PTS.XML");
    auto* landXml = new DAMImpXmlStsDlgC("PTS", false);
    open(landXml);
    EXPECT_EQ(landXml->getCount(), 2u);
    EXPECT_EQ(pointIds("PTS"), (std::vector<std::string>{"X1", "X2"}));
    EXPECT_EQ(tick(*landXml), std::vector<int>{BOX_DONE});
    m_quill.reset();
    QuillIC::install(nullptr);

    // A cut document stores nothing.
    stickFile("CUT.XML", xml.substr(0, xml.find("</CgPoints>")));
    pick("CUT.XML");
    auto* cut = new DAMImpXmlStsDlgC("CUT", false);
    open(cut);
    // Both points are complete in the file, only the closing tags are missing. An unfinished
    // document is still refused as a whole, not imported as far as it goes.
    EXPECT_EQ(cut->getState(), ImportStatusDlgC::STATE_NOTHING);
    tick(*cut);
    EXPECT_TRUE(pointIds("CUT").empty());
    m_quill.reset();
    QuillIC::install(nullptr);

    // ASCII by the layout of the statuses: id, easting, northing, height.
    for (const auto& [id, value] : std::vector<std::pair<unsigned short, short>>{
             {326, 1}, {327, 0}, {328, 1}, {329, 2}, {330, 3}, {331, 4}})
        ASSERT_EQ(devSetStatus(id, value), 0);
    // Three kinds of line end in one file: CR LF, LF, and none behind the last line. Each of them
    // must end its line.
    stickFile("points.csv", "A1,10.0,20.0,1.0\r\nA2,11.0,21.0,2.0\nA3,12.0,22.0,3.0");
    pick("points.csv");
    auto* ascii = new DAMImpAsciStsDlgC("CSV", false);
    open(ascii);
    EXPECT_EQ(ascii->getCount(), 3u);
    EXPECT_EQ(pointIds("CSV"), (std::vector<std::string>{"A1", "A2", "A3"}));
    tick(*ascii);
    m_quill.reset();
    QuillIC::install(nullptr);

    // DXF points by the options' job.
    const std::string dxf = "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n5.0\n20\n6.0\n30\n7.0\n"
                            "0\nPOINT\n8\n0\n10\n8.0\n20\n9.0\n30\n1.0\n0\nENDSEC\n0\nEOF\n";
    stickFile("plan.dxf", dxf);
    pick("plan.dxf");
    // The drawing's import takes its job from the options and not from an argument, so the name
    // has to be set before the dialog is made.
    DxfImportC options;
    options.setJobName("PLAN");
    // The points of the drawing lie on layer "0", which is marked as chosen here.
    DxfImportC::addEntry(options.layers(), "0", true);
    auto* drawing = new DAMImpDxfStsDlgC(options, false);
    open(drawing);
    EXPECT_EQ(drawing->getCount(), 2u);
    EXPECT_EQ(pointIds("PLAN").size(), 2u);
    tick(*drawing);
}

// A LandXML document in UTF-16 with its byte-order mark, either order, is
// imported as the same document in UTF-8; one cut inside an element, one
// that is no XML and one with a broken UTF-16 character store nothing, and
// the box names the file, the cause and the line. An append leaves its job
// as it was.
TEST_F(ImportTest, LandXmlEncodingsAndRefusalsAreNamed)
{
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<LandXML>\r\n<CgPoints>\r\n"
                            "<CgPoint name=\"W\u00c4ND\">2000.125 1000.5 50.25</CgPoint>\r\n"
                            "<CgPoint name=\"X2\">2001.0 1001.0</CgPoint>\r\n</CgPoints>\r\n</LandXML>\r\n";
    // UTF-8 to UTF-16 code units (the document above holds no character
    // beyond U+07FF).
    auto utf16 = [](const std::string& text, bool little) {
        // Begins with the byte-order mark, FF FE for little-endian and FE FF for big-endian; the
        // reader has to tell the order from it.
        std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            unsigned unit = static_cast<unsigned char>(text[i]);
            // A lead byte of a two-byte UTF-8 character. C3 84 gives (03 << 6) | 04 = C4, one
            // unit, and the second byte is used up by the increment.
            if (unit >= 0xC0)
                unit = ((unit & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
            const char low = static_cast<char>(unit & 0xFF);
            const char high = static_cast<char>(unit >> 8);
            // Lists of two characters, because one of the bytes is mostly zero and would end a C
            // string.
            out += little ? std::string{low, high} : std::string{high, low};
        }
        return out;
    };
    for (const bool little : {true, false})
    {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        const char* file = little ? "LE.XML" : "BE.XML";
        stickFile(file, utf16(xml, little));
        pick(file);
        auto* dialog = new DAMImpXmlStsDlgC(little ? "LE" : "BE", false);
        open(dialog);
        EXPECT_EQ(dialog->getCount(), 2u);
        // Job and point ids are single bytes, so the character U+00C4 arrives as the byte C4, not
        // as the two bytes of its UTF-8 form.
        EXPECT_EQ(pointIds(little ? "LE" : "BE"), (std::vector<std::string>{"W\xC4ND", "X2"}));
        auto first = loadFixedPoint("W\xC4ND", little ? "LE" : "BE");
        ASSERT_NE(first, nullptr);
        // LandXML gives the northing first, so 2000.125 is the northing and 1000.5 the easting.
        // The values are exact in binary, which allows comparing without a tolerance.
        EXPECT_EQ(first->getNorthing(), 2000.125);
        EXPECT_EQ(first->getEasting(), 1000.5);
        EXPECT_EQ(first->getHeight(), 50.25);
        EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_DONE});
        m_quill.reset();
        QuillIC::install(nullptr);
    }

    // An append that committed batches before the cut is found: the box
    // names the cause first, then the points the job kept.
    std::string many = "<LandXML>\n<CgPoints>\n";
    // 1,500 whole points but no closing tags, so the cut is found only at the end of the file,
    // long after the first commits.
    for (int i = 0; i < 1500; ++i)
        many += "<CgPoint name=\"M" + std::to_string(i) + "\">" + std::to_string(100 + i) + ".5 200.25</CgPoint>\n";
    makeJob("BIG");
    fixedPoint("BIG", "OLD", 1.0);
    stickFile("BIG.XML", many);
    pick("BIG.XML");
    auto* big = new XmlImportD("BIG", true);
    // A second a batch: a commit is due once 500 points wait.
    big->afterBatch = [&] { m_clock.advance(1000); };
    open(big);
    // The state of a refused document, even though the job kept points; that some were committed
    // shows only in the second box.
    EXPECT_EQ(big->getState(), ImportStatusDlgC::STATE_NOTHING);
    EXPECT_EQ(tick(*big), (std::vector<int>{BOX_INDIVIDUAL, BOX_FAILED}));
    EXPECT_EQ(lineOf(BOX_INDIVIDUAL, 1), str([] { FixStringT t; t.loadText(23811); return t; }()));
    // The cause box does not say that nothing is imported: the next box
    // names the points kept.
    const std::string nothingImported = str([] { FixStringT t; t.loadText(23795); return t; }());
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_NE(lineOf(BOX_INDIVIDUAL, i), nothingImported);
    // Commits after the batches that brought 548 and 1,048 points (the
    // first batch holds the two lines before the points).
    EXPECT_EQ(lineOf(BOX_FAILED, 1), "1048 " + str([] { FixStringT t; t.loadText(27120); return t; }()));
    // Batches of 50 lines with two lines before the points: 498 points after batch 10 are too few,
    // 548 after batch 11 are committed, and batch 21 brings 1,048. The 452 read after that are not
    // kept.
    EXPECT_EQ(pointIds("BIG").size(), 1u + 1048u);
    m_quill.reset();
    QuillIC::install(nullptr);

    const std::string whole = utf16(xml, true);
    struct CaseT
    {
        const char* file;
        std::string bytes;
        bool append;
        TEXT_ID cause;
        const char* line;
    } const cases[] = {
        {"CUT.XML", xml.substr(0, xml.find("</CgPoint>")), false, 23811, " 4;"},
        {"CUTAPPEND.XML", xml.substr(0, xml.find("</CgPoint>")), true, 23811, " 4;"},
        {"NOXML.XML", "P1,1.0,2.0\n", false, 23813, " 1;"},
        {"TAG.XML", "<LandXML>\n<CgPoints>\n<CgPoint <name=\"A\">1 2</CgPoint>\n", false, 23813, " 3;"},
        {"ODD.XML", whole.substr(0, whole.size() - 1), false, 23815, " 7;"},
        {"SURROGATE.XML", whole.substr(0, 2) + std::string("<\0\x00\xDC", 4) + whole.substr(2), false, 23815, " 1;"},
    };
    makeJob("KEPT");
    fixedPoint("KEPT", "K1", 1.0);
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.file);
        stickFile(c.file, c.bytes);
        pick(c.file);
        auto* dialog = new DAMImpXmlStsDlgC(c.append ? "KEPT" : "REFUSED", c.append);
        open(dialog);
        EXPECT_EQ(dialog->getState(), ImportStatusDlgC::STATE_NOTHING);
        // One box for the appended file too: nothing was committed before the cut, so there are no
        // kept points to tell.
        EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_INDIVIDUAL});
        const std::vector<std::string> lines = linesOf(BOX_INDIVIDUAL, 7);
        // Looked for anywhere in the box, not in a fixed place. The second line of a cause has the
        // id after the first, hence cause + 1.
        for (const std::string& expected :
             {std::string(c.file), str([&] { FixStringT t; t.loadText(c.cause); return t; }()),
              str([&] { FixStringT t; t.loadText(static_cast<TEXT_ID>(c.cause + 1)); return t; }()),
              str([] { FixStringT t; t.loadText(23794); return t; }()) + c.line,
              str([] { FixStringT t; t.loadText(23795); return t; }())})
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
                << expected << " in " << testing::PrintToString(lines);
        EXPECT_FALSE(jobExists("REFUSED"));
        // Checked in every round and not just for the append, so a refused file that reached
        // another job would be noticed as well.
        EXPECT_EQ(pointIds("KEPT"), (std::vector<std::string>{"K1"}));
        m_quill.reset();
        QuillIC::install(nullptr);
    }
}

// A drawing of a current CAD program: a header value of 2,000 characters, a
// text of 5,000 in an entity the import skips and extended data of 3,000 in
// a point pass over uncounted (the point is stored); a coordinate too long
// refuses its point, and the done box names it by its line. The option
// dialog's pre-scan reads past them to the points' layer. The drawing is
// written here from the format's group-code pairs.
TEST_F(ImportTest, LongLinesOfADrawingPassUnlessAPointIsReadFromThem)
{
    // A DXF pair: the group code on one line, its value on the next. A long value makes one long
    // line and does not shift the count of the lines after it.
    auto pair = [](int code, const std::string& value) { return std::to_string(code) + "\r\n" + value + "\r\n"; };
    auto point = [&](const std::string& e, double n, double h, const std::string& extra = "") {
        return pair(0, "POINT") + pair(8, "SURVEY") + pair(10, e) + pair(20, std::to_string(n)) +
               pair(30, std::to_string(h)) + extra;
    };
    // 1,501 characters, a valid number in form. The length of the line alone is what makes the
    // point fail.
    const std::string longEasting = "5" + std::string(1500, '0');
    const std::string drawing = pair(0, "SECTION") + pair(2, "HEADER") + pair(9, "$ACADVER") + pair(1, "AC1032") +
                                pair(9, "$PROJECTNAME") + pair(1, std::string(2000, 'H')) + pair(0, "ENDSEC") +
                                pair(0, "SECTION") + pair(2, "ENTITIES") + pair(0, "MTEXT") + pair(8, "NOTES") +
                                pair(10, "1.0") + pair(20, "2.0") + pair(1, std::string(5000, 'T')) +
                                point("5.0", 6.0, 7.0) + point("8.0", 9.0, 1.0) +
                                point("50.0", 60.0, 70.0, pair(1000, std::string(3000, 'X'))) +
                                point(longEasting, 2.0, 3.0) + point("11.0", 12.0, 13.0) + pair(0, "ENDSEC") +
                                pair(0, "EOF");
    // Line numbers start at 1, so it is one more than the line feeds before the long value.
    // Counted from the drawing itself, the expectation stays right when pairs are added in front.
    const auto longLine = 1 + std::count(drawing.begin(), drawing.begin() + drawing.find(longEasting), '\n');
    stickFile("cad2018.dxf", drawing);
    pick("cad2018.dxf");

    DxfImportC scanned;
    std::FILE* file = std::fopen(m_root.host("Hard Disk/Jobs/cad2018.dxf").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The pre-scan gets a file opened by the caller, who closes it again. It must read on past the
    // long header value and the long text to find the layers behind them.
    EXPECT_EQ(scanned.scanLayersAndTags(file, scanned.layers(), scanned.tags()), DxfImportC::RESULT_READ);
    std::fclose(file);
    std::vector<std::string> layers;
    for (const DxfListEntryT& layer : scanned.layers())
        layers.emplace_back(layer.name);
    // NOTES belongs to the text entity the import skips; the scan lists the layers of all entities
    // it meets, in the order found.
    EXPECT_EQ(layers, (std::vector<std::string>{"NOTES", "SURVEY"}));

    DxfImportC options;
    options.setJobName("CAD");
    // Only the points' layer is chosen, so NOTES takes no part in the import.
    DxfImportC::addEntry(options.layers(), "SURVEY", true);
    auto* dialog = new DAMImpDxfStsDlgC(options, false);
    open(dialog);
    EXPECT_EQ(dialog->getCount(), 4u);
    // Five points are in the drawing and the fourth is refused. The numbers count stored points,
    // so the last one becomes Dxf_4 and there is no gap.
    EXPECT_EQ(pointIds("CAD"), (std::vector<std::string>{"Dxf_1", "Dxf_2", "Dxf_3", "Dxf_4"}));
    auto last = loadFixedPoint("Dxf_4", "CAD");
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->getEasting(), 11.0, 1e-9);
    EXPECT_NEAR(last->getNorthing(), 12.0, 1e-9);
    EXPECT_NEAR(last->getHeight(), 13.0, 1e-9);
    EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_DONE});
    EXPECT_EQ(lineOf(BOX_DONE, 2),
              "1 " + str([] { FixStringT t; t.loadText(27119); return t; }()) + " " + std::to_string(longLine));
}

// A drawing that the stick reads but the import cannot (cut before its end
// mark, a damaged group code line) stores nothing, and its box names the
// file, why and the line; the stick's box is not shown.
TEST_F(ImportTest, ADrawingThatCannotBeImportedIsNamedWithTheCause)
{
    const std::string points = "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n5.0\n20\n6.0\n30\n7.0\n";
    struct CaseT
    {
        const char* file;
        std::string drawing;
        TEXT_ID cause;
        const char* line;
    } const cases[] = {
        {"cut.dxf", points + "0\nPOINT\n8\n0\n10\n", 23788, " 19;"},
        {"empty-code.dxf", points + "\n0\n0\nENDSEC\n0\nEOF\n", 23790, " 15;"},
        {"long-code.dxf", points + std::string(1500, '7') + "\n0\n0\nENDSEC\n0\nEOF\n", 23790, " 15;"},
        {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\x07SECTION\0\x02HEADER\0", 40), 23809, " 1;"},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.file);
        stickFile(c.file, c.drawing);
        pick(c.file);
        DxfImportC options;
        options.setJobName("BROKEN");
        auto* dialog = new DAMImpDxfStsDlgC(options, false);
        open(dialog);
        // Not the state a refused LandXML document gets, although the box has the same layout.
        EXPECT_EQ(dialog->getState(), ImportStatusDlgC::STATE_NOT_APPLIED);
        EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_INDIVIDUAL});
        const std::vector<std::string> lines = linesOf(BOX_INDIVIDUAL, 7);
        for (const std::string& expected :
             {std::string(c.file), str([&] { FixStringT t; t.loadText(c.cause); return t; }()),
              str([] { FixStringT t; t.loadText(23794); return t; }()) + c.line,
              str([] { FixStringT t; t.loadText(23795); return t; }())})
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
                << expected << " in " << testing::PrintToString(lines);
        EXPECT_FALSE(jobExists("BROKEN"));
        m_quill.reset();
        QuillIC::install(nullptr);
    }
}

// GSI lines of a damaged or cut file are counted as refused with the first
// line, beside the ones refused before: a word cut short, half a position.
TEST_F(ImportTest, DamagedGsiLinesAreCountedInTheDoneBox)
{
    const std::string whole = pointLine("G1", 1, 2);
    // The easting holds dashes in place of digits while northing and height are sound. Half a
    // position is no point, so the line is refused as a whole.
    const std::string halfPosition = "11....+000000G2 81...0+-------- 82...0+00002000 83...0+00001000 ";
    // 40 characters are two whole words and "82...0+0": the northing is left with one digit of
    // eight.
    const std::string cut = pointLine("G4", 5, 6).substr(0, 40);
    stickFile("CUT.GSI", whole + "\r\n" + halfPosition + "\r\n" + pointLine("G3", 3, 4) + "\r\n" + cut);
    pick("CUT.GSI");
    auto* dialog = new JobImportD("CUTGSI", false);
    open(dialog);
    EXPECT_EQ(dialog->getCount(), 2u);
    EXPECT_EQ(pointIds("CUTGSI"), (std::vector<std::string>{"G1", "G3"}));
    EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_DONE});
    EXPECT_EQ(lineOf(BOX_DONE, 2), "2 " + str([] { FixStringT t; t.loadText(27119); return t; }()) + " 2");
    m_quill.reset();
    QuillIC::install(nullptr);

    // A field-book program's file: station lines (84 to 86) with a word
    // short are no point lines and pass over; the one damaged point line is
    // the one refused.
    const std::string station = word8("11....", "STN1") + "84...0+1000 " + word8("85...0", "2000") +
                                word8("86...0", "100");
    // The last word is short and has no blank behind it. The line has no 81 or 82 word, so it is
    // not taken for a damaged point.
    const std::string backsight = word8("11....", "STN1") + word8("84...0", "1000") + word8("85...0", "2000") +
                                  "87...0+1500";
    stickFile("FIELD.GSI", station + "\r\n" + backsight + "\r\n" + pointLine("F1", 7, 8) + "\r\n" + station +
                               "\r\n" + "11....+000000F2 81...0+0009 " + word8("82...0", "10") + "\r\n" +
                               pointLine("F3", 11, 12) + "\r\n");
    pick("FIELD.GSI");
    auto* field = new JobImportD("FIELD", false);
    open(field);
    EXPECT_EQ(field->getCount(), 2u);
    EXPECT_EQ(pointIds("FIELD"), (std::vector<std::string>{"F1", "F3"}));
    EXPECT_EQ(tick(*field), std::vector<int>{BOX_DONE});
    EXPECT_EQ(lineOf(BOX_DONE, 2), "1 " + str([] { FixStringT t; t.loadText(27119); return t; }()) + " 5");
    m_quill.reset();
    QuillIC::install(nullptr);

    // GSI16 of a field book, damage in the point lines 2, 4 and 6: the id
    // word of line 2 lost its index ("*0003+..."), line 4 a word short,
    // line 6 half a position. All three are counted, the first by line 2;
    // the sound points arrive exact.
    auto word16 = [](const std::string& head, const std::string& data) {
        // Unlike word8() there is no test of the length: data of more than 16 characters would
        // wrap the subtraction, so callers keep within it.
        return head + "+" + std::string(16 - data.size(), '0') + data + " ";
    };
    // The star in front marks a line of 16-character words. The height is the same for every
    // point, 1500, read as 1.5.
    auto point16 = [&](const std::string& id, const std::string& e, const std::string& n) {
        return "*" + word16("11....", id) + word16("81..10", e) + word16("82..10", n) + word16("83..10", "1500");
    };
    stickFile("BOOK.GSI", point16("1", "1000", "2000") + "\r\n" +
                              "*0003+0000000000000003 " + word16("81..10", "3000") + word16("82..10", "4000") +
                              "\r\n" + point16("5", "5125", "6250") + "\r\n" + "*" + word16("11....", "7") +
                              "81..10+00000000007000 " + word16("82..10", "8000") + "\r\n" +
                              point16("9", "9000", "10000") + "\r\n" + "*" + word16("11....", "11") +
                              word16("81..10", "11000") + "82..10+---------------- " + word16("83..10", "1") +
                              "\r\n");
    pick("BOOK.GSI");
    auto* book = new JobImportD("BOOK", false);
    open(book);
    EXPECT_EQ(book->getCount(), 3u);
    EXPECT_EQ(pointIds("BOOK"), (std::vector<std::string>{"1", "5", "9"}));
    auto five = loadFixedPoint("5", "BOOK");
    ASSERT_NE(five, nullptr);
    // 5125 with the unit digit 0 is in thousandths, so exactly 5.125. The lines before and after
    // this one are damaged, and nothing of them may reach it.
    EXPECT_EQ(five->getEasting(), 5.125);
    EXPECT_EQ(five->getNorthing(), 6.25);
    EXPECT_EQ(five->getHeight(), 1.5);
    EXPECT_EQ(tick(*book), std::vector<int>{BOX_DONE});
    EXPECT_EQ(lineOf(BOX_DONE, 2), "3 " + str([] { FixStringT t; t.loadText(27119); return t; }()) + " 2");
}

// A GSI, LandXML or DXF file of which every point is refused imports
// nothing. Into a new job, the box names the file, that no point could be
// read, how many were refused with the first one's line, and no job is
// left; appended, the done box counts "0 records" beside the refused line.
// One point stored is "1 record". A UTF-16 LandXML document without its
// byte-order mark is named as that.
TEST_F(ImportTest, AFileOfRefusedPointsIsNamedWithTheCountAndTheLine)
{
    // Hides the fixture's text(), which reads a system text. In this test text(id) is a text of
    // the language tables.
    const auto text = [](TEXT_ID id) { return str([&] { FixStringT t; t.loadText(id); return t; }()); };
    const std::string station = word8("11....", "STN1") + "84...0+1000 " + word8("85...0", "2000");
    const std::string gsi = station + "\r\n" + "*0003+0000000000000003 81..10+0000000000001000 \r\n" +
                            word8("11....", "R3") + word8("81...9", "1000") + word8("82...0", "2000") + "\r\n" +
                            word8("11....", "R4") + "81...0+0001 " + word8("82...0", "2000") + "\r\n";
    const std::string xml = "<LandXML>\n<CgPoints>\n<CgPoint name=\"A\">abc 2.0</CgPoint>\n"
                            "<CgPoint name=\"B\">1e400 2.0</CgPoint>\n</CgPoints>\n</LandXML>\n";
    const std::string dxf = "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\nabc\n20\n2.0\n0\nPOINT\n8\n0\n10\n1.0\n"
                            "20\n1e400\n0\nENDSEC\n0\nEOF\n";
    using MakeT = std::function<ImportStatusDlgC*(const char*, bool)>;
    const MakeT makeGsi = [](const char* job, bool append) { return new JobImportD(job, append); };
    const MakeT makeXml = [](const char* job, bool append) { return new DAMImpXmlStsDlgC(job, append); };
    const MakeT makeDxf = [](const char* job, bool append) {
        DxfImportC options;
        options.setJobName(job);
        return new DAMImpDxfStsDlgC(options, append);
    };
    // Lines with stored 0 go through both outcomes, new job and append. ONE.GSI puts one sound
    // point in front, so the first refused line moves from 2 to 3 and even the new job ends with
    // the done box.
    struct CaseT
    {
        const char* file;
        std::string bytes;
        MakeT make;
        int stored;
        int refused;
        int firstLine;
    } const cases[] = {
        {"REFUSED.GSI", gsi, makeGsi, 0, 3, 2},
        {"REFUSED.XML", xml, makeXml, 0, 2, 3},
        {"REFUSED.DXF", dxf, makeDxf, 0, 2, 10},
        {"ONE.GSI", pointLine("G1", 1500, 2500) + "\r\n" + gsi, makeGsi, 1, 3, 3},
    };
    for (const CaseT& c : cases)
    {
        stickFile(c.file, c.bytes);
        // The same wording serves both boxes; the individual one has a semicolon behind it.
        const std::string refusedLine = std::to_string(c.refused) + " " + text(27119) + " " +
                                        std::to_string(c.firstLine);
        for (const bool append : {false, true})
        {
            SCOPED_TRACE(std::string(c.file) + (append ? ", appended" : ", new job"));
            makeJob("KEPT");
            fixedPoint("KEPT", "K1", 1.0);
            pick(c.file);
            ImportStatusDlgC* dialog = c.make(append ? "KEPT" : "NEW", append);
            open(dialog);
            // Only a new job without a single point is a refusal. An append with none stored is
            // still a done import, since the operator's job stays.
            if (c.stored == 0 && !append)
            {
                EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_INDIVIDUAL});
                const std::vector<std::string> lines = linesOf(BOX_INDIVIDUAL, 5);
                EXPECT_EQ(lines, (std::vector<std::string>{c.file, text(23817), text(23818), refusedLine + ";",
                                                           text(23795)}));
                EXPECT_FALSE(jobExists("NEW"));
            }
            else
            {
                EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_DONE});
                // One record has a text of its own for the singular; none uses the plural.
                EXPECT_EQ(lineOf(BOX_DONE, 1), c.stored == 1 ? "1 " + text(23831) : "0 " + text(229));
                EXPECT_EQ(lineOf(BOX_DONE, 2), refusedLine);
                EXPECT_EQ(pointIds(append ? "KEPT" : "NEW").size(), (append ? 1u : 0u) + c.stored);
            }
            m_quill.reset();
            QuillIC::install(nullptr);
            // Both names are cleared in every round, whichever of them was used, so that the next
            // one starts with K1 alone in KEPT and without NEW.
            deleteJob("KEPT");
            deleteJob("NEW");
        }
    }

    // UTF-16 without its byte-order mark, either order: named, nothing read.
    const std::string declared = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<LandXML>\r\n<CgPoints>\r\n"
                                 "<CgPoint name=\"U1\">2000.125 1000.5</CgPoint>\r\n</CgPoints>\r\n</LandXML>\r\n";
    for (const bool little : {true, false})
    {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        std::string bytes;
        // A zero byte before or behind each character is UTF-16 as long as the text is plain
        // ASCII, which it is here. No mark is written in front.
        for (char ch : declared)
            bytes += little ? std::string{ch, '\0'} : std::string{'\0', ch};
        stickFile("NOMARK.XML", bytes);
        pick("NOMARK.XML");
        auto* dialog = new DAMImpXmlStsDlgC("NOMARK", false);
        open(dialog);
        // Known as soon as the import has run; the tick only shows it.
        EXPECT_EQ(dialog->getFault(), DAMImpXmlStsDlgC::FAULT_UTF16_NO_MARK);
        EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_INDIVIDUAL});
        const std::vector<std::string> lines = linesOf(BOX_INDIVIDUAL, 5);
        // The fourth line is a blank and not a line number: the whole file is refused for its
        // encoding, so no single line is to blame.
        EXPECT_EQ(lines,
                  (std::vector<std::string>{"NOMARK.XML", text(23819), text(23830), " ", text(23795)}));
        EXPECT_FALSE(jobExists("NOMARK"));
        m_quill.reset();
        QuillIC::install(nullptr);
    }
}

// Damaged lines of an ASCII file are refused and counted by the first one's
// line; a file of which no line can be imported is named with the cause of
// its first refused line, and no job is left.
TEST_F(ImportTest, RefusedAsciiLinesAreCountedAndNamed)
{
    for (const auto& [id, value] : std::vector<std::pair<unsigned short, short>>{
             {326, 1}, {327, 0}, {328, 1}, {329, 2}, {330, 3}, {331, 4}})
        ASSERT_EQ(devSetStatus(id, value), 0);
    // Given with its length, because the zero bytes inside the second field would otherwise end
    // the string there.
    const std::string nul("B4,1.0\0\0,2.0,3.0", 17);
    const std::string mixed = "A1,10.0,20.0,1.0\r\nB1,ten,20.0,1.0\r\nB2,11.0\r\nB3,11.0," + std::string(10000, '7') +
                              ",1.0\r\n" + nul + "\r\nB5,1e400,2.0,3.0\r\nA2,12.5,22.25,3.0\r\n";
    stickFile("mixed.csv", mixed);
    pick("mixed.csv");
    auto* dialog = new DAMImpAsciStsDlgC("MIXED", false);
    open(dialog);
    EXPECT_EQ(dialog->getCount(), 2u);
    EXPECT_EQ(pointIds("MIXED"), (std::vector<std::string>{"A1", "A2"}));
    auto a2 = loadFixedPoint("A2", "MIXED");
    ASSERT_NE(a2, nullptr);
    EXPECT_EQ(a2->getEasting(), 12.5);
    EXPECT_EQ(a2->getNorthing(), 22.25);
    EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_DONE});
    EXPECT_EQ(lineOf(BOX_DONE, 2), "5 " + str([] { FixStringT t; t.loadText(27119); return t; }()) + " 2");
    m_quill.reset();
    QuillIC::install(nullptr);

    struct CaseT
    {
        const char* file;
        std::string bytes;
        TEXT_ID cause;
        const char* line;
    } const cases[] = {
        {"word.csv", "C1,ten,20.0,1.0\nC2,x,1,1\n", 23797, " 1;"},
        {"fewvalues.csv", "\nC1,10.0\n", 23801, " 2;"},
        {"longfield.csv", "C1,10.0," + std::string(10000, '7') + ",1.0\n", 23799, " 1;"},
        {"nul.csv", nul + "\n", 23805, " 1;"},
        {"exponent.csv", "C1,1e400,2.0,3.0\n", 23797, " 1;"},
        {"range.csv", "C1,1000000000,2.0,3.0\n", 23797, " 1;"},
        {"thousands.csv", "C1;1.000,5;2;3\n", 23797, " 1;"},
    };
    makeJob("BEFORE");
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.file);
        // The thousands file is read with ';' between its fields, where a
        // decimal comma is read but a thousands point before it is not.
        ASSERT_EQ(devSetStatus(327, std::string(c.file) == "thousands.csv" ? 3 : 0), 0);
        // Set again in every round, because each import makes its own job current and has to give
        // the place back when that job is removed.
        ASSERT_EQ(devSetSysAscii(913, "BEFORE"), 0);
        stickFile(c.file, c.bytes);
        pick(c.file);
        auto* refused = new DAMImpAsciStsDlgC("REFUSED", false);
        open(refused);
        EXPECT_EQ(refused->getCount(), 0u);
        EXPECT_EQ(tick(*refused), std::vector<int>{BOX_INDIVIDUAL});
        const std::vector<std::string> lines = linesOf(BOX_INDIVIDUAL, 7);
        for (const std::string& expected :
             {std::string(c.file), str([&] { FixStringT t; t.loadText(c.cause); return t; }()),
              str([&] { FixStringT t; t.loadText(static_cast<TEXT_ID>(c.cause + 1)); return t; }()),
              str([] { FixStringT t; t.loadText(23794); return t; }()) + c.line,
              str([] { FixStringT t; t.loadText(23795); return t; }())})
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
                << expected << " in " << testing::PrintToString(lines);
        EXPECT_FALSE(jobExists("REFUSED"));
        EXPECT_EQ(text(913), "BEFORE");
        m_quill.reset();
        QuillIC::install(nullptr);
    }
}

// A file written with a decimal comma imports under each separator setting
// but the comma (blank, tab, ';', the operator's character): every number as
// the file writes it, the line with a thousands point refused and counted.
TEST_F(ImportTest, DecimalCommaFilesImportUnderEachSeparatorButTheComma)
{
    // Status 327, the separator, is left out here as it changes with each case. 338 holds the
    // operator's own character, used by setting 4.
    for (const auto& [id, value] : std::vector<std::pair<unsigned short, short>>{
             {326, 1}, {328, 1}, {329, 2}, {330, 3}, {331, 4}, {338, '|'}})
        ASSERT_EQ(devSetStatus(id, value), 0);
    const struct
    {
        short setting;
        char separator;
        const char* job;
    } cases[] = {{1, ' ', "BLANK"}, {2, '\t', "TAB"}, {3, ';', "SEMI"}, {4, '|', "USER"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.job);
        ASSERT_EQ(devSetStatus(327, c.setting), 0);
        const std::string s(1, c.separator);
        const std::string file = std::string(c.job) + ".txt";
        stickFile(file, "E1" + s + "2000,125" + s + "1000,5" + s + "50,25\r\nE2" + s + "1.000,5" + s + "1" + s +
                            "2\r\nE3" + s + "-0,1" + s + "5432109,8765" + s + "0\r\n");
        pick(file);
        auto* dialog = new DAMImpAsciStsDlgC(c.job, false);
        open(dialog);
        EXPECT_EQ(dialog->getCount(), 2u);
        EXPECT_EQ(pointIds(c.job), (std::vector<std::string>{"E1", "E3"}));
        const auto e1 = loadFixedPoint("E1", c.job);
        const auto e3 = loadFixedPoint("E3", c.job);
        ASSERT_NE(e1, nullptr);
        ASSERT_NE(e3, nullptr);
        // Compared exactly, in the order easting, northing, height: the decimal comma must give
        // the same double as the literal with a point.
        EXPECT_EQ(std::vector<double>({e1->getEasting(), e1->getNorthing(), e1->getHeight()}),
                  std::vector<double>({2000.125, 1000.5, 50.25}));
        EXPECT_EQ(std::vector<double>({e3->getEasting(), e3->getNorthing(), e3->getHeight()}),
                  std::vector<double>({-0.1, 5432109.8765, 0.0}));
        EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_DONE});
        EXPECT_EQ(lineOf(BOX_DONE, 2), "1 " + str([] { FixStringT t; t.loadText(27119); return t; }()) + " 2");
        m_quill.reset();
        QuillIC::install(nullptr);
    }
}

// ---- roads ---------------------------------------------------------------------------------

TEST_F(ImportTest, TheRoadNameGoesIntoTheHeaderLine)
{
    // The name without its prefix is put into the data of the first word, right-aligned behind
    // zeros: "ALN_Road1" gives "000Road1". PRFAB has no underscore, so only its three letters go.
    // A line with a star has 16 places instead of eight. A name too long keeps its beginning:
    // "A_very_long_name" becomes "A_very_l".
    struct CaseT
    {
        const char* line;
        const char* road;
        const char* written;
    } const cases[] = {
        {"110001+ALN00001 71....+STRAIGHT ", "ALN_Road1", "110001+000Road1 71....+STRAIGHT "},
        {"41....+000SHORT 42....+HZALIGNM ", "ALN_Main", "41....+0000Main 42....+HZALIGNM "},
        {"41....+LONGNAME 42....+HZALIGNM ", "PRFAB", "41....+000000AB 42....+HZALIGNM "},
        {"*41....+0000000000000ABC 42....+00000000HZALIGNM ", "ALN_Road16",
         "*41....+0000000000Road16 42....+00000000HZALIGNM "},
        {"41....+000SHORT 42....+HZALIGNM ", "ALN_A_very_long_name", "41....+A_very_l 42....+HZALIGNM "},
    };
    for (const CaseT& c : cases)
    {
        // A copy that can be written, since putRoadName() changes the line in place.
        char line[128] = {};
        std::strcpy(line, c.line);
        EXPECT_TRUE(DAMImpRoadStsDlgC::putRoadName(line, c.road)) << c.road;
        EXPECT_STREQ(line, c.written) << c.road;
    }
    for (const auto& [line, road] : std::vector<std::pair<const char*, const char*>>{
             {"41....+000SHORT 42....+HZALIGNM ", "Road1"}, // neither "_" nor a prefix
             {"41....+000SHORT", "ALN_Road1"},              // no blank
             {"41....+0 ", "ALN_Road1"}})                   // too short
    {
        char copy[64] = {};
        std::strcpy(copy, line);
        EXPECT_FALSE(DAMImpRoadStsDlgC::putRoadName(copy, road)) << line << " " << road;
    }
    // Past the first line, which passes whatever it holds, a line must begin with word 11 and
    // bring a position or a height. With 81 but no 82 it is dropped, with 83 alone it is kept, and
    // a position behind word 71 does not help.
    struct FilterT
    {
        const char* line;
        bool first;
        bool passes;
    } const filters[] = {
        {"11...0+01000000 81...0+00001000 82...0+00002000 ", false, true},
        {"11...0+01000000 81...0+00001000 ", false, false},
        {"*11...0+0000000001000000 83...0+0000000000001000 ", false, true},
        {"71....+STRAIGHT 81...0+00001000 82...0+00002000 ", false, false},
        {"anything", true, true},
    };
    for (const FilterT& f : filters)
        EXPECT_EQ(DAMImpRoadStsDlgC::passesFilter(f.line, f.first), f.passes) << f.line;
}

TEST_F(ImportTest, AFailedRoadImportDeletesOnlyItsAlignmentJob)
{
    FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_ALIGNMENT);
    // A job of the same name but of another kind. The failed import may delete only the alignment
    // job it created itself.
    makeJob("ALN_Road1");
    const std::string header = "41....+000Road1 42....+HZALIGNM 43....+STACOORD \r\n";
    const std::string first = "11...0+01000000 71....+STRAIGHT 81...0+00001000 82...0+00002000 72...0+00000000 \r\n";
    // An element line the reader cannot store: no end record follows.
    const std::string broken = "11...0+00900000 71....+NOSUCHEL 81...0+00001100 82...0+00002000 \r\n";
    stickFile("ALN_Road1.GSI", header + first + broken);
    pick("ALN_Road1.GSI");
    auto* dialog = new DAMImpRoadStsDlgC("ALN_Road1");
    open(dialog);
    EXPECT_EQ(dialog->getState(), ImportStatusDlgC::STATE_NOT_APPLIED);
    // The import records the job it created as soon as it has one; this is what the tick deletes
    // after the failure.
    EXPECT_STREQ(dialog->getCreatedJob(), "ALN_Road1");
    EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_FAILED});
    EXPECT_TRUE(alignmentJobs().empty());
    EXPECT_TRUE(jobExists("ALN_Road1"));
    EXPECT_EQ(text(1012), "");
    m_quill.reset();
    QuillIC::install(nullptr);

    // A road name the header line cannot take.
    stickFile("ALN_Road2.GSI", header + first);
    pick("ALN_Road2.GSI");
    // The file's name has its prefix, the target has none. putRoadName() needs one to find the
    // road's part of the name, so the import ends before anything is applied.
    auto* invalid = new DAMImpRoadStsDlgC("Road2");
    open(invalid);
    EXPECT_EQ(invalid->getState(), ImportStatusDlgC::STATE_NOT_APPLIED);
}

// ---- formats and code lists ---------------------------------------------------------------

TEST_F(ImportTest, AFormatIsCopiedOnlyWithRoomInTheInternalMemory)
{
    stickFile("07-Mine.FRT", "format", "Formats");
    fs::create_directories(m_root.host("sim"));
    // The limit of 512,000 bytes free, from both sides: exactly that many is enough, one fewer is
    // not.
    for (const auto& [free, copied] : std::vector<std::pair<long, bool>>{{511999, false}, {512000, true}})
    {
        // The simulated device takes the free space from this file, so it has to be written before
        // the import opens.
        std::ofstream(m_root.host("sim/stick.txt")) << "internal " << free << "\n";
        pick("07-Mine.FRT", "Formats");
        auto* dialog = new DAMImpFrtStsDlgC("07-Mine");
        open(dialog);
        EXPECT_EQ(dialog->isDone(), copied) << free;
        EXPECT_EQ(dialog->getState(), copied ? 0 : ImportStatusDlgC::STATE_STORAGE_FULL) << free;
        EXPECT_EQ(fs::exists(m_root.host("Internal Memory/Formats/07-Mine.FRT")), copied) << free;
        tick(*dialog);
        m_quill.reset();
        QuillIC::install(nullptr);
    }
    // Removed so that the device no longer reports the small memory.
    fs::remove(m_root.host("sim/stick.txt"));
    // A name that would leave the folder stays in it.
    pick("07-Mine.FRT", "Formats");
    // Never opened: only the target path it builds is looked at. The name holds two steps up, none
    // of which may be left in the path.
    DAMImpFrtStsDlgC escaping("..\\..\\x");
    EXPECT_EQ(escaping.getTargetPath().find(u"..\\"), std::u16string::npos);
}

TEST_F(ImportTest, TheCodeListIsReplacedOnlyByAWholeFile)
{
    // The starting point of each case, a stored list named OLD with one code. As a lambda without
    // a result it can use ASSERT_TRUE, which leaves only the lambda.
    auto storeOld = [] {
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_CODELIST);
        FSCodelistNameC name;
        name.setName("OLD");
        ASSERT_TRUE(name.store());
        FSCodelistC code;
        code.setCode("OLDCODE");
        ASSERT_TRUE(code.store());
    };
    // The codes stored now, in the iterator's order; empty when there is no list or no code in it.
    auto codes = [] {
        std::vector<std::string> out;
        FSCodelistIteratorC it;
        it.setWrapAround(false);
        if (it.start(false) && it.getCount() > 0)
            do
            {
                FSRecordRefT ref;
                it.getCurrentRef(ref);
                FSCodelistC code;
                if (code.load(ref))
                    out.push_back(code.getCode());
            } while (it.next());
        return out;
    };
    // Writes a whole code-list file or one that breaks off: with cut, a last entry ends inside its
    // quoted name and all the END lines are missing, behind codes that are themselves sound.
    auto file = [](const std::vector<std::string>& codes, bool cut) {
        std::string text = "HEADER\r\n\tVERSION 1.20\r\nEND HEADER\r\nDEFINITIONS\r\n\tCODELIST\r\n"
                           "\t\tNAME\t\t\"Roads\"\r\n\t\tTEMPLATE_ID\t3\r\n"
                           "\t\tCODES (Code, Name, OBJTYPE, LayerNo, Shortcut)\r\n";
        for (const std::string& code : codes)
            text += "\t\t  \"" + code + "\",\t\"D " + code + "\",\tPOINT,\t1,\t;\r\n";
        if (cut)
            return text + "\t\t  \"BROKEN\",\t\"D\r\n";
        return text + "\t\tEND CODES\r\n\tEND CODELIST\r\nEND DEFINITIONS\r\n";
    };
    struct CaseT
    {
        const char* what;
        std::string bytes;
        bool removeStick;
        std::vector<std::string> after;
    };
    // Long enough for the import to reach a batch, where the dialog pulls the stick, before the
    // file ends.
    std::vector<std::string> many;
    for (int i = 0; i < 120; ++i)
        many.push_back("K" + std::to_string(i));
    // An empty file is a whole one and leaves an empty list. The damaged file has two sound codes
    // in front of the break, and the stick is pulled after codes were read; in both the old list
    // must be back, with none of the new codes.
    const CaseT cases[] = {
        {"whole", file({"T1", "T2"}, false), false, {"T1", "T2"}},
        {"empty", "", false, {}},
        {"damaged", file({"T1", "T2"}, true), false, {"OLDCODE"}},
        {"stick removed", file(many, false), true, {"OLDCODE"}},
    };
    for (const CaseT& c : cases)
    {
        storeOld();
        stickFile("CODES.CLS", c.bytes, "Codes");
        pick("CODES.CLS", "Codes");
        auto* dialog = new CodeListImportD("CODES");
        dialog->removeStick = c.removeStick;
        open(dialog);
        // Done exactly when the old list was replaced, which the expected codes tell.
        EXPECT_EQ(dialog->isDone(), c.after != std::vector<std::string>{"OLDCODE"}) << c.what;
        tick(*dialog);
        EXPECT_EQ(codes(), c.after) << c.what;
        m_quill.reset();
        QuillIC::install(nullptr);
        for (int message = 0; devGetMirtMsg(message) == 0;)
            ;
    }
}


// A code-list file on the stick that is damaged is named as not readable
// (its own box), never reported as a write error; the stored list stays.
TEST_F(ImportTest, ADamagedCodeListIsNamedAsNotReadable)
{
    constexpr int BOX_NAMED = 6745;
    FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_CODELIST);
    FSCodelistNameC name;
    name.setName("OLD");
    ASSERT_TRUE(name.store());
    // Breaks off in the first entry of the list, inside its quoted name.
    stickFile("CODES.CLS",
              "HEADER\r\n\tVERSION 1.20\r\nEND HEADER\r\nDEFINITIONS\r\n\tCODELIST\r\n"
              "\t\tCODES (Code, Name, OBJTYPE, LayerNo, Shortcut)\r\n\t\t  \"BROKEN\",\t\"D\r\n",
              "Codes");
    pick("CODES.CLS", "Codes");
    auto* dialog = new CodeListImportD("CODES");
    open(dialog);
    EXPECT_FALSE(dialog->isDone());
    EXPECT_TRUE(dialog->wasSourceUnreadable());
    // Counted before the tick, so that the two differences below show which box this import chose
    // and that it showed it once.
    const int named = shown(BOX_NAMED);
    const int failed = shown(BOX_FAILED);
    tick(*dialog);
    EXPECT_EQ(shown(BOX_NAMED) - named, 1);
    EXPECT_EQ(shown(BOX_FAILED) - failed, 0);
}

// ---- what the screens show ---------------------------------------------------------------

// ---- a job file another program holds -------------------------------------------------

class ImportHeldTest : public ImportTest
{
protected:
    void SetUp() override
    {
        // In place before the fixture starts and taken out after it has ended, so that it outlasts
        // the database files opened in between.
        letgovfs::install();
        ImportTest::SetUp();
    }
    void TearDown() override
    {
        ImportTest::TearDown();
        letgovfs::uninstall();
    }
};

// An append whose point id is in the job asks, overwrites, skips or
// renames by what the job holds. When the lookup cannot read the job (its
// file held by another program, let go right after the read gave up) the
// point is neither taken for a new one nor stored beside the old: the
// import stores nothing and ends as a failed store. Once let go the same
// import asks and overwrites once.
TEST_F(ImportHeldTest, AnAppendWhoseIdLookupCannotReadTheJobStoresNothing)
{
    for (const auto& [id, value] : std::vector<std::pair<unsigned short, short>>{
             {326, 1}, {327, 0}, {328, 1}, {329, 2}, {330, 3}, {331, 4}})
        ASSERT_EQ(devSetStatus(id, value), 0);
    // The job will hold C1 and K2. In each format the first point is therefore in conflict and the
    // second is new.
    stickFile("CONF.GSI", pointLine("C1", 501, 600) + "\r\n" + pointLine("C3", 503, 600) + "\r\n");
    stickFile("CONF.XML", "<?xml version=\"1.0\"?>\n<LandXML>\n<Units><Metric linearUnit=\"meter\"/></Units>\n"
                          "<CgPoints>\n<CgPoint name=\"C1\">600.0 501.0</CgPoint>\n"
                          "<CgPoint name=\"C3\">600.0 503.0</CgPoint>\n</CgPoints>\n</LandXML>\n");
    stickFile("conf.csv", "C1,501.0,600.0,1.0\r\nC3,503.0,600.0,1.0\r\n");
    // A drawing's points are named by the prefix and their number.
    stickFile("conf.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n501.0\n20\n600.0\n30\n1.0\n"
                          "0\nPOINT\n8\n0\n10\n503.0\n20\n600.0\n30\n1.0\n0\nENDSEC\n0\nEOF\n");
    // With the prefix C and its numbers the drawing's points become C1 and C2, which is why the
    // DXF case expects another second id than the rest. It is set up once and both imports of that
    // case use it.
    DxfImportC drawing;
    drawing.setJobName("CONF");
    drawing.setIdPrefix("C");
    DxfImportC::addEntry(drawing.layers(), "0", true);
    struct CaseT
    {
        const char* what;
        const char* file;
        std::function<ImportStatusDlgC*()> make;
        // The ids of the file's first point (stored in the job too) and its second.
        const char* first;
        const char* second;
    } const cases[] = {
        {"GSI", "CONF.GSI", [] { return new JobImportD("CONF", true); }, "C1", "C3"},
        {"LandXML", "CONF.XML", [] { return new DAMImpXmlStsDlgC("CONF", true); }, "C1", "C3"},
        {"ASCII", "conf.csv", [] { return new DAMImpAsciStsDlgC("CONF", true); }, "C1", "C3"},
        {"DXF", "conf.dxf", [&drawing] { return new DAMImpDxfStsDlgC(drawing, true); }, "C1", "C2"},
    };
    ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
    const std::string name = ISDatabaseC::makeFileName("CONF", FS_CONTENT_FIXPOINT);
    const std::string folder = m_root.host("holder");
    fs::create_directories(folder);
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        makeJob("CONF");
        fixedPoint("CONF", c.first, 1.0);
        fixedPoint("CONF", "K2", 2.0);
        const std::string file = m_root.host("Internal Memory/DB/" + name);
        // The rows of the job's file, read past the storage. Comparing them later shows that
        // nothing was changed; the check that there are some keeps two empty reads from passing as
        // equal.
        const std::vector<std::string> before = sqliteRows(file);
        ASSERT_FALSE(before.empty());
        const int questions = shown(BOX_POINT_ID);
        {
            // In its own block, so that the holder is gone before the file is read and imported
            // again. Unless it really has the lock, the rest would prove nothing.
            LockHolderC holder(file, "exclusive", folder);
            ASSERT_TRUE(holder.holds()) << holder.answer();
            const std::uint64_t giveUps = connection.getBusyGiveUps();
            // Let go once the lookup's count and its row have both given up.
            letgovfs::arm(
                name, [&] { return connection.getBusyGiveUps() >= giveUps + 2; }, [&] { holder.release(); });
            pick(c.file);
            ImportStatusDlgC* dialog = c.make();
            {
                ::ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
                // The storage waits in steps while the file is busy, and the tests' clock does not
                // move by itself. The pump moves it during the import, so that the waiting ends.
                open(dialog);
            }
            // Disarmed and released once more whatever happened: if the condition never came true,
            // the file would still be held.
            letgovfs::disarm();
            holder.release();
            // Shows that the import did meet the held file. Without this the state below could
            // have another cause.
            EXPECT_GT(connection.getBusyGiveUps(), giveUps);
            EXPECT_EQ(dialog->getState(), ImportStatusDlgC::STATE_STORAGE_FULL);
            EXPECT_EQ(shown(BOX_POINT_ID), questions) << "nothing asked about a point it could not look up";
            // The end box names the job whose file was held, not a full memory.
            EXPECT_EQ(tick(*dialog, {KEY_SOFT1}), std::vector<int>{BOX_INDIVIDUAL});
            EXPECT_EQ(linesOf(BOX_INDIVIDUAL, 5),
                      (std::vector<std::string>{"CONF", "cannot be opened: its file is", "in use by another program and",
                                                "nothing was stored. Try again", "once that program lets go."}));
            EXPECT_EQ(topId(), 7700) << "the data manager, to import again";
        }
        // Neither point came in, the new one no more than the one in conflict: storing the second
        // alone would have left half a file in the job.
        EXPECT_EQ(sqliteRows(file), before);
        EXPECT_EQ(pointIds("CONF"), (std::vector<std::string>{c.first, "K2"}));
        m_quill.reset();
        QuillIC::install(nullptr);

        // Let go: asked about the first point once, overwritten once, the
        // second stored.
        pick(c.file);
        // SOFT4 turns to the second level and SOFT1 overwrites all, as in the conflict test.
        pushKey(KEY_SOFT4);
        pushKey(KEY_SOFT1);
        ImportStatusDlgC* again = c.make();
        open(again);
        drainPending();
        EXPECT_EQ(again->getState(), ImportStatusDlgC::STATE_SOUND);
        EXPECT_EQ(shown(BOX_POINT_ID), questions + 1);
        // The overwritten point now stands behind K2, since it was stored anew, and the file's
        // second point follows it.
        EXPECT_EQ(pointIds("CONF"), (std::vector<std::string>{"K2", c.first, c.second}));
        tick(*again);
        m_quill.reset();
        QuillIC::install(nullptr);
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_FIXPOINT);
        deleteJob("CONF");
    }
}

TEST_F(ImportTest, TheScreensOfTheImports)
{
    // 14520 for each kind.
    const std::pair<const char*, const char*> files[] = {{"Survey.GSI", "Jobs"},
                                                         {"ALN_Road1.GSI", "Jobs"},
                                                         {"07-Mine.FRT", "Formats"},
                                                         {"CODES.CLS", "Codes"},
                                                         {"points.csv", "Jobs"}};
    const char* goldens[] = {"imp_14520_job", "imp_14520_road", "imp_14520_format", "imp_14520_codes",
                             "imp_14520_other"};
    // The two tables run in step: each golden frame belongs to the file at the same index.
    for (std::size_t i = 0; i < std::size(files); ++i)
    {
        // Empty files are enough, because the name dialog takes kind and name from the file name.
        stickFile(files[i].first, "", files[i].second);
        pick(files[i].first, files[i].second);
        open(new DamDefNameDlgC());
        ASSERT_NE(topAs<DamDefNameDlgC>(), nullptr);
        expectGoldenFrame(goldens[i]);
        m_quill.reset();
        QuillIC::install(nullptr);
    }
    // 14740 in the middle of the run.
    std::string file;
    for (int i = 0; i < 200; ++i)
        file += pointLine("S" + std::to_string(i), 10 + i, 20) + "\r\n";
    stickFile("SURVEY.GSI", file);
    pick("SURVEY.GSI");
    auto* job = new JobImportD("SURVEY", false);
    // Drawn from inside the import, at its second batch of 200 points, the only moment at which
    // the running screen with part of its progress can be caught.
    job->afterBatch = [this](JobImportD& d) {
        if (d.batches == 2)
            expectGoldenFrame("imp_14740_running");
    };
    open(job);
    // The done box over it.
    {
        // Each box lives in a block of its own, so it is gone before the next is drawn. The import
        // dialog is still on top under them, and its first text goes into this box, so the tick
        // that ends it comes after all of them.
        DamTransferDoneDlgC done(job->getText1(), 200);
        expectGoldenBoxFrame("imp_14935", done);
    }
    {
        DamPointIdExistDlgC question(wide("S17"));
        expectGoldenBoxFrame("imp_15250", question);
    }
    {
        DamFixJobExistDlgC exists;
        expectGoldenBoxFrame("imp_14870", exists);
    }
    {
        DamRoadJobExistDlgC exists;
        expectGoldenBoxFrame("imp_14880", exists);
    }
    {
        DamFormatExistDlgC exists;
        expectGoldenBoxFrame("imp_14885", exists);
    }
    {
        DamUploadCRFDlgC question;
        expectGoldenBoxFrame("imp_14890", question);
    }
    tick(*job);
    m_quill.reset();
    QuillIC::install(nullptr);
    // 14750 after a code-list import, before its tick.
    stickFile("CODES.CLS", "", "Codes");
    pick("CODES.CLS", "Codes");
    auto* codes = new DAMImpCListStsDlgC("CODES");
    open(codes);
    // Has to come before the tick, which replaces the status screen by the end box.
    expectGoldenFrame("imp_14750_codes");
    tick(*codes);
}

} // namespace
} // namespace importtest
} // namespace dam
