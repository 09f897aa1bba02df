// The current job, the corrections records, the point ids and the serial
// send of records on real job files under a fresh instrument root, with the
// real pools, event source and boxes (ESC in the pending queue answers them).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MsgBoxFixture.h"
#include "SerialRecordDoubles.h"
#include "app/framework/FixStringT.h"
#include "app/services/CurrentJob.h"
#include "app/services/DeviceValueReads.h"
#include "app/services/ExchangeFormatsIC.h"
#include "app/services/PointIds.h"
#include "app/services/SerialRecords.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/SystemUtility/GsiCodecIC.h"
#include "devices/channels/ComChannelHolderIC.h"
#include "devices/interface/TSCOMStrEventC.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace msgbox;

using serialdoubles::ChannelD;
using serialdoubles::FormatsD;
using serialdoubles::PrinterD;

// Puts the real file-system manager, storage and temporary pool under the message box fixture,
// while the exchange formats, the GSI codec and the serial channel are doubles whose output the
// tests read back.
class JobServicesTest : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, because the root folder used in the next step belongs to it.
        MsgBoxFixture::SetUp();
        std::filesystem::create_directories(m_root.host("Internal Memory/DB"));
        FSMgrIC::install(FSMgrC::getInstance());
        TPLMgrC::getInstance();
        ExchangeFormatsIC::install(&m_formats);
        // The instances in place are read before the doubles replace them; read afterwards, they
        // would be the doubles and TearDown could not restore the real ones.
        m_realGsi = GsiCodecIC::instance();
        m_realChannels = ComChannelHolderIC::instance();
        GsiCodecIC::install(&m_printer);
        ComChannelHolderIC::install(&m_channel);
        // The starting point of each test: no current job, records to the job file (76), no
        // confirmation (75), the double point check on (310) and the individual mode off (185).
        // Tests change these values, so they are set afresh each time.
        setText(913, "");
        ASSERT_EQ(devSetStatus(76, 0), 0);
        ASSERT_EQ(devSetStatus(75, 0), 0);
        ASSERT_EQ(devSetStatus(310, 1), 0);
        ASSERT_EQ(devSetStatus(185, 0), 0);
    }
    void TearDown() override
    {
        ComChannelHolderIC::install(m_realChannels);
        GsiCodecIC::install(m_realGsi);
        ExchangeFormatsIC::install(nullptr);
        // The storage goes while the real file-system manager is still installed; the manager of
        // the base fixture returns only after that, before the base tears down.
        FSStorageC::destroyInstance();
        FSMgrIC::install(&m_files);
        MsgBoxFixture::TearDown();
    }
    // Runs the call and returns the numbers of the boxes it showed, in order. The ESC keys are
    // queued beforehand because the call does not return while a box waits for an answer; a call
    // showing more boxes than escapes would find no key left. Draining afterwards keeps unused
    // keys away from the next call. Only entries added to shown since before are returned, so
    // earlier boxes do not count.
    template <class F>
    std::vector<int> boxesOf(F call, int escapes = 3)
    {
        for (int i = 0; i < escapes; ++i)
            pushKey(KEY_ESC);
        const std::size_t before = m_factory.shown.size();
        call();
        drainPending();
        return std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
    }
    static void setText(unsigned short id, const char* text) { ASSERT_EQ(devSetSysAscii(id, text), 0) << id; }
    // The result of the read is ignored: the buffer starts zeroed, so a read that writes nothing
    // gives an empty string.
    static std::string text(unsigned short id)
    {
        char buffer[DEV_SYS_TEXT_SIZE] = {};
        devGetSysAscii(id, buffer);
        return buffer;
    }
    static short status(unsigned short id)
    {
        // A preset that no test expects, so a read that writes nothing cannot pass for a real 0 or
        // 1.
        short value = -99;
        devGetStatus(id, value);
        return value;
    }
    static void makeJob(const char* name)
    {
        FSJobC job;
        job.setName(name);
        ASSERT_TRUE(job.store()) << name;
    }
    // Sub id 0 without the flag is an ordinary measurement, whose point id counts as used; the
    // tests pass other sub ids or the flag to get records that the searches skip.
    static void measurement(const char* job, const char* id, std::uint8_t subId = 0, bool flagged = false)
    {
        FSMeasurementC m;
        m.setJobName(job);
        m.setPointId(id);
        m.setAppId(107);
        m.setAppSubId(subId);
        ASSERT_TRUE(m.store());
        if (flagged)
            m.setFlag(true);
    }
    // Job records and job files of one name: a job created twice would leave two.
    int countJobs(const char* name) const
    {
        int records = 0;
        FSJobIteratorC jobs;
        if (jobs.start(false))
        {
            // Without this, next() would start again at the first job and the loop would not end.
            jobs.setWrapAround(false);
            do
                records += jobs.getJobName() != nullptr && std::strcmp(jobs.getJobName(), name) == 0 ? 1 : 0;
            while (jobs.next());
        }
        int files = 0;
        // Counts the job files whatever job they belong to, so the figure speaks for one name only
        // while no other job exists.
        for (const auto& entry : std::filesystem::directory_iterator(m_root.host("Internal Memory/DB")))
            files += entry.path().filename().string().rfind("job-", 0) == 0 ? 1 : 0;
        // Both counts in one number: one record and one file give 101, a job created twice would
        // give 202.
        return records * 100 + files;
    }
    static int countCorrections(const char* job)
    {
        FSUserIteratorC it;
        it.setJobName(job);
        it.addItemType(FS_ITEM_CORRECTIONS);
        it.start(false);
        return it.getCount();
    }
    // Every file under the instrument root, relative to it.
    std::vector<std::string> files() const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root.root()))
            if (entry.is_regular_file())
                out.push_back(std::filesystem::relative(entry.path(), m_root.root()).string());
        return out;
    }

    FormatsD m_formats;
    PrinterD m_printer;
    ChannelD m_channel;
    GsiCodecIC* m_realGsi = nullptr;
    ComChannelHolderIC* m_realChannels = nullptr;
};
} // namespace

// Covers the ways a call can go: an empty name, the same name again, a deleted job and the serial
// output. The repeated call matters most, since it must find the job DEFAULT it made before and
// not store a second one.
TEST_F(JobServicesTest, TheCurrentJobIsOpenedOrCreated)
{
    // An empty name: the default job, created once.
    bool opened = false;
    EXPECT_EQ(boxesOf([&] { opened = ensureJobOpen(107); }), std::vector<int>{});
    EXPECT_TRUE(opened);
    EXPECT_EQ(text(913), "DEFAULT");
    EXPECT_TRUE(isJobLoadable("DEFAULT"));
    EXPECT_EQ(boxesOf([&] { opened = ensureJobOpen(107); }), std::vector<int>{});
    EXPECT_TRUE(opened);
    EXPECT_EQ(text(913), "DEFAULT");
    EXPECT_EQ(countJobs("DEFAULT"), 101) << "one record, one file";

    // A job that was deleted comes back empty under its name.
    setText(913, "SITE");
    makeJob("SITE");
    measurement("SITE", "7");
    ASSERT_TRUE(deleteMeasJob("SITE"));
    EXPECT_TRUE(ensureJobOpen(107));
    EXPECT_TRUE(isJobLoadable("SITE"));
    char last[POINT_ID_BUFFER_SIZE] = {};
    // The measurement "7" went with the deleted job, so finding no point id shows that the job was
    // made anew and not brought back with its records.
    EXPECT_FALSE(findLastRecordedPointId("SITE", last));

    // Records to the serial interface: success, no job.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    setText(913, "SERIAL");
    EXPECT_TRUE(ensureJobOpen(107));
    EXPECT_FALSE(isJobLoadable("SERIAL"));
}

// The job name is free text, so separators and dot segments in it must not act as parts of a path.
// The job still has to be loadable under exactly that name.
TEST_F(JobServicesTest, AJobNameFromTheTextNeverLeavesTheDatabaseFolder)
{
    for (const char* name : {"..\\x", "a/b", "../../up", "..", "/abs"})
    {
        setText(913, name);
        bool opened = false;
        EXPECT_TRUE(boxesOf([&] { opened = ensureJobOpen(107); }).empty()) << name;
        // The job exists under its name, its file inside the database folder.
        EXPECT_TRUE(opened) << name;
        EXPECT_TRUE(isJobLoadable(name)) << name;
        // Files of the names tried before are still there, so each pass checks them again. Outside
        // the database folder, only files in the three folders known here may exist.
        for (const std::string& file : files())
        {
            const bool inDatabase = file.rfind("Internal Memory/DB/", 0) == 0;
            const bool known = file.rfind("Windows/", 0) == 0 || file.rfind("Application Data/", 0) == 0 ||
                               file.rfind("Internal Memory/System/", 0) == 0;
            EXPECT_TRUE(inDatabase || known) << name << ": " << file;
        }
    }
}

// Walks down the cases: a loadable current job stays, a deleted one gives way to another job in
// the list, and with no job left text 913 is emptied.
TEST_F(JobServicesTest, AValidCurrentJobIsSelected)
{
    makeJob("FIRST");
    makeJob("SECOND");
    setText(913, "SECOND");
    selectValidCurrentJob();
    EXPECT_EQ(text(913), "SECOND");

    ASSERT_TRUE(deleteMeasJob("SECOND"));
    selectValidCurrentJob();
    EXPECT_EQ(text(913), "FIRST");

    ASSERT_TRUE(deleteMeasJob("FIRST"));
    selectValidCurrentJob();
    EXPECT_EQ(text(913), "");

    // A listed job that cannot be loaded (its file damaged after start-up)
    // is passed over, and the walk ends instead of wrapping round for ever.
    makeJob("DAMAGED");
    // GONE names no job, so the selection has to walk the list, where DAMAGED is the only job
    // left.
    setText(913, "GONE");
    for (const auto& entry : std::filesystem::directory_iterator(m_root.host("Internal Memory/DB")))
        if (entry.path().filename().string().rfind("job-", 0) == 0)
            std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << "not a database";
    selectValidCurrentJob();
    EXPECT_EQ(text(913), "");
    deleteMeasJob("DAMAGED");

    // A quarter of the 2 MiB job memory used by job files: 75 % free.
    ASSERT_EQ(devSetStatus(184, 0), 0);
    std::uintmax_t used = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_root.host("Internal Memory/DB")))
        if (entry.path().filename().string().rfind("job-", 0) == 0)
            used += entry.file_size();
    // The sizes are unsigned: if the job files already took more than a quarter, the subtraction
    // below would wrap round to a huge size.
    ASSERT_LT(used, 2097152u / 4);
    const std::string pad = m_root.host("Internal Memory/DB/job-pad-00.db");
    // The file needs the prefix job- to be counted as a job file, and it has to exist before
    // resize_file can change its size.
    std::ofstream(pad, std::ios::binary).put('\0');
    // A quarter of 2097152 is 524288 bytes; the pad takes what the other job files leave of that,
    // so 1572864 bytes, 75 %, stay free.
    std::filesystem::resize_file(pad, 2097152u / 4 - used);
    EXPECT_NEAR(getJobMemoryUsePercent(), 75.0, 1e-3);
}

TEST_F(JobServicesTest, CorrectionsAreRecordedWhenTheyChanged)
{
    ASSERT_TRUE(ensureJobOpen(107));
    ASSERT_EQ(devSetSysValue(531, 1013.0, false), 0);
    FSRecordRefT first;
    ASSERT_TRUE(recordCorrectionsIfNeeded(107, 0, &first));
    EXPECT_EQ(countCorrections("DEFAULT"), 1);
    FSCorrectionsC stored;
    ASSERT_TRUE(stored.load(first));
    // The humidity conversion has no value to give: the record says so.
    EXPECT_EQ(stored.getRelativeHumidity(), INVALID_DOUBLE);
    EXPECT_NEAR(stored.getPressure(), 1013.0, 1e-9);

    struct StepT
    {
        double pressure;
        int records;
    };
    // The record holds 1013.0. A pressure 0.004 above or below it adds no record, although the
    // second step lies 0.008 from the one before. At 1013.006 the difference of 0.006 adds one,
    // and the same value again adds none.
    const StepT steps[] = {{1013.004, 1}, {1012.996, 1}, {1013.006, 2}, {1013.006, 2}};
    for (const StepT& s : steps)
    {
        ASSERT_EQ(devSetSysValue(531, s.pressure, false), 0);
        FSRecordRefT ref;
        EXPECT_TRUE(recordCorrectionsIfNeeded(107, 0, &ref));
        // The caller gets a valid reference even when no record is added, as in the first two
        // steps.
        EXPECT_TRUE(ref.isValid());
        EXPECT_EQ(countCorrections("DEFAULT"), s.records) << s.pressure;
    }

    // To the serial interface: the send's result, not always success.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    EXPECT_TRUE(recordCorrections(107, 0, false, nullptr));
    EXPECT_EQ(m_formats.wordLists.back(), 18);
    // The double now fails to build the line, and that failure has to reach the caller as false.
    m_formats.failing = 26;
    EXPECT_FALSE(recordCorrections(107, 0, false, nullptr));
    // Still the two records from the steps above: neither serial call stored anything in the job,
    // whether it succeeded or failed.
    EXPECT_EQ(countCorrections("DEFAULT"), 2);
}

// The stages build on each other: status 75 stays 1 from the second one on, so the later sends all
// run with confirmation asked. Status 188 is 0 at the start and has to be 0 again after a good
// send, after a timeout and after a failed build.
TEST_F(JobServicesTest, RecordsAreSentWithTheirWordListAndConfirmed)
{
    ASSERT_EQ(devSetStatus(188, 0), 0);
    // No confirmation asked: the line on the serial line, 0 at once; nothing
    // in data.tmp, which belongs to the exports.
    EXPECT_EQ(sendFormatRecordRs232("#MeasRec#", 10, "w"), 0);
    EXPECT_EQ(m_channel.sent, (std::vector<std::string>{"GSI record of word list 10\r\n"}));
    EXPECT_TRUE(m_printer.printed.empty());
    EXPECT_EQ(status(188), 0);

    // Confirmation asked and answered.
    ASSERT_EQ(devSetStatus(75, 1), 0);
    m_channel.answer = true;
    m_channel.sent.clear();
    EXPECT_EQ(sendFormatRecordRs232("#CodeRec#", 12, "w"), 0);
    // With confirmation asked, the third argument goes out after the record as a transmission of
    // its own; in the first send, without confirmation, it was not sent.
    EXPECT_EQ(m_channel.sent, (std::vector<std::string>{"GSI record of word list 12\r\n", "w"}));

    // Corrections have no GSI line: nothing sent, no reply, no wait.
    m_channel.sent.clear();
    EXPECT_EQ(sendFormatRecordRs232("#CORRECTIONS#", 18, "w"), 0);
    EXPECT_TRUE(m_channel.sent.empty());

    // No answer: after 3,000 ms its box, 20, the sending status back.
    m_channel.answer = false;
    const std::uint64_t start = m_clock.nowMs();
    short result = -1;
    std::vector<int> boxes;
    {
        // The pump works on the same clock that the waiting time is measured with, and the block
        // ends it before the results are checked.
        entry::ClockPumpC pump(m_clock, 100, [] { return false; });
        boxes = boxesOf([&] { result = sendFormatRecordRs232("#MeasRec#", 10, "w"); });
    }
    EXPECT_EQ(result, 20);
    EXPECT_EQ(boxes, (std::vector<int>{6270}));
    EXPECT_GE(m_clock.nowMs() - start, 3000u);
    EXPECT_EQ(status(188), 0);

    // A record that cannot be built ends the send with the build's result.
    m_formats.failing = 7;
    // The codec's or channel's state plays no part here: the 7 of the failed build comes back
    // unchanged, and no confirmation result such as 20 replaces it.
    EXPECT_EQ(sendFormatRecordRs232("#MeasRec#", 10, "w"), 7);
    EXPECT_EQ(status(188), 0);
}

TEST_F(JobServicesTest, WithoutTheExchangeFormatsTheSendFailsWithOneBox)
{
    ExchangeFormatsIC::install(nullptr);
    std::vector<int> boxes;
    // Two sends, with the boxes of both collected: each fails, but the box 6755 appears only once
    // in all.
    for (int i = 0; i < 2; ++i)
    {
        short result = 0;
        const std::vector<int> shown = boxesOf([&] { result = sendFormatRecordRs232("#MeasRec#", 10, "w"); });
        boxes.insert(boxes.end(), shown.begin(), shown.end());
        EXPECT_NE(result, 0);
    }
    EXPECT_EQ(boxes, (std::vector<int>{6755}));
    EXPECT_TRUE(m_printer.printed.empty());
}

TEST_F(JobServicesTest, TheSerialInformationOncePerStart)
{
    int shownOnce = 0;
    // The sum counts how many of the two calls showed the box. Their order of evaluation is left
    // open by the language, which does no harm because only the sum is checked.
    std::vector<int> boxes = boxesOf([&] { shownOnce = showRs232InfoOnce(true) + showRs232InfoOnce(true); });
    EXPECT_EQ(shownOnce, 1);
    EXPECT_EQ(boxes, (std::vector<int>{6250}));
    // With false the limit does not hold, even after the box has been shown: both calls show it.
    boxes = boxesOf([&] { shownOnce = showRs232InfoOnce(false) + showRs232InfoOnce(false); });
    EXPECT_EQ(shownOnce, 2);
    EXPECT_EQ(boxes, (std::vector<int>{6250, 6250}));
}

TEST_F(JobServicesTest, PointIdsIncrementAndNormalise)
{
    struct IncT
    {
        const char* id;
        const char* next;
    };
    // Only the digits at the end are counted up, and their leading zeros keep the width: "0099"
    // gives "0100". A carry may lengthen the id, as "A99" gives "A100". Without digits at the end
    // a 1 is appended, so "1A" gives "1A1" and the empty id "1".
    const IncT incs[] = {{"", "1"},       {"9", "10"},     {"A9", "A10"},   {"1A", "1A1"}, {"0099", "0100"},
                         {"129", "130"},  {"A199", "A200"}, {"A99", "A100"}, {"AZ", "AZ1"}, {"K-", "K-1"},
                         {"A7", "A8"},    {"99", "100"}};
    for (const IncT& c : incs)
    {
        char id[POINT_ID_BUFFER_SIZE] = {};
        std::strcpy(id, c.id);
        EXPECT_TRUE(incrementPointId(id, true)) << c.id;
        EXPECT_STREQ(id, c.next) << c.id;
    }
    // Sixteen nines would need a seventeenth character: refused, one box.
    char nines[POINT_ID_BUFFER_SIZE] = "9999999999999999";
    bool incremented = true;
    EXPECT_EQ(boxesOf([&] { incremented = incrementPointId(nines, true); }), (std::vector<int>{6020}));
    EXPECT_FALSE(incremented);
    EXPECT_STREQ(nines, "9999999999999999");
    // The same refusal without the box, because the second argument is false.
    EXPECT_TRUE(boxesOf([&] { incrementPointId(nines, false); }).empty());
    FixStringT wide;
    wide.assignNarrow("B19");
    EXPECT_TRUE(incrementPointIdString(wide, false));
    EXPECT_EQ(narrow(wide), "B20");

    struct NormT
    {
        const char* text;
        const char* normal;
    };
    // Leading zeros go, but one digit stays of "000". A minus is kept and a plus dropped. In
    // "A007" the zeros do not lead, so the text stays as it is.
    const NormT norms[] = {{"007", "7"}, {"-007", "-7"}, {"+05", "5"}, {"000", "0"}, {"0A", "A"}, {"A007", "A007"}};
    for (const NormT& c : norms)
    {
        setText(11, c.text);
        normalizePointIdText(11, true);
        EXPECT_EQ(text(11), c.normal) << c.text;
    }
    // In the individual mode the running text is normalised too, the mode kept.
    ASSERT_EQ(devSetStatus(185, 1), 0);
    setText(11, "0012");
    normalizePointIdText(11, true);
    EXPECT_EQ(text(11), "12");
    EXPECT_EQ(status(185), 1);

    FixStringT usable;
    // An empty id is not usable either; this call passes false and so asks for no box.
    EXPECT_FALSE(checkPointIdUsable(usable, false));
    usable.assignNarrow("A*");
    EXPECT_EQ(boxesOf([&] { EXPECT_FALSE(checkPointIdUsable(usable, true)); }), (std::vector<int>{6060}));
    usable.assignNarrow("A1");
    EXPECT_TRUE(checkPointIdUsable(usable, true));
}

// The job uses 5 and 6, so a check of either moves on to 7, the first free id. An id that is free
// comes back unchanged.
TEST_F(JobServicesTest, TheDoublePointCheckSkipsTheIdsTheJobUses)
{
    setText(913, "SITE");
    makeJob("SITE");
    measurement("SITE", "5");
    measurement("SITE", "6");
    measurement("SITE", "8", 0, true);
    FSFixedPointC fixed;
    fixed.setJobName("SITE");
    fixed.setPointId("9");
    ASSERT_TRUE(fixed.store());

    struct CaseT
    {
        const char* id;
        const char* checked;
    };
    // Flagged measurements and fixed points leave their ids free.
    const CaseT cases[] = {{"5", "7"}, {"6", "7"}, {"8", "8"}, {"9", "9"}, {"4", "4"}};
    for (const CaseT& c : cases)
    {
        char id[POINT_ID_BUFFER_SIZE] = {};
        std::strcpy(id, c.id);
        // One box tells the user of a changed id; an id that stays as it was shows none.
        EXPECT_EQ(boxesOf([&] { checkDoublePoint(id, 0, true, true); }).size(),
                  std::strcmp(c.id, c.checked) != 0 ? 1u : 0u)
            << c.id;
        EXPECT_STREQ(id, c.checked) << c.id;
        EXPECT_EQ(text(11), c.checked);
    }
    // The silent check shows nothing.
    char id[POINT_ID_BUFFER_SIZE] = "5";
    EXPECT_TRUE(boxesOf([&] { checkDoublePoint(id, 1, true, false); }).empty());
    EXPECT_STREQ(id, "7");
    // With 1 as second argument the result goes to text 910; the calls with 0 above wrote text 11.
    EXPECT_EQ(text(910), "7");

    // The next free id starts from text 11.
    setText(11, "5");
    char next[POINT_ID_BUFFER_SIZE] = {};
    findNextFreePointId(next, 0, true);
    EXPECT_STREQ(next, "7");
    FixStringT proposal;
    setNextFreePointId(proposal, 1, true);
    EXPECT_EQ(narrow(proposal), "0");

    // Status 310 = 0: no check, the text written as it is.
    ASSERT_EQ(devSetStatus(310, 0), 0);
    std::strcpy(id, "5");
    // The job does use 5, so only the switched-off check explains that the id stays.
    checkDoublePoint(id, 0, true, true);
    EXPECT_STREQ(id, "5");
    EXPECT_EQ(text(11), "5");
    setText(11, "6");
    findNextFreePointId(next, 0, true);
    EXPECT_STREQ(next, "6");
}

// The search gives up after a thousand used ids. Starting at 1 it meets 1 to 1000, all used, and
// fails: the id goes back to "1" and two boxes appear.
TEST_F(JobServicesTest, AThousandUsedIdsFailTheInteractiveCheck)
{
    setText(913, "FULL");
    makeJob("FULL");
    // One transaction around the thousand stores spares a commit for each record.
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 1; i <= 1000; ++i)
        measurement("FULL", std::to_string(i).c_str());
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);

    char id[POINT_ID_BUFFER_SIZE] = "1";
    EXPECT_EQ(boxesOf([&] { checkDoublePoint(id, 0, true, true); }), (std::vector<int>{6580, 6590}));
    EXPECT_STREQ(id, "1");
    EXPECT_EQ(text(11), "1");
    // 1001 is free one step further.
    std::strcpy(id, "2");
    // Starting at 2, only the 999 ids from 2 to 1000 are used, so 1001 is the thousandth candidate
    // and is still reached.
    boxesOf([&] { checkDoublePoint(id, 0, false, false); });
    EXPECT_STREQ(id, "1001");
}

// Only ordinary measurements count for the last id: ST1 and BS carry the sub ids 5 and 6, and K40
// is flagged, so K12 remains although it was stored first.
TEST_F(JobServicesTest, ThePointIdIsRestoredFromTheJob)
{
    setText(913, "SITE");
    makeJob("SITE");
    measurement("SITE", "K12");
    measurement("SITE", "ST1", 5);
    measurement("SITE", "BS", 6);
    measurement("SITE", "K40", 0, true);
    char last[POINT_ID_BUFFER_SIZE] = {};
    ASSERT_TRUE(findLastRecordedPointId("SITE", last));
    EXPECT_STREQ(last, "K12");
    restorePointIdFromJob();
    EXPECT_EQ(text(11), "K13");

    measurement("SITE", "K13");
    restorePointIdFromJob();
    EXPECT_EQ(text(11), "K14");
    // K14 is stored after K15, so the last recorded id is K14. Its successor K15 is already used,
    // which makes K16 the proposal.
    measurement("SITE", "K15");
    measurement("SITE", "K14");
    restorePointIdFromJob();
    EXPECT_EQ(text(11), "K16");

    makeJob("EMPTY");
    setText(913, "EMPTY");
    restorePointIdFromJob();
    // Without a recorded id the numbering starts at 1, replacing the K16 still in text 11.
    EXPECT_EQ(text(11), "1");

    // The individual mode takes text 910.
    ASSERT_EQ(devSetStatus(185, 1), 0);
    setText(913, "SITE");
    restorePointIdFromJob();
    EXPECT_EQ(text(910), "K16");

    // No current job: nothing changes.
    setText(913, "");
    setText(910, "Q");
    restorePointIdFromJob();
    EXPECT_EQ(text(910), "Q");
}
