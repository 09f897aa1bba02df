// The export status dialog on real job files and real exporters, opened over
// the data manager as the export dialog will open it: the files it writes
// into the stick's folder, the questions, the failures and their boxes, the
// progress, and what it leaves behind.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "app/data/manager/DamExpStatusDlgC.h"
#include "app/data/manager/DamFileInFolderDlgC.h"
#include "app/data/manager/DamGsiCutBox.h"
#include "app/data/manager/DamTransferDoneDlgC.h"
#include "app/data/manager/DamTransferFailDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/exchange/export/GsiCutTallyC.h"
#include "app/exchange/export/JobMeasC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/framework/TimerEvtC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/ISDatabaseC.h"
#include "app/storage/FSStorageC.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/interface/TSKeyEventC.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "devices/interface/TSTouchEventC.h"
#include "support/FileSizeLimitC.h"

namespace dam
{
namespace
{
namespace fs = std::filesystem;

// These ids are compared with the entries of m_factory.shown. Error code 9 shows BOX_USB_FULL and
// code 7 shows BOX_USB_NO_SPACE, so the two must not be swapped in expectations.
constexpr int BOX_FAILED = 14930;
constexpr int BOX_DONE = 14935;
constexpr int BOX_QUESTION = 14920;
constexpr int BOX_USB_REMOVED = 6430;
constexpr int BOX_USB_FULL = 6450;
constexpr int BOX_USB_NO_SPACE = 6460;

// The dialog with the hooks a test needs: the largest progress seen, a
// golden frame of the first batch, a step result or job start forced.
class ExpStatusD : public DamExpStatusDlgC
{
public:
    using DamExpStatusDlgC::DamExpStatusDlgC;
    // Runs once, inside the first onBatchShown() call, so it can post an event or take a frame
    // while the export is still under way.
    std::function<void()> afterFirstBatch;
    int batches = 0;
    // Sampled both when a batch is shown and before a step, so a progress value above 1 between
    // two batches is noticed too.
    float largest = 0.0f;
    // Zero means that nothing is forced, so a step result of 0 cannot be forced with this field.
    short forcedStep = 0;
    // The number of real steps that run before forcedStep takes over. With 30, calls 1 to 30 go to
    // the real exporter and call 31 returns the forced value.
    int forceAfter = 0;
    bool failStart = false;

protected:
    void onBatchShown() override
    {
        largest = std::max(largest, getProgress());
        // The counter is the left operand, so it goes up on each call whether or not a hook is
        // set.
        if (batches++ == 0 && afterFirstBatch)
            afterFirstBatch();
    }
    short stepExporter() override
    {
        largest = std::max(largest, getProgress());
        // The countdown moves only while a result is forced. Once it has passed zero it stays
        // below it, so later steps keep returning the forced value.
        if (forcedStep != 0 && forceAfter-- <= 0)
            return forcedStep;
        return DamExpStatusDlgC::stepExporter();
    }
    // With failStart set the real start is not called at all, so no job exporter is started behind
    // the simulated failure.
    bool startJobExporter() override { return !failStart && DamExpStatusDlgC::startJobExporter(); }
};

class DamExpStatusTest : public DataManagerFixture
{
protected:
    // Puts the real pool and codec in place of the ones the fixture installed, because these tests
    // compare the bytes the exporters write. The statuses get fixed values here so that a test
    // changes only those it is about.
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TPLMgrC::getInstance()->init());
        // The installed instance must be saved before the next line replaces it, as TearDown()
        // puts this pointer back.
        m_realPool = TPLMgrIC::instance();
        TPLMgrIC::install(TPLMgrC::getInstance());
        m_realCodec = GsiCodecIC::instance();
        GsiCodecIC::install(GsiCodecC::getInstance());
        fs::create_directories(m_root.host("Hard Disk/Jobs"));
        ASSERT_EQ(devSetStatus(306, 0), 0);
        ASSERT_EQ(devSetStatus(136, 0), 0);
        ASSERT_EQ(devSetStatus(171, 0), 0);
        setText(913, "SITE");
    }
    // The output helper, the shared list and the installed instances are reached through static
    // access and outlive a test. They are released or put back before the base class takes down
    // its own part.
    void TearDown() override
    {
        GsiPrintfOutputHelperC::CleanUp();
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        GsiCodecIC::install(m_realCodec);
        TPLMgrIC::install(m_realPool);
        DataManagerFixture::TearDown();
    }

    // Stores one station and the points P1 to Pn in a single transaction. Angle and distance grow
    // with the index, for example P3 gets Hz 0.002 and distance 10.02, so the points can be told
    // apart. In GSI a measurement gives one line with a word "21.", which the tests count.
    static void measurementJob(const char* name, int count)
    {
        makeJob(name);
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
        station("S1", name);
        for (int i = 0; i < count; ++i)
        {
            FSMeasurementC m;
            m.setPointId(("P" + std::to_string(i + 1)).c_str());
            m.setHz(0.001 * i);
            m.setV(1.5);
            m.setSlopeDistance(10.0 + 0.01 * i);
            m.setHasDistance(true);
            storeIn(m, name);
        }
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    }
    // Stores the points F1 to Fn in a job of the fixed point kind. A measurement job of the same
    // name may exist beside it, and the test of both kinds relies on that. A failed ASSERT leaves
    // only this helper and the calling test goes on.
    static void fixedPointJob(const char* name, int count)
    {
        FSJobC job;
        job.setName(name);
        ASSERT_TRUE(job.setContentType(FS_CONTENT_FIXPOINT));
        ASSERT_TRUE(job.store());
        for (int i = 0; i < count; ++i)
        {
            FSFixedPointC point;
            point.setJobName(name);
            point.setPointId(("F" + std::to_string(i + 1)).c_str());
            point.setEasting(500.0 + i);
            point.setNorthing(600.0 + i);
            point.setHeight(50.0);
            ASSERT_TRUE(point.store());
        }
    }
    // Gives the host path of a file in the folder that the dialog knows as \Hard Disk\Jobs.
    std::string stick(const std::string& name) const { return m_root.host("Hard Disk/Jobs/" + name); }
    // Reads in binary so that the carriage returns of the GSI lines stay in the result. A file
    // that cannot be opened gives an empty string.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Counts lines that hold the word, not its occurrences, so a line with the word twice counts
    // once.
    static int linesWith(const std::string& text, const std::string& word)
    {
        std::istringstream in(text);
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find(word) != std::string::npos ? 1 : 0;
        return n;
    }
    // The job's GSI lines as the bare exporter writes them.
    std::string bareGsi(const char* job)
    {
        const std::u16string path = u"\\Internal Memory\\bare.gsi";
        GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
        output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
        output->SetFileName(path.c_str());
        // Cleared before the run so that a status left by an earlier output cannot influence this
        // one.
        setOutputStatus(0);
        {
            // The block ends the exporter's life before the output helper is cleaned up, and the
            // file is read only after both.
            JobMeasC exporter(job, false, true, false);
            EXPECT_EQ(exporter.startJob(), 1);
            // Starts with a result that means "go on", so the loop is entered. Results 12 and 5
            // ask for another step and 13 is the expected end; the guard stops an exporter that
            // would never finish.
            short result = 12;
            for (int guard = 0; guard < 100000 && (result == 12 || result == 5); ++guard)
                result = exporter.step();
            EXPECT_EQ(result, 13);
        }
        GsiPrintfOutputHelperC::CleanUp();
        return read(m_root.host("Internal Memory/bare.gsi"));
    }

    // The data manager with the status dialog opened over it, as the export
    // dialog does; the export has run when this returns.
    ExpStatusD& open(bool allJobs, const char16_t* extension = u"gsi", const char16_t* base = u"A",
                     std::function<void(ExpStatusD&)> before = {})
    {
        // A test may call open() several times, and each call starts a new data manager. The
        // previous one has to be ended first, which finish() does by answering the boxes.
        startManager();
        // The export dialog fills the shared list; the data manager frees it
        // when it ends.
        FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
        list->setPath(u"\\Hard Disk\\Jobs");
        // The destination is the name of the job to export, while the base passed to the dialog
        // names the output file. A test that exports another job than A sets m_destination before
        // it calls open().
        list->setDestination(m_destination.c_str(), 0);
        auto* dialog = new ExpStatusD(*manager(), allJobs, extension, base);
        // The hook runs after construction and before the dialog is shown. This is the last chance
        // to set a forced result or queue an event, because the export is over when run() returns.
        if (before)
            before(*dialog);
        auto* replace = new DlgCmdC();
        replace->setOperation(dialog, DLG_OP_REPLACE);
        run(replace);
        // The dialog must still be on top after the export, since the outcome is reported only by
        // its timer, which finish() delivers.
        EXPECT_EQ(topId(), DamExpStatusDlgC::DIALOG_ID);
        return *dialog;
    }
    // The dialog's timer reports the outcome; escapes answer the boxes.
    std::vector<int> finish(ExpStatusD& dialog, int escapes = 3)
    {
        // The answers are queued before the timer event because the boxes open while that event is
        // handled. The count should cover the boxes expected, for example two when the cut box
        // comes before the done box.
        for (int i = 0; i < escapes; ++i)
            pushKey(KEY_ESC);
        // Remembers where the log of shown dialogs ends, so that questions asked during open() are
        // not returned as outcome boxes.
        const std::size_t before = m_factory.shown.size();
        deliver(new TimerEvtC(dialog.getTimer().getId()));
        drainPending();
        // The boxes only, not the dialogs shown again below them.
        std::vector<int> boxes;
        // The ids 2600 and 7200 belong to the dialogs that reappear when a box closes, so they are
        // left out of the result.
        for (std::size_t i = before; i < m_factory.shown.size(); ++i)
            if (m_factory.shown[i] != 2600 && m_factory.shown[i] != 7200)
                boxes.push_back(m_factory.shown[i]);
        return boxes;
    }
    // The first line of the last box with the id that was shown.
    std::string fieldOf(int box) const
    {
        // Searches from the end so that the latest box wins when an id was shown more than once.
        // The decrement sits in the condition, which lets the unsigned index reach 0 without
        // wrapping inside the body. The entries of shown and fields belong together by index.
        for (std::size_t i = m_factory.shown.size(); i-- > 0;)
            if (m_factory.shown[i] == box)
                return m_factory.fields[i];
        return "(not shown)";
    }
    static FixStringT text(TEXT_ID id)
    {
        FixStringT t;
        t.loadText(id);
        return t;
    }
    // Sends the key through the device interface, where the running export polls for it. Keys
    // given to pushKey() answer boxes instead.
    static void postKey(unsigned short deviceKey)
    {
        TSKeyEventC key(deviceKey);
        CDunvInterface::GetInstance()->SendEvent(key);
    }
    // Sends a device message by its raw code on the same way as postKey(). Code 18 ends a running
    // export with error 10.
    static void postMessage(int deviceCode)
    {
        TSMirtMsgEventC message(static_cast<EVENT_TYPE>(deviceCode));
        CDunvInterface::GetInstance()->SendEvent(message);
    }

    // The instances found by SetUp(), kept only to be installed again in TearDown().
    TPLMgrIC* m_realPool = nullptr;
    GsiCodecIC* m_realCodec = nullptr;
    // The job name that open() puts into the shared list.
    std::u16string m_destination = u"A";
};

// The limit is 32 characters and whole folders are dropped from the front. In the first case,
// keeping Subfolder1 would give 3 + 11 + 11 + 9 = 34 characters, so only Subfolder2 stays, with
// 23. A file name too long by itself loses its beginning: "..." and its last 29 characters make
// exactly 32.
TEST_F(DamExpStatusTest, ShortensPathsFolderByFolder)
{
    struct CaseT
    {
        std::u16string path;
        std::u16string shown;
    } const cases[] = {
        {u"\\Hard Disk\\Jobs\\Subfolder1\\Subfolder2\\file.ext", u"...\\Subfolder2\\file.ext"},
        {u"\\Hard Disk\\Jobs\\A.gsi", u"\\Hard Disk\\Jobs\\A.gsi"},
        {u"\\Hard Disk\\a-name-of-more-than-thirty-two-characters.gsi", u"...han-thirty-two-characters.gsi"},
        {u"\\Hard Disk\\Jobs\\Folder_of_twenty_seven_chars\\x.gsi", u"...\\x.gsi"},
        {u"", u""},
    };
    for (const CaseT& c : cases)
    {
        const std::u16string shown = DamExpStatusDlgC::shortenPathForDisplay(c.path);
        // The narrowing copy of the path is enough for the message because the paths in the table
        // are plain ASCII.
        EXPECT_EQ(shown, c.shown) << std::string(c.path.begin(), c.path.end());
        EXPECT_LE(shown.size(), 32u);
    }
}

// Separators, colons and control characters become underscores, and so does a pair of dots, while
// a single dot stays. In "a...b" the first two dots form a pair and the third is left, which gives
// "a__.b". An empty name becomes "_" so that the file still has a name.
TEST_F(DamExpStatusTest, JobNamesStayInsideTheFolder)
{
    struct CaseT
    {
        const char* job;
        const char* file;
    } const cases[] = {{"A", "A"},         {"..\\x", "___x"},  {"../x", "___x"}, {"C:x", "C_x"},
                       {"a.b", "a.b"},     {"a...b", "a__.b"}, {"", "_"},         {"tab\tx", "tab_x"}};
    for (const CaseT& c : cases)
        EXPECT_EQ(DamExpStatusDlgC::fileNameOfJob(c.job), c.file) << c.job;
}

// Goes through the error codes without running an export. Codes 0, 12 and -1 show nothing, and the
// codes in the table return 0 whatever box they show. Code 6 is tested apart because its answer
// matters.
TEST_F(DamExpStatusTest, TransferErrorsShowTheirBoxes)
{
    struct CaseT
    {
        std::int32_t code;
        std::vector<int> boxes;
        std::string line;
    };
    const CaseT cases[] = {
        {0, {}, ""},
        {12, {}, ""},
        {-1, {}, ""},
        {1, {BOX_FAILED}, "Cancelled"},
        {2, {BOX_FAILED}, "Cancelled"},
        {3, {BOX_FAILED}, "Write error"},
        {4, {6410}, ""},
        {5, {BOX_FAILED}, "Job not readable"},
        {7, {BOX_USB_NO_SPACE}, ""},
        {8, {BOX_FAILED}, "File not readable"},
        {9, {BOX_USB_FULL}, ""},
        {10, {BOX_USB_REMOVED}, ""},
        {11, {BOX_FAILED}, "Write error"},
    };
    for (const CaseT& c : cases)
    {
        // The answer has to be waiting before the call, since the box is open while
        // showTransferError() runs.
        pushKey(KEY_ESC);
        const std::size_t before = m_factory.shown.size();
        EXPECT_EQ(DamExpStatusDlgC::showTransferError(c.code), 0) << c.code;
        drainPending();
        const std::vector<int> shown(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
        if (c.code == 4)
        {
            EXPECT_EQ(shown.size(), 1u) << c.code;
            continue;
        }
        EXPECT_EQ(shown, c.boxes) << c.code;
        if (!c.line.empty())
            EXPECT_EQ(m_factory.fields.back(), c.line) << c.code;
    }
    // The full instrument memory: 1 only when answered with the first button.
    for (const auto& [key, answer] : {std::pair<std::int32_t, int>{KEY_SOFT1, 1}, {KEY_ESC, 0}})
    {
        pushKey(key);
        EXPECT_EQ(DamExpStatusDlgC::showTransferError(6), answer);
        drainPending();
    }
}

TEST_F(DamExpStatusTest, OneJobInGsiIsTheBareExportAndLeavesEverythingAsItWas)
{
    measurementJob("A", 60);
    const std::string bare = bareGsi("A");
    // Set again after the helpers have created and exported a job, so that the check at the end
    // compares with a known current job.
    setText(913, "SITE");
    // Set to 1, the opposite of the value from SetUp(), so the later check tells a restored status
    // from one that was merely cleared.
    ASSERT_EQ(devSetStatus(171, 1), 0);
    ExpStatusD& dialog = open(false);
    EXPECT_EQ(dialog.getErrorCode(), 0);
    EXPECT_TRUE(dialog.isDone());
    EXPECT_EQ(str(dialog.getTitle()), "Export measurements");
    EXPECT_EQ(str(dialog.getJobText()), "A");
    EXPECT_EQ(str(dialog.getPathText()), "\\Hard Disk\\Jobs\\A.gsi");
    // The total is one more than the number of stored measurement items, so a count taken from the
    // database alone does not match it.
    EXPECT_EQ(dialog.getGrandTotal(), FSStorageC::getInstance()->countItems("A", FS_CONTENT_MEASUREMENT, 0) + 1);
    // The dialog must add nothing to the exporter's output and lose nothing of it, so the
    // comparison is byte by byte.
    EXPECT_EQ(read(stick("A.gsi")), bare);
    EXPECT_EQ(linesWith(bare, "21."), 60);
    EXPECT_FLOAT_EQ(dialog.largest, 1.0f);
    // Several batches prove that the export hands control back in between, which the progress
    // display and the poll for stop events depend on.
    EXPECT_GE(dialog.batches, 3);
    // The timer reports: the done box names the data; any answer but 1 ends
    // the data manager and internal export.
    EXPECT_EQ(finish(dialog, 1), std::vector<int>{BOX_DONE});
    EXPECT_EQ(fieldOf(BOX_DONE), "measurements");
    EXPECT_EQ(manager(), nullptr);
    char job[32] = {};
    devGetSysAscii(913, job);
    EXPECT_STREQ(job, "SITE");
    // The export must leave the caller's settings as they were: the current job, this status and
    // the attach limit of the database are checked one after the other.
    EXPECT_EQ(devGetStatusOr(171, -1), 1);
    EXPECT_EQ(devGetStatusOr(108, -1), 1);
    EXPECT_EQ(FSStorageC::getInstance()->getDatabase().getAttachLimit(), 10);
    EXPECT_FALSE(fs::exists(m_root.host("Hard Disk/data.tmp")));
}

// With kind 2 one job gives two files, marked by the prefixes M_ and F_. The job text still reads
// F_A at the end, which shows that the fixed points were written last. Words "21." mark
// measurement lines and "81." fixed point lines, so the counts also prove that the kinds are not
// mixed.
TEST_F(DamExpStatusTest, BothKindsWriteMeasurementsFirstThenFixedPoints)
{
    measurementJob("A", 30);
    fixedPointJob("A", 12);
    ASSERT_EQ(devSetStatus(306, 2), 0);
    ExpStatusD& dialog = open(false);
    EXPECT_EQ(dialog.getErrorCode(), 0);
    EXPECT_EQ(str(dialog.getTitle()), "Export meas. + fixed p.");
    EXPECT_EQ(str(dialog.getJobText()), "F_A");
    const std::string measured = read(stick("M_A.gsi"));
    const std::string fixed = read(stick("F_A.gsi"));
    EXPECT_EQ(linesWith(measured, "21."), 30);
    EXPECT_EQ(linesWith(fixed, "81."), 12);
    EXPECT_EQ(linesWith(fixed, "21."), 0);
    // With both kinds there must be no third file under the plain job name.
    EXPECT_FALSE(fs::exists(stick("A.gsi")));
    EXPECT_FLOAT_EQ(dialog.largest, 1.0f);
    EXPECT_EQ(finish(dialog, 1), std::vector<int>{BOX_DONE});
    EXPECT_EQ(fieldOf(BOX_DONE), "meas. + fixed p.");
}

// GSI8 keeps a coordinate's last eight digits, as the format says: a fixed
// point at E 5,432,109.876 goes out as 32109.876. The value is written so,
// and the box before the done box counts the values cut and names the
// first point; GSI16 writes every digit and shows no box.
TEST_F(DamExpStatusTest, ValuesCutByGsi8AreCountedAndTheFirstPointNamed)
{
    FSJobC job;
    job.setName("FAR");
    ASSERT_TRUE(job.setContentType(FS_CONTENT_FIXPOINT));
    ASSERT_TRUE(job.store());
    struct PointT
    {
        const char* id;
        double e, n;
    };
    // Each far point has exactly one value that is too long, so two values are cut. In millimetres
    // the easting of BIG1 is 5432109876, whose last eight digits are 32109876; the northing of
    // BIG2 is 6543210125 and leaves 43210125. NEAR fits and must not be named.
    for (const PointT& p : {PointT{"NEAR", 109.876, 200.5}, PointT{"BIG1", 5432109.876, 200.5},
                            PointT{"BIG2", 210.0, 6543210.125}})
    {
        FSFixedPointC point;
        point.setJobName("FAR");
        point.setPointId(p.id);
        point.setEasting(p.e);
        point.setNorthing(p.n);
        point.setHeight(12.5);
        ASSERT_TRUE(point.store());
    }
    ASSERT_EQ(devSetStatus(306, 1), 0);
    m_destination = u"FAR";
    constexpr int BOX_CUT = 6745;
    // GSI8 has to come first. The count of 0 expected after the GSI16 run then also proves that a
    // new export does not carry over the tally of the one before.
    for (int gsi16 : {0, 1})
    {
        SCOPED_TRACE(gsi16);
        ASSERT_EQ(devSetStatus(137, static_cast<short>(gsi16)), 0);
        // Without the old file the second run asks no question about overwriting, which would need
        // an answer of its own.
        fs::remove(stick("FAR.gsi"));
        ExpStatusD& dialog = open(false, u"gsi", u"FAR");
        EXPECT_EQ(dialog.getErrorCode(), 0);
        const std::string written = read(stick("FAR.gsi"));
        std::istringstream in(written);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        ASSERT_EQ(lines.size(), 3u) << written;
        if (gsi16 == 0)
        {
            EXPECT_EQ(lines[0], "11....+0000NEAR 81...0+00109876 82...0+00200500 83...0+00012500 \r");
            EXPECT_EQ(lines[1], "11....+0000BIG1 81...0+32109876 82...0+00200500 83...0+00012500 \r");
            EXPECT_EQ(lines[2], "11....+0000BIG2 81...0+00210000 82...0+43210125 83...0+00012500 \r");
            EXPECT_EQ(finish(dialog, 2), (std::vector<int>{BOX_CUT, BOX_DONE}));
            EXPECT_EQ(GsiCutTallyC::count(), 2u);
            EXPECT_STREQ(GsiCutTallyC::firstPoint(), "BIG1");
            FixStringT title;
            // The lines are built again from the tally, which keeps the figures of the last export
            // after the dialog has ended. This gives a box to compare with the golden frame.
            FixStringT box[IndividualMsgBoxC::LINES];
            gsiCutBoxLines(title, box);
            EXPECT_EQ(fieldOf(BOX_CUT), "Values cut to fit: 2");
            EXPECT_EQ(str(box[1]) + " " + str(box[2]), "The first at point: BIG1");
            IndividualMsgBoxC shown(title, box[0], box[1], box[2], box[3], box[4]);
            expectGoldenBoxFrame("dam_expstatus_gsi8_cut", shown);
        }
        else
        {
            EXPECT_EQ(lines[1], "*11....+000000000000BIG1 81...0+0000005432109876 82...0+0000000000200500 "
                                "83...0+0000000000012500 \r");
            EXPECT_EQ(lines[2], "*11....+000000000000BIG2 81...0+0000000000210000 82...0+0000006543210125 "
                                "83...0+0000000000012500 \r");
            EXPECT_EQ(finish(dialog, 1), std::vector<int>{BOX_DONE});
            EXPECT_EQ(GsiCutTallyC::count(), 0u);
        }
    }
}

TEST_F(DamExpStatusTest, QuestionsAboutExistingFiles)
{
    // The softkeys answer yes, all, skip and cancel in the order 1 to 4. "All" is asked once and
    // covers the later files too. Skipping each file leaves nothing written and is reported like a
    // cancel. In the last case A is already replaced when the question for B is cancelled, so A
    // stays replaced.
    struct CaseT
    {
        const char* what;
        std::vector<std::int32_t> answers;
        int questions;
        std::vector<std::string> written;
        std::vector<int> boxes;
    };
    // Jobs A, B, C (and SITE, which is empty); every target exists.
    const CaseT cases[] = {
        {"skip each", {KEY_SOFT3, KEY_SOFT3, KEY_SOFT3, KEY_SOFT3}, 4, {}, {BOX_FAILED}},
        {"all once", {KEY_SOFT2}, 1, {"A.gsi", "B.gsi", "C.gsi", "SITE.gsi"}, {BOX_DONE}},
        {"yes, then cancel", {KEY_SOFT1, KEY_SOFT4}, 2, {"A.gsi"}, {BOX_FAILED}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        measurementJob("A", 3);
        measurementJob("B", 4);
        measurementJob("C", 5);
        // The text "old" marks a file that was not touched, and having each target in place forces
        // a question per job.
        for (const char* name : {"A.gsi", "B.gsi", "C.gsi", "SITE.gsi"})
            std::ofstream(stick(name)) << "old";
        // The questions come up while open() runs the export, so the answers must be queued before
        // it.
        for (std::int32_t key : c.answers)
            pushKey(key);
        const std::size_t before = m_factory.shown.size();
        ExpStatusD& dialog = open(true);
        EXPECT_EQ(std::count(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end(),
                             BOX_QUESTION),
                  c.questions);
        drainPending();
        for (const char* name : {"A.gsi", "B.gsi", "C.gsi", "SITE.gsi"})
        {
            const bool written =
                std::find(c.written.begin(), c.written.end(), std::string(name)) != c.written.end();
            // The empty job SITE also counts as written when its file no longer holds "old", even
            // if the new file has no lines.
            EXPECT_EQ(read(stick(name)) != "old", written) << name;
        }
        EXPECT_EQ(finish(dialog, 2).front(), c.boxes.front());
        if (c.boxes.front() == BOX_FAILED)
            EXPECT_EQ(fieldOf(BOX_FAILED), "Cancelled");
        EXPECT_EQ(FSStorageC::getInstance()->getDatabase().getAttachLimit(), 10);
        // Removes the jobs of this case and creates SITE again, so that the next case starts from
        // the same set of jobs.
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_MEASUREMENT);
        makeJob("SITE");
    }
}

TEST_F(DamExpStatusTest, AJobNamedLikeAPathIsWrittenInsideTheFolder)
{
    measurementJob("..\\x", 4);
    // A folder beside Jobs with the name the job path points to. It must stay empty, which shows
    // that the two dots did not lead out of the Jobs folder.
    fs::create_directories(m_root.host("Hard Disk/x"));
    ExpStatusD& dialog = open(true);
    EXPECT_EQ(dialog.getErrorCode(), 0);
    EXPECT_EQ(linesWith(read(stick("___x.gsi")), "21."), 4);
    finish(dialog, 1);
    EXPECT_TRUE(fs::is_empty(m_root.host("Hard Disk/x")));
    std::vector<std::string> onStick;
    // Lists the whole stick and not just Jobs, so a file written to any other place on it would
    // show up. The order of directory iteration is not specified, hence the sort before the
    // comparison.
    for (const auto& entry : fs::recursive_directory_iterator(m_root.host("Hard Disk")))
        onStick.push_back(entry.path().lexically_relative(m_root.host("Hard Disk")).string());
    std::sort(onStick.begin(), onStick.end());
    EXPECT_EQ(onStick, (std::vector<std::string>{"Jobs", "Jobs/SITE.gsi", "Jobs/___x.gsi", "x"}));
}

TEST_F(DamExpStatusTest, FailuresEndTheExportWithTheirBoxes)
{
    // The hook prepares one failure before the run. The code is what the dialog holds after the
    // export, and the boxes are what its timer then reports; both are needed because one code can
    // lead to different boxes.
    struct CaseT
    {
        const char* what;
        std::function<void(ExpStatusD&)> before;
        std::int32_t code;
        std::vector<int> boxes;
    };
    const CaseT cases[] = {
        {"stick missing", [this](ExpStatusD&) { fs::remove_all(m_root.host("Hard Disk")); }, 10,
         {BOX_USB_REMOVED}},
        {"stop softkey by the poll", [](ExpStatusD&) { postKey(14); }, 2, {BOX_FAILED}},
        {"a tap on the stop softkey by the poll",
         [](ExpStatusD&) {
             // The tap is queued before the run starts and lies inside the stop softkey, so it
             // must end the export with the same code as the key does. The tap in the next case
             // lies outside and must not disturb the export.
             TSTouchEventC tap(30, 230);
             CDunvInterface::GetInstance()->SendEvent(tap);
         },
         2,
         {BOX_FAILED}},
        {"a tap elsewhere is dropped",
         [](ExpStatusD&) {
             TSTouchEventC tap(300, 100);
             CDunvInterface::GetInstance()->SendEvent(tap);
         },
         0,
         {BOX_DONE}},
        {"job start fails", [](ExpStatusD& d) { d.failStart = true; }, 5, {BOX_FAILED}},
        {"unexpected step result", [](ExpStatusD& d) { d.forcedStep = 7; }, 11, {BOX_FAILED}},
        {"write failure with the file open",
         [](ExpStatusD& d) {
             // Thirty real steps run first, so the simulated write failure hits a file that is
             // open and partly written. The stick still has free bytes, so the box speaks of
             // missing space and not of a full stick.
             d.forcedStep = 15;
             d.forceAfter = 30;
         },
         3,
         {BOX_USB_NO_SPACE}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        measurementJob("A", 80);
        std::ofstream(stick("A.gsi")) << "old";
        // A.gsi exists, so the export asks before replacing it; this key says yes. Without it the
        // cases would end at the question and not at the failure under test.
        pushKey(KEY_SOFT1);
        ExpStatusD& dialog = open(false, u"gsi", u"A", c.before);
        drainPending();
        EXPECT_EQ(dialog.getErrorCode(), c.code);
        const std::vector<int> shown = finish(dialog);
        ASSERT_FALSE(shown.empty());
        // Only the first box is compared, since it is the one that names the outcome.
        EXPECT_EQ(shown.front(), c.boxes.front());
        EXPECT_FALSE(fs::exists(m_root.host("Hard Disk/data.tmp")));
        // The file of an unfinished job stays as it was.
        if (c.code != 0 && fs::exists(stick("A.gsi")))
            EXPECT_EQ(read(stick("A.gsi")), "old");
        // The status must be back at 1 after a failure just as after a success.
        EXPECT_EQ(devGetStatusOr(108, -1), 1);
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_MEASUREMENT);
        makeJob("SITE");
        // The first case removes the whole stick, so the folder has to be made again for the next
        // one.
        fs::create_directories(m_root.host("Hard Disk/Jobs"));
    }
}

// No job GONE is ever created. The export must find that out before it creates a file, so the
// folder stays empty and no output has to be removed.
TEST_F(DamExpStatusTest, AJobGoneFromTheRegistryWritesNothing)
{
    m_destination = u"GONE";
    ExpStatusD& dialog = open(false);
    EXPECT_EQ(dialog.getErrorCode(), 5);
    EXPECT_TRUE(fs::is_empty(m_root.host("Hard Disk/Jobs")));
    EXPECT_EQ(finish(dialog).front(), BOX_FAILED);
    EXPECT_EQ(fieldOf(BOX_FAILED), "Job not readable");
}

TEST_F(DamExpStatusTest, StickRemovedMidRunKeepsTheLastCompleteJob)
{
    // A is complete within the first batch; the message is taken by the
    // poll after it, while B is being written.
    measurementJob("A", 3);
    // Large enough that B is still being written when the poll takes the message. With a short job
    // the export could finish before it.
    measurementJob("B", 400);
    std::ofstream(stick("B.gsi")) << "old";
    // Answers "all" to the one question that comes up, the one for B, as A has no file on the
    // stick yet.
    pushKey(KEY_SOFT2);
    ExpStatusD& dialog = open(true, u"gsi", u"A", [](ExpStatusD& d) {
        d.afterFirstBatch = [] { postMessage(18); };
    });
    drainPending();
    EXPECT_EQ(dialog.getErrorCode(), 10);
    EXPECT_EQ(linesWith(read(stick("A.gsi")), "21."), 3);
    // B was cut off in the middle, yet its old file is whole. A partial export must never take the
    // place of a complete file.
    EXPECT_EQ(read(stick("B.gsi")), "old");
    EXPECT_EQ(finish(dialog).front(), BOX_USB_REMOVED);
    EXPECT_FALSE(fs::exists(m_root.host("Hard Disk/data.tmp")));
}

TEST_F(DamExpStatusTest, AGsiWriteFailureWithBytesLeftIsNoSpace)
{
    measurementJob("A", 2000);
    {
        // The limit makes writing fail while the disk still has room, which separates this case
        // from a full stick. With 2000 lines of at least two words of 16 characters or more, the
        // file needs 64,000 bytes or more against 49,152 allowed. The job is stored before the
        // limit starts, and the limit lasts until the boxes are reported.
        FileSizeLimitC limit(48 * 1024);
        ExpStatusD& dialog = open(false);
        EXPECT_EQ(dialog.getErrorCode(), 3);
        EXPECT_FALSE(fs::exists(stick("A.gsi")));
        EXPECT_EQ(finish(dialog).front(), BOX_USB_NO_SPACE);
    }
}

// A job of 1,000 measurements and 200 fixed points exported through the
// dialog in every format, one job and all jobs, both kinds once, for the
// independent readers (ORLA_EXPORT_STATUS_OUT: idex/ and landxml/ in the
// layout of the exporters' checkers, plain/ for the GSI and ASCII checker),
// each beside the job file it came from.
TEST_F(DamExpStatusTest, RunForTheIndependentReaders)
{
    const char* outEnv = std::getenv("ORLA_EXPORT_STATUS_OUT");
    const std::string out = outEnv != nullptr ? outEnv : m_root.host("readers");
    // Deletes the output folder with its contents, so the environment variable must name a folder
    // that holds nothing else.
    fs::remove_all(out);
    {
        makeJob("RUN");
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
        FSStationC st;
        st.setPointId("ST1");
        st.setEasting(1000.0);
        st.setNorthing(2000.0);
        st.setHeight(100.0);
        st.setInstrumentHeight(1.5);
        storeIn(st, "RUN");
        FSOrientationResultC orientation;
        orientation.setPointId("ST1");
        orientation.setAzimuth(0.0);
        orientation.setTargetCount(0);
        storeIn(orientation, "RUN");
        // The values vary but stay in plausible ranges: Hz runs from 0 to 4.995, below a full
        // circle in radians, and the distance from 20 to 69.95.
        for (int i = 0; i < 1000; ++i)
        {
            FSMeasurementC m;
            m.setPointId(("M" + std::to_string(i + 1)).c_str());
            m.setHz(0.005 * (i % 1200));
            m.setV(1.5 + 0.0001 * (i % 50));
            m.setSlopeDistance(20.0 + 0.05 * i);
            m.setHasDistance(true);
            m.setTargetHeight(1.3);
            storeIn(m, "RUN");
        }
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
        fixedPointJob("RUN", 200);
        // A second job, so that the run over all jobs has more to write than RUN and the empty
        // SITE.
        measurementJob("B", 5);
    }
    m_destination = u"RUN";
    // The ASCII layout as the definition dialog leaves it: id, easting,
    // northing, height.
    for (unsigned short column = 0; column < 4; ++column)
        ASSERT_EQ(devSetStatus(static_cast<unsigned short>(328 + column), static_cast<short>(column + 1)), 0);
    const std::string db = m_root.host("Internal Memory/DB/");
    // The two kinds of a job are kept in separate database files, so the reader needs the one that
    // matches the exported kind.
    const std::string measFile = db + ISDatabaseC::makeFileName("RUN", FS_CONTENT_MEASUREMENT);
    const std::string fixFile = db + ISDatabaseC::makeFileName("RUN", FS_CONTENT_FIXPOINT);
    ASSERT_TRUE(fs::exists(measFile));
    ASSERT_TRUE(fs::exists(fixFile));
    // A kindText selects the layout with kind.txt and a single job.db, and only then does fixedJob
    // choose which file becomes job.db. Without kindText both database files are copied.
    struct CaseT
    {
        const char* folder; // below out
        short format;
        short kind;
        bool allJobs;
        const char16_t* extension;
        std::vector<std::pair<std::string, std::string>> files; // on the stick -> in the folder
        const char* kindText;
        bool fixedJob;
    };
    const CaseT cases[] = {
        {"plain/gsi", 0, 2, false, u"gsi", {{"M_RUN.gsi", "M_RUN.gsi"}, {"F_RUN.gsi", "F_RUN.gsi"}}, nullptr, false},
        {"plain/all", 0, 0, true, u"gsi", {{"RUN.gsi", "RUN.gsi"}, {"B.gsi", "B.gsi"}, {"SITE.gsi", "SITE.gsi"}},
         nullptr, false},
        {"plain/ascii_meas", 3, 0, false, u"csv", {{"RUN.csv", "RUN.csv"}}, nullptr, false},
        {"plain/ascii_fixed", 3, 1, false, u"csv", {{"RUN.csv", "RUN.csv"}}, nullptr, true},
        {"idex/meas", 1, 0, false, u"idx", {{"RUN.idx", "export.idx"}}, "measurements", false},
        {"idex/fixed", 1, 1, false, u"idx", {{"RUN.idx", "export.idx"}}, "fixed", true},
        {"landxml/full", 2, 0, false, u"xml", {{"RUN.xml", "export.xml"}}, "full", false},
        {"landxml/coordinates", 2, 1, false, u"xml", {{"RUN.xml", "export.xml"}}, "coordinates", true},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.folder);
        // An emptied folder avoids questions about existing files and keeps the output of an
        // earlier case from passing as that of this one.
        for (const auto& entry : fs::directory_iterator(m_root.host("Hard Disk/Jobs")))
            fs::remove(entry.path());
        ASSERT_EQ(devSetStatus(136, c.format), 0);
        ASSERT_EQ(devSetStatus(306, c.kind), 0);
        ExpStatusD& dialog = open(c.allJobs, c.extension, u"RUN");
        EXPECT_EQ(dialog.getErrorCode(), 0);
        EXPECT_LE(dialog.largest, 1.0f);
        finish(dialog, 1);
        const std::string folder = out + "/" + c.folder;
        fs::create_directories(folder);
        for (const auto& [onStick, name] : c.files)
        {
            // Checked before the copy so that a missing file is reported by name, as the copy
            // itself throws when its source does not exist.
            EXPECT_TRUE(fs::exists(stick(onStick))) << onStick;
            fs::copy_file(stick(onStick), folder + "/" + name, fs::copy_options::overwrite_existing);
        }
        if (c.kindText != nullptr)
        {
            std::ofstream(folder + "/kind.txt") << c.kindText << "\n";
            fs::copy_file(c.fixedJob ? fixFile : measFile, folder + "/job.db", fs::copy_options::overwrite_existing);
        }
        else
        {
            fs::copy_file(measFile, folder + "/meas.db", fs::copy_options::overwrite_existing);
            fs::copy_file(fixFile, folder + "/fixed.db", fs::copy_options::overwrite_existing);
        }
    }
}

// A small tmpfs as the stick: empty at the start (no free bytes), or filled
// by the export. Needs the right to mount (root); skipped without it.
class DamExpStatusFullStickTest : public DamExpStatusTest
{
protected:
    // Returns false when the mount is refused, which lets the test skip itself. The Jobs folder is
    // made after the mount, because a mount hides what the directory held before.
    bool mountStick(const char* size)
    {
        const std::string stick = m_root.host("Hard Disk");
        fs::create_directories(stick);
        if (::mount("tmpfs", stick.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0)
            return false;
        // Set only after a successful mount, so TearDown() never unmounts something that was not
        // mounted here.
        m_mounted = stick;
        fs::create_directories(stick + "/Jobs");
        return true;
    }
    void fillStick()
    {
        std::ofstream out(m_mounted + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing after each block makes a full file system show at once and not later from the
        // stream's buffer. The loop ends at the first block that does not fit.
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush())
        {
        }
    }
    void TearDown() override
    {
        // Detaching works even if a file on the stick is still open. It comes before the base
        // class teardown, which should not meet a mounted file system below its root.
        if (!m_mounted.empty())
            ::umount2(m_mounted.c_str(), MNT_DETACH);
        DamExpStatusTest::TearDown();
    }
    std::string m_mounted;
};

TEST_F(DamExpStatusFullStickTest, NoFreeBytesAtTheStartAndALandXmlWriteFailure)
{
    if (!mountStick("64k"))
        GTEST_SKIP() << "no right to mount a tmpfs";
    measurementJob("A", 3000);
    // The stick is filled after the job is stored, and the job itself lies in the internal memory,
    // so only the export meets the lack of space.
    fillStick();
    {
        ExpStatusD& dialog = open(false);
        // With no free bytes the export ends with code 9 at the start, not with the write error 3
        // of the second part.
        EXPECT_EQ(dialog.getErrorCode(), 9);
        EXPECT_EQ(finish(dialog).front(), BOX_USB_FULL);
    }
    // Gives the 64 KiB back, so the second export can start and fails only while writing its 3000
    // measurements. No bytes are left then, so code 3 leads to the box for a full stick, unlike
    // the run under a file size limit.
    fs::remove(m_mounted + "/filler");
    ASSERT_EQ(devSetStatus(136, 2), 0);
    ExpStatusD& dialog = open(false, u"xml");
    EXPECT_EQ(dialog.getErrorCode(), 3);
    EXPECT_FALSE(fs::exists(stick("A.xml")));
    EXPECT_EQ(finish(dialog).front(), BOX_USB_FULL);
}

TEST_F(DamExpStatusTest, FramesOfTheRunAndItsBoxes)
{
    measurementJob("A", 120);
    ExpStatusD& dialog = open(false, u"gsi", u"A", [this](ExpStatusD& d) {
        // The frame has to be taken from the hook, because the export is already over when open()
        // returns.
        d.afterFirstBatch = [this] { expectGoldenFrame("dam_expstatus_14590_running"); };
    });
    EXPECT_EQ(dialog.getErrorCode(), 0);
    {
        // The boxes are built directly and not reached through an export, so each frame depends
        // only on the arguments given here.
        DamFileInFolderDlgC box(wide("A.gsi"));
        expectGoldenBoxFrame("dam_expstatus_14920", box);
    }
    {
        DamTransferDoneDlgC box(text(7941), 0);
        expectGoldenBoxFrame("dam_expstatus_14935", box);
    }
    // The failure box has a text for each kind from 0 to 3, and each gets a golden frame of its
    // own.
    for (int kind = 0; kind < 4; ++kind)
    {
        DamTransferFailDlgC box(kind);
        expectGoldenBoxFrame("dam_expstatus_14930_kind" + std::to_string(kind), box);
    }
    // Ends the data manager through the done box, so that no dialog is left open when the fixture
    // is taken down.
    finish(dialog, 1);
}
} // namespace
} // namespace dam
