// The job file of the survey's headless run (tests/integration/SurveyRunTest,
// which CTest runs first and which leaves the file in the folder
// ORLA_SURVEY_RUN_JOB names) read back through the record classes: the
// two survey measurements under application id 107 and the running ids 1
// and 2, whose Hz, V and slope distance are the scene's within the
// encoder's and the EDM's resolution, with the corrections, station and
// orientation records they link, from which the targets' coordinates come
// out where the scene has them. Without the variable (the plain run of this
// program) there is no file to read and the case is skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "RecordingFixture.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "integration/SurveyRunScene.h"

namespace
{
namespace fs = std::filesystem;

// The circle readings are rounded to 1e-7 rad; the EDM reads five decimals
// of a metre below 1,000 m, and the instrument's corrections of a reading
// round no further than that.
constexpr double SURVEYRUN_ENCODER_RESOLUTION = 1e-7;
constexpr double SURVEYRUN_EDM_RESOLUTION = 1e-5;

class SurveyRunRecords : public recording::RecordingFixture
{
};

TEST_F(SurveyRunRecords, TheRunsJobHoldsTheSceneMeasurementsOfBothTargetsWithTheirSetUp)
{
    const char* folder = std::getenv(surveyrun::JOB_FOLDER_VARIABLE);
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "reads the job file of the survey's headless run";
    // The run's job file beside the fixture's own job: the store attaches
    // the files of its folder when it opens again.
    FSStorageC::destroyInstance();
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".db")
        {
            fs::copy_file(entry.path(), m_root.host("Internal Memory/DB") + "/" + entry.path().filename().string());
            ++files;
        }
    ASSERT_EQ(files, 1) << folder;
    std::string job;
    FSJobIteratorC jobs;
    jobs.setWrapAround(false);
    if (jobs.start(false))
        do
            if (std::strcmp(jobs.getJobName(), "SITE") != 0)
                job = jobs.getJobName();
        while (jobs.next());
    ASSERT_FALSE(job.empty());

    // The survey's measurements in record order; the orientation's own
    // target measurement carries sub-id 5.
    std::vector<FSMeasurementC> surveyed;
    for (const recording::RecordingRowT& row : rows(job.c_str()))
        if (row.type == FS_ITEM_MEASUREMENT)
        {
            FSMeasurementC record;
            ASSERT_TRUE(record.load(refOf(row, job.c_str())));
            if (record.getAppSubId() != 5)
                surveyed.push_back(record);
        }
    ASSERT_EQ(surveyed.size(), std::size(surveyrun::TARGETS));
    for (std::size_t i = 0; i < surveyed.size(); ++i)
    {
        FSMeasurementC& m = surveyed[i];
        const surveyrun::SceneTargetT& target = surveyrun::TARGETS[i];
        SCOPED_TRACE(target.pointId);
        double hz = 0.0;
        double v = 0.0;
        double slope = 0.0;
        surveyrun::sceneObservation(target, hz, v, slope);
        EXPECT_EQ(m.getAppId(), 107);
        EXPECT_STREQ(m.getPointId(), target.pointId);
        EXPECT_STREQ(m.getJobName(), job.c_str());
        EXPECT_TRUE(m.hasDistance());
        // T1 lies on the circle's zero: a reading just below a full turn is as near.
        EXPECT_NEAR(std::remainder(m.getHz() - hz, 6.283185307179586), 0.0, SURVEYRUN_ENCODER_RESOLUTION);
        // The telescope keeps the scene's start pose of 90 degrees (the turns
        // are horizontal): the target appears 3 microradians lower over the
        // curved earth, well inside the beam, so the reading is the pose.
        (void)v;
        EXPECT_NEAR(m.getV(), 1.5707963267948966, SURVEYRUN_ENCODER_RESOLUTION);
        EXPECT_NEAR(m.getSlopeDistance(), slope, SURVEYRUN_EDM_RESOLUTION);

        // The corrections, station and orientation the set-up recorded, as
        // the measurement links them.
        FSRecordRefT ref;
        FSCorrectionsC corrections;
        m.getCorrectionsRef(ref);
        EXPECT_TRUE(ref.isValid() && corrections.load(ref));
        FSStationC station;
        m.getStationRef(ref);
        ASSERT_TRUE(ref.isValid() && station.load(ref));
        FSOrientationResultC orientation;
        m.getOrientationRef(ref, true);
        EXPECT_TRUE(ref.isValid() && orientation.load(ref));
        // From them the target lies where the scene has it, seen from the
        // station the instrument recorded (its default one, not the scene's).
        ASSERT_EQ(m.computeCoordinates(), FSMeasurementC::COMPUTED_COORDINATES);
        EXPECT_NEAR(m.getEasting() - station.getEasting(), target.easting - surveyrun::STATION_EASTING,
                    SURVEYRUN_EDM_RESOLUTION);
        EXPECT_NEAR(m.getNorthing() - station.getNorthing(), target.northing - surveyrun::STATION_NORTHING,
                    SURVEYRUN_EDM_RESOLUTION);
    }
}
} // namespace
