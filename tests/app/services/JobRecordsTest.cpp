// Questions about the records of real job files, the temporary coordinates
// and the clean-ups after an abnormal shutdown, under a fresh instrument
// root with the real file-system manager and job storage.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/services/ExchangeFormatsIC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/ShutdownCleanup.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSR3dAlignmentC.h"
#include "app/storage/FSR3dItemC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/TPLMgrIC.h"
#include "devices/interface/DunvDoubles.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "support/TempRootC.h"

namespace
{
// The temporary pool as a map: entries that were never written answer 5.
class TempPoolD : public TPLMgrIC
{
public:
    // On 5 the outputs stay untouched, so a caller has to look at the return value before it uses
    // them.
    short getData(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                  char& precision) override
    {
        auto it = m_entries.find(id);
        if (it == m_entries.end())
            return 5;
        text = nullptr;
        // There is no unit conversion here: the display and the system value are the same number
        // that was stored.
        display = system = it->second.value;
        kind = it->second.kind;
        precision = it->second.precision;
        return 0;
    }
    short setData(unsigned short id, const char*, double value, SPL_UNIT kind, char precision, bool) override
    {
        // The refusal comes before the map is touched, so entries written earlier keep their
        // values.
        if (m_failing)
            return 1;
        m_entries[id] = EntryT{value, kind, precision};
        return 0;
    }
    short clean() override
    {
        m_entries.clear();
        return 0;
    }
    struct EntryT
    {
        double value;
        SPL_UNIT kind;
        char precision;
    };
    std::map<unsigned short, EntryT> m_entries;
    bool m_failing = false;
};

// Notes each requested code list length and the last flag; the other overrides only satisfy the
// interface.
class ExchangeFormatsD : public ExchangeFormatsIC
{
public:
    bool truncateCodeList(std::int32_t count, bool flag) override
    {
        m_calls.push_back(count);
        m_flag = flag;
        return true;
    }
    short buildPrintFormatTemplate(char*, std::size_t, std::int32_t, std::int32_t) override { return 1; }
    bool setActiveCodeListNo(std::int32_t) override { return false; }
    void frameOutputLine(char*) override {}
    std::vector<std::int32_t> m_calls;
    // Starts as true so that a later false can only have come from a call to truncateCodeList.
    bool m_flag = true;
};

// The installed doubles are members of the fixture, so TearDown has to uninstall them before the
// object goes away. Job files live under m_root, and what is written to the debug output is
// collected in m_trace.
class JobRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        FSMgrC::getInstance();
        StatusPoolIC::install(&m_status);
        SPLMgrIC::install(&m_values);
        TPLMgrIC::install(&m_temp);
        // The database folder has to exist before the first job is stored.
        ASSERT_EQ(plat::createDirectoryTree(u"\\Internal Memory\\DB"), plat::Rc::Ok);
        plat::setDebugSink([this](const std::string& line) { m_trace.push_back(line); });
    }
    void TearDown() override
    {
        // The sink captures this, so it goes first: nothing the later steps trace can reach
        // m_trace any more.
        plat::setDebugSink({});
        ExchangeFormatsIC::install(nullptr);
        // Members are destroyed only after TearDown, so the storage singleton goes while its root
        // folder still exists.
        FSStorageC::destroyInstance();
        TPLMgrIC::install(nullptr);
        SPLMgrIC::install(nullptr);
        StatusPoolIC::install(nullptr);
    }

    // Every job gets the same creation time, so that time cannot tell two jobs apart. A failed
    // assertion leaves only this helper, not the calling test.
    static void makeJob(const char* name)
    {
        FSJobC job;
        job.setName(name);
        job.setCreationTime(TimeStampT::fromDate(2026, 12, 1, 8, 0, 0));
        ASSERT_TRUE(job.store()) << name;
    }
    // Uses EXPECT because ASSERT needs a function returning void; the reference is read after the
    // store.
    static FSRecordRefT station(const char* job, const char* id)
    {
        FSStationC s;
        s.setJobName(job);
        s.setPointId(id);
        EXPECT_TRUE(s.store());
        return s.getRecordRef();
    }
    // All measurements share the point id and the application id, so only the sub id and the flag
    // tell them apart. The flag is set on the record already stored.
    static FSRecordRefT measurement(const char* job, std::uint8_t subId, bool flagged = false)
    {
        FSMeasurementC m;
        m.setJobName(job);
        m.setPointId("P");
        m.setAppId(107);
        m.setAppSubId(subId);
        EXPECT_TRUE(m.store());
        if (flagged)
            m.setFlag(true);
        return m.getRecordRef();
    }
    bool traced(const std::string& part) const
    {
        for (const std::string& line : m_trace)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // The order of declaration matters: the root is destroyed last, and the log is built before
    // the two doubles that are constructed with it.
    TempRootC m_root;
    doubles::CallLogC m_log;
    doubles::StatusPoolD m_status{m_log};
    doubles::SPLMgrD m_values{m_log};
    TempPoolD m_temp;
    std::vector<std::string> m_trace;
};
} // namespace

// The order of the stores is the test data. S2 is neither the last record of SITE nor the newest
// station of all, since T1 in OTHER follows it, so the search must filter by job and by record
// type.
TEST_F(JobRecordsTest, NewestStationOfANamedJobAndOfTheCurrentJob)
{
    makeJob("SITE");
    makeJob("OTHER");
    station("SITE", "S1");
    measurement("SITE", 0);
    const FSRecordRefT newest = station("SITE", "S2");
    const FSRecordRefT otherStation = station("OTHER", "T1");
    measurement("SITE", 0);

    EXPECT_EQ(getLastStationRef("SITE"), newest);
    EXPECT_EQ(getLastStationRef("OTHER"), otherStation);

    // Text 913 names the current job; an empty and a null name both fall back to it.
    m_values.putText(913, "SITE");
    EXPECT_EQ(getLastStationRef(""), newest) << "the current job";
    EXPECT_EQ(getLastStationRef(nullptr), newest);

    makeJob("EMPTY");
    measurement("EMPTY", 0);
    EXPECT_FALSE(getLastStationRef("EMPTY").isValid()) << "no station";
    EXPECT_FALSE(getLastStationRef("MISSING").isValid()) << "no such job";
    EXPECT_EQ(getLastStationRef("MISSING").key, -1);
    m_values.putText(913, "");
    EXPECT_FALSE(getLastStationRef("").isValid());
}

// A measurement belongs to the station stored last before it, so the order of these calls decides
// the result. Sub ids 5 and 6 do not count as observations, sub id 0 does unless flagged: S2 owns
// 5 and 0 and answers 1, S1 owns 5 and 6 and answers 0.
TEST_F(JobRecordsTest, StationsWithAndWithoutObservations)
{
    makeJob("OBS");
    const FSRecordRefT setupOnly = station("OBS", "S1");
    measurement("OBS", 5);
    measurement("OBS", 6);
    const FSRecordRefT observed = station("OBS", "S2");
    measurement("OBS", 5);
    measurement("OBS", 0);
    const FSRecordRefT flaggedOnly = station("OBS", "S3");
    measurement("OBS", 6);
    measurement("OBS", 0, true);
    const FSRecordRefT bare = station("OBS", "S4");

    EXPECT_EQ(stationHasObservations("OBS", setupOnly), 0) << "set-up and orientation records only";
    EXPECT_EQ(stationHasObservations("OBS", observed), 1);
    EXPECT_EQ(stationHasObservations("OBS", flaggedOnly), 0) << "the ordinary measurement is flagged";
    EXPECT_EQ(stationHasObservations("OBS", bare), 0);
    // A valid reference does not make up for an empty, null or unknown job name, and an empty
    // reference finds nothing in an existing job.
    EXPECT_EQ(stationHasObservations("", observed), 0);
    EXPECT_EQ(stationHasObservations(nullptr, observed), 0);
    EXPECT_EQ(stationHasObservations("OBS", FSRecordRefT::empty()), 0);
    EXPECT_EQ(stationHasObservations("NOJOB", observed), 0);
}

TEST_F(JobRecordsTest, TemporaryCoordinatesRoundTrip)
{
    // Starting from 0.0 shows that the read itself writes INVALID_DOUBLE when the pool has no
    // entry.
    double e = 0.0, n = 0.0, h = 0.0;
    readTempCoordinates(e, n, h);
    EXPECT_EQ(e, INVALID_DOUBLE) << "never written";
    EXPECT_EQ(h, INVALID_DOUBLE);

    // An invalid height does not make the store fail; it is kept and read back as invalid.
    EXPECT_EQ(storeTempCoordinates(1000.5, 2000.25, INVALID_DOUBLE), 0);
    readTempCoordinates(e, n, h);
    EXPECT_EQ(e, 1000.5);
    EXPECT_EQ(n, 2000.25);
    EXPECT_EQ(h, INVALID_DOUBLE);
    // The map's operator[] creates a zeroed entry for a missing id, whose precision 0 is not -1,
    // so an id that was never written fails here too.
    for (unsigned short id : {423, 424, 425})
    {
        EXPECT_EQ(m_temp.m_entries[id].kind, SPL_UNIT(4));
        EXPECT_EQ(m_temp.m_entries[id].precision, -1);
    }
    m_temp.m_failing = true;
    EXPECT_NE(storeTempCoordinates(1.0, 2.0, 3.0), 0);
}

// Text 1011 names the interrupted job, 1012 the interrupted alignment and 1010 the code list
// length to go back to. KEEP and ALN_2 are there to show that only the named items are deleted.
TEST_F(JobRecordsTest, RollBackDeletesTheInterruptedImportAndEmptiesTheTexts)
{
    makeJob("IMPORT");
    measurement("IMPORT", 0);
    makeJob("KEEP");
    measurement("KEEP", 0);
    {
        FSR3dAlignmentC head;
        head.setJobName("ALN_1");
        ASSERT_TRUE(head.store());
        FSR3dAlignmentC kept;
        kept.setJobName("ALN_2");
        ASSERT_TRUE(kept.store());
    }
    ASSERT_EQ(countAlignmentRecords("ALN_1"), 1);
    m_values.putText(1011, "IMPORT");
    m_values.putText(1012, "ALN_1");
    m_values.putText(1010, "12");

    // Without the exchange formats the code list cannot be cut back: the
    // length stays for a later start, and the trace says so.
    EXPECT_EQ(rollBackInterruptedImports(), 0);
    EXPECT_EQ(loadJob("IMPORT"), nullptr);
    EXPECT_EQ(FSStorageC::getInstance()->countItems("IMPORT", FS_CONTENT_MEASUREMENT, 0), 0);
    EXPECT_NE(loadJob("KEEP"), nullptr);
    EXPECT_EQ(countAlignmentRecords("ALN_1"), 0);
    EXPECT_EQ(countAlignmentRecords("ALN_2"), 1);
    EXPECT_EQ(m_values.text(1011), "");
    EXPECT_EQ(m_values.text(1012), "");
    EXPECT_EQ(m_values.text(1010), "12");
    EXPECT_TRUE(traced("kept for a later start"));

    ExchangeFormatsD formats;
    ExchangeFormatsIC::install(&formats);
    // Stands for the later start: 1011 and 1012 are already empty, so only the cut to 12 entries
    // is left to do.
    EXPECT_EQ(rollBackInterruptedImports(), 0);
    EXPECT_EQ(formats.m_calls, std::vector<std::int32_t>{12});
    EXPECT_FALSE(formats.m_flag);
    EXPECT_EQ(m_values.text(1010), "");

    // A job named there that is already gone still empties its text, so a
    // later job of that name is never deleted by it.
    m_values.putText(1011, "GONE");
    m_values.putText(1010, "twelve");
    EXPECT_EQ(rollBackInterruptedImports(), 0);
    EXPECT_EQ(m_values.text(1011), "");
    EXPECT_EQ(m_values.text(1010), "");
    EXPECT_EQ(formats.m_calls.size(), 1u) << "no number, nothing cut";
    EXPECT_NE(loadJob("KEEP"), nullptr);

    // Nothing recorded: nothing touched.
    m_log.clear();
    EXPECT_EQ(rollBackInterruptedImports(), 0);
    // With position 0, rfind matches only at the start of the entry, so this proves that no text
    // was written, not even an empty one.
    for (const std::string& call : m_log.calls())
        EXPECT_EQ(call.rfind("setSysAscii", 0), std::string::npos) << call;
}

// The neighbour data.txt differs only in its extension and must survive. Both files are created
// through their host paths, while the checks use the instrument paths.
TEST_F(JobRecordsTest, TheTemporaryDataFileOfTheRemovableMemoryIsDeleted)
{
    ASSERT_EQ(plat::createDirectoryTree(u"\\Hard Disk"), plat::Rc::Ok);
    const std::string host = m_root.host("Hard Disk/data.tmp");
    FILE* f = std::fopen(host.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("partial", f);
    std::fclose(f);
    const std::string other = m_root.host("Hard Disk/data.txt");
    f = std::fopen(other.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    EXPECT_EQ(deleteTempDataFile(), 0);
    EXPECT_FALSE(plat::fileExists(u"\\Hard Disk\\data.tmp"));
    EXPECT_TRUE(plat::fileExists(u"\\Hard Disk\\data.txt"));
    EXPECT_NE(deleteTempDataFile(), 0) << "nothing left to delete";

    // A link in its place leading out of the root never reaches what it
    // leads to (the file-system manager refuses to clear its attributes).
    const std::string target = m_root.outside() + "/keep.tmp";
    f = std::fopen(target.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("outside", f);
    std::fclose(f);
    // The link can take this path only because the first part has deleted data.tmp; symlink fails
    // on an existing name.
    ASSERT_EQ(symlink(target.c_str(), host.c_str()), 0);
    deleteTempDataFile();
    EXPECT_TRUE(std::filesystem::exists(target));
    // The 7 bytes of "outside" show that the target was not emptied either.
    EXPECT_EQ(std::filesystem::file_size(target), 7u);
}
