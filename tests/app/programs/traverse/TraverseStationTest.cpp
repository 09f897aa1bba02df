// The traverse's point and configuration on the real device services over
// the simulated instrument and a real job file: the station exchanged with
// the instrument, points stored as fixed points and target points, and the
// configuration kept in the system values and in the job.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/programs/traverse/traverse/TraConfigT.h"
#include "app/programs/traverse/traverse/TraDataT.h"
#include "app/programs/traverse/traverse/TraPointC.h"
#include "app/programs/traverse/traverse/TraStationDump.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/storage/ISDatabaseC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTraConfigC.h"
#include "app/storage/FSTraStationInfoC.h"
#include "app/storage/FSTraTargetPointC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/CoreTypes.h"
#include "TraverseFixture.h"

namespace
{
using namespace traverse;
using TraverseStationTest = TraverseFixture;
} // namespace

TEST_F(TraverseStationTest, APointIsValidWithANameAndBothPlanCoordinates)
{
    struct CaseT
    {
        const char* name;
        double x;
        double y;
        bool valid;
    } cases[] = {
        {"", 100.0, 200.0, false},
        {"P1", 100.0, INVALID_DOUBLE, false},
        {"P1", INVALID_DOUBLE, 200.0, false},
        {"P1", std::numeric_limits<double>::quiet_NaN(), 200.0, false},
        {"P1", 100.0, 200.0, true},
    };
    for (const CaseT& c : cases)
    {
        // Height, mark height and code play no part.
        const TraPointC point(text(c.name), c.x, c.y, INVALID_DOUBLE, INVALID_DOUBLE, text(""), 0);
        EXPECT_EQ(point.isValid(), c.valid) << c.name << " " << c.x << " " << c.y;
        const GmpPointC& base = point;
        EXPECT_EQ(base.isValid(), c.valid);
    }
    TraPointC copy;
    copy = TraPointC(text("S1"), 1.0, 2.0, 3.0, 1.55, text("PEG"), 18);
    EXPECT_EQ(narrow(copy.getName()), "S1");
    EXPECT_EQ(copy.getHeight(), 3.0);
    EXPECT_EQ(copy.getMarkHeight(), 1.55);
    EXPECT_EQ(narrow(copy.getCode()), "PEG");
    EXPECT_EQ(copy.getSourceItemType(), 18);
    copy.clear();
    EXPECT_FALSE(copy.getHeight() < INVALID_DOUBLE);
}

TEST_F(TraverseStationTest, AStoredFixedPointIsNotStoredAgainButADifferentOneIs)
{
    struct CaseT
    {
        const char* what;
        TraPointC point;
        std::size_t countAfter;
    };
    // The job holds P1 at (100, 2000) without height and P2 at (1100, 2100,
    // 50.000); P* is a plain id here, never a pattern over P1 and P2.
    recordFixedPointForTest("P1", 100.0, 2000.0, INVALID_DOUBLE);
    recordFixedPointForTest("P2", 1100.0, 2100.0, 50.0);
    ASSERT_EQ(fixedPoints().size(), 2u);
    const CaseT cases[] = {
        {"0.0005 m east, both without height", TraPointC(text("P1"), 100.0005, 2000.0, INVALID_DOUBLE, 1.5, text("A"), 0), 2},
        {"0.0009 m off in both axes, heights within 0.001", TraPointC(text("P2"), 1100.0009, 2099.9991, 50.0009, INVALID_DOUBLE, text(""), 0), 2},
        // 100.001 - 100 is just above 0.001 as a double: not below the limit.
        {"0.001 m east (not below the limit)", TraPointC(text("P1"), 100.001, 2000.0, INVALID_DOUBLE, INVALID_DOUBLE, text(""), 0), 3},
        {"a height where the stored point has none", TraPointC(text("P1"), 100.0, 2000.0, 10.0, INVALID_DOUBLE, text(""), 0), 4},
        {"no height where the stored point has one", TraPointC(text("P2"), 1100.0, 2100.0, INVALID_DOUBLE, INVALID_DOUBLE, text(""), 0), 5},
        {"P* with P1 and P2 stored", TraPointC(text("P*"), 100.0, 2000.0, INVALID_DOUBLE, INVALID_DOUBLE, text("STAR"), 0), 6},
        {"P* again", TraPointC(text("P*"), 100.0, 2000.0, INVALID_DOUBLE, INVALID_DOUBLE, text("STAR"), 0), 6},
    };
    for (const CaseT& c : cases)
    {
        EXPECT_EQ(c.point.storeAsFixedPoint(), 1) << c.what;
        EXPECT_EQ(fixedPoints().size(), c.countAfter) << c.what;
    }
    const std::vector<StoredPointT> points = fixedPoints();
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[2].id, "P1");
    EXPECT_DOUBLE_EQ(points[2].easting, 100.001);
    EXPECT_EQ(points[5].id, "P*");
    EXPECT_EQ(points[5].code, "STAR");
}

TEST_F(TraverseStationTest, TargetPointsKeepSixteenCharactersAndTheirRole)
{
    const TraPointC point(text("ABCDEFGHIJKLMNOPQRST"), 1000.25, 2000.5, 101.125, 1.6, text("CODE"), 18);
    const std::pair<std::int16_t, std::int16_t> roles[] = {{0, 0}, {3, 3}, {4, 4}, {7, 5}, {-1, 5}};
    for (const auto& [given, stored] : roles)
        EXPECT_EQ(point.storeTargetPoint(given), 1) << given;
    const std::vector<FSRecordRefT> refs = records(FS_ITEM_TRAVERSE_TARGET_POINT);
    ASSERT_EQ(refs.size(), std::size(roles));
    for (std::size_t i = 0; i < refs.size(); ++i)
    {
        FSTraTargetPointC record;
        ASSERT_TRUE(record.load(refs[i]));
        EXPECT_EQ(record.getRole(), roles[i].second) << i;
        EXPECT_STREQ(record.getPointId(), "ABCDEFGHIJKLMNOP");
        EXPECT_EQ(record.getEasting(), 1000.25);
        EXPECT_EQ(record.getNorthing(), 2000.5);
        EXPECT_EQ(record.getHeight(), 101.125);
        EXPECT_EQ(record.getPointFlag(), 18);
        EXPECT_STREQ(record.getText(), "");
        EXPECT_FALSE(record.getTargetHeight() < INVALID_DOUBLE);
        EXPECT_EQ(record.getAppId(), 89);
    }
    // The outside reader decodes the role-7 record: stamp, application 89,
    // role 5, then id, empty code, source type and the coordinates with the
    // target height unset.
    {
        FSTraTargetPointC record;
        ASSERT_TRUE(record.load(refs[3]));
        const auto d = [](double v) { return doubleToken(v); };
        expectOutsideRecords(std::string("TRAV 1 ") + std::to_string(refs[3].rowId()) + " i:97 i:" +
                             std::to_string(record.getTimeStamp().getSeconds()) + " i:89 i:0 i:5 t:ABCDEFGHIJKLMNOP t: i:18 " +
                             d(1000.25) + " " + d(2000.5) + " " + d(101.125) + " " + d(INVALID_DOUBLE) + "\n");
    }
    // Without a current job name nothing is stored.
    ASSERT_EQ(devSetSysAscii(913, ""), 0);
    EXPECT_EQ(point.storeTargetPoint(0), 0);
    ASSERT_EQ(devSetSysAscii(913, TRAVERSE_JOB), 0);
    EXPECT_EQ(records(FS_ITEM_TRAVERSE_TARGET_POINT).size(), std::size(roles));
}

TEST_F(TraverseStationTest, TheStationGoesToTheInstrumentAndComesBack)
{
    const TraPointC station(text("STATION-0123456789"), 2500.125, 4000.25, 350.5, 1.625, text("IRON PIN"), 0);
    EXPECT_EQ(station.writeInstrumentStation(), 1);
    EXPECT_EQ(value(84), 2500.125);
    EXPECT_EQ(value(85), 4000.25);
    EXPECT_EQ(value(86), 350.5);
    EXPECT_EQ(value(88), 1.625);
    char id[DEV_SYS_TEXT_SIZE] = {};
    ASSERT_EQ(devGetSysAscii(912, id), 0);
    EXPECT_STREQ(id, "STATION-01234567");
    // The station record, with the program code of the traverse.
    const FSRecordRefT ref = getLastStationRef(TRAVERSE_JOB);
    ASSERT_TRUE(ref.isValid());
    FSStationC record;
    ASSERT_TRUE(record.load(ref));
    EXPECT_STREQ(record.getPointId(), "STATION-01234567");
    EXPECT_EQ(record.getEasting(), 2500.125);
    EXPECT_EQ(record.getInstrumentHeight(), 1.625);
    EXPECT_EQ(record.getAppId(), 89);

    TraPointC back;
    back.readInstrumentStation();
    EXPECT_EQ(narrow(back.getName()), "STATION-01234567");
    EXPECT_EQ(back.getX(), 2500.125);
    EXPECT_EQ(back.getY(), 4000.25);
    EXPECT_EQ(back.getHeight(), 350.5);
    EXPECT_EQ(back.getMarkHeight(), 1.625);
    EXPECT_EQ(narrow(back.getCode()), "IRON PIN");

    // A northing the pool refuses (no finite number): the others are still
    // written and the station still recorded; the answer stays 1.
    const TraPointC refused(text("S2"), 2600.0, std::numeric_limits<double>::quiet_NaN(), 351.0, 1.5, text(""), 0);
    EXPECT_EQ(refused.writeInstrumentStation(), 1);
    EXPECT_EQ(value(84), 2600.0);
    EXPECT_EQ(value(85), 4000.25);
    EXPECT_EQ(value(86), 351.0);
    EXPECT_EQ(value(88), 1.5);
    FSStationC second;
    ASSERT_TRUE(second.load(getLastStationRef(TRAVERSE_JOB)));
    EXPECT_STREQ(second.getPointId(), "S2");
}

TEST_F(TraverseStationTest, AnInstrumentHeightWithoutValueStaysWithoutValue)
{
    ASSERT_EQ(devSetSysValue(88, INVALID_DOUBLE, false), 0);
    TraPointC station;
    station.readInstrumentStation();
    EXPECT_FALSE(station.getMarkHeight() < INVALID_DOUBLE);
    ASSERT_EQ(devSetSysValue(88, 1.5, false), 0);
    station.writeInstrumentStation();
    EXPECT_FALSE(value(88) < INVALID_DOUBLE) << "written back without value";
}

TEST_F(TraverseStationTest, TheReflectorHeightAndTheNextFreeId)
{
    EXPECT_TRUE(traWriteReflectorHeight(1.75));
    double height = 0.0;
    EXPECT_TRUE(traReadReflectorHeight(height));
    EXPECT_EQ(height, 1.75);
    EXPECT_FALSE(traWriteReflectorHeight(std::numeric_limits<double>::infinity()));

    // The running id (text 11) written as it is, then checked against the job.
    FixStringT id = text("T7");
    EXPECT_EQ(traUsePointId(id, false, false), 1);
    char running[DEV_SYS_TEXT_SIZE] = {};
    ASSERT_EQ(devGetSysAscii(11, running), 0);
    EXPECT_STREQ(running, "T7");
}

TEST_F(TraverseStationTest, TheConfigurationComesFromTheSystemValuesOrItsDefaults)
{
    // Value 1243 is 0 on a new instrument: the defaults.
    ASSERT_EQ(devSetSysValue(1243, 0.0, false), 0);
    TraConfigT defaults;
    EXPECT_TRUE(defaults.getCheckSets());
    EXPECT_DOUBLE_EQ(defaults.getSetTolerance(), 4.8481e-05);
    EXPECT_EQ(defaults.getOrder(), 0);
    EXPECT_EQ(defaults.getNumberOfSets(), 1);
    EXPECT_EQ(narrow(defaults.getTraverseId()), "TRAV_");
    EXPECT_FALSE(defaults.isChanged());

    ASSERT_EQ(devSetSysValue(1243, 3e-5, false), 0);
    ASSERT_EQ(devSetStatus(321, 0), 0);
    ASSERT_EQ(devSetStatus(319, 2), 0);
    ASSERT_EQ(devSetStatus(320, 4), 0);
    ASSERT_EQ(devSetSysAscii(1007, "LOOP-7"), 0);
    ASSERT_EQ(devSetSysAscii(1008, "North block"), 0);
    ASSERT_EQ(devSetSysAscii(1009, "KM"), 0);
    TraConfigT fromValues;
    EXPECT_FALSE(fromValues.getCheckSets());
    EXPECT_DOUBLE_EQ(fromValues.getSetTolerance(), 3e-5);
    EXPECT_EQ(fromValues.getOrder(), 2);
    EXPECT_EQ(fromValues.getNumberOfSets(), 4);
    EXPECT_EQ(narrow(fromValues.getTraverseId()), "LOOP-7");
    EXPECT_EQ(narrow(fromValues.getDescription()), "North block");
    EXPECT_EQ(narrow(fromValues.getObserver()), "KM");
}

TEST_F(TraverseStationTest, TheConfigurationIsStoredOnceAndSurvivesAFullStorage)
{
    TraConfigT config;
    config.loadFromJob();
    config.setOrder(2);
    config.setNumberOfSets(3);
    config.setCheckSets(true);
    config.setSetTolerance(2.5e-5);
    config.setTraverseId(text("T-NORTH"));
    config.setDescription(text("A description of over sixteen"));
    config.setObserver(text("ANNA"));
    config.store();
    config.store();
    std::vector<FSRecordRefT> refs = records(FS_ITEM_TRAVERSE_CONFIG);
    ASSERT_EQ(refs.size(), 1u);
    FSTraConfigC record;
    ASSERT_TRUE(record.load(refs[0]));
    EXPECT_EQ(record.getMeasurementOrder(), 2);
    EXPECT_EQ(record.getNumberOfSets(), 3);
    EXPECT_EQ(record.getSwitch(), 1);
    EXPECT_EQ(record.getAngle(), 2.5e-5);
    EXPECT_STREQ(record.getTraverseId(), "T-NORTH");
    // Over 16 characters: empty in the record, cut to 17 in the system text.
    EXPECT_STREQ(record.getDescription(), "");
    EXPECT_STREQ(record.getObserver(), "ANNA");
    EXPECT_EQ(record.getAppId(), 89);
    // The outside reader: texts, set tolerance, number of sets, order, check.
    expectOutsideRecords(std::string("TRAV 1 ") + std::to_string(refs[0].rowId()) + " i:91 i:" +
                         std::to_string(record.getTimeStamp().getSeconds()) + " i:89 i:0 t:T-NORTH t: t:ANNA " +
                         doubleToken(2.5e-5) + " i:3 i:2 i:1\n");
    char description[DEV_SYS_TEXT_SIZE] = {};
    ASSERT_EQ(devGetSysAscii(1008, description), 0);
    EXPECT_STREQ(description, "A description of ");

    // Order 2 (BF) reaches status 319 and comes back from it.
    TraConfigT reloaded;
    EXPECT_EQ(reloaded.getOrder(), 2);
    EXPECT_EQ(reloaded.getNumberOfSets(), 3);

    // From the job: the stored record's values.
    TraConfigT fromJob;
    fromJob.loadFromJob();
    EXPECT_EQ(fromJob.getStoredRecord().key, refs[0].key);
    EXPECT_EQ(narrow(fromJob.getTraverseId()), "T-NORTH");
    EXPECT_EQ(narrow(fromJob.getDescription()), "");

    // A full storage refuses the new record: the old one stays, the system
    // values are still written.
    fromJob.setNumberOfSets(5);
    FSStorageC::getInstance()->setMemoryFull(true);
    fromJob.store();
    FSStorageC::getInstance()->setMemoryFull(false);
    refs = records(FS_ITEM_TRAVERSE_CONFIG);
    ASSERT_EQ(refs.size(), 1u);
    ASSERT_TRUE(record.load(refs[0]));
    EXPECT_EQ(record.getNumberOfSets(), 3);
    EXPECT_EQ(devGetStatusOr(320, 0), 5);
}

TEST_F(TraverseStationTest, TheStationDumpReachesTheCableLineByLine)
{
    const InstrumentSimC::PortT* cable = m_sim.port(u"COM4:");
    ASSERT_NE(cable, nullptr);
    const std::string out = m_root.host("dump.bin");
    const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                "/tests/app/programs/traverse/python/dump_client.py '" +
                                cable->clientPath + "' '" + out + "' 2>&1";
    FILE* client = ::popen(command.c_str(), "r");
    ASSERT_NE(client, nullptr);
    // The client's line makes the cable the channel that spoke last.
    char line[256] = {};
    EXPECT_TRUE(eventually([&] { return m_dunv->receiveRS232Message(line, sizeof line) == 0; },
                           std::chrono::seconds(20)));

    // A job without stations sends nothing.
    sendTraverseStations();
    // Two stations: one with every value, one without a backsight distance
    // and with a foresight distance too long for a line (cut, its line end
    // kept).
    struct StationT
    {
        const char* station;
        const char* backsight;
        const char* foresight;
        double angle;
        double distanceBs;
        double heightBs;
        double distanceFs;
        double heightFs;
    } stations[] = {
        {"S1", "A", "S2", 3.14159265358979, 100.0, 1.0, 99.99, -1.002},
        {"S2", "S1", "E", 100.005 / 63.66197723675814, INVALID_DOUBLE, INVALID_DOUBLE, 1e60, 0.99},
    };
    for (const StationT& s : stations)
    {
        FSTraStationInfoC record;
        record.setJobName(TRAVERSE_JOB);
        record.setAppId(89);
        record.setPoint(FSTraStationInfoC::BACKSIGHT, FSTraPointC(s.backsight, 1.0, 2.0, 3.0, 0, 1.5, ""));
        record.setPoint(FSTraStationInfoC::FORESIGHT, FSTraPointC(s.foresight, 1.0, 2.0, 3.0, 0, 1.5, ""));
        record.setPoint(FSTraStationInfoC::STATION, FSTraPointC(s.station, 1.0, 2.0, 3.0, 0, 1.6, ""));
        record.setTraverseAngle(s.angle);
        record.setDistance(true, s.distanceBs);
        record.setHeight(true, s.heightBs);
        record.setDistance(false, s.distanceFs);
        record.setHeight(false, s.heightFs);
        ASSERT_TRUE(record.store());
    }
    // A station whose northing the pool refuses: its trace and the one
    // failure, nothing else.
    ASSERT_EQ(devSendRS232Message("STATION"), 0);
    const TraPointC refused(text("S9"), 2600.0, std::numeric_limits<double>::quiet_NaN(), 351.0, 1.5, text(""), 0);
    EXPECT_EQ(refused.writeInstrumentStation(), 1);
    // The records' own traces went out while they were stored; the dump
    // starts after this mark.
    ASSERT_EQ(devSendRS232Message("DUMP"), 0);
    sendTraverseStations();
    // A new start deletes both stations, tracing each step.
    ASSERT_EQ(devSendRS232Message("DELETE"), 0);
    deleteAllTraverseMeasDataInCurJob();
    ASSERT_EQ(devSendRS232Message("END"), 0);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, client) != nullptr)
        output += buffer;
    ASSERT_EQ(::pclose(client), 0) << output;

    std::ifstream file(out, std::ios::binary);
    const std::string received((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t station = received.find("STATION\r\n");
    ASSERT_NE(station, std::string::npos) << received;
    EXPECT_EQ(received.substr(station, received.find("DUMP\r\n") - station),
              "STATION\r\nsetInstrSetupStation\n\r\nsetNorth - failed\n\r\n");
    const std::size_t mark = received.find("DUMP\r\n");
    ASSERT_NE(mark, std::string::npos) << received;
    const std::string expected = "----- Station: S1 -----\n\r\n"
                                 "TravAngle    : 200.00000 gon\n\r\n"
                                 "BackSight ID : A\n\r\n"
                                 "HorDistBS    : 100.00000 m\n\r\n"
                                 "HeightDiff BS: 1.00000 m\n\r\n"
                                 "ForeSight ID : S2\n\r\n"
                                 "HorDistFS    : 99.99000 m\n\r\n"
                                 "HeightDiff FS: -1.00200 m\n\r\n"
                                 "----- Station: S2 -----\n\r\n"
                                 "TravAngle    : 100.00500 gon\n\r\n"
                                 "BackSight ID : S1\n\r\n"
                                 "HorDistBS    : --- m\n\r\n"
                                 "HeightDiff BS: --- m\n\r\n"
                                 "ForeSight ID : E\n\r\n"
                                 "HorDistFS    : 9999999999999999493871352970740188669636\n\r\n"
                                 "HeightDiff FS: 0.99000 m\n\r\n"
                                 "DELETE\r\n"
                                 "deleteAllTraverseMeasDataInCurJob\n\r\n"
                                 "Item deleted\n\r\n"
                                 "next\n\r\n"
                                 "Item deleted\n\r\n"
                                 "next\n\r\n";
    EXPECT_EQ(received.substr(mark + 6), expected);
    // The dump of the job without stations sent nothing.
    EXPECT_EQ(received.substr(0, mark).find("----- Station"), std::string::npos) << received;
}

// The configuration's record replaced while the medium refuses the old
// one's delete: the old record stays the only one and stays remembered;
// with the medium taking it, the new one replaces it.
TEST_F(TraverseStationTest, AConfigurationWhoseOldRecordCannotGoIsNotStoredBesideIt)
{
    TraConfigT config;
    config.loadFromJob();
    config.store();
    const std::vector<FSRecordRefT> first = records(FS_ITEM_TRAVERSE_CONFIG);
    ASSERT_EQ(first.size(), 1u);
    FSStorageC* storage = FSStorageC::getInstance();
    ASSERT_NO_FATAL_FAILURE(refuseDeletes());
    FixStringT id;
    id.assignNarrow("T2");
    config.setTraverseId(id);
    config.store();
    allowDeletes();
    EXPECT_EQ(records(FS_ITEM_TRAVERSE_CONFIG).size(), 1u);
    EXPECT_EQ(records(FS_ITEM_TRAVERSE_CONFIG).back().key, first.back().key);
    EXPECT_EQ(config.getStoredRecord().key, first.back().key) << "the record in force remembered";
    EXPECT_FALSE(storage->getConnection().isInTransaction());

    config.store();
    const std::vector<FSRecordRefT> replaced = records(FS_ITEM_TRAVERSE_CONFIG);
    ASSERT_EQ(replaced.size(), 1u);
    TraConfigT again;
    again.loadFromJob();
    EXPECT_EQ(narrow(again.getTraverseId()), "T2");
}
