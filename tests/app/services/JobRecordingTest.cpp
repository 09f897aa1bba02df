// Recording measurements into the job on real job files: the records a
// measurement depends on are written only when they changed, in their
// order and with their links; the failures a user meets (an unreadable
// angle, a full memory part-way) end the record with their box and keep
// what was written.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "RecordingFixture.h"
#include "SerialRecordDoubles.h"
#include "app/framework/FixStringT.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CurrentJob.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/ExchangeFormatsIC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/storage/FS3DOffsetC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "app/storage/ISConnectionC.h"
#include "devices/SystemUtility/GsiCodecIC.h"
#include "platform/ManualClockC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "app/storage/ISDatabaseC.h"
#include "support/ClockPumpC.h"
#include "support/LetGoVfs.h"
#include "support/LockHolderC.h"
#include "support/SqliteRows.h"

namespace
{
// The lines a box showed, without its blank ones.
std::vector<std::string> shownLines(const std::vector<std::string>& box)
{
    std::vector<std::string> shown;
    for (const std::string& line : box)
        if (line != "" && line != " ")
            shown.push_back(line);
    return shown;
}

using namespace recording;

class JobRecordingTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        storeTempCoordinates(1100.0, 2100.0, 101.0);
    }
    void TearDown() override
    {
        CodeListManagerC::destroyInstance();
        RecordingFixture::TearDown();
    }
    // Records one measurement of the survey with the manager's code (none
    // with manager null), one user action as a key's; the boxes it showed.
    std::vector<int> record(FixStringT& id, std::uint8_t code = 107, bool recordFlag = false,
                            CodeListManagerC* manager = nullptr)
    {
        return boxesOf([&] {
            recordMeasurement(code, 0, recordFlag, id, manager, true, true);
            FSStorageC::getInstance()->endUserAction();
        });
    }
    static CodeListManagerC* codeOf(const char* text)
    {
        CodeListManagerC* manager = CodeListManagerC::instance();
        manager->setFreeCode(text, true);
        return manager;
    }
    static FSMeasurementC measurementAt(const RecordingRowT& row)
    {
        FSMeasurementC m;
        EXPECT_TRUE(m.load(refOf(row))) << row;
        return m;
    }
    static int rowOf(const FSRecordRefT& ref) { return ref.isValid() ? ref.rowId() : -1; }
    static int count(const std::vector<RecordingRowT>& rows, int type)
    {
        int n = 0;
        for (const RecordingRowT& r : rows)
            n += r.type == type ? 1 : 0;
        return n;
    }
};
} // namespace

TEST_F(JobRecordingTest, TheFirstMeasurementWritesWhatItDependsOnAndTheSecondOnlyItsCodeAndItself)
{
    ASSERT_EQ(devSetStatus(168, 1), 0);
    ASSERT_EQ(devSetStatus(214, 1), 0);
    m_observation->values[570] = 0.1;
    m_observation->values[571] = 0.2;
    m_observation->values[572] = 0.3;
    CodeListManagerC* manager = codeOf("TREE");
    manager->setAttributeValue(0, "OAK");
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id, 107, false, manager), std::vector<int>{});
    EXPECT_EQ(narrow(id), "P2");
    EXPECT_EQ(calls("beepLong"), 1);

    // Corrections, station, orientation target, its measurement,
    // orientation result, code scheme and coding, 3-D offset, measurement.
    const std::vector<RecordingRowT> first = rows();
    ASSERT_EQ(types(first), (std::vector<int>{9, 2, 6, 10, 7, 11, 13, 22, 10}));
    const RecordingRowT corrections = first[0];
    const RecordingRowT station = first[1];
    const RecordingRowT result = first[4];

    // The target's measurement: sub-id 5, no orientation in force yet.
    FSMeasurementC target = measurementAt(first[3]);
    EXPECT_EQ(target.getAppSubId(), 5);
    EXPECT_STREQ(target.getPointId(), "BS");
    FSRecordRefT link;
    target.getOrientationRef(link, true);
    EXPECT_FALSE(link.isValid());
    target.getStationRef(link);
    EXPECT_EQ(rowOf(link), station.row);

    FSOrientationResultC orientation;
    ASSERT_TRUE(orientation.load(refOf(result)));
    EXPECT_STREQ(orientation.getPointId(), "BS");
    EXPECT_DOUBLE_EQ(orientation.getAzimuth(), 0.5);
    EXPECT_TRUE(orientation.getOrientationFlag());
    EXPECT_EQ(orientation.getSetupMethod(), 1);
    EXPECT_EQ(orientation.getTargetCount(), 1);

    FSThematicCodingValueC coding;
    ASSERT_TRUE(coding.load(refOf(first[6])));
    EXPECT_STREQ(coding.getCode(), "TREE");
    EXPECT_STREQ(coding.getAttributeValue(0), "OAK");
    EXPECT_STREQ(coding.getPointId(), "P1");
    EXPECT_EQ(coding.getAppId(), 107);
    FSRecordRefT scheme;
    coding.getCodingSchemeRef(scheme);
    EXPECT_EQ(rowOf(scheme), first[5].row);
    EXPECT_FALSE(manager->isChanged());

    FS3DOffsetC offset;
    ASSERT_TRUE(offset.load(refOf(first[7])));
    EXPECT_STREQ(offset.getPointId(), "P1");
    EXPECT_DOUBLE_EQ(offset.getThirdOffset(), 0.3);

    FSMeasurementC measured = measurementAt(first[8]);
    EXPECT_STREQ(measured.getPointId(), "P1");
    EXPECT_EQ(measured.getAppId(), 107);
    EXPECT_DOUBLE_EQ(measured.getHz(), 0.5);
    EXPECT_DOUBLE_EQ(measured.getV(), 1.5);
    EXPECT_DOUBLE_EQ(measured.getSlopeDistance(), 25.0);
    EXPECT_DOUBLE_EQ(measured.getTargetHeight(), 1.3);
    EXPECT_TRUE(measured.hasDistance());
    EXPECT_TRUE(measured.isCompensatorOn());
    EXPECT_TRUE(measured.isHzRight());
    EXPECT_EQ(measured.getFace(), 1);
    measured.getCorrectionsRef(link);
    EXPECT_EQ(rowOf(link), corrections.row);
    measured.getStationRef(link);
    EXPECT_EQ(rowOf(link), station.row);
    measured.getOrientationRef(link, true);
    EXPECT_EQ(rowOf(link), result.row);
    measured.getLinkedRef(link);
    EXPECT_EQ(rowOf(link), first[6].row);
    // Offsets asked for once are switched off after the record.
    EXPECT_EQ(status(168), 0);
    EXPECT_EQ(status(214), 0);

    // Nothing changed: only the code records and the measurement, linked
    // to the same records.
    EXPECT_EQ(record(id, 107, false, manager), std::vector<int>{});
    EXPECT_EQ(narrow(id), "P3");
    const std::vector<RecordingRowT> second = rows();
    ASSERT_EQ(types(second), (std::vector<int>{9, 2, 6, 10, 7, 11, 13, 22, 10, 11, 13, 10}));
    FSMeasurementC next = measurementAt(second.back());
    next.getOrientationRef(link, true);
    EXPECT_EQ(rowOf(link), result.row);
    next.getStationRef(link);
    EXPECT_EQ(rowOf(link), station.row);
    EXPECT_EQ(calls("beepLong"), 2);
}

TEST_F(JobRecordingTest, ToTheSerialInterfaceNothingIsWrittenAndTheWritersReportSuccess)
{
    ASSERT_EQ(devSetStatus(76, 1), 0);
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id), std::vector<int>{});
    EXPECT_EQ(narrow(id), "P1");
    EXPECT_EQ(calls("beepLong"), 0);
    FSRecordRefT out;
    EXPECT_TRUE(recordStation(107, 0, false, &out));
    EXPECT_TRUE(recordOrientation(107, 0, false, INVALID_DOUBLE, 0.0, 10, &out, FSRecordRefT{}, FSRecordRefT{}, true));
    EXPECT_TRUE(recordCodeBlock(107, 0, "P1", codeOf("TREE"), true, &out));
    FixStringT coded = wide("P1");
    EXPECT_EQ(record(coded, 107, false, codeOf("TREE")), std::vector<int>{});
    EXPECT_EQ(narrow(coded), "P1");
    EXPECT_TRUE(rows().empty());
}

TEST_F(JobRecordingTest, TheCodeAfterTheMeasurementIsLinkedByRewritingIt)
{
    ASSERT_EQ(devSetStatus(138, 1), 0);
    CodeListManagerC* manager = codeOf("WALL");
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id, 107, false, manager), std::vector<int>{});
    const std::vector<RecordingRowT> stored = rows();
    ASSERT_EQ(types(stored), (std::vector<int>{9, 2, 6, 10, 7, 10, 11, 13}));
    FSMeasurementC measured = measurementAt(stored[5]);
    FSRecordRefT link;
    measured.getLinkedRef(link);
    EXPECT_EQ(rowOf(link), stored[7].row);
    EXPECT_STREQ(measured.getPointId(), "P1");
    EXPECT_EQ(narrow(id), "P2");

    // Without a code nothing is written after it and nothing rewritten.
    manager->setFreeCode("", true);
    EXPECT_EQ(record(id, 107, false, manager), std::vector<int>{});
    EXPECT_EQ(types(rows()), (std::vector<int>{9, 2, 6, 10, 7, 10, 11, 13, 10}));

    // Status 323: the code is reset once its records are written.
    ASSERT_EQ(devSetStatus(138, 0), 0);
    ASSERT_EQ(devSetStatus(323, 1), 0);
    manager = codeOf("FENCE");
    EXPECT_EQ(record(id, 107, false, manager), std::vector<int>{});
    EXPECT_FALSE(manager->hasCode());
    EXPECT_EQ(text(41), "");
    EXPECT_EQ(record(id, 107, false, manager), std::vector<int>{});
    EXPECT_EQ(types(rows()), (std::vector<int>{9, 2, 6, 10, 7, 10, 11, 13, 10, 11, 13, 10, 10}));

    // Without the point id the code records take the manager's.
    ASSERT_EQ(devSetStatus(323, 0), 0);
    manager = codeOf("POLE");
    manager->setPointId("OWN");
    EXPECT_EQ(boxesOf([&] { recordMeasurement(107, 0, false, id, manager, true, false); }), std::vector<int>{});
    FSThematicCodingValueC coding;
    ASSERT_TRUE(coding.load(refOf(rows()[rows().size() - 2])));
    EXPECT_STREQ(coding.getPointId(), "OWN");
}

TEST_F(JobRecordingTest, AFullMemoryAtTheCodeRecordsStoresNoMeasurement)
{
    FixStringT id = wide("P1");
    record(id);
    const std::vector<RecordingRowT> before = rows();
    CodeListManagerC* manager = codeOf("TREE");
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_EQ(record(id, 107, false, manager), (std::vector<int>{6700}));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(narrow(id), "P2");
}

TEST_F(JobRecordingTest, AStationIsWrittenAgainOnlyWhenItChanged)
{
    struct StepT
    {
        const char* stationId;
        double easting;
        int stations;
    };
    // The id compared over the longer length; the coordinates +- 0.00005.
    const StepT steps[] = {{"123", 1000.0, 1},     {"12", 1000.0, 2},  {"12", 1000.00004, 2},
                           {"12", 1000.00006, 3}, {"12", 1000.00006, 3}};
    for (const StepT& s : steps)
    {
        setText(912, s.stationId);
        ASSERT_EQ(devSetSysValue(84, s.easting, false), 0);
        FSRecordRefT ref;
        EXPECT_TRUE(recordStationIfNeeded(107, 0, &ref));
        EXPECT_TRUE(ref.isValid());
        EXPECT_EQ(count(rows(), 2), s.stations) << s.stationId << " " << s.easting;
    }
    // A station written again carries the program code as its sub-id too.
    FSStationC station;
    ASSERT_TRUE(station.load(getLastStationRef("SITE")));
    EXPECT_EQ(station.getAppSubId(), 107);
    EXPECT_DOUBLE_EQ(station.getEasting(), 1000.00006);

    // An unset northing counts as changed and becomes 0.0.
    ASSERT_EQ(devSetSysValue(85, INVALID_DOUBLE, false), 0);
    EXPECT_TRUE(recordStationIfNeeded(107, 0, nullptr));
    EXPECT_EQ(count(rows(), 2), 4);
    EXPECT_EQ(value(85), 0.0);
}

TEST_F(JobRecordingTest, TheFirstStationWithoutCoordinatesIsRecordedAtZero)
{
    ASSERT_EQ(devSetSysValue(84, INVALID_DOUBLE, false), 0);
    ASSERT_EQ(devSetSysValue(85, INVALID_DOUBLE, false), 0);
    setText(912, "");
    FSRecordRefT ref;
    EXPECT_TRUE(recordStationIfNeeded(107, 0, &ref));
    EXPECT_EQ(value(84), 0.0);
    EXPECT_EQ(value(85), 0.0);
    EXPECT_EQ(value(86), 0.0);
    EXPECT_EQ(text(912), "0");
    FSStationC station;
    ASSERT_TRUE(station.load(ref));
    EXPECT_EQ(station.getEasting(), 0.0);
    EXPECT_EQ(station.getNorthing(), 0.0);
    EXPECT_STREQ(station.getPointId(), "0");
    EXPECT_EQ(station.getAppSubId(), 0);

    // The programs that record no station of their own.
    EXPECT_FALSE(recordStationForProgram(118, 0, false, nullptr));
}

TEST_F(JobRecordingTest, IndividualIdsOfSurveyConstructionAndTraverseAreKept)
{
    ASSERT_EQ(devSetStatus(185, 1), 0);
    struct CaseT
    {
        std::uint8_t code;
        const char* after;
    };
    const CaseT cases[] = {{107, "K7"}, {92, "K7"}, {89, "K7"}, {106, "K8"}};
    for (const CaseT& c : cases)
    {
        FixStringT id = wide("K7");
        EXPECT_EQ(record(id, c.code), std::vector<int>{}) << int(c.code);
        EXPECT_EQ(narrow(id), c.after) << int(c.code);
    }
    ASSERT_EQ(devSetStatus(185, 0), 0);
    FixStringT id = wide("K7");
    record(id, 107);
    EXPECT_EQ(narrow(id), "K8");
}

TEST_F(JobRecordingTest, OffsetsAskedForOnceAreSwitchedOffOthersStay)
{
    struct CaseT
    {
        short once;
        short offsetAfter;
        short onceAfter;
    };
    const CaseT cases[] = {{1, 0, 0}, {0, 1, 0}};
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetStatus(168, 1), 0);
        ASSERT_EQ(devSetStatus(214, c.once), 0);
        FixStringT id = wide("P1");
        record(id);
        EXPECT_EQ(status(168), c.offsetAfter) << c.once;
        EXPECT_EQ(status(214), c.onceAfter) << c.once;
    }
    // Only the programs that measure with offsets, only with sub-id 0.
    EXPECT_EQ(count(rows(), 22), 2);
    ASSERT_EQ(devSetStatus(168, 1), 0);
    EXPECT_TRUE(recordOffsetIfActive(100, 0, "X", false));
    EXPECT_TRUE(recordOffsetIfActive(107, 5, "X", false));
    EXPECT_EQ(count(rows(), 22), 2);
}

TEST_F(JobRecordingTest, AnOrientationWhoseStationAloneChangedIsWrittenAgainFlagged)
{
    FixStringT id = wide("P1");
    record(id);
    ASSERT_EQ(types(rows()), (std::vector<int>{9, 2, 6, 10, 7, 10}));

    ASSERT_EQ(devSetSysValue(84, 1001.0, false), 0);
    record(id);
    const std::vector<RecordingRowT> after = rows();
    ASSERT_EQ(types(after), (std::vector<int>{9, 2, 6, 10, 7, 10, 2, 6, 10, 7, 10}));
    FSOrientationResultC again;
    ASSERT_TRUE(again.load(refOf(after[9])));
    EXPECT_EQ(again.getStoredFlags() & 1, 1);
    FSOrientationTargetPointC target;
    ASSERT_TRUE(target.load(refOf(after[7])));
    EXPECT_EQ(target.getStoredFlags() & 1, 1);
    EXPECT_EQ(target.getAppSubId(), 5);

    // Now in force for the new station: nothing more to write.
    record(id);
    EXPECT_EQ(rows().size(), after.size() + 1);

    // A changed azimuth is a new orientation, unflagged.
    ASSERT_EQ(devSetSysValue(426, 0.50003, false), 0);
    record(id);
    const std::vector<RecordingRowT> turned = rows();
    ASSERT_EQ(turned.size(), after.size() + 5);
    FSOrientationResultC changed;
    ASSERT_TRUE(changed.load(refOf(turned[turned.size() - 2])));
    EXPECT_EQ(changed.getStoredFlags() & 1, 0);
    EXPECT_NEAR(changed.getAzimuth(), 0.50003, 1e-12);
}

TEST_F(JobRecordingTest, AnUnreadableAngleStoresNothing)
{
    FixStringT id = wide("P1");
    record(id);
    const std::vector<RecordingRowT> before = rows();
    const int beeps = calls("beepLong");

    m_observation->failing[21] = 5;
    EXPECT_EQ(record(id), (std::vector<int>{6070}));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(narrow(id), "P2");
    EXPECT_EQ(calls("beepLong"), beeps);

    // The distance read once after the measurement (status 324 = 0).
    m_observation->failing.clear();
    m_observation->failing[31] = 5;
    ASSERT_EQ(devSetStatus(324, 0), 0);
    EXPECT_EQ(record(id), (std::vector<int>{6070}));
    EXPECT_EQ(rows(), before);
    // Without a distance the slope distance is not read.
    ASSERT_EQ(devSetStatus(160, 0), 0);
    EXPECT_EQ(record(id), std::vector<int>{});
    FSMeasurementC angles = [&] {
        FSMeasurementC m;
        EXPECT_TRUE(m.load(refOf(rows().back())));
        return m;
    }();
    EXPECT_FALSE(angles.hasDistance());
    EXPECT_EQ(angles.getSlopeDistance(), INVALID_DOUBLE);
}

// Mended: a read that succeeded with a value that is not a finite number
// (Hz NaN) went into the job as it was. Such an angle or distance takes the
// failed-read path, and before anything is written: in a new job not even
// the corrections, station or orientation.
TEST_F(JobRecordingTest, AnAngleOrDistanceThatIsNoFiniteNumberStoresNothingAtAll)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        unsigned short id;
        double value;
    } cases[] = {{21, nan}, {21, -inf}, {22, inf}, {22, nan}, {31, nan}, {31, INVALID_DOUBLE}, {31, -inf}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " = " + std::to_string(c.value));
        m_observation->values = {{21, 0.5}, {22, 1.5}, {31, 25.0}};
        m_observation->values[c.id] = c.value;
        FixStringT id = wide("P1");
        EXPECT_EQ(record(id), (std::vector<int>{6070}));
        EXPECT_EQ(rows(), std::vector<RecordingRowT>{});
        EXPECT_EQ(narrow(id), "P1");
        EXPECT_EQ(calls("beepLong"), 0);
    }
    // The orientation's target measurement takes the same path.
    FSRecordRefT ref;
    m_observation->values[21] = nan;
    EXPECT_EQ(boxesOf([&] {
                  EXPECT_FALSE(recordMeasurementData(107, 5, false, "BS", true, false, INVALID_DOUBLE, &ref,
                                                     FSRecordRefT::empty(), FSRecordRefT::empty(),
                                                     FSRecordRefT::empty(), FSRecordRefT::empty()));
              }),
              (std::vector<int>{6070}));
    EXPECT_EQ(count(rows(), FS_ITEM_MEASUREMENT), 0);
}

// Mended: a current job whose file the storage refused at start (damaged)
// showed as "not set" and every recording ended in the memory-full box,
// with nothing said about the job. The operator is told which job cannot
// be opened, the file stays as it was and recording goes to another job:
// the first one that loads, else the default job.
TEST_F(JobRecordingTest, ADamagedCurrentJobIsNamedKeptAndRecordingGoesToAnotherJob)
{
    namespace fs = std::filesystem;
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id), std::vector<int>{});
    makeJob("OTHER");
    FSStorageC::destroyInstance();
    const fs::path file = m_root.host("Internal Memory/DB/job-site-01.db");
    ASSERT_TRUE(fs::exists(file));
    {
        std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(0);
        damage << "not a job file at all, whatever follows";
    }
    const auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string damaged = bytes();
    FSStorageC::getInstance();
    const std::size_t before = m_factory.fields.size();

    // The survey's recording meets it first: told, OTHER takes the record.
    EXPECT_EQ(record(id), std::vector<int>{6745});
    ASSERT_GT(m_factory.fields.size(), before);
    EXPECT_EQ(m_factory.fields[before].substr(0, 4), "SITE");
    EXPECT_EQ(text(913), "OTHER");
    // The point and, in a job without an orientation, its target's measurement.
    EXPECT_EQ(count(rows("OTHER"), FS_ITEM_MEASUREMENT), 2);
    EXPECT_EQ(bytes(), damaged);

    // At start, with no other job that loads: told, and the next recording
    // makes the default job.
    ASSERT_TRUE(deleteMeasJob("OTHER"));
    setText(913, "SITE");
    EXPECT_EQ(boxesOf([] { EXPECT_TRUE(replaceUnopenableCurrentJob()); }), std::vector<int>{6745});
    EXPECT_EQ(text(913), "");
    EXPECT_EQ(boxesOf([] { EXPECT_FALSE(replaceUnopenableCurrentJob()); }), std::vector<int>{});
    EXPECT_EQ(record(id), std::vector<int>{});
    EXPECT_NE(text(913), "SITE");
    EXPECT_FALSE(text(913).empty());
    EXPECT_EQ(count(rows(text(913).c_str()), FS_ITEM_MEASUREMENT), 2);
    EXPECT_EQ(bytes(), damaged);
}

// Mended: a current job whose file another program held at the start (a
// database browser on the same computer) held the start for 20 s and was
// then named as damaged. The start gives up on it within about a second;
// the box names the cause and that the file is kept, another job takes the
// records, a file of another job held as well is named too, and the next
// start takes both again.
TEST_F(JobRecordingTest, AJobFileAnotherProgramHoldsAtTheStartIsNamedInUseAndTakenAtTheNext)
{
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id), std::vector<int>{});
    const std::vector<RecordingRowT> site = rows();
    makeJob("OTHER");
    makeJob("SPARE");
    FSStorageC::destroyInstance();
    // SQLite's locks between two connections of a process are those between
    // two programs.
    ISConnectionC holders[2];
    const char* const files[] = {"job-site-01.db", "job-spare-01.db"};
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(holders[i].open(m_root.host(std::string("Internal Memory/DB/") + files[i])));
        ASSERT_EQ(holders[i].exec("BEGIN EXCLUSIVE;"), ISConnectionC::RC_OK);
    }
    {
        // The busy retries pause on the platform clock (how long: the
        // storage's own test).
        plat::ManualClockC clock;
        plat::ClockC::install(&clock);
        ClockPumpC pump(clock, ISConnectionC::BUSY_PAUSE_MS);
        FSStorageC::getInstance();
    }
    const std::size_t before = m_factory.lines.size();
    EXPECT_EQ(boxesOf([] {
                  EXPECT_TRUE(replaceUnopenableCurrentJob());
                  nameJobFilesLeftOut();
              }),
              (std::vector<int>{6745, 6745}));
    ASSERT_EQ(m_factory.lines.size(), before + 2);
    const auto shownLines = [&](std::size_t box) {
        std::vector<std::string> out;
        for (const std::string& line : m_factory.lines[before + box])
            if (line != "" && line != " ")
                out.push_back(line);
        return out;
    };
    EXPECT_EQ(shownLines(0), (std::vector<std::string>{"SITE", "cannot be opened: its file is",
                                                       "in use by another program and", "kept for the next start.",
                                                       "Current job: OTHER"}));
    EXPECT_EQ(shownLines(1), (std::vector<std::string>{"job-spare-01.db",
                                                       "cannot be opened: its file is",
                                                       "in use by another program and", "kept for the next start."}));
    EXPECT_EQ(text(913), "OTHER");
    EXPECT_EQ(boxesOf([] { nameJobFilesLeftOut(); }), std::vector<int>{}); // each named once
    id = wide("P2");
    EXPECT_EQ(record(id), std::vector<int>{});
    EXPECT_EQ(count(rows("OTHER"), FS_ITEM_MEASUREMENT), 2);

    FSStorageC::destroyInstance();
    for (ISConnectionC& holder : holders)
    {
        EXPECT_EQ(holder.exec("COMMIT;"), ISConnectionC::RC_OK);
        holder.close();
    }
    FSStorageC::getInstance();
    EXPECT_EQ(boxesOf([] {
                  nameJobFilesLeftOut();
                  setText(913, "SITE");
                  EXPECT_FALSE(replaceUnopenableCurrentJob());
              }),
              std::vector<int>{});
    EXPECT_EQ(rows(), site);
    EXPECT_TRUE(isJobLoadable("SPARE"));
}

// Mended: a job attached again after the start (it had been detached as
// the one used longest ago of more than ten) while another program held its
// file was taken away for the rest of the session: the current job was
// replaced, or a new default job made. That record fails with the box
// naming the job as in use; the job stays current and nothing goes
// elsewhere; once the other program lets go, the next record goes into it.
TEST_F(JobRecordingTest, AJobAnotherProgramHoldsAfterTheStartFailsThatRecordWithItsBoxAndIsTakenAtItsNextUse)
{
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id), std::vector<int>{});
    const std::vector<RecordingRowT> site = rows();
    ISDatabaseC& database = FSStorageC::getInstance()->getDatabase();
    for (int i = 0; i < ISDatabaseC::MAX_ATTACHED; ++i)
        makeJob(("J" + std::to_string(i)).c_str());
    const auto siteAttached = [&database] {
        for (const std::string& alias : database.getAttachedAliases())
        {
            std::string name;
            int type = 0;
            int jobId = std::atoi(alias.c_str() + 4);
            if (database.getJobOfId(jobId, name, type) && name == "SITE")
                return true;
        }
        return false;
    };
    ASSERT_FALSE(siteAttached());
    const auto jobNames = [] {
        std::vector<std::string> names;
        FSJobIteratorC it;
        it.setWrapAround(false);
        if (it.start(false))
            do
                names.push_back(it.getJobName() != nullptr ? it.getJobName() : "");
            while (it.next());
        return names;
    };
    const std::vector<std::string> jobs = jobNames();
    ISConnectionC holder;
    ASSERT_TRUE(holder.open(m_root.host("Internal Memory/DB/job-site-01.db")));
    ASSERT_EQ(holder.exec("BEGIN EXCLUSIVE;"), ISConnectionC::RC_OK);
    {
        plat::ManualClockC clock;
        plat::ClockC::install(&clock);
        ClockPumpC pump(clock, ISConnectionC::BUSY_PAUSE_MS);
        const std::size_t shownBefore = m_factory.lines.size();
        id = wide("P2");
        EXPECT_EQ(record(id), std::vector<int>{6745});
        ASSERT_EQ(m_factory.lines.size(), shownBefore + 1);
        const std::vector<std::string> shown = shownLines(m_factory.lines[shownBefore]);
        EXPECT_EQ(shown, (std::vector<std::string>{"SITE", "cannot be opened: its file is",
                                                   "in use by another program and", "nothing was stored. Try again",
                                                   "once that program lets go."}));
    }
    EXPECT_EQ(text(913), "SITE");
    EXPECT_EQ(narrow(id), "P2");
    EXPECT_EQ(calls("beepLong"), 1);
    EXPECT_EQ(jobNames(), jobs) << "no job made in its place";
    EXPECT_FALSE(database.isJobFileInUse("SITE", FS_CONTENT_MEASUREMENT)) << "not left out for the session";
    EXPECT_EQ(boxesOf([] { nameJobFilesLeftOut(); }), std::vector<int>{});
    for (int i = 0; i < ISDatabaseC::MAX_ATTACHED; ++i)
        EXPECT_EQ(count(rows(("J" + std::to_string(i)).c_str()), FS_ITEM_MEASUREMENT), 0);

    EXPECT_EQ(holder.exec("COMMIT;"), ISConnectionC::RC_OK);
    holder.close();
    EXPECT_EQ(record(id), std::vector<int>{});
    EXPECT_EQ(narrow(id), "P3");
    EXPECT_EQ(text(913), "SITE");
    const std::vector<RecordingRowT> after = rows();
    ASSERT_GE(after.size(), site.size());
    EXPECT_EQ(std::vector<RecordingRowT>(after.begin(), after.begin() + static_cast<long>(site.size())), site);
    EXPECT_EQ(count(after, FS_ITEM_MEASUREMENT), count(site, FS_ITEM_MEASUREMENT) + 1);
}

// Another program takes the current job's file while it is attached: a
// writer (its lock stops the record's first statement) or a reader (its
// read stops the record's commit). The record fails with the box naming
// the job in use, not the memory box; nothing is stored, the id stays, no
// job is made; each failure is told; once the program lets go the same
// record goes into the job.
TEST_F(JobRecordingTest, ARecordIntoAnAttachedJobAnotherProgramHoldsFailsWithTheJobInUseBox)
{
    struct CaseT
    {
        const char* holder;
        const char* what;
    };
    const CaseT cases[] = {
        {"BEGIN EXCLUSIVE;", "a writer: the record's statements give up"},
        {"BEGIN; SELECT COUNT(*) FROM sqlite_master;", "a reader: the record's commit gives up"},
    };
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id), std::vector<int>{});
    int stored = 1;
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<RecordingRowT> before = rows();
        ISConnectionC holder;
        ASSERT_TRUE(holder.open(m_root.host("Internal Memory/DB/job-site-01.db")));
        ASSERT_NE(holder.exec(c.holder), ISConnectionC::RC_ERROR);
        ASSERT_TRUE(holder.isInTransaction());
        const std::string next = "P" + std::to_string(stored + 1);
        {
            plat::ManualClockC clock;
            plat::ClockC::install(&clock);
            ClockPumpC pump(clock, ISConnectionC::BUSY_PAUSE_MS);
            for (int attempt = 1; attempt <= 2; ++attempt)
            {
                SCOPED_TRACE("attempt " + std::to_string(attempt));
                const std::size_t shownBefore = m_factory.lines.size();
                id = wide(next.c_str());
                EXPECT_EQ(record(id), std::vector<int>{6745});
                ASSERT_EQ(m_factory.lines.size(), shownBefore + 1);
                EXPECT_EQ(shownLines(m_factory.lines[shownBefore]),
                          (std::vector<std::string>{"SITE", "cannot be opened: its file is",
                                                    "in use by another program and", "nothing was stored. Try again",
                                                    "once that program lets go."}));
                EXPECT_EQ(narrow(id), next);
            }
        }
        EXPECT_EQ(holder.exec("COMMIT;"), ISConnectionC::RC_OK);
        holder.close();
        EXPECT_EQ(text(913), "SITE");
        EXPECT_EQ(rows(), before) << "nothing stored while held";
        EXPECT_EQ(record(id), std::vector<int>{});
        ++stored;
        EXPECT_EQ(narrow(id), "P" + std::to_string(stored + 1));
        EXPECT_EQ(count(rows(), FS_ITEM_MEASUREMENT), count(before, FS_ITEM_MEASUREMENT) + 1);
    }
    const auto memoryBox = [] {
        IntMemoryFullDlgC box;
        box.run();
    };
    EXPECT_EQ(boxesOf(memoryBox), std::vector<int>{6700}) << "nothing held any more";
}

// A program that tells a failed write with its own memory box: while
// another program holds the current job's file, the box names the job in
// use (it is no full memory), once; a failure after that is the memory box.
TEST_F(JobRecordingTest, AProgramsOwnMemoryBoxNamesTheCurrentJobInUseWhenAnotherProgramHoldsItsFile)
{
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id), std::vector<int>{});
    for (int i = 0; i < ISDatabaseC::MAX_ATTACHED; ++i)
        makeJob(("J" + std::to_string(i)).c_str());
    const auto memoryBox = [] {
        IntMemoryFullDlgC box;
        box.run();
    };
    EXPECT_EQ(boxesOf(memoryBox), std::vector<int>{6700}) << "no file held: the memory box";
    ISConnectionC holder;
    ASSERT_TRUE(holder.open(m_root.host("Internal Memory/DB/job-site-01.db")));
    ASSERT_EQ(holder.exec("BEGIN EXCLUSIVE;"), ISConnectionC::RC_OK);
    {
        plat::ManualClockC clock;
        plat::ClockC::install(&clock);
        ClockPumpC pump(clock, ISConnectionC::BUSY_PAUSE_MS);
        // The program's write finds its job first: the attach gives up.
        std::string alias;
        int jobId = 0;
        EXPECT_FALSE(FSStorageC::getInstance()->getDatabase().findJob("SITE", FS_CONTENT_MEASUREMENT, alias, jobId));
        const std::size_t shownBefore = m_factory.lines.size();
        EXPECT_EQ(boxesOf(memoryBox), std::vector<int>{6745});
        ASSERT_EQ(m_factory.lines.size(), shownBefore + 1);
        const std::vector<std::string> shown = shownLines(m_factory.lines[shownBefore]);
        EXPECT_EQ(shown, (std::vector<std::string>{"SITE", "cannot be opened: its file is",
                                                   "in use by another program and", "nothing was stored. Try again",
                                                   "once that program lets go."}));
        // A second failure in the same action is the same hold: named
        // again, never a full memory. The next action knows of no held
        // file until a statement gives up on it again.
        EXPECT_EQ(boxesOf(memoryBox), std::vector<int>{6745}) << "told again in the action";
        FSStorageC::getInstance()->endUserAction();
        EXPECT_EQ(boxesOf(memoryBox), std::vector<int>{6700}) << "a new action";
    }
    EXPECT_EQ(holder.exec("COMMIT;"), ISConnectionC::RC_OK);
    holder.close();
    EXPECT_EQ(text(913), "SITE");
    EXPECT_EQ(record(id), std::vector<int>{});
}

// One action writes two jobs and another program reads only one of them
// (its read stops the commit, not the writes): the box names that job,
// never the current job, whose file nobody holds; nothing of the action
// stays in either job.
TEST_F(JobRecordingTest, ACommitAnotherProgramStopsNamesTheJobWhoseFileItHolds)
{
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id), std::vector<int>{});
    ASSERT_TRUE(recordFixedPoint("F0", "OTHER", 1.0, 2.0, 3.0, "").isValid());
    const std::vector<RecordingRowT> site = rows();
    const std::size_t otherPoints = fixedPointsOf("OTHER").size();
    LockHolderC holder(m_root.host("Internal Memory/DB/" + ISDatabaseC::makeFileName("OTHER", FS_CONTENT_FIXPOINT)),
                       "read", m_root.outside());
    ASSERT_TRUE(holder.holds()) << holder.answer();
    const std::size_t shownBefore = m_factory.lines.size();
    {
        ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
        id = wide("P2");
        EXPECT_EQ(boxesOf([&] {
                      FSWriteTransactionC whole("SITE", {FS_CONTENT_MEASUREMENT});
                      EXPECT_TRUE(recordMeasurement(107, 0, false, id, nullptr, true, true));
                      EXPECT_TRUE(recordFixedPoint("F1", "OTHER", 10.0, 20.0, 30.0, "").isValid());
                      EXPECT_FALSE(commitJobAction(whole));
                      FSStorageC::getInstance()->endUserAction();
                  }),
                  std::vector<int>{6745});
    }
    ASSERT_EQ(m_factory.lines.size(), shownBefore + 1);
    EXPECT_EQ(shownLines(m_factory.lines[shownBefore]),
              (std::vector<std::string>{"OTHER", "cannot be opened: its file is", "in use by another program and",
                                        "nothing was stored. Try again", "once that program lets go."}));
    holder.release();
    EXPECT_EQ(rows(), site);
    EXPECT_EQ(fixedPointsOf("OTHER").size(), otherPoints);
    EXPECT_EQ(text(913), "SITE");
}

// Mended: the default job's file held where it is at the start (here
// another program holds it; a commit the start cannot decide leaves it the
// same way, with its journal) kept the default job's name taken, and with
// no other job every recording ended in the memory-full box although the
// box said a new job was current. The default job is made under the name
// and a free number, the box names it, the held file stays untouched, a
// second call takes the same job, and the next start takes both jobs.
TEST_F(JobRecordingTest, AHeldDefaultJobFileLeavesTheRecordsToADefaultJobUnderAFreeNameTheBoxNames)
{
    namespace fs = std::filesystem;
    setText(913, "");
    ASSERT_TRUE(openOrCreateDefaultJob(0, false));
    const std::string defaultJob = text(913);
    ASSERT_FALSE(defaultJob.empty());
    const std::string standIn = defaultJob + "2";
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id), std::vector<int>{});
    ASSERT_TRUE(deleteMeasJob("SITE"));
    const std::vector<RecordingRowT> held = rows(defaultJob.c_str());
    ASSERT_EQ(count(held, FS_ITEM_MEASUREMENT), 2);
    FSStorageC::destroyInstance();
    std::string lower = defaultJob;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const fs::path file = m_root.host("Internal Memory/DB/job-" + lower + "-01.db");
    const auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    ISConnectionC holder;
    ASSERT_TRUE(holder.open(file.string()));
    ASSERT_EQ(holder.exec("BEGIN EXCLUSIVE;"), ISConnectionC::RC_OK);
    {
        plat::ManualClockC clock;
        plat::ClockC::install(&clock);
        ClockPumpC pump(clock, ISConnectionC::BUSY_PAUSE_MS);
        FSStorageC::getInstance();
    }
    const std::size_t shownBefore = m_factory.lines.size();
    EXPECT_EQ(boxesOf([] {
                  EXPECT_TRUE(replaceUnopenableCurrentJob());
                  nameJobFilesLeftOut();
              }),
              std::vector<int>{6745});
    ASSERT_EQ(m_factory.lines.size(), shownBefore + 1);
    const std::vector<std::string> shown = shownLines(m_factory.lines[shownBefore]);
    EXPECT_EQ(shown, (std::vector<std::string>{defaultJob, "cannot be opened: its file is",
                                               "in use by another program and", "kept for the next start.",
                                               "Current job: " + standIn}));
    EXPECT_EQ(text(913), standIn);
    id = wide("P2");
    EXPECT_EQ(record(id), std::vector<int>{});
    EXPECT_EQ(count(rows(standIn.c_str()), FS_ITEM_MEASUREMENT), 2);
    // Asked again (a program's own start), the same job.
    EXPECT_EQ(boxesOf([] { EXPECT_TRUE(openOrCreateDefaultJob(0, false)); }), std::vector<int>{});
    EXPECT_EQ(text(913), standIn);
    EXPECT_FALSE(isJobLoadable((defaultJob + "3").c_str()));

    FSStorageC::destroyInstance();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(holder.exec("COMMIT;"), ISConnectionC::RC_OK);
    holder.close();
    FSStorageC::getInstance();
    EXPECT_EQ(boxesOf([] {
                  EXPECT_FALSE(replaceUnopenableCurrentJob());
                  nameJobFilesLeftOut();
              }),
              std::vector<int>{});
    EXPECT_EQ(rows(defaultJob.c_str()), held);
    EXPECT_EQ(count(rows(standIn.c_str()), FS_ITEM_MEASUREMENT), 2);
    setText(913, defaultJob.c_str());
    id = wide("P3");
    EXPECT_EQ(record(id), std::vector<int>{});
    EXPECT_EQ(count(rows(defaultJob.c_str()), FS_ITEM_MEASUREMENT), 3);
}

// A job folder reached through a link: SQLite would make a job file (and
// its journals) where the link leads, which no start screens, and the next
// start would refuse it and make another. Nothing is made, opened or
// written there, at a start or at a record; the box names the link as the
// cause (never the full memory); the files behind it, one outside the root
// and a user's file inside it stay byte for byte. Once the job folder is a
// real folder again, the next start takes the job.
TEST_F(JobRecordingTest, AJobFolderReachedThroughALinkGetsNoJobMadeThereAndIsTakenOnceItIsAFolder)
{
    namespace fs = std::filesystem;
    setText(913, "");
    ASSERT_TRUE(openOrCreateDefaultJob(0, false));
    const std::string defaultJob = text(913);
    ASSERT_FALSE(defaultJob.empty());
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id), std::vector<int>{});
    ASSERT_TRUE(deleteMeasJob("SITE"));
    int measured = count(rows(defaultJob.c_str()), FS_ITEM_MEASUREMENT);
    ASSERT_GT(measured, 0);
    FSStorageC::destroyInstance();

    const fs::path jobFolder = m_root.host("Internal Memory/DB");
    const fs::path thesis = m_root.outside() + "/thesis.odt";
    const fs::path notes = m_root.host("Internal Memory/notes.txt");
    std::ofstream(thesis, std::ios::binary) << "the user's own\n";
    std::ofstream(notes, std::ios::binary) << "the user's notes\n";
    // Every file under a folder (links not followed) with its bytes.
    const auto snapshot = [](const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && !entry.is_symlink())
            {
                std::ifstream in(entry.path(), std::ios::binary);
                files[fs::relative(entry.path(), folder).string()] =
                    std::string(std::istreambuf_iterator<char>(in), {});
            }
        return files;
    };
    const auto namesOf = [](const std::map<std::string, std::string>& files) {
        std::vector<std::string> names;
        for (const auto& file : files)
            names.push_back(file.first);
        return names;
    };
    const std::vector<std::string> jobFiles = namesOf(snapshot(jobFolder));
    ASSERT_FALSE(jobFiles.empty());
    const std::vector<std::string> folderLines{"cannot be opened or made: the", "job folder is reached through",
                                               "a link. Nothing is stored", "there until that link is gone."};
    const auto named = [&](const std::string& name) {
        std::vector<std::string> lines{name};
        lines.insert(lines.end(), folderLines.begin(), folderLines.end());
        return lines;
    };
    struct CaseT
    {
        const char* what;
        const char* point; // recorded once the folder is back
        fs::path target; // where the link leads, holding the job files
        // The start names the current job's file (listed behind the link)
        // and the main database's; a link leading out of the root lists
        // nothing, so the start names the main database's file alone.
        bool listed;
    } cases[] = {
        {"a link to a folder elsewhere in the root", "P2", m_root.host("Internal Memory/Old jobs"), true},
        {"a link leading outside the root", "P3", fs::path(m_root.outside()) / "jobs", false},
    };
    for (const CaseT& k : cases)
    {
        SCOPED_TRACE(k.what);
        fs::rename(jobFolder, k.target);
        fs::create_directory_symlink(k.target, jobFolder);
        std::ofstream(k.target / "plan.txt", std::ios::binary) << "the user's plan\n";
        const auto behind = snapshot(k.target);
        // A file made and removed again leaves only this behind.
        const fs::file_time_type changed = fs::last_write_time(k.target);
        const auto root = snapshot(m_root.root());

        for (int start = 1; start <= 2; ++start)
        {
            SCOPED_TRACE("start " + std::to_string(start));
            ASSERT_FALSE(FSStorageC::getInstance()->isOpenFailed());
            const std::size_t before = m_factory.lines.size();
            EXPECT_EQ(boxesOf([] {
                          replaceUnopenableCurrentJob();
                          nameJobFilesLeftOut();
                      }),
                      k.listed ? (std::vector<int>{6745, 6745}) : std::vector<int>{6745});
            std::vector<std::vector<std::string>> shown;
            for (std::size_t i = before; i < m_factory.lines.size(); ++i)
                shown.push_back(shownLines(m_factory.lines[i]));
            if (k.listed)
                EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{named(defaultJob), named(".jobs-commit")}));
            else
                EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{named(".jobs-commit")}));
            EXPECT_EQ(text(913), defaultJob);
            // A record: the same box naming the job, nothing made anywhere.
            const std::size_t beforeRecord = m_factory.lines.size();
            id = wide("P9");
            EXPECT_EQ(record(id), std::vector<int>{6745});
            ASSERT_EQ(m_factory.lines.size(), beforeRecord + 1);
            EXPECT_EQ(shownLines(m_factory.lines[beforeRecord]), named(defaultJob));
            EXPECT_EQ(boxesOf([] { EXPECT_FALSE(openOrCreateDefaultJob(0, false)); }), std::vector<int>{6745});
            EXPECT_EQ(text(913), defaultJob);
            FSStorageC::destroyInstance();
            EXPECT_EQ(snapshot(k.target), behind);
            EXPECT_EQ(fs::last_write_time(k.target), changed);
            EXPECT_EQ(snapshot(m_root.root()), root);
            EXPECT_TRUE(fs::is_symlink(jobFolder));
        }

        // The link replaced by the folder it led to: the job is taken, no
        // box, the record goes in; no stand-in was ever made.
        fs::remove(jobFolder);
        fs::rename(k.target, jobFolder);
        ASSERT_FALSE(FSStorageC::getInstance()->isOpenFailed());
        EXPECT_EQ(boxesOf([] {
                      EXPECT_FALSE(replaceUnopenableCurrentJob());
                      nameJobFilesLeftOut();
                  }),
                  std::vector<int>{});
        id = wide(k.point);
        EXPECT_EQ(record(id), std::vector<int>{});
        EXPECT_EQ(count(rows(defaultJob.c_str()), FS_ITEM_MEASUREMENT), ++measured);
        EXPECT_FALSE(isJobLoadable((defaultJob + "2").c_str()));
        FSStorageC::destroyInstance();
        fs::remove(jobFolder / "plan.txt");
        EXPECT_EQ(namesOf(snapshot(jobFolder)), jobFiles);
    }
    std::ifstream thesisIn(thesis, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(thesisIn), {}), "the user's own\n");
    std::ifstream notesIn(notes, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notesIn), {}), "the user's notes\n");
}

// The output of a shell command (stdout and stderr).
static std::string outputOf(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r"))
    {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        pclose(pipe);
    }
    return out;
}

// Mended: a current job whose file failed the full check after a crash's
// journal was refused for one start only; the next took it on the quick
// check and recorded into it. The file is moved aside at the start (beside
// an older damaged copy, which stays), the box names the job and the file's
// new name, never cut (a long job name goes on in the last line), another
// job takes the records; the next start does not take the damaged file, and
// the job is made anew under its name.
TEST_F(JobRecordingTest, ACurrentJobDamagedBehindItsJournalIsNamedWithItsFilesNewNameAndNotTakenAgain)
{
    namespace fs = std::filesystem;
    const char* const job = "ABCDEFGHIJKLMNOP";
    makeJob(job);
    makeJob("OTHER");
    setText(913, job);
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id), std::vector<int>{});
    FSStorageC::destroyInstance();
    const fs::path file = m_root.host("Internal Memory/DB/job-abcdefghijklmnop-01.db");
    const auto bytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const fs::path older = file.string() + ".damaged";
    std::ofstream(older, std::ios::binary) << "an older damaged copy";
    // The table's page of a copy with one row more over the file's own, and
    // a journal naming a super-journal that is gone (dropped as made).
    const fs::path script = m_root.outside() + "/damage.py";
    std::ofstream(script) << "import sys\n"
                             "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                             "from job_damage import damage_behind_journal\n"
                             "damage_behind_journal(sys.argv[1])\n"
                             "print('made')\n";
    ASSERT_EQ(outputOf("/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'"), "made\n");
    const std::string damaged = bytes(file);

    FSStorageC::getInstance();
    const std::size_t before = m_factory.lines.size();
    EXPECT_EQ(boxesOf([] {
                  EXPECT_TRUE(replaceUnopenableCurrentJob());
                  nameJobFilesLeftOut();
              }),
              std::vector<int>{6745});
    ASSERT_EQ(m_factory.lines.size(), before + 1);
    const std::vector<std::string> shown = shownLines(m_factory.lines[before]);
    EXPECT_EQ(shown, (std::vector<std::string>{job, "cannot be opened: its file is", "damaged and kept unchanged as",
                                               "job-abcdefghijklmnop-01.db", ".damaged2"}));
    EXPECT_EQ(text(913), "OTHER");
    id = wide("P2");
    EXPECT_EQ(record(id), std::vector<int>{});
    EXPECT_EQ(count(rows("OTHER"), FS_ITEM_MEASUREMENT), 2);
    const fs::path aside = file.string() + ".damaged2";
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(bytes(aside), damaged);
    EXPECT_EQ(bytes(older), "an older damaged copy");

    // The next start: nothing to name; the job is made anew, the damaged file
    // stays aside as it is.
    FSStorageC::destroyInstance();
    FSStorageC::getInstance();
    setText(913, job);
    EXPECT_EQ(boxesOf([] {
                  EXPECT_FALSE(replaceUnopenableCurrentJob());
                  nameJobFilesLeftOut();
              }),
              std::vector<int>{});
    id = wide("P3");
    EXPECT_EQ(record(id), std::vector<int>{});
    EXPECT_EQ(text(913), job);
    EXPECT_EQ(count(rows(job), FS_ITEM_MEASUREMENT), 2);
    FSStorageC::destroyInstance();
    EXPECT_EQ(bytes(aside), damaged);
    EXPECT_EQ(outputOf("sqlite3 '" + file.string() + "' 'PRAGMA integrity_check;'"), "ok\n");
}

// The default job's file damaged behind a crash's journal where it cannot
// be moved aside (99 damaged copies of it there): at each start the box
// names it as kept unchanged under its own name and the records go to the
// default job under the first free number, taken again at the next start;
// the damaged file is never written.
TEST_F(JobRecordingTest, ADamagedDefaultJobFileThatCannotBeMovedAsideIsNamedAtEveryStartAndNeverWritten)
{
    namespace fs = std::filesystem;
    setText(913, "");
    ASSERT_TRUE(openOrCreateDefaultJob(0, false));
    const std::string defaultJob = text(913);
    ASSERT_FALSE(defaultJob.empty());
    const std::string standIn = defaultJob + "2";
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id), std::vector<int>{});
    ASSERT_TRUE(deleteMeasJob("SITE"));
    FSStorageC::destroyInstance();
    std::string lower = defaultJob;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string name = "job-" + lower + "-01.db";
    const fs::path file = m_root.host("Internal Memory/DB/" + name);
    const auto bytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const fs::path script = m_root.outside() + "/damage.py";
    std::ofstream(script) << "import sys\n"
                             "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                             "from job_damage import damage_behind_journal\n"
                             "damage_behind_journal(sys.argv[1])\n"
                             "for copy in range(1, 100):\n"
                             "    open(sys.argv[1] + '.damaged' + (str(copy) if copy > 1 else ''), 'w').write('old')\n"
                             "print('made')\n";
    ASSERT_EQ(outputOf("/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'"), "made\n");
    const std::string damaged = bytes(file);

    // The first start as the current job; the second names it as another
    // job's file, the stand-in current.
    for (int start = 1; start <= 2; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        FSStorageC::getInstance();
        const std::size_t before = m_factory.lines.size();
        EXPECT_EQ(boxesOf([start] {
                      EXPECT_EQ(replaceUnopenableCurrentJob(), start == 1);
                      nameJobFilesLeftOut();
                  }),
                  std::vector<int>{6745});
        ASSERT_EQ(m_factory.lines.size(), before + 1);
        const std::vector<std::string> shown = shownLines(m_factory.lines[before]);
        std::vector<std::string> expected{defaultJob, "cannot be opened: its file is", "damaged and kept unchanged as",
                                          name};
        if (start == 1)
            expected.push_back("Current job: " + standIn);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(text(913), standIn);
        id = wide(start == 1 ? "P2" : "P3");
        EXPECT_EQ(record(id), std::vector<int>{});
        // The second record writes no station again: one measurement more.
        EXPECT_EQ(count(rows(standIn.c_str()), FS_ITEM_MEASUREMENT), start + 1);
        FSStorageC::destroyInstance();
        EXPECT_EQ(bytes(file), damaged);
        EXPECT_EQ(bytes(file.string() + ".damaged"), "old");
    }
}

TEST_F(JobRecordingTest, AFullMemoryPartWayEndsTheRecordAndLeavesNoneOfItsRecords)
{
    // The memory fills when the angle is read for the orientation (its
    // second read: the first checks the observation before anything is
    // written): the corrections and the station were written by then, in
    // the record's transaction, and go with it.
    int hzReads = 0;
    m_observation->onRead = [&hzReads](unsigned short id) {
        if (id == 21 && ++hzReads == 2)
            FSStorageC::getInstance()->setMemoryFull(true);
    };
    FixStringT id = wide("P1");
    EXPECT_EQ(record(id), (std::vector<int>{6700}));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(narrow(id), "P1");
    EXPECT_EQ(calls("beepLong"), 0);

    // Room again: the whole record.
    m_observation->onRead = nullptr;
    EXPECT_EQ(record(id), std::vector<int>{});
    EXPECT_EQ(types(rows()), (std::vector<int>{9, 2, 6, 10, 7, 10}));
    EXPECT_EQ(narrow(id), "P2");

    // The single writers report it the same way.
    FSStorageC::getInstance()->setMemoryFull(true);
    FSRecordRefT ref;
    EXPECT_EQ(boxesOf([&] { EXPECT_FALSE(recordStation(107, 0, false, &ref)); }), (std::vector<int>{6700}));
    EXPECT_FALSE(ref.isValid());
    EXPECT_EQ(boxesOf([&] { ref = recordFixedPoint("F1", "SITE", 1.0, 2.0, 3.0, "C"); }), (std::vector<int>{6700}));
    EXPECT_FALSE(ref.isValid());
    FSStorageC::getInstance()->setMemoryFull(false);
}

// One key press, one transaction: a measurement refused at its last write
// (the measurement itself, after the corrections, the station, the
// orientation's target, target measurement and result, and the code block)
// leaves none of its records, shows the memory box and keeps the id; once
// the medium takes it again the same key stores them all.
TEST_F(JobRecordingTest, ARecordRefusedAtItsLastWriteLeavesNoneOfItsRecords)
{
    FixStringT id = wide("P1");
    // The file exists before the trigger is put on it.
    ASSERT_EQ(boxesOf([&] { EXPECT_TRUE(recordCorrections(107, 0, false, nullptr)); }), std::vector<int>{});
    const std::vector<RecordingRowT> before = rows();
    ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT,
                                         "NEW.fs_itemtype = 10 AND (SELECT COUNT(*) FROM {rows} WHERE "
                                         "fs_itemtype = 7) > 0"));
    EXPECT_EQ(record(id, 107, false, codeOf("TREE")), std::vector<int>{6700});
    allowWrites();
    EXPECT_EQ(rows(), before);
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(narrow(id), "P1");
    EXPECT_EQ(record(id, 107, false, codeOf("TREE")), std::vector<int>{});
    EXPECT_EQ(types(rows()), (std::vector<int>{9, 2, 6, 10, 7, 11, 13, 10}));
    EXPECT_EQ(narrow(id), "P2");
}

// A measurement recorded inside a program's action (the program's own
// record after it) whose transaction then rolls back: the program saw the
// id move on, but after the rollback the id, the once-only 3-D offset and
// the code are as the user left them, and nothing beeped. The same action
// again, with room, stores the measurement with its offset and code.
TEST_F(JobRecordingTest, AMeasurementInsideAProgramsActionFollowsItsCommit)
{
    struct CaseT
    {
        const char* name;
        const char* raise;
    };
    const CaseT cases[] = {{"the program's record refused", "FAIL"},
                           {"the program's record ends the transaction", "ROLLBACK"}};
    FixStringT first = wide("P1");
    ASSERT_EQ(record(first), std::vector<int>{});
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(devSetStatus(168, 1), 0);
        ASSERT_EQ(devSetStatus(214, 1), 0);
        ASSERT_EQ(devSetStatus(323, 1), 0);
        m_observation->values[570] = 0.1;
        m_observation->values[571] = 0.2;
        m_observation->values[572] = 0.3;
        CodeListManagerC* manager = codeOf("TREE");
        const std::vector<RecordingRowT> before = rows();
        const int beeps = calls("beepLong");
        FixStringT id = wide("Q1");
        // The program's record of the action: a station (type 2) after the
        // measurement.
        const auto action = [&]() {
            FSWriteTransactionC whole = beginJobAction();
            ASSERT_TRUE(recordMeasurement(107, 0, false, id, manager, true, true));
            EXPECT_EQ(narrow(id), "Q2") << "the program sees the id moved on";
            FSRecordRefT station;
            if (recordStation(107, 0, false, &station))
                commitJobAction(whole);
        };
        ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = 2", false, c.raise));
        EXPECT_EQ(boxesOf(action), std::vector<int>{6700});
        allowWrites();
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(narrow(id), "Q1");
        EXPECT_EQ(status(168), 1);
        EXPECT_EQ(status(214), 1);
        EXPECT_EQ(calls("beepLong"), beeps);
        EXPECT_STREQ(manager->getCode(), "TREE");
        EXPECT_TRUE(manager->isChanged());

        EXPECT_EQ(boxesOf(action), std::vector<int>{});
        // After the first case's station the orientation is written again
        // before the code block.
        const std::vector<RecordingRowT> after = rows();
        ASSERT_GE(after.size(), before.size() + 5);
        const std::vector<RecordingRowT> tail(after.end() - 5, after.end());
        EXPECT_EQ(types(tail), (std::vector<int>{11, 13, 22, 10, 2}));
        FS3DOffsetC offset;
        ASSERT_TRUE(offset.load(refOf(tail[2])));
        EXPECT_STREQ(offset.getPointId(), "Q1");
        EXPECT_DOUBLE_EQ(offset.getFirstOffset(), 0.1);
        EXPECT_DOUBLE_EQ(offset.getSecondOffset(), 0.2);
        EXPECT_DOUBLE_EQ(offset.getThirdOffset(), 0.3);
        FSThematicCodingValueC coding;
        ASSERT_TRUE(coding.load(refOf(tail[1])));
        EXPECT_STREQ(coding.getCode(), "TREE");
        EXPECT_STREQ(coding.getPointId(), "Q1");
        EXPECT_STREQ(measurementAt(tail[3]).getPointId(), "Q1");
        EXPECT_EQ(narrow(id), "Q2");
        EXPECT_EQ(status(168), 0);
        EXPECT_EQ(status(214), 0);
        EXPECT_EQ(calls("beepLong"), beeps + 1);
        EXPECT_STREQ(manager->getCode(), "") << "the code is reset once its records hold";
    }
}

// Without a station the program's set-up records the default station "0"
// at 0,0,0, and the job's first orientation the current Hz as the
// orientation (426): both are in force only with their records. A station
// or orientation the job refuses, or a rollback of the program's action
// around them, leaves the station id, its code, its coordinates and the
// orientation as they were, and the job unchanged; with room the same
// action sets them and stores each record once.
TEST_F(JobRecordingTest, TheDefaultStationAndTheFirstOrientationFollowTheirRecords)
{
    struct CaseT
    {
        const char* name;
        int refusedType;
        const char* raise;
        std::vector<int> boxes;
    };
    const CaseT cases[] = {{"the station refused", 2, "FAIL", {6700}},
                           {"the orientation refused", 7, "FAIL", {6700}},
                           {"the program's record refused", 22, "FAIL", {}},
                           {"the program's record ends the transaction", 22, "ROLLBACK", {}}};
    setText(912, "");
    setText(71, "SC");
    ASSERT_EQ(devSetSysValue(84, INVALID_DOUBLE, false), 0);
    ASSERT_EQ(devSetSysValue(85, INVALID_DOUBLE, false), 0);
    ASSERT_EQ(devSetSysValue(86, 7.5, false), 0);
    ASSERT_EQ(devSetSysValue(426, 1.25, false), 0);
    m_observation->values[21] = 0.75;
    // The set-up, then the program's own record (a 3-D offset, type 22).
    const auto action = [&]() {
        FSWriteTransactionC whole = beginJobAction();
        if (!recordStationForProgram(107, 0, false, nullptr) ||
            !recordOrientationIfNeeded(107, 5, false, nullptr, FSRecordRefT::empty(), FSRecordRefT::empty()))
            return;
        FS3DOffsetC offset;
        offset.setJobName("SITE");
        offset.setPointId("X1");
        if (offset.store())
            commitJobAction(whole);
    };
    const std::vector<RecordingRowT> before = rows();
    ASSERT_EQ(count(before, 2), 0);
    ASSERT_EQ(count(before, 7), 0);
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT,
                                             "NEW.fs_itemtype = " + std::to_string(c.refusedType), false, c.raise));
        EXPECT_EQ(boxesOf(action), c.boxes);
        allowWrites();
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(text(912), "");
        EXPECT_EQ(text(71), "SC");
        EXPECT_FALSE(value(84) < INVALID_DOUBLE);
        EXPECT_FALSE(value(85) < INVALID_DOUBLE);
        EXPECT_DOUBLE_EQ(value(86), 7.5);
        EXPECT_DOUBLE_EQ(value(426), 1.25);
    }

    EXPECT_EQ(boxesOf(action), std::vector<int>{});
    const std::vector<RecordingRowT> after = rows();
    ASSERT_EQ(after.size(), before.size() + 5);
    EXPECT_EQ(types({after.begin() + static_cast<long>(before.size()), after.end()}),
              (std::vector<int>{2, 6, 10, 7, 22}));
    EXPECT_EQ(text(912), "0");
    EXPECT_EQ(text(71), "");
    EXPECT_DOUBLE_EQ(value(84), 0.0);
    EXPECT_DOUBLE_EQ(value(85), 0.0);
    EXPECT_DOUBLE_EQ(value(86), 0.0);
    EXPECT_DOUBLE_EQ(value(426), 0.75);
    FSStationC station;
    ASSERT_TRUE(station.load(refOf(after[before.size()])));
    EXPECT_STREQ(station.getPointId(), "0");
    EXPECT_DOUBLE_EQ(station.getEasting(), 0.0);
    EXPECT_DOUBLE_EQ(station.getNorthing(), 0.0);
    EXPECT_DOUBLE_EQ(station.getHeight(), 0.0);
    FSOrientationResultC orientation;
    ASSERT_TRUE(orientation.load(refOf(after[before.size() + 3])));
    EXPECT_DOUBLE_EQ(orientation.getAzimuth(), 0.75);
}

// The code block alone (the coding's record key): its scheme and coding
// together or neither.
TEST_F(JobRecordingTest, ACodeBlockIsItsSchemeAndCodingOrNeither)
{
    FixStringT id = wide("P1");
    record(id);
    const std::vector<RecordingRowT> before = rows();
    CodeListManagerC* manager = codeOf("TREE");
    ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = 13"));
    TimeStampT now;
    makeCurrentTimeStamp(now);
    EXPECT_FALSE(manager->recordCode(now, 107, 0, "P9", "SITE", nullptr));
    allowWrites();
    EXPECT_EQ(rows(), before);
    EXPECT_FALSE(inTransaction());
    FSRecordRefT ref;
    EXPECT_TRUE(manager->recordCode(now, 107, 0, "P9", "SITE", &ref));
    EXPECT_TRUE(ref.isValid());
    EXPECT_EQ(types(rows()).size(), before.size() + 2);
}

TEST_F(JobRecordingTest, TheFaceAndTheSensorStatesGoWithTheMeasurement)
{
    struct CaseT
    {
        short face;
        short compensator;
        short hzDirection;
        int faceField;
    };
    const CaseT cases[] = {{0, 1, 0, 1}, {1, 0, 1, 2}};
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetStatus(122, c.face), 0);
        ASSERT_EQ(devSetStatus(173, c.compensator), 0);
        ASSERT_EQ(devSetStatus(171, c.hzDirection), 0);
        FixStringT id = wide("P1");
        record(id);
        FSMeasurementC m;
        ASSERT_TRUE(m.load(refOf(rows().back())));
        EXPECT_EQ(m.getFace(), c.faceField) << c.face;
        EXPECT_EQ(m.isCompensatorOn(), c.compensator != 0);
        EXPECT_EQ(m.isHzRight(), c.hzDirection == 0);
    }
}

TEST_F(JobRecordingTest, FixedPointsAreRecordedIntoTheFixedPointJob)
{
    const FSRecordRefT plain = recordFixedPoint("F1", "SITE", 10.0, 20.0, 30.0, "TREE");
    ASSERT_TRUE(plain.isValid());
    EXPECT_EQ(FSStorageC::getInstance()->getContentType(plain), FS_CONTENT_FIXPOINT);
    FSFixedPointC fixed;
    ASSERT_TRUE(fixed.load(plain));
    EXPECT_STREQ(fixed.getPointId(), "F1");
    EXPECT_STREQ(fixed.getCode(), "TREE");
    EXPECT_EQ(fixed.getNorthing(), 20.0);
    EXPECT_EQ(fixed.getPointClass(), 0);

    const FSRecordRefT mining = recordFixedPointWithRemark("M1", "SITE", 1.0, 2.0, 3.0, "ROCK", "SHAFT", 4.5);
    FSUgtFixedPointC ugt;
    ASSERT_TRUE(ugt.load(mining));
    EXPECT_STREQ(ugt.getRemark(), "SHAFT");
    EXPECT_EQ(ugt.getSecondHeight(), 4.5);
}

TEST_F(JobRecordingTest, AMeasurementIsDeletedWithItsCodingAndScheme)
{
    FixStringT id = wide("P1");
    record(id);
    const std::vector<RecordingRowT> before = rows();
    EXPECT_EQ(record(id, 107, false, codeOf("TREE")), std::vector<int>{});
    const std::vector<RecordingRowT> coded = rows();
    ASSERT_EQ(types(coded).size(), before.size() + 3);
    ASSERT_EQ(coded.back().type, 10);

    FSMeasurementC measurement = measurementAt(coded.back());
    EXPECT_EQ(deleteMeasurementWithCode(measurement), 0);
    EXPECT_EQ(rows(), before);

    // Without a coding only the measurement goes.
    std::vector<RecordingRowT> left = before;
    FSMeasurementC plain = measurementAt(left.back());
    EXPECT_EQ(deleteMeasurementWithCode(plain), 0);
    left.pop_back();
    EXPECT_EQ(rows(), left);

    // A coding value that was never stored deletes nothing.
    FSThematicCodingValueC unsaved;
    EXPECT_EQ(deleteCodingValueWithScheme(unsaved), 0);
    EXPECT_EQ(rows(), left);

    // A delete refused at the measurement (after its coding and scheme
    // went) leaves all three: one transaction.
    EXPECT_EQ(record(id, 107, false, codeOf("TREE")), std::vector<int>{});
    const std::vector<RecordingRowT> recoded = rows();
    ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "OLD.fs_itemtype = 10", true));
    FSMeasurementC refused = measurementAt(recoded.back());
    EXPECT_EQ(deleteMeasurementWithCode(refused), -1);
    allowWrites();
    EXPECT_EQ(rows(), recoded);
    EXPECT_FALSE(inTransaction());
}

// The job's file held by another program (Python's sqlite3) that lets go
// right after the delete's look-up of the coding (or scheme) gave up: the
// delete fails and takes nothing, not the record without what it links to.
// Let go, the same call takes the measurement, coding and scheme once.
class JobRecordingHeldFile : public JobRecordingTest
{
protected:
    void SetUp() override
    {
        letgovfs::install();
        JobRecordingTest::SetUp();
        plat::ClockC::install(&m_clock);
    }
    void TearDown() override
    {
        JobRecordingTest::TearDown();
        plat::ClockC::install(nullptr);
        letgovfs::uninstall();
    }
    plat::ManualClockC m_clock;
};

TEST_F(JobRecordingHeldFile, ADeleteWhoseLinkedRecordCannotBeReadTakesNothing)
{
    struct RowT
    {
        const char* what;
        bool coding;
    };
    ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
    const std::string name = ISDatabaseC::makeFileName("SITE", FS_CONTENT_MEASUREMENT);
    const std::string file = m_root.host("Internal Memory/DB/" + name);
    FixStringT id = wide("P1");
    record(id);
    for (const RowT& row : {RowT{"the measurement with its coding", false}, RowT{"the coding with its scheme", true}})
    {
        SCOPED_TRACE(row.what);
        const std::vector<RecordingRowT> uncoded = rows();
        ASSERT_EQ(record(id, 107, false, codeOf("TREE")), std::vector<int>{});
        const std::vector<RecordingRowT> coded = rows();
        ASSERT_EQ(coded.size(), uncoded.size() + 3);
        FSMeasurementC measurement = measurementAt(coded.back());
        FSRecordRefT codingRef;
        measurement.getLinkedRef(codingRef);
        FSThematicCodingValueC coding;
        ASSERT_TRUE(coding.load(codingRef));
        const auto remove = [&] {
            return row.coding ? deleteCodingValueWithScheme(coding) : deleteMeasurementWithCode(measurement);
        };
        const std::vector<std::string> fileBefore = sqliteRows(file);
        const std::string folder = m_root.host("holder");
        std::filesystem::create_directories(folder);
        LockHolderC holder(file, "exclusive", folder);
        ASSERT_TRUE(holder.holds()) << holder.answer();
        const std::uint64_t giveUps = connection.getBusyGiveUps();
        letgovfs::arm(name, [&] { return connection.getBusyGiveUps() > giveUps; }, [&] { holder.release(); });
        int result = 0;
        {
            ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
            result = remove();
        }
        letgovfs::disarm();
        holder.release();
        EXPECT_EQ(result, -1);
        EXPECT_GT(connection.getBusyGiveUps(), giveUps);
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(sqliteRows(file), fileBefore);
        EXPECT_EQ(rows(), coded);

        // Let go: the same call takes what it links, once.
        EXPECT_EQ(remove(), 0);
        std::vector<RecordingRowT> left = uncoded;
        if (row.coding)
            left.push_back(coded.back());
        EXPECT_EQ(rows(), left);
        if (row.coding)
            ASSERT_EQ(deleteMeasurementWithCode(measurement), 0);
    }
}

TEST_F(JobRecordingTest, AMeasurementRecordIsSentToTheSerialInterface)
{
    serialdoubles::FormatsD formats;
    serialdoubles::PrinterD printer;
    serialdoubles::ChannelD channel;
    ExchangeFormatsIC::install(&formats);
    GsiCodecIC* realGsi = GsiCodecIC::instance();
    GsiCodecIC::install(&printer);
    ComChannelHolderIC* realChannels = ComChannelHolderIC::instance();
    ComChannelHolderIC::install(&channel);

    EXPECT_FALSE(sendMeasRecordRs232(nullptr));
    const FixStringT none;
    EXPECT_FALSE(sendMeasRecordRs232(&none));
    EXPECT_TRUE(channel.sent.empty());

    const FixStringT id = wide("P5");
    bool sent = false;
    EXPECT_EQ(boxesOf([&] { sent = sendMeasRecordRs232(&id); }), std::vector<int>{});
    EXPECT_TRUE(sent);
    EXPECT_EQ(text(910), "P5");
    EXPECT_EQ(channel.sent, (std::vector<std::string>{"GSI record of word list 10\r\n"}));
    EXPECT_TRUE(printer.printed.empty());

    // A record that cannot be sent: the serial information once per start.
    formats.failing = 7;
    EXPECT_EQ(boxesOf([&] { sent = sendMeasRecordRs232(&id); }), (std::vector<int>{6250}));
    EXPECT_FALSE(sent);
    EXPECT_EQ(boxesOf([&] { sent = sendMeasRecordRs232(&id); }), std::vector<int>{});
    EXPECT_FALSE(sent);
    EXPECT_TRUE(rows().empty());
    GsiCodecIC::install(realGsi);
    ComChannelHolderIC::install(realChannels);
}
