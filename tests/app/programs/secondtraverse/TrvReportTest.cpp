// The adjustment report: the stored traverse records of a job as whole
// lines, in record order, and the file on the stick.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TrvFixture.h"
#include "app/programs/traverse/secondtraverse/TrvReport.h"

namespace trvtest
{
namespace
{
// Checks the text of the adjustment report apart from the dialogs. The store helpers write
// traverse records with known values into the current job, and lines() reads them back as the
// report would print them. Since the report follows record order, the order of the store calls in
// a test is the order of the expected blocks. The later tests run a real adjustment through the
// same path and then check the file: its line ends, its replacement and its name.
class TrvReportTest : public TrvFixture
{
protected:
    // With lastKnown false the coordinates of the last station are never set, which is how the
    // record says that it is not a known point.
    static void storeInfo(bool lastKnown, double foreAzimuth)
    {
        FSTrvInfoC info;
        info.setFirstStation("A");
        info.setFirstStationCoordinate1(5000.0);
        info.setFirstStationCoordinate2(5000.25);
        info.setFirstStationCoordinate3(100.0);
        info.setFirstBacksight("R");
        info.setFirstBacksightValue(0.5);
        info.setLastStation("D");
        if (lastKnown)
        {
            info.setLastStationCoordinate1(5120.0);
            info.setLastStationCoordinate2(5450.0);
            info.setLastStationCoordinate3(102.3);
        }
        info.setLastForesight("S");
        info.setLastForesightValue(foreAzimuth);
        ASSERT_TRUE(info.setOwnJobName(job().c_str()));
        ASSERT_TRUE(info.store());
    }
    // The values are the misclosures in north, east and height, then the angular one in radians,
    // then the length. The report prints kind, length and count on one line and the four
    // misclosures on the next.
    static void storeResult(int kind, double fN, double fE, double fH, double w)
    {
        FSTrvResultC result;
        result.setResult(static_cast<std::int16_t>(kind));
        result.setCount(4);
        result.setValue1(fN);
        result.setValue2(fE);
        result.setValue3(fH);
        result.setValue4(w);
        result.setValue5(512.3456);
        ASSERT_TRUE(result.setOwnJobName(job().c_str()));
        ASSERT_TRUE(result.store());
    }
    // Residual 1 is the angle correction in radians and is printed last, after the three
    // coordinate corrections. A missing cn makes all three of those missing, while the angle is
    // given on its own, so a point can lack only its angle correction.
    static void storePoint(const char* id, int kind, double angle, double cn)
    {
        FSTrvAdjustmentC point;
        point.setPointId(id);
        point.setKind(static_cast<std::int16_t>(kind));
        point.setCoordinate1(5080.12345);
        point.setCoordinate2(-5150.5);
        point.setCoordinate3(101.5);
        point.setResidual1(angle);
        point.setResidual2(cn);
        point.setResidual3(cn == INVALID_DOUBLE ? cn : -0.0021);
        point.setResidual4(cn == INVALID_DOUBLE ? cn : 0.0007);
        point.setText("TraversAdjust");
        ASSERT_TRUE(point.setOwnJobName(job().c_str()));
        ASSERT_TRUE(point.store());
    }
    static std::vector<std::string> lines()
    {
        bool any = false;
        return trvReportLines(job().c_str(), any);
    }
    std::string stickFile(const std::string& name)
    {
        std::ifstream in(m_root.host("Hard Disk/Traverse/" + name), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

// Angles: 0.5 rad is 28 deg 38' 52.40312", 4 rad 229 deg 10' 59.225", 0.0001 rad 20.62648",
// -0.0002 rad -41.25296".
TEST_F(TrvReportTest, EveryRecordAsItsBlockInRecordOrder)
{
    // The points are stored before the definition and the result, and they must be printed before
    // them too: the report does not sort by type of record.
    ASSERT_NO_FATAL_FAILURE(storePoint("A", 1, INVALID_DOUBLE, INVALID_DOUBLE));
    ASSERT_NO_FATAL_FAILURE(storePoint("B", 2, 0.0001, 0.0123));
    ASSERT_NO_FATAL_FAILURE(storeInfo(true, 4.0));
    ASSERT_NO_FATAL_FAILURE(storeResult(1, 0.0123, -0.0456, 0.0031, -0.0002));
    // Lengths are rounded to four decimals, so 5080.12345 becomes 5080.1235. Angles are degrees, a
    // point, then two digits each for minutes and seconds and one for tenths: 28 deg 38' 52.4"
    // prints as 28.38524 and -41.3" as -0.00413. A point without any corrections prints five
    // dashes, although a point with corrections has four values.
    const std::vector<std::string> expected = {
        "Adjust Point: A,1",
        "Adjust Coordinate: 5080.1235,-5150.5000,101.5000",
        "Adjust Residual: --,--,--,--,--",
        "Adjust Point: B,2",
        "Adjust Coordinate: 5080.1235,-5150.5000,101.5000",
        "Adjust Residual: 0.0123,-0.0021,0.0007,0.00206",
        "First Station: A,5000.0000,5000.2500,100.0000",
        "First BackSight: R,28.38524",
        "Last Station: D,5120.0000,5450.0000,102.3000",
        "Last ForeSight: S,229.10592",
        "Adjust Result: 1,512.3456,4",
        "Adjust Close: 0.0123,-0.0456,0.0031,-0.00413",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(TrvReportTest, WhatHasNoValuePrintsAsDashes)
{
    // An open traverse: no misclosure, no corrections; a last station
    // without coordinates whatever its foresight azimuth.
    ASSERT_NO_FATAL_FAILURE(storeInfo(false, 1.0));
    ASSERT_NO_FATAL_FAILURE(storeResult(3, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE));
    ASSERT_NO_FATAL_FAILURE(storePoint("C", 2, INVALID_DOUBLE, INVALID_DOUBLE));
    // A traverse closing on a known point: no angular misclosure and no
    // angle corrections.
    ASSERT_NO_FATAL_FAILURE(storeResult(4, 0.012, -0.005, 0.003, INVALID_DOUBLE));
    // Only the angle is missing here, so the coordinate corrections print as numbers and a single
    // dash pair stands in the fourth place.
    ASSERT_NO_FATAL_FAILURE(storePoint("E", 2, INVALID_DOUBLE, 0.004));
    const std::vector<std::string> expected = {
        "First Station: A,5000.0000,5000.2500,100.0000",
        "First BackSight: R,28.38524",
        "Last Station: D,--,--,--",
        "Last ForeSight: S,--",
        "Adjust Result: 3,512.3456,4",
        "Adjust Close: --,--,--,--",
        "Adjust Point: C,2",
        "Adjust Coordinate: 5080.1235,-5150.5000,101.5000",
        "Adjust Residual: --,--,--,--,--",
        "Adjust Result: 4,512.3456,4",
        "Adjust Close: 0.0120,-0.0050,0.0030,--",
        "Adjust Point: E,2",
        "Adjust Coordinate: 5080.1235,-5150.5000,101.5000",
        "Adjust Residual: 0.0040,-0.0021,0.0007,--",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(TrvReportTest, RightAfterAnAdjustmentThePointsComeFirst)
{
    ASSERT_NO_FATAL_FAILURE(connectingTraverse());
    const auto points = scene();
    // Both closing directions are computed from the scene, so the definition is that of a
    // connecting traverse from A to D.
    TrvWorkDataT work = definition("A", "R", sceneAzimuth(points.at("A"), points.at("R")), "D", "S",
                                   sceneAzimuth(points.at("D"), points.at("S")));
    ASSERT_TRUE(adjustTrvTraverse(work));
    std::string heads;
    for (const std::string& line : lines())
        heads += line.substr(0, line.find(':')) + "|";
    const std::string block = "Adjust Point|Adjust Coordinate|Adjust Residual|";
    // One block for each of the five points, then the four lines of the definition and the two of
    // the result.
    EXPECT_EQ(heads, block + block + block + block + block +
                         "First Station|First BackSight|Last Station|Last ForeSight|Adjust Result|Adjust Close|");
}

TEST_F(TrvReportTest, TheFileOnTheStickIsReplacedOnlyWhenComplete)
{
    ASSERT_NO_FATAL_FAILURE(storeInfo(true, 4.0));
    ASSERT_NO_FATAL_FAILURE(storeResult(1, 0.0123, -0.0456, 0.0031, -0.0002));
    // The report takes the path as the device writes it; m_root.host() gives the same folder on
    // the host, where the test looks at the files.
    const std::u16string folder = u"\\Hard Disk\\Traverse";
    std::filesystem::create_directories(m_root.host("Hard Disk/Traverse"));
    ASSERT_EQ(writeTrvReport(job().c_str(), folder), TRV_REPORT_WRITTEN);
    const std::string file = job() + "_Adjustment.txt";
    EXPECT_EQ(stickFile(file), "First Station: A,5000.0000,5000.2500,100.0000\r\n"
                               "First BackSight: R,28.38524\r\n"
                               "Last Station: D,5120.0000,5450.0000,102.3000\r\n"
                               "Last ForeSight: S,229.10592\r\n"
                               "Adjust Result: 1,512.3456,4\r\n"
                               "Adjust Close: 0.0123,-0.0456,0.0031,-0.00413\r\n");
    // The scratch file lies in the root of the stick, outside the report folder, and must be gone
    // after success as well as after failure.
    EXPECT_FALSE(std::filesystem::exists(m_root.host("Hard Disk/data.tmp")));
    // A stick too full: the older report stays, no scratch file is left.
    std::ofstream(m_root.host("Hard Disk/Traverse/" + file), std::ios::binary) << "older\r\n";
    std::filesystem::create_directories(m_root.host("sim"));
    std::ofstream(m_root.host("sim/stick.txt")) << "capacity 8\n";
    EXPECT_EQ(writeTrvReport(job().c_str(), folder), TRV_REPORT_FAILED);
    EXPECT_EQ(stickFile(file), "older\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_root.host("Hard Disk/data.tmp")));
    // The capacity is lifted first; otherwise the next call could fail for lack of room instead of
    // reporting an empty job.
    std::filesystem::remove(m_root.host("sim/stick.txt"));
    // A job without traverse records: written, but reported as empty.
    ASSERT_NO_FATAL_FAILURE(useJob("EMPTY"));
    EXPECT_EQ(writeTrvReport("EMPTY", folder), TRV_REPORT_EMPTY);
}

TEST_F(TrvReportTest, TheFileNameStaysInsideItsFolder)
{
    struct CaseT
    {
        const char* job;
        const char16_t* file;
    } cases[] = {
        {"SITE", u"SITE_Adjustment.txt"},
        {"..\\x", u"_.._x_Adjustment.txt"},
        {"a/b:c", u"a_b_c_Adjustment.txt"},
    };
    for (const CaseT& c : cases)
    {
        // Job names may hold characters that mean something in a path. With both kinds of
        // separator gone, two dots in a name cannot lead out of the folder.
        const std::u16string name = trvReportFileName(c.job);
        EXPECT_EQ(name.find(u'\\'), std::u16string::npos) << c.job;
        EXPECT_EQ(name.find(u'/'), std::u16string::npos) << c.job;
        // The ending _Adjustment.txt has 15 characters, so this position means that the name ends
        // in it and nothing follows.
        EXPECT_EQ(name.rfind(u"_Adjustment.txt"), name.size() - 15) << c.job;
    }
    // An ordinary job name must come through unchanged.
    EXPECT_EQ(trvReportFileName("SITE"), u"SITE_Adjustment.txt");
}
} // namespace
} // namespace trvtest
