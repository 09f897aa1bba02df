// Four adjusted traverses for the independent check
// (tests/app/programs/secondtraverse/python/secondtraverse_check.py): one
// job of each kind, adjusted and its report written; the job files, the
// reports and the ratio texts the result dialog shows are copied to
// ORLA_SECONDTRAVERSE_OUT. Without the variable the jobs are only computed.
// The heights are reduced for the earth's curvature and the refraction
// with the coefficient 0.13, which the checker is given too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TrvFixture.h"
#include "app/programs/traverse/secondtraverse/TrvReport.h"
#include "app/programs/traverse/secondtraverse/TrvResultDlgC.h"

namespace trvtest
{
namespace
{
namespace fs = std::filesystem;

class TrvCheckJobsTest : public TrvFixture
{
protected:
    static double az(const std::map<std::string, ScenePointT>& points, const char* from, const char* to)
    {
        return sceneAzimuth(points.at(from), points.at(to));
    }
    // Adjusts the definition, writes the report onto the stick and keeps
    // the ratio texts beside it.
    void adjustAndReport(TrvWorkDataT work, int kind)
    {
        ASSERT_TRUE(adjustTrvTraverse(work)) << job();
        EXPECT_EQ(work.result.getResult(), kind) << job();
        fs::create_directories(m_root.host("Hard Disk/Traverse"));
        ASSERT_EQ(writeTrvReport(job().c_str(), u"\\Hard Disk\\Traverse"), TRV_REPORT_WRITTEN);
        FixStringT plan;
        FixStringT height;
        TrvResultDlgC::ratioTexts(work.result, plan, height);
        char planText[64] = {};
        char heightText[64] = {};
        plan.toNarrow(planText, sizeof planText);
        height.toNarrow(heightText, sizeof heightText);
        std::ofstream(m_root.host("Hard Disk/Traverse/" + job() + ".ratios"), std::ios::binary)
            << planText << "\n" << heightText << "\n";
    }
};

TEST_F(TrvCheckJobsTest, FourKindsForTheIndependentCheck)
{
    // The sights reduced with the coefficient the checker is given.
    m_observation->values[538] = 0.13;
    const auto points = scene();
    // 1. Connecting, errors in angles and a known end 12 mm off in height.
    ASSERT_NO_FATAL_FAILURE(useJob("KIND1"));
    ASSERT_NO_FATAL_FAILURE(connectingTraverse({{"C", 7.0}, {"X", -3.0}}));
    for (FSFixedPointC& d : fixedPoints("D"))
        d.deleteStored();
    ScenePointT d = points.at("D");
    d.n += 0.008;
    d.h += 0.012;
    ASSERT_NO_FATAL_FAILURE(storeFixed("D", d));
    ASSERT_NO_FATAL_FAILURE(adjustAndReport(definition("A", "R", az(points, "A", "R"), "D", "S",
                                                       az(points, "D", "S") - arcsec(4.0)),
                                            1));
    // 2. The closed loop A B C A, A measured again at the end.
    ASSERT_NO_FATAL_FAILURE(useJob("KIND2"));
    for (const char* id : {"A", "R"})
        ASSERT_NO_FATAL_FAILURE(storeFixed(id, points.at(id)));
    ASSERT_NO_FATAL_FAILURE(storeSetups(points, {{"A", {"R", "B"}, {}},
                                                 {"B", {"A", "X", "C"}, {{"C", -6.0}}},
                                                 {"C", {"B", "A"}, {{"A", 2.0}}},
                                                 {"A", {"C", "R"}, {}}}));
    ASSERT_NO_FATAL_FAILURE(
        adjustAndReport(definition("A", "R", az(points, "A", "R"), "A", "R", az(points, "A", "R")), 2));
    // 3. Open: no closing azimuth, S unknown; the side shot at D stored.
    ASSERT_NO_FATAL_FAILURE(useJob("KIND3"));
    for (const char* id : {"A", "R", "D"})
        ASSERT_NO_FATAL_FAILURE(storeFixed(id, points.at(id)));
    ASSERT_NO_FATAL_FAILURE(storeSetups(points, {{"A", {"R", "B"}, {}},
                                                 {"B", {"A", "X", "C"}, {{"C", 5.0}}},
                                                 {"C", {"B", "D"}, {}},
                                                 {"D", {"C", "S", "Y"}, {}}}));
    ASSERT_NO_FATAL_FAILURE(
        adjustAndReport(definition("A", "R", az(points, "A", "R"), "D", "S", INVALID_DOUBLE), 3));
    // 4. Closing on the known S without a closing azimuth.
    ASSERT_NO_FATAL_FAILURE(useJob("KIND4"));
    ASSERT_NO_FATAL_FAILURE(connectingTraverse({{"C", 9.0}}));
    ASSERT_NO_FATAL_FAILURE(
        adjustAndReport(definition("A", "R", az(points, "A", "R"), "D", "S", INVALID_DOUBLE), 4));

    const char* out = std::getenv("ORLA_SECONDTRAVERSE_OUT");
    if (out == nullptr || *out == '\0')
        return;
    fs::create_directories(out);
    for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/DB")))
        if (entry.path().extension() == ".db")
            fs::copy_file(entry.path(), fs::path(out) / entry.path().filename(), fs::copy_options::overwrite_existing);
    for (const auto& entry : fs::directory_iterator(m_root.host("Hard Disk/Traverse")))
        fs::copy_file(entry.path(), fs::path(out) / entry.path().filename(), fs::copy_options::overwrite_existing);
}
} // namespace
} // namespace trvtest
