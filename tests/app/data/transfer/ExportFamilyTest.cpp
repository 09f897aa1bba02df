// The format-file, road and code-list exports and the serial transfer in
// the data manager, on real job files, the formats folder and the stick's
// folder: what each writes, the questions about existing files, the end
// states and their boxes, what a failure leaves behind, and the lines the
// serial transfer sends to a peer that answers each one.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/data/files/FileListC.h"
#include "app/data/transfer/DataManagerDialogsC.h"
#include "app/data/transfer/DamExpCodelStsDlgC.h"
#include "app/data/transfer/DamExpFrtStsDlgC.h"
#include "app/data/transfer/DamExpRdStatusDlgC.h"
#include "app/data/transfer/DamExpSerStsDlgC.h"
#include "app/data/transfer/DamSaveJobDlgC.h"
#include "app/data/transfer/DamTransSerDlgC.h"
#include "app/data/transfer/ExportStatusRunC.h"
#include "app/exchange/alignment/ExportAlnObjC.h"
#include "app/exchange/export/GsiCutTallyC.h"
#include "app/exchange/export/JobMeasC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/fixpoints/AlignmentRecords.h"
#include "app/exchange/fixpoints/FixC.h"
#include "app/exchange/idex/IdexFileExportC.h"
#include "app/exchange/idex/IdexWriterC.h"
#include "app/framework/TimerEvtC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/channels/ComChannelHolderIC.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/interface/TSCOMStrEventC.h"
#include "devices/interface/TSKeyEventC.h"
#include "devices/interface/TSMirtMsgEventC.h"

namespace dam
{
namespace
{
namespace fs = std::filesystem;
using alignmentrecords::ElementT;

// Ids under which the fixture's factory notes a shown dialog. The tests compare whole lists of
// them, so a second box or a missing one fails a test just as a wrong one does.
constexpr int BOX_FAILED = 14930;
constexpr int BOX_DONE = 14935;
constexpr int BOX_QUESTION = 14920;
constexpr int BOX_USB_REMOVED = 6430;
constexpr int BOX_USB_FULL = 6450;
constexpr int BOX_USB_NO_SPACE = 6460;

// The serial line: notes every line sent and answers each with the text
// given (none for the replies of the serial protocol, which start with '@').
class PeerLineD : public ComChannelHolderIC
{
public:
    // The answer goes into the event manager before send returns, so a sender that waits for it
    // afterwards finds it already there. No thread or delay is involved, which keeps the order of
    // the events fixed.
    short send(const char* text) override
    {
        sent.push_back(text);
        // An empty line also gets the answer, since its first character is the terminator and not
        // '@'. An empty answer text makes the peer silent.
        if (text[0] != '@' && !answer.empty())
            EventMgrC::getInstance()->SendEvent(TSCOMStrEventC(answer.c_str()));
        // The hook runs after the answer was queued and gets the count with this line included. An
        // event sent from it at count 1 therefore lies between the answer to the first line and
        // the answer to the second.
        if (onLine)
            onLine(sent.size());
        return 0;
    }
    short useCable() override
    {
        ++cableTaken;
        return 0;
    }
    std::vector<std::string> sent;
    // Counts how often the cable was made the current channel; the interface test expects 1 for
    // the cable and 0 for the radio interfaces.
    int cableTaken = 0;
    std::string answer = "?";
    std::function<void(std::size_t)> onLine;
};

// The road export with two failures that can be switched on: the start of the writer, and the
// first element of one chosen road. With both left at their defaults it runs the real writer
// unchanged.
class RoadD : public DamExpRdStatusDlgC
{
public:
    using DamExpRdStatusDlgC::DamExpRdStatusDlgC;
    bool failStart = false;
    // The road (counted from 1) whose first element fails; 0 none.
    int failWriteOfRoad = 0;
    // Starts of the writer so far, failed ones included. It stays 0 when the dialog gives up
    // before it gets to the writer, which the test of a road that is gone relies on.
    int started = 0;

protected:
    // The count goes up before the outcome is known, so that writeNextElement can tell which road
    // is being written. With failStart set the base is not called and no real writer is started.
    bool startWriter() override
    {
        ++started;
        return !failStart && DamExpRdStatusDlgC::startWriter();
    }
    // The road is recognised by the number of starts: with failWriteOfRoad 2 the first road is
    // written in full and the first element asked for after the second start reports the error.
    short writeNextElement() override
    {
        if (failWriteOfRoad != 0 && started == failWriteOfRoad)
            return ExportAlnObjC::ELEMENT_ERROR;
        return DamExpRdStatusDlgC::writeNextElement();
    }
};

// The code list export with a hook in front of each writer step, for looking at the progress or
// sending an event at a fixed point of the run.
class CodesD : public DamExpCodelStsDlgC
{
public:
    using DamExpCodelStsDlgC::DamExpCodelStsDlgC;
    std::function<void(int)> beforeStep;
    int steps = 0;

protected:
    // The hook gets the number of steps already taken, so 0 stands for the first call and 5 for
    // the sixth. The count is raised before the real step runs.
    short writerStep() override
    {
        if (beforeStep)
            beforeStep(steps);
        ++steps;
        return DamExpCodelStsDlgC::writerStep();
    }
};

// The serial transfer with a hook that runs each time the dialog reports that it has been shown,
// which is how a test acts while the sending loop is still busy.
class SerialD : public DamExpSerStsDlgC
{
public:
    using DamExpSerStsDlgC::DamExpSerStsDlgC;
    std::function<void()> shown;
    int shownCount = 0;

protected:
    // The count is raised first, so the hook reads 1 in its first call.
    void onShown() override
    {
        ++shownCount;
        if (shown)
            shown();
    }
};

// Puts the real template pool, the real GSI codec and the real dialog factory into the data
// manager's fixture, and a peer in place of the communication channel. The helpers fill job files
// and folders, write reference files with the bare writers and run a dialog from its first
// activation to its closing boxes.
class ExportFamilyTest : public DataManagerFixture
{
protected:
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TPLMgrC::getInstance()->init());
        // The implementation found here is kept before the real one replaces it, as TearDown has
        // to put the same one back. The codec below is handled in the same way.
        m_realPool = TPLMgrIC::instance();
        TPLMgrIC::install(TPLMgrC::getInstance());
        m_realCodec = GsiCodecIC::instance();
        GsiCodecIC::install(GsiCodecC::getInstance());
        // installIfEmpty acts on an empty place, so whatever was installed is taken out first;
        // otherwise the real dialogs would not come in.
        DataManagerDialogsIC::install(nullptr);
        DataManagerDialogsC::installIfEmpty();
        // The folder "Hard Disk" under the test root plays the stick: a test removes it to get the
        // state of a missing stick. The formats to be exported come from the internal memory.
        fs::create_directories(m_root.host("Hard Disk/Jobs"));
        fs::create_directories(m_root.host("Hard Disk/Formats"));
        fs::create_directories(m_root.host("Internal Memory/Formats"));
        // Known values before each test: 136 is 1 for IDEX and 0 for GSI, 137 is 1 for GSI16, and
        // 135 takes the choice of the mask list. The serial format test reads all three back.
        ASSERT_EQ(devSetStatus(136, 0), 0);
        ASSERT_EQ(devSetStatus(137, 0), 0);
        ASSERT_EQ(devSetStatus(135, 0), 0);
        // The cable interface: the lines go to the peer on the cable.
        ASSERT_EQ(devSetStatus(72, 1), 0);
        setText(913, "SITE");
        // Text 1013 holds the serial format used last. Left empty, the serial dialog starts with
        // GSI.
        setText(1013, "");
        m_realLine = ComChannelHolderIC::instance();
        ComChannelHolderIC::install(&m_peer);
    }
    // Undoes SetUp with the channel first, since m_peer is a member of the fixture and must not
    // stay installed when the fixture goes. The base class comes last because the steps before it
    // still use what it set up.
    void TearDown() override
    {
        ComChannelHolderIC::install(m_realLine);
        // The acknowledgement switches and the output status are global, so a transfer that ended
        // halfway would otherwise carry over into the next test.
        setEveryLineAcknowledged(false);
        setLineAcknowledgement(false);
        setOutputStatus(0);
        GsiPrintfOutputHelperC::CleanUp();
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        DataManagerDialogsC::destroyInstance();
        GsiCodecIC::install(m_realCodec);
        TPLMgrIC::install(m_realPool);
        DataManagerFixture::TearDown();
    }

    // ---- content --------------------------------------------------------------
    static void measurementJob(const char* name, int count)
    {
        makeJob(name);
        // All records of the job go into one transaction. Some tests store 200 of them, and a
        // separate commit for each would make the setup slow.
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
        station("S1", name);
        for (int i = 0; i < count; ++i)
        {
            FSMeasurementC m;
            // Point ids count from 1 while angle and distance follow the index from 0: P1 has 0.0
            // and 10.00, P3 has 0.002 and 10.02. Each line sent is thus different, and a lost or
            // repeated one shows in the comparison.
            m.setPointId(("P" + std::to_string(i + 1)).c_str());
            m.setHz(0.001 * i);
            m.setV(1.5);
            m.setSlopeDistance(10.0 + 0.01 * i);
            m.setHasDistance(true);
            storeIn(m, name);
        }
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    }
    static void fixedPoints(const char* name, int count)
    {
        FSJobC job;
        job.setName(name);
        // The content type keeps this job apart from a measurement job of the same name. The test
        // of kind two stores both under "A".
        job.setContentType(FS_CONTENT_FIXPOINT);
        job.store();
        for (int i = 0; i < count; ++i)
        {
            FSFixedPointC point;
            point.setJobName(name);
            point.setPointId(("F" + std::to_string(i + 1)).c_str());
            // The coordinates grow with the index: F1 gets 500 and 600, F2 gets 501 and 601, all
            // at height 50.
            point.setEasting(500.0 + i);
            point.setNorthing(600.0 + i);
            point.setHeight(50.0);
            // A failed assertion leaves this helper but not the test that called it; the test goes
            // on with fewer points and is reported as failed.
            ASSERT_TRUE(point.store());
        }
    }
    static void road(const char* name, int elements = 3)
    {
        std::vector<ElementT> list;
        // Straight elements with lengths 50, 51, 52 and so on, starting at chainage 1000. The two
        // other values of an element are given as invalid.
        for (int i = 0; i < elements; ++i)
            list.push_back({FS_ITEM_ALIGNMENT_LINE, 50.0 + i, INVALID_DOUBLE, INVALID_DOUBLE});
        alignmentrecords::storeAlignment(name, 0, 1000.0, list);
    }
    static void code(const char* text, const char* description)
    {
        FSCodelistC c;
        c.setCode(text);
        c.setDescription(description);
        ASSERT_TRUE(c.store()) << text;
    }
    void format(const std::string& name, const std::string& content = "@format\n") const
    {
        // Binary mode keeps carriage returns and control characters as given, so that the copy can
        // be compared byte for byte.
        std::ofstream(m_root.host("Internal Memory/Formats/" + name), std::ios::binary) << content;
    }
    std::string host(const std::string& path) const { return m_root.host(path); }
    // A file that is not there reads as an empty string. Tests that must tell a missing file from
    // an empty one ask the file system as well.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Splits a file the way the peer receives it: one entry for each line, without its line end.
    // Empty lines in between are kept, and a line end at the very end adds no entry.
    static std::vector<std::string> lines(const std::string& text)
    {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out.push_back(line);
        }
        return out;
    }
    // The bare writers into a file of the internal memory: what the dialogs
    // must write.
    std::string bareRoad(const char* job)
    {
        toFile(u"\\Internal Memory\\bare.aln");
        {
            // The writer lives in its own block, so it is gone before the end line is written and
            // the output is cleaned up.
            ExportAlnObjC writer(job);
            EXPECT_TRUE(writer.writeHeader());
            short r = 0;
            // The limit of 1000 rounds keeps a writer that never reports its end from hanging the
            // test; the expectation below then fails instead.
            for (int i = 0; i < 1000 && r == ExportAlnObjC::ELEMENT_WRITTEN; ++i)
                r = writer.writeNextElement();
            EXPECT_EQ(r, ExportAlnObjC::ELEMENTS_DONE);
        }
        char* line = outputLineBuffer();
        // Character 26 on a line of its own closes the road file. The element writer does not add
        // it, so it is written here to make the text equal to the whole file of the dialog.
        line[0] = 26;
        line[1] = '\0';
        writeOutputLine();
        GsiPrintfOutputHelperC::CleanUp();
        return read(host("Internal Memory/bare.aln"));
    }
    std::string bareMeasurements(const char* job)
    {
        toFile(u"\\Internal Memory\\bare.gsi");
        {
            JobMeasC exporter(job, false, true, false);
            EXPECT_EQ(exporter.startJob(), 1);
            short r = 12;
            // Results 12 and 5 mean that there is more to do, and 13 is the end of the job. Any
            // other value leaves the loop at once and fails the expectation, as does the guard
            // when it runs out.
            for (int guard = 0; guard < 100000 && (r == 12 || r == 5); ++guard)
                r = exporter.step();
            EXPECT_EQ(r, 13);
        }
        // The output is cleaned up before the file is read, so that the text returned is the
        // finished file. It has no end line: the serial tests add "\x1A" themselves.
        GsiPrintfOutputHelperC::CleanUp();
        return read(host("Internal Memory/bare.gsi"));
    }
    std::string bareFixedPoints(const char* job)
    {
        // Uses the same file name as bareMeasurements. That is no conflict, because toFile deletes
        // the earlier file and both helpers return the text itself.
        toFile(u"\\Internal Memory\\bare.gsi");
        {
            FixC exporter(job, false, true);
            // Unlike the measurement exporter, this one is prepared first and then started; after
            // that both are stepped with the same result codes.
            exporter.prepareExport();
            EXPECT_TRUE(exporter.startJob());
            short r = 12;
            for (int guard = 0; guard < 100000 && (r == 12 || r == 5); ++guard)
                r = exporter.step();
            EXPECT_EQ(r, 13);
        }
        GsiPrintfOutputHelperC::CleanUp();
        return read(host("Internal Memory/bare.gsi"));
    }
    // Points the shared output at a file. A helper left from an earlier output goes first, then
    // the old file, so that nothing of a previous round can end up in the new text.
    static void toFile(const char16_t* path)
    {
        GsiPrintfOutputHelperC::CleanUp();
        devDeleteFile(path, true);
        GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
        output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
        output->SetFileName(path);
        // The status is global and may still hold the failure of an earlier output, which would
        // spoil the run about to start.
        setOutputStatus(0);
    }

    // ---- the dialogs ------------------------------------------------------------
    // The data manager with the list as the export dialog or the file
    // manager leaves it: folder, hand-over name and number.
    void prepareList(const char16_t* folder, const char16_t* name, std::uint16_t number = 0)
    {
        // The manager is started before the list is fetched and filled, so the folder and name set
        // here are those the dialog finds. The name may be empty when all items are exported; the
        // number takes part in a format's file name, as 5 and "Road" give "05-Road.FRT".
        startManager();
        FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
        list->setPath(folder);
        list->setDestination(name, number);
    }
    // The dialog in the data manager's place: its first activation runs it.
    template <class DialogT>
    DialogT& place(DialogT* dialog)
    {
        // The command runs the activation, and with it the whole export loop, before this function
        // returns. Hooks and the keys for questions must therefore be in place beforehand. The
        // reference is good until the timer's event ends the dialog, so tests read the dialog's
        // state before they call finish.
        auto* replace = new DlgCmdC();
        replace->setOperation(dialog, DLG_OP_REPLACE);
        run(replace);
        return *dialog;
    }
    // The timer's event; escapes answer the boxes; the boxes shown.
    std::vector<int> finish(const EventTimerT& timer, int escapes = 3)
    {
        // The keys have to wait in the queue before the event is delivered, since the boxes come
        // up while it is handled. Tests that expect a single done box pass 1, those that also
        // expect the box about cut values pass 2.
        for (int i = 0; i < escapes; ++i)
            pushKey(KEY_ESC);
        const std::size_t before = m_factory.shown.size();
        // The id is read before the event goes out; handling the event may end the dialog that
        // owns the timer.
        deliver(new TimerEvtC(timer.getId()));
        drainPending();
        std::vector<int> boxes;
        for (std::size_t i = before; i < m_factory.shown.size(); ++i)
            if (m_factory.shown[i] != 2600 && m_factory.shown[i] != 7200 && m_factory.shown[i] != 14530 &&
                m_factory.shown[i] != 14500)
                boxes.push_back(m_factory.shown[i]);
        return boxes;
    }
    // Looks from the newest entry backwards, so a box shown in several rounds gives the text of
    // the latest one. The lists of ids and of texts run in step and share the index.
    std::string fieldOf(int box) const
    {
        for (std::size_t i = m_factory.shown.size(); i-- > 0;)
            if (m_factory.shown[i] == box)
                return m_factory.fields[i];
        return "(not shown)";
    }
    // Counts from a mark the test took before placing the dialog, which leaves out the questions
    // of earlier rounds.
    int questionsSince(std::size_t before) const
    {
        return static_cast<int>(
            std::count(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end(), BOX_QUESTION));
    }
    // Sends the key through the device interface, where an export polls for it in the middle of
    // its loop. The keys given to pushKey answer the boxes and questions instead.
    static void postKey(unsigned short deviceKey)
    {
        TSKeyEventC key(deviceKey);
        CDunvInterface::GetInstance()->SendEvent(key);
    }
    // Sends a device message by its number; the code list test uses 18 for the stick being pulled
    // out.
    static void postMessage(int deviceCode)
    {
        TSMirtMsgEventC message(static_cast<EVENT_TYPE>(deviceCode));
        CDunvInterface::GetInstance()->SendEvent(message);
    }
    static std::string sysText(unsigned short id)
    {
        // One byte more than the longest text and filled with zeros, so the string is terminated
        // even at full length and is empty if nothing was written.
        char value[DEV_SYS_TEXT_SIZE + 1] = {};
        devGetSysAscii(id, value);
        return value;
    }

    TPLMgrIC* m_realPool = nullptr;
    GsiCodecIC* m_realCodec = nullptr;
    ComChannelHolderIC* m_realLine = nullptr;
    // A member, so a test can set the answer or the hook before it places the dialog and read the
    // lines afterwards.
    PeerLineD m_peer;
};

// ---- format files ------------------------------------------------------------------

TEST_F(ExportFamilyTest, OneFormatFileIsCopiedByteForByteUnderItsNewName)
{
    // Control characters, a bare end-of-file character and CR LF pairs: a copy made as text could
    // change or cut any of these.
    const std::string content = "@format\r\nline \x01\x02 bytes\r\n\x1A";
    format("05-Road.FRT", content);
    std::ofstream(host("Hard Disk/Formats/Mine.FRT")) << "old";
    ASSERT_EQ(devSetStatus(306, 5), 0);
    // Name and number are handed over apart, and the dialog has to put them together to the source
    // name "05-Road.FRT" with the number in two digits.
    prepareList(u"\\Hard Disk\\Formats", u"Road", 5);
    auto& dialog = place(new DamExpFrtStsDlgC(*manager(), false, u"FRT", u"Mine"));
    EXPECT_EQ(dialog.run().getEndState(), 0);
    EXPECT_TRUE(dialog.run().isDone());
    EXPECT_EQ(dialog.getSourceName(), u"05-Road.FRT");
    EXPECT_EQ(str(dialog.run().getTitle()), "Export Format");
    EXPECT_EQ(str(dialog.run().getItem()), "Mine.FRT");
    EXPECT_EQ(read(host("Hard Disk/Formats/Mine.FRT")), content);
    // Status 108 is still 0 when the copy is finished and turns to 1 with the closing, so both
    // sides of finish are checked.
    EXPECT_EQ(devGetStatusOr(108, -1), 0);
    EXPECT_EQ(finish(dialog.run().getTimer(), 1), std::vector<int>{BOX_DONE});
    EXPECT_EQ(fieldOf(BOX_DONE), "Format");
    EXPECT_EQ(devGetStatusOr(108, -1), 1);
}

TEST_F(ExportFamilyTest, AllFormatFilesAndTheQuestionsAboutExistingOnes)
{
    // One round: the files already in the target folder, the keys that answer, how many questions
    // must come, which files must hold the new content and the first box at the end.
    struct CaseT
    {
        const char* what;
        std::vector<std::string> present;
        std::vector<std::int32_t> answers;
        int questions;
        std::vector<std::string> copied;
        int box;
    };
    // The formats folder holds A, B and C (the platform's search order).
    const CaseT cases[] = {
        {"no file there", {}, {}, 0, {"A.FRT", "B.FRT", "C.FRT"}, BOX_DONE},
        {"all from the first", {"A.FRT", "B.FRT", "C.FRT"}, {KEY_SOFT2}, 1, {"A.FRT", "B.FRT", "C.FRT"}, BOX_DONE},
        {"skip each", {"A.FRT", "B.FRT", "C.FRT"}, {KEY_SOFT3, KEY_SOFT3, KEY_SOFT3}, 3, {}, BOX_FAILED},
        {"skip, then one not there", {"A.FRT", "C.FRT"}, {KEY_SOFT3, KEY_SOFT1}, 2, {"B.FRT", "C.FRT"}, BOX_DONE},
        {"yes, then cancel", {"A.FRT", "B.FRT", "C.FRT"}, {KEY_SOFT1, KEY_SOFT4}, 2, {"A.FRT"}, BOX_FAILED},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(host("Hard Disk/Formats"));
        fs::create_directories(host("Hard Disk/Formats"));
        for (const char* name : {"A.FRT", "B.FRT", "C.FRT"})
            format(name, std::string("content of ") + name);
        for (const std::string& name : c.present)
            std::ofstream(host("Hard Disk/Formats/" + name)) << "old";
        // The questions come up while the dialog is being placed, so their answers are queued in
        // advance and in the order of the files.
        for (std::int32_t key : c.answers)
            pushKey(key);
        // The drawing objects of the round before are dropped, so that prepareList starts the data
        // manager on a new display. The other tests with several rounds do the same.
        m_quill.reset();
        QuillIC::install(nullptr);
        prepareList(u"\\Hard Disk\\Formats", u"");
        const std::size_t before = m_factory.shown.size();
        auto& dialog = place(new DamExpFrtStsDlgC(*manager(), true, nullptr, nullptr));
        EXPECT_EQ(questionsSince(before), c.questions);
        drainPending();
        // The list holds all three files whatever was answered; skipping and cancelling decide
        // about the copy and not about the list.
        ASSERT_EQ(dialog.getFileList().size(), 3u);
        for (const char* name : {"A.FRT", "B.FRT", "C.FRT"})
        {
            const bool copied = std::find(c.copied.begin(), c.copied.end(), std::string(name)) != c.copied.end();
            const std::string now = read(host(std::string("Hard Disk/Formats/") + name));
            if (copied)
                EXPECT_EQ(now, std::string("content of ") + name) << name;
            else
                EXPECT_NE(now, std::string("content of ") + name) << name;
        }
        const std::vector<int> boxes = finish(dialog.run().getTimer());
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.front(), c.box);
        if (c.box == BOX_FAILED)
            EXPECT_EQ(fieldOf(BOX_FAILED), "Cancelled");
    }
}

TEST_F(ExportFamilyTest, AllFormatsWithoutAnyFormatFileCopyNothing)
{
    // A file with another extension must not get into the list. With nothing to copy the export
    // closes with the same box as a cancelled one.
    format("notes.txt", "not a format");
    prepareList(u"\\Hard Disk\\Formats", u"");
    auto& dialog = place(new DamExpFrtStsDlgC(*manager(), true, nullptr, nullptr));
    EXPECT_TRUE(dialog.getFileList().empty());
    EXPECT_TRUE(fs::is_empty(host("Hard Disk/Formats")));
    EXPECT_EQ(finish(dialog.run().getTimer()), std::vector<int>{BOX_FAILED});
    EXPECT_EQ(fieldOf(BOX_FAILED), "Cancelled");
}

TEST_F(ExportFamilyTest, MoreThanThirtyTwoFormatFilesAreAllCopied)
{
    // Forty files are more than a list of fixed size 32 could hold. The count, the progress of 1.0
    // and the content of the file made last show that none was dropped.
    for (int i = 0; i < 40; ++i)
        format("F" + std::to_string(i) + ".FRT", "format " + std::to_string(i));
    prepareList(u"\\Hard Disk\\Formats", u"");
    auto& dialog = place(new DamExpFrtStsDlgC(*manager(), true, nullptr, nullptr));
    EXPECT_EQ(dialog.getFileList().size(), 40u);
    EXPECT_EQ(dialog.getCopied(), 40);
    EXPECT_FLOAT_EQ(dialog.run().getProgress(), 1.0f);
    EXPECT_EQ(read(host("Hard Disk/Formats/F39.FRT")), "format 39");
    finish(dialog.run().getTimer(), 1);
}

TEST_F(ExportFamilyTest, TheCancelKeyDuringTheCopyKeepsTheFilesCopiedSoFar)
{
    for (const char* name : {"A.FRT", "B.FRT", "C.FRT", "D.FRT"})
        format(name, name);
    prepareList(u"\\Hard Disk\\Formats", u"");
    // The dialog is kept apart from its placing, because the hook must be set before the
    // activation runs the copy.
    auto* dialog = new DamExpFrtStsDlgC(*manager(), true, nullptr, nullptr);
    // Key code 31 (device key 14) arrives after the second file; the poll
    // takes it after the third.
    int rounds = 0;
    dialog->run().onShown = [&rounds] {
        if (++rounds == 1)
            postKey(14);
    };
    place(dialog);
    EXPECT_EQ(dialog->run().getEndState(), ExportStatusRunC::STATE_CANCELLED);
    // A cancel stops between two files: the three copied ones stay complete and the fourth is not
    // begun.
    EXPECT_EQ(dialog->getCopied(), 3);
    EXPECT_EQ(read(host("Hard Disk/Formats/A.FRT")), "A.FRT");
    EXPECT_EQ(read(host("Hard Disk/Formats/C.FRT")), "C.FRT");
    EXPECT_FALSE(fs::exists(host("Hard Disk/Formats/D.FRT")));
    EXPECT_EQ(finish(dialog->run().getTimer()), std::vector<int>{BOX_FAILED});
    EXPECT_EQ(fieldOf(BOX_FAILED), "Cancelled");
}

TEST_F(ExportFamilyTest, TheStickAtTheFirstActivationAndAFullStickMidCopy)
{
    // Four thousand bytes, more than the stick of the last block can hold.
    format("A.FRT", std::string(4000, 'a'));
    {
        SCOPED_TRACE("no stick");
        // Without the folder there is no stick, and the dialog notices this at its first
        // activation. The folder is made again for the two blocks below.
        fs::remove_all(host("Hard Disk"));
        prepareList(u"\\Hard Disk\\Formats", u"");
        auto& dialog = place(new DamExpFrtStsDlgC(*manager(), true, nullptr, nullptr));
        EXPECT_EQ(dialog.run().getEndState(), ExportStatusRunC::STATE_STICK_MISSING);
        EXPECT_EQ(finish(dialog.run().getTimer()), std::vector<int>{BOX_USB_REMOVED});
    }
    fs::create_directories(host("Hard Disk/Formats"));
    fs::create_directories(host("sim"));
    // These three bytes matter twice: they fill the stick of capacity 3 completely, and they show
    // at the end whether the existing file survived.
    std::ofstream(host("Hard Disk/Formats/A.FRT")) << "old";
    {
        SCOPED_TRACE("no free byte");
        std::ofstream(host("sim/stick.txt")) << "capacity 3\n";
        m_quill.reset();
        QuillIC::install(nullptr);
        prepareList(u"\\Hard Disk\\Formats", u"");
        auto& dialog = place(new DamExpFrtStsDlgC(*manager(), true, nullptr, nullptr));
        EXPECT_EQ(dialog.run().getEndState(), ExportStatusRunC::STATE_STICK_FULL);
        EXPECT_EQ(finish(dialog.run().getTimer()), std::vector<int>{BOX_USB_FULL});
    }
    {
        SCOPED_TRACE("full during the copy");
        // With 3 bytes in use, 997 of 1000 are free. That is enough to start but not for the 4000
        // bytes of A.FRT, so the failure comes during the copy and has its own end state and box.
        std::ofstream(host("sim/stick.txt")) << "capacity 1000\n";
        m_quill.reset();
        QuillIC::install(nullptr);
        prepareList(u"\\Hard Disk\\Formats", u"A");
        // The file is there: overwrite it.
        pushKey(KEY_SOFT1);
        auto& dialog = place(new DamExpFrtStsDlgC(*manager(), true, nullptr, nullptr));
        drainPending();
        EXPECT_EQ(dialog.run().getEndState(), ExportStatusRunC::STATE_DISK_FULL);
        EXPECT_EQ(finish(dialog.run().getTimer()), std::vector<int>{BOX_USB_NO_SPACE});
    }
    // The overwrite had been confirmed, yet the failed copy leaves the earlier file as it was.
    EXPECT_EQ(read(host("Hard Disk/Formats/A.FRT")), "old");
    fs::remove(host("sim/stick.txt"));
}

TEST_F(ExportFamilyTest, TheFolderLineIsShortenedForTheDisplay)
{
    struct CaseT
    {
        std::u16string folder;
        std::string shown;
    } const cases[] = {
        {u"\\Hard Disk\\Formats\\ab\\cdefghijkl", "\\Hard Disk\\Formats\\ab\\cdefghijkl"},
        {u"\\Hard Disk\\Formats\\Subfolder\\Second", "...\\Formats\\Subfolder\\Second"},
        {u"\\Hard Disk\\A_folder_name_of_forty_characters_long", "...name_of_forty_characters_long"},
    };
    ASSERT_EQ(cases[0].folder.size(), 32u);
    for (const CaseT& c : cases)
    {
        prepareList(c.folder.c_str(), u"");
        // The text is ready after construction, so this dialog is not placed and no export runs.
        DamExpFrtStsDlgC dialog(*manager(), true, nullptr, nullptr);
        EXPECT_EQ(str(dialog.run().getFolderText()), c.shown);
        EXPECT_LE(dialog.run().getFolderText().length(), 32u);
        m_quill.reset();
        QuillIC::install(nullptr);
    }
}

// ---- roads ----------------------------------------------------------------------------

TEST_F(ExportFamilyTest, OneRoadIsTheWritersFileWrittenAgainWithoutAQuestion)
{
    road("ALN_MAIN", 4);
    // The reference is written before the dialog is set up, as bareRoad takes over the shared
    // output and cleans it up afterwards.
    const std::string bare = bareRoad("ALN_MAIN");
    std::ofstream(host("Hard Disk/Jobs/main.GSI")) << "old";
    ASSERT_EQ(devSetStatus(306, 3), 0);
    prepareList(u"\\Hard Disk\\Jobs", u"ALN_MAIN");
    const std::size_t before = m_factory.shown.size();
    auto& dialog = place(new RoadD(*manager(), false, u"GSI", u"main"));
    // A single road replaces the existing file without asking; only the export of all roads puts
    // the question.
    EXPECT_EQ(questionsSince(before), 0);
    EXPECT_EQ(dialog.run().getEndState(), 0);
    EXPECT_EQ(str(dialog.run().getTitle()), "Export Road alignments");
    EXPECT_EQ(str(dialog.run().getItem()), "ALN_MAIN");
    EXPECT_EQ(read(host("Hard Disk/Jobs/main.GSI")), bare);
    EXPECT_NE(bare.find("EOP"), std::string::npos);
    EXPECT_FLOAT_EQ(dialog.run().getProgress(), 1.0f);
    EXPECT_EQ(finish(dialog.run().getTimer(), 1), std::vector<int>{BOX_DONE});
    // The export works with a file data.tmp on the stick, which must be gone when it has ended.
    EXPECT_FALSE(fs::exists(host("Hard Disk/data.tmp")));
}

// A road starting at chainage 123,456.789 m: GSI8 keeps the last eight
// digits of its chainage words, and the export's end says so before the
// done box.
TEST_F(ExportFamilyTest, ARoadsValuesCutByGsi8AreToldAtTheEnd)
{
    std::vector<ElementT> list;
    for (int i = 0; i < 2; ++i)
        list.push_back({FS_ITEM_ALIGNMENT_LINE, 50.0 + i, INVALID_DOUBLE, INVALID_DOUBLE});
    alignmentrecords::storeAlignment("ALN_FAR", 0, 123456.789, list);
    ASSERT_EQ(devSetStatus(306, 3), 0);
    ASSERT_EQ(devSetStatus(137, 0), 0);
    prepareList(u"\\Hard Disk\\Jobs", u"ALN_FAR");
    auto& dialog = place(new RoadD(*manager(), false, u"GSI", u"far"));
    EXPECT_EQ(dialog.run().getEndState(), 0);
    // The chainage is 123456789 in millimetres, nine digits. GSI8 has room for eight, so the
    // leading 1 is lost and the word reads 23456789.
    EXPECT_NE(read(host("Hard Disk/Jobs/far.GSI")).find("+23456789 "), std::string::npos);
    EXPECT_EQ(finish(dialog.run().getTimer(), 2), (std::vector<int>{6745, BOX_DONE}));
    EXPECT_GT(GsiCutTallyC::count(), 0u);
}

TEST_F(ExportFamilyTest, AllRoadsAndTheQuestionsAboutTheirFiles)
{
    struct CaseT
    {
        const char* what;
        std::vector<std::string> present;
        std::vector<std::int32_t> answers;
        int questions;
        std::vector<std::string> written;
        // The end state is checked apart from the box: with every file skipped the state is 0 and
        // the box is still that of a failure, while the cancel key gives state 1.
        std::int32_t state;
        int box;
    };
    const CaseT cases[] = {
        {"every file there, skipped each", {"ALN_A.GSI", "ALN_B.GSI", "ALN_C.GSI"},
         {KEY_SOFT3, KEY_SOFT3, KEY_SOFT3}, 3, {}, 0, BOX_FAILED},
        {"first skipped, second absent", {"ALN_A.GSI", "ALN_C.GSI"}, {KEY_SOFT3, KEY_SOFT1}, 2,
         {"ALN_B.GSI", "ALN_C.GSI"}, 0, BOX_DONE},
        {"all from the first", {"ALN_A.GSI", "ALN_B.GSI", "ALN_C.GSI"}, {KEY_SOFT2}, 1,
         {"ALN_A.GSI", "ALN_B.GSI", "ALN_C.GSI"}, 0, BOX_DONE},
        {"cancelled at the second", {"ALN_A.GSI", "ALN_B.GSI"}, {KEY_SOFT1, KEY_SOFT4}, 2, {"ALN_A.GSI"}, 1,
         BOX_FAILED},
    };
    road("ALN_A", 2);
    road("ALN_B", 3);
    road("ALN_C", 1);
    // Written once before the rounds, because bareRoad resets the shared output. ALN_B is the road
    // compared in full, as it is absent in one round and overwritten in another.
    const std::string bareB = bareRoad("ALN_B");
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(host("Hard Disk/Jobs"));
        fs::create_directories(host("Hard Disk/Jobs"));
        for (const std::string& name : c.present)
            std::ofstream(host("Hard Disk/Jobs/" + name)) << "old";
        for (std::int32_t key : c.answers)
            pushKey(key);
        m_quill.reset();
        QuillIC::install(nullptr);
        prepareList(u"\\Hard Disk\\Jobs", u"");
        const std::size_t before = m_factory.shown.size();
        auto& dialog = place(new RoadD(*manager(), true, u"GSI", nullptr));
        EXPECT_EQ(questionsSince(before), c.questions);
        drainPending();
        for (const char* name : {"ALN_A.GSI", "ALN_B.GSI", "ALN_C.GSI"})
        {
            const bool written = std::find(c.written.begin(), c.written.end(), std::string(name)) != c.written.end();
            const std::string path = host(std::string("Hard Disk/Jobs/") + name);
            // A file counts as written when it exists and no longer holds "old"; a road that was
            // not reached and one that was skipped both count as not written.
            EXPECT_EQ(fs::exists(path) && read(path) != "old", written) << name;
        }
        if (std::find(c.written.begin(), c.written.end(), "ALN_B.GSI") != c.written.end())
            EXPECT_EQ(read(host("Hard Disk/Jobs/ALN_B.GSI")), bareB);
        EXPECT_EQ(dialog.run().getEndState(), c.state);
        const std::vector<int> boxes = finish(dialog.run().getTimer());
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.front(), c.box);
        EXPECT_FALSE(fs::exists(host("Hard Disk/data.tmp")));
    }
}

TEST_F(ExportFamilyTest, RoadWriterFailuresAndAGoneRoad)
{
    road("ALN_A", 2);
    road("ALN_B", 2);
    {
        SCOPED_TRACE("the first start fails");
        prepareList(u"\\Hard Disk\\Jobs", u"");
        auto* dialog = new RoadD(*manager(), true, u"GSI", nullptr);
        // The failure comes at the first start, so no file may appear in the folder at all.
        dialog->failStart = true;
        place(dialog);
        EXPECT_EQ(dialog->run().getEndState(), ExportStatusRunC::STATE_START_FAILED);
        EXPECT_EQ(finish(dialog->run().getTimer()), std::vector<int>{BOX_FAILED});
        EXPECT_EQ(fieldOf(BOX_FAILED), "Job not readable");
        EXPECT_TRUE(fs::is_empty(host("Hard Disk/Jobs")));
    }
    {
        SCOPED_TRACE("the second road fails to write");
        // ALN_A has no file yet, so the question comes at ALN_B and the waiting key answers it
        // with all. The second start is therefore that of ALN_B, the road whose first element
        // fails.
        std::ofstream(host("Hard Disk/Jobs/ALN_B.GSI")) << "old";
        pushKey(KEY_SOFT2);
        m_quill.reset();
        QuillIC::install(nullptr);
        prepareList(u"\\Hard Disk\\Jobs", u"");
        auto* dialog = new RoadD(*manager(), true, u"GSI", nullptr);
        dialog->failWriteOfRoad = 2;
        place(dialog);
        drainPending();
        EXPECT_EQ(dialog->run().getEndState(), ExportStatusRunC::STATE_WRITE_FAILED);
        EXPECT_EQ(dialog->getRoadsWritten(), 1);
        EXPECT_EQ(read(host("Hard Disk/Jobs/ALN_A.GSI")), bareRoad("ALN_A"));
        // The road before the failure stays complete, and the old file of the failing road is not
        // touched although overwriting was allowed.
        EXPECT_EQ(read(host("Hard Disk/Jobs/ALN_B.GSI")), "old");
        EXPECT_EQ(finish(dialog->run().getTimer()).front(), BOX_FAILED);
        EXPECT_FALSE(fs::exists(host("Hard Disk/data.tmp")));
    }
    {
        SCOPED_TRACE("one road that is gone");
        m_quill.reset();
        QuillIC::install(nullptr);
        fs::remove(host("Hard Disk/Jobs/ALN_A.GSI"));
        prepareList(u"\\Hard Disk\\Jobs", u"ALN_GONE");
        auto& dialog = place(new RoadD(*manager(), false, u"GSI", u"gone"));
        EXPECT_EQ(dialog.run().getEndState(), ExportStatusRunC::STATE_START_FAILED);
        // A road that cannot be found ends the export before the writer is asked to start, in the
        // same end state as a failed start.
        EXPECT_EQ(dialog.started, 0);
        EXPECT_FALSE(fs::exists(host("Hard Disk/Jobs/gone.GSI")));
        finish(dialog.run().getTimer());
    }
}

// ---- the code list -----------------------------------------------------------------

TEST_F(ExportFamilyTest, TheCodeListIsTheIdexWritersFile)
{
    code("TREE", "Tree");
    code("WALL", "Wall");
    code("KERB", "Kerb");
    {
        // The same writer run without the dialog gives the expected file. The loop goes on while a
        // step returns 0 and is limited to 1000 rounds against a writer that does not end.
        IdexFileExportC bare(u"\\Internal Memory\\bare.idx", nullptr, IdexWriterC::KIND_CODE_LIST);
        short r = 0;
        for (int i = 0; i < 1000 && r == 0; ++i)
            r = bare.outputStep();
        EXPECT_EQ(r, IdexWriterC::STEP_DONE);
    }
    GsiPrintfOutputHelperC::CleanUp();
    const std::string expected = read(host("Internal Memory/bare.idx"));
    std::ofstream(host("Hard Disk/Codes.CLS")) << "old";
    prepareList(u"\\Hard Disk", u"Codes");
    std::vector<float> progress;
    auto* dialog = new CodesD(*manager(), u"CLS", u"Codes");
    // Notes the progress before each step, so the values can be checked afterwards: the bar must
    // not move backwards.
    dialog->beforeStep = [&](int) { progress.push_back(dialog->run().getProgress()); };
    place(dialog);
    EXPECT_EQ(dialog->run().getEndState(), 0);
    EXPECT_EQ(dialog->getTotal(), 3);
    EXPECT_EQ(str(dialog->run().getTitle()), "Export Code list");
    const std::string written = read(host("Hard Disk/Codes.CLS"));
    EXPECT_EQ(written, expected);
    for (const char* c : {"TREE", "WALL", "KERB"})
        EXPECT_NE(written.find(c), std::string::npos) << c;
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(dialog->run().getProgress(), 1.0f);
    EXPECT_FALSE(fs::exists(host("Hard Disk/data.tmp")));
    EXPECT_EQ(finish(dialog->run().getTimer(), 1), std::vector<int>{BOX_DONE});
    EXPECT_EQ(fieldOf(BOX_DONE), "Code list");
}

TEST_F(ExportFamilyTest, AnEmptyCodeListShowsNoProgressUntilDone)
{
    prepareList(u"\\Hard Disk", u"Codes");
    std::vector<float> progress;
    auto* dialog = new CodesD(*manager(), u"CLS", u"Codes");
    dialog->beforeStep = [&](int) { progress.push_back(dialog->run().getProgress()); };
    place(dialog);
    // A total of 0 gives no share that could be shown, so the progress stays at 0 for all the
    // steps and becomes 1.0 at the end. The file is written even so.
    EXPECT_EQ(dialog->getTotal(), 0);
    ASSERT_FALSE(progress.empty());
    for (float p : progress)
        EXPECT_FLOAT_EQ(p, 0.0f);
    EXPECT_FLOAT_EQ(dialog->run().getProgress(), 1.0f);
    EXPECT_TRUE(fs::exists(host("Hard Disk/Codes.CLS")));
    finish(dialog->run().getTimer(), 1);
}

TEST_F(ExportFamilyTest, TheStickRemovedDuringTheCodeListLeavesNoPartialFile)
{
    for (int i = 0; i < 30; ++i)
        code(("C" + std::to_string(i)).c_str(), "code");
    std::ofstream(host("Hard Disk/Codes.CLS")) << "old";
    prepareList(u"\\Hard Disk", u"Codes");
    auto* dialog = new CodesD(*manager(), u"CLS", u"Codes");
    dialog->beforeStep = [](int step) {
        // The message arrives before the sixth step, when most of the thirty codes are still to be
        // written. The folder itself stays on the disk, so the test can still look at what was
        // left there.
        if (step == 5)
            postMessage(18);
    };
    place(dialog);
    EXPECT_EQ(dialog->run().getEndState(), ExportStatusRunC::STATE_STICK_MISSING);
    EXPECT_EQ(read(host("Hard Disk/Codes.CLS")), "old");
    EXPECT_FALSE(fs::exists(host("Hard Disk/data.tmp")));
    EXPECT_EQ(finish(dialog->run().getTimer()), std::vector<int>{BOX_USB_REMOVED});
    // Checked a second time because the closing also deals with files and must not touch the old
    // one either.
    EXPECT_EQ(read(host("Hard Disk/Codes.CLS")), "old");
}

// ---- reached from the save-as step ------------------------------------------------

TEST_F(ExportFamilyTest, TheSaveAsStepOpensTheFormatAndCodeListExports)
{
    format("05-Road.FRT", "road format");
    code("TREE", "Tree");
    struct CaseT
    {
        std::int32_t mode;
        std::int16_t kind;
        const char16_t* folder;
        const char16_t* name;
        std::uint16_t number;
        std::string file;
        std::string content;
    } const cases[] = {
        {11, 5, u"\\Hard Disk\\Formats", u"Road", 5, "Hard Disk/Formats/Road.FRT", "road format"},
        {13, 4, u"\\Hard Disk", u"Codes", 0, "Hard Disk/_.CLS", "TREE"},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(devSetStatus(306, c.kind), 0);
        m_quill.reset();
        QuillIC::install(nullptr);
        prepareList(c.folder, c.name, c.number);
        FileListC::instance(FileListC::OWNER_DATA_MANAGER)->setTargetCode(c.mode);
        auto* open = new DlgCmdC();
        open->setOperation(new DamSaveJobDlgC(*manager()), DLG_OP_OPEN);
        run(open);
        ASSERT_TRUE(pressSoftkey(DamSaveJobDlgC::SOFTKEY_EXPORT));
        // Both exports show the same dialog id, so only the type tells them apart; the casts below
        // pick the one whose timer has to be delivered.
        ASSERT_EQ(topId(), ExportStatusRunC::DIALOG_ID);
        const std::string written = read(host(c.file));
        EXPECT_NE(written.find(c.content), std::string::npos) << written;
        if (auto* status = dynamic_cast<DamExpFrtStsDlgC*>(top()))
            finish(status->run().getTimer(), 1);
        else if (auto* codes = dynamic_cast<DamExpCodelStsDlgC*>(top()))
            finish(codes->run().getTimer(), 1);
    }
}

// ---- the serial transfer -------------------------------------------------------------

TEST_F(ExportFamilyTest, TheSerialFormatsNeverOfferXmlOrAscii)
{
    // Two format files are added, so that the choice has entries beyond the built-in formats.
    format("05-Road.FRT");
    format("Csv.FRT");
    prepareList(u"", u"SITE");
    auto* dialog = new DamTransSerDlgC(*manager(), false);
    auto* open = new DlgCmdC();
    open->setOperation(dialog, DLG_OP_OPEN);
    run(open);
    std::vector<std::int16_t> offered;
    // The expected choice is built from the dialog's own list without the indices 2 and 3. The
    // list may hold them, but stepping left and right must pass over them.
    for (const auto& entry : dialog->getFormats())
        if (entry.index != 2 && entry.index != 3)
            offered.push_back(entry.index);
    ASSERT_GE(offered.size(), 3u);
    EXPECT_EQ(offered[0], 0);
    EXPECT_EQ(offered[1], 1);
    EXPECT_EQ(str(dialog->getFormatText()), "GSI");
    // Left from the first: the last one offered; right round again: never 2 or 3.
    dialog->previousFormat();
    EXPECT_EQ(dialog->getFormats()[dialog->getCurrent()].index, offered.back());
    std::vector<std::int16_t> seen;
    // As many steps as there are offered formats lead round once from the last one. Both lists are
    // sorted before the comparison, so it asks whether each was met once and not in which order.
    for (std::size_t i = 0; i < offered.size(); ++i)
    {
        dialog->nextFormat();
        seen.push_back(dialog->getFormats()[dialog->getCurrent()].index);
    }
    std::sort(seen.begin(), seen.end());
    std::vector<std::int16_t> sortedOffered = offered;
    std::sort(sortedOffered.begin(), sortedOffered.end());
    EXPECT_EQ(seen, sortedOffered);
}

TEST_F(ExportFamilyTest, TheSerialFormatLastUsedAndTheGsiOptions)
{
    struct CaseT
    {
        const char* last;
        const char* shown;
        // The values expected after continuing. The test makes the same choices in all rounds,
        // mask 2 and GSI16, but with IDEX both must stay 0 because they belong to GSI.
        short mask;
        short gsi16;
    } const cases[] = {
        {"IDEX", "IDEX", 0, 0},
        {"GSI", "GSI", 2, 1},
        {"", "GSI", 2, 1},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.last);
        setText(1013, c.last);
        ASSERT_EQ(devSetStatus(135, 0), 0);
        ASSERT_EQ(devSetStatus(137, 0), 0);
        m_quill.reset();
        QuillIC::install(nullptr);
        prepareList(u"", u"SITE");
        auto* dialog = new DamTransSerDlgC(*manager(), false);
        auto* open = new DlgCmdC();
        open->setOperation(dialog, DLG_OP_OPEN);
        run(open);
        EXPECT_EQ(str(dialog->getFormatText()), c.shown);
        dialog->maskList().select(2);
        dialog->gsiList().select(1);
        EXPECT_TRUE(pressSoftkey(DamTransSerDlgC::SOFTKEY_CONTINUE));
        EXPECT_EQ(topId(), DamExpSerStsDlgC::DIALOG_ID);
        // The format shown is remembered for the next time, also in the round that began with no
        // format stored.
        EXPECT_EQ(sysText(1013), c.shown);
        EXPECT_EQ(devGetStatusOr(135, -1), c.mask);
        EXPECT_EQ(devGetStatusOr(137, -1), c.gsi16);
        EXPECT_EQ(devGetStatusOr(136, -1), std::string(c.shown) == "IDEX" ? 1 : 0);
        if (auto* status = dynamic_cast<DamExpSerStsDlgC*>(top()))
            finish(status->getTimer(), 1);
    }
}

TEST_F(ExportFamilyTest, OneJobsMeasurementsAreTheFileExportsLinesThenTheEndLine)
{
    measurementJob("A", 40);
    const std::vector<std::string> file = lines(bareMeasurements("A"));
    ASSERT_EQ(devSetStatus(306, 0), 0);
    prepareList(u"", u"A");
    auto& dialog = place(new SerialD(*manager(), false));
    EXPECT_TRUE(dialog.isDone());
    EXPECT_FALSE(dialog.isFailed());
    std::vector<std::string> expected = file;
    // The transfer ends each job with a line of the single character 26, which the file written by
    // the bare exporter does not have.
    expected.push_back("\x1A");
    EXPECT_EQ(m_peer.sent, expected);
    EXPECT_EQ(str(dialog.getTitle()), "measurements");
    EXPECT_EQ(str(dialog.getJobText()), "A");
    EXPECT_FLOAT_EQ(dialog.getProgress(), 1.0f);
    EXPECT_EQ(finish(dialog.getTimer(), 1), std::vector<int>{BOX_DONE});
    EXPECT_EQ(fieldOf(BOX_DONE), "measurements");
    EXPECT_EQ(devGetStatusOr(108, -1), 1);
    // Waiting for an answer to each line is a global mode; it must be off again when the transfer
    // is closed.
    EXPECT_FALSE(isEveryLineAcknowledged());
}

// The chosen interface decides where the lines go: the cable is made the
// current channel; a radio interface that is off sends nothing and the box
// names it (Bluetooth also for the value 0 of a new instrument).
TEST_F(ExportFamilyTest, TheChosenInterfaceTakesTheLinesOrTheBoxSaysItIsOff)
{
    struct CaseT
    {
        const char* what;
        short interface, bluetoothOn, wifiOn;
        int cableTaken;
        const char* failure; // null: done
    };
    // Status 72 chooses the interface: 1 cable, 2 WiFi, 3 Bluetooth and 0 taken as Bluetooth. In
    // two of the rounds with the chosen radio off the other one is on, which must not help.
    const CaseT cases[] = {
        {"cable", 1, 0, 0, 1, nullptr},
        {"Bluetooth on", 3, 1, 0, 0, nullptr},
        {"WiFi on", 2, 0, 1, 0, nullptr},
        {"Bluetooth off", 3, 0, 1, 0, "Bluetooth is off"},
        {"a new instrument's 0 is Bluetooth, off", 0, 0, 0, 0, "Bluetooth is off"},
        {"WiFi off", 2, 1, 0, 0, "WiFi is off"},
    };
    measurementJob("A", 3);
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(devSetStatus(72, c.interface), 0);
        ASSERT_EQ(devSetStatus(74, c.bluetoothOn), 0);
        ASSERT_EQ(devSetStatus(127, c.wifiOn), 0);
        ASSERT_EQ(devSetStatus(306, 0), 0);
        m_peer.sent.clear();
        m_peer.cableTaken = 0;
        prepareList(u"", u"A");
        auto& dialog = place(new SerialD(*manager(), false));
        EXPECT_EQ(m_peer.cableTaken, c.cableTaken);
        if (c.failure == nullptr)
        {
            EXPECT_TRUE(dialog.isDone());
            // Three measurement lines and the end line.
            EXPECT_EQ(m_peer.sent.size(), 4u);
            EXPECT_EQ(finish(dialog.getTimer(), 1), std::vector<int>{BOX_DONE});
            continue;
        }
        EXPECT_TRUE(dialog.isFailed());
        EXPECT_TRUE(m_peer.sent.empty());
        EXPECT_EQ(finish(dialog.getTimer(), 1), std::vector<int>{BOX_FAILED});
        EXPECT_EQ(fieldOf(BOX_FAILED), c.failure);
    }
}

TEST_F(ExportFamilyTest, KindTwoSendsTheMeasurementsThenTheFixedPointsOfTheJob)
{
    measurementJob("A", 5);
    fixedPoints("A", 4);
    // The measurements and the fixed points each come from their own writer, and each part is
    // closed by its own end line, so the peer gets two files one after the other.
    const std::vector<std::string> measured = lines(bareMeasurements("A"));
    const std::vector<std::string> fixed = lines(bareFixedPoints("A"));
    ASSERT_EQ(devSetStatus(306, 2), 0);
    prepareList(u"", u"A");
    auto& dialog = place(new SerialD(*manager(), false));
    EXPECT_TRUE(dialog.isDone());
    std::vector<std::string> expected = measured;
    expected.push_back("\x1A");
    expected.insert(expected.end(), fixed.begin(), fixed.end());
    expected.push_back("\x1A");
    EXPECT_EQ(m_peer.sent, expected);
    finish(dialog.getTimer(), 1);
}

// The serial send of GSI8 fixed points keeps the format's last eight digits
// of an easting of 5,432,109.876 and says so at its end: the box with the
// count and the first point before the done box.
TEST_F(ExportFamilyTest, TheSerialSendsEndTellsOfTheValuesGsi8Cut)
{
    fixedPoints("A", 2);
    FSFixedPointC far;
    far.setJobName("A");
    far.setPointId("FAR");
    // In millimetres this is 5432109876, ten digits, and the last eight are 32109876. Northing and
    // height fit, so exactly one value is counted as cut.
    far.setEasting(5432109.876);
    far.setNorthing(600.0);
    far.setHeight(50.0);
    ASSERT_TRUE(far.store());
    ASSERT_EQ(devSetStatus(306, 1), 0);
    ASSERT_EQ(devSetStatus(137, 0), 0);
    prepareList(u"", u"A");
    auto& dialog = place(new SerialD(*manager(), false));
    EXPECT_TRUE(dialog.isDone());
    ASSERT_EQ(m_peer.sent.size(), 4u);
    // The third line, after F1 and F2; the fourth is the end line.
    EXPECT_EQ(m_peer.sent[2], "11....+00000FAR 81...0+32109876 82...0+00600000 83...0+00050000 ");
    EXPECT_EQ(finish(dialog.getTimer(), 2), (std::vector<int>{6745, BOX_DONE}));
    EXPECT_EQ(fieldOf(6745), "Values cut to fit: 1");
    EXPECT_STREQ(GsiCutTallyC::firstPoint(), "FAR");
}

TEST_F(ExportFamilyTest, AllJobsKeepAtMostTwoJobFilesAttached)
{
    for (const char* name : {"A", "B", "C", "D", "E"})
        measurementJob(name, 3);
    ASSERT_EQ(devSetStatus(306, 0), 0);
    prepareList(u"", u"A");
    auto& dialog = place(new SerialD(*manager(), true));
    EXPECT_TRUE(dialog.isDone());
    // Each job is closed by its own end line, so the five jobs made here and SITE give six.
    EXPECT_EQ(std::count(m_peer.sent.begin(), m_peer.sent.end(), std::string("\x1A")), 6); // and SITE
    EXPECT_LE(dialog.getMostAttached(), 2);
    EXPECT_GE(dialog.getMostAttached(), 1);
    // The limit is lowered to 2 while the transfer runs and has to be back at 10 once it is
    // closed, so both values are checked around finish.
    EXPECT_EQ(FSStorageC::getInstance()->getDatabase().getAttachLimit(), 2);
    finish(dialog.getTimer(), 1);
    EXPECT_EQ(FSStorageC::getInstance()->getDatabase().getAttachLimit(), 10);
}

TEST_F(ExportFamilyTest, LinesThePeerSentBeforeTheTransferAnswerNoneOfItsLines)
{
    // The peer's opening line end (an empty line) and a stray text wait in
    // the queue when the keys start the transfer before the main loop took
    // them: neither may stand for the first line's answer.
    measurementJob("A", 5);
    const std::vector<std::string> file = lines(bareMeasurements("A"));
    ASSERT_EQ(devSetStatus(306, 0), 0);
    // "X" would make the transfer fail if it were taken as an answer, and an empty text is no "?"
    // either. The transfer has to drop what was queued before it sent its first line.
    for (const char* early : {"", "X"})
        EventMgrC::getInstance()->SendEvent(TSCOMStrEventC(early));
    // And a line end still on its way when the transfer began: it comes
    // before the second line's answer.
    m_peer.onLine = [](std::size_t count) {
        if (count == 1)
            EventMgrC::getInstance()->SendEvent(TSCOMStrEventC(""));
    };
    prepareList(u"", u"A");
    auto& dialog = place(new SerialD(*manager(), false));
    EXPECT_TRUE(dialog.isDone());
    EXPECT_FALSE(dialog.isFailed());
    std::vector<std::string> expected = file;
    expected.push_back("\x1A");
    EXPECT_EQ(m_peer.sent, expected);
    EXPECT_EQ(finish(dialog.getTimer(), 1), std::vector<int>{BOX_DONE});
}

TEST_F(ExportFamilyTest, APeerAnsweringAnythingButTheQuestionMarkFailsTheTransfer)
{
    measurementJob("A", 10);
    m_peer.answer = "X";
    prepareList(u"", u"A");
    auto& dialog = place(new SerialD(*manager(), false));
    EXPECT_TRUE(dialog.isFailed());
    ASSERT_GE(m_peer.sent.size(), 2u);
    // The first line, refused, then reply code 1 once.
    EXPECT_EQ(m_peer.sent.back(), std::string(getReplyText(1)));
    EXPECT_EQ(std::count(m_peer.sent.begin(), m_peer.sent.end(), std::string(getReplyText(1))), 1);
    EXPECT_EQ(finish(dialog.getTimer()), std::vector<int>{BOX_FAILED});
    EXPECT_EQ(fieldOf(BOX_FAILED), "Write error");
}

TEST_F(ExportFamilyTest, CancellingTheSerialTransferSendsReplyOne)
{
    struct CaseT
    {
        const char* what;
        bool inLoop;
        // Acts either before the dialog is placed, by setting a hook that sends the key during the
        // loop, or after it, directly on the dialog. inLoop says which.
        std::function<void(SerialD&)> cancel;
    };
    // Escape and the softkey reach the dialog once the loop has given the
    // event loop back, before the timer ends it.
    const CaseT cases[] = {
        {"key 31 in the loop", true, [](SerialD& d) { d.shown = [] { postKey(14); }; }},
        {"escape", false, [this](SerialD&) { deliverKey(KEY_ESC); }},
        {"softkey 14735", false, [this](SerialD&) { EXPECT_TRUE(pressSoftkey(DamExpSerStsDlgC::SOFTKEY_CANCEL)); }},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The job of the round before is deleted, so that each round sends 200 measurements and
        // not a growing number.
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_MEASUREMENT);
        measurementJob("A", 200);
        m_peer.sent.clear();
        m_quill.reset();
        QuillIC::install(nullptr);
        prepareList(u"", u"A");
        auto* dialog = new SerialD(*manager(), false);
        if (c.inLoop)
            c.cancel(*dialog);
        place(dialog);
        if (c.inLoop)
            EXPECT_LT(m_peer.sent.size(), 200u);
        else
            c.cancel(*dialog);
        EXPECT_TRUE(dialog->isAborted());
        EXPECT_EQ(finish(dialog->getTimer()), std::vector<int>{BOX_FAILED});
        EXPECT_EQ(fieldOf(BOX_FAILED), "Cancelled");
        ASSERT_FALSE(m_peer.sent.empty());
        // The reply is the last thing the peer hears, also when all the lines had gone out before
        // the cancel.
        EXPECT_EQ(m_peer.sent.back(), std::string(getReplyText(1)));
    }
}

// ---- frames ----------------------------------------------------------------------------

TEST_F(ExportFamilyTest, FramesOfTheFamilyAndTheSerialDialogs)
{
    for (const char* name : {"A.FRT", "B.FRT"})
        format(name, name);
    ASSERT_EQ(devSetStatus(306, 5), 0);
    prepareList(u"\\Hard Disk\\Formats", u"");
    {
        auto* dialog = new DamExpFrtStsDlgC(*manager(), true, nullptr, nullptr);
        // The dialog is shown again for each step of its loop. The flag takes the picture of the
        // first one, and it lives until the end of the block, longer than the hook needs it.
        bool once = false;
        dialog->run().onShown = [&] {
            if (!once)
                expectGoldenFrame("w104_14590_formats");
            once = true;
        };
        place(dialog);
        finish(dialog->run().getTimer(), 1);
    }
    road("ALN_MAIN", 6);
    ASSERT_EQ(devSetStatus(306, 3), 0);
    m_quill.reset();
    QuillIC::install(nullptr);
    prepareList(u"\\Hard Disk\\Jobs", u"ALN_MAIN");
    {
        auto* dialog = new RoadD(*manager(), false, u"GSI", u"ALN_MAIN");
        bool once = false;
        dialog->run().onShown = [&] {
            if (!once)
                expectGoldenFrame("w104_14590_road");
            once = true;
        };
        place(dialog);
        finish(dialog->run().getTimer(), 1);
    }
    for (int i = 0; i < 10; ++i)
        code(("C" + std::to_string(i)).c_str(), "code");
    m_quill.reset();
    QuillIC::install(nullptr);
    prepareList(u"\\Hard Disk", u"Codes");
    {
        auto* dialog = new CodesD(*manager(), u"CLS", u"Codes");
        dialog->beforeStep = [&](int step) {
            // A fixed step gives the same progress on each run, so the bar in the picture can be
            // compared.
            if (step == 16)
                expectGoldenFrame("w104_14590_codes");
        };
        place(dialog);
        finish(dialog->run().getTimer(), 1);
    }
    measurementJob("A", 30);
    ASSERT_EQ(devSetStatus(306, 0), 0);
    m_quill.reset();
    QuillIC::install(nullptr);
    prepareList(u"", u"A");
    {
        auto* dialog = new DamTransSerDlgC(*manager(), false);
        auto* open = new DlgCmdC();
        open->setOperation(dialog, DLG_OP_OPEN);
        run(open);
        expectGoldenFrame("w104_14720");
    }
    m_quill.reset();
    QuillIC::install(nullptr);
    prepareList(u"", u"A");
    {
        auto* dialog = new SerialD(*manager(), false);
        dialog->shown = [&] {
            // The tenth showing lies in the middle of the thirty measurements, so the picture has
            // a bar that is partly filled.
            if (dialog->shownCount == 10)
                expectGoldenFrame("w104_14730");
        };
        place(dialog);
        finish(dialog->getTimer(), 1);
    }
}
} // namespace
} // namespace dam
