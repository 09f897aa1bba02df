// The free station on the simulated instrument: the controller measures
// scene targets in both faces through the device services, the set is
// filled as the measure dialog fills it, the processors solve the station,
// and applying it sets the instrument so that it reads azimuths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/framework/DevFacade.h"
#include "app/programs/station/FreeStationDataT.h"
#include "app/programs/station/FreeStationRecords.h"
#include "app/programs/station/MeasCtrlC.h"
#include "app/programs/station/MeasMdlC.h"
#include "app/services/JobRecordQueries.h"
#include "app/storage/FSStorageC.h"
#include "devices/interface/CDunvInterface.h"
#include "support/SimInstrumentFixture.h"
#include "StationDoubles.h"

namespace
{
// The distance measurement of the common services, as far as the
// controller needs it: the instrument's measurement with waiting.
class SimDistanceServicesD : public stationtest::CommonServicesD
{
public:
    bool runDistanceMeasurement(std::uint8_t) override { return devMeasDist(TMC_MEASURE_PRG(14), true) == 0; }
};

class FreeStationSim : public SimInstrumentFixture
{
protected:
    void startWith(const std::string& extraSceneLines)
    {
        CommonServicesIC::install(&m_services);
        // The instrument's air and prism settings match the scene; the
        // scales (524, 523) and the refraction (538) are the instrument's
        // own and go into the observations as they are.
        ASSERT_NO_FATAL_FAILURE(startInstrument(std::string(SIM_BACKSIGHT_SCENE) + extraSceneLines));
        ASSERT_EQ(m_dunv->setStatus(161, 0), 0);
        ASSERT_EQ(m_dunv->setStatus(130, 0), 0);
        ASSERT_NO_FATAL_FAILURE(storeJob("SIMJOB"));
        m_data.jobName.assignNarrow("SIMJOB");
        m_data.solution.stationId.assignNarrow("FS1");
        m_data.solution.instrumentHeight = m_scene.instrumentHeight;
    }
    void TearDown() override
    {
        CommonServicesIC::install(nullptr);
        FSStorageC::destroyInstance();
        stopInstrument();
    }

    // Measures the current target in one face through the controller and
    // stores the observation as the measure dialog does: live angles, the
    // measured distance, the reflector height and the scale corrections.
    void measureFace(std::int16_t index, const char* id, bool faceTwo)
    {
        const SimSceneC::TargetT& t = *m_scene.target(id);
        ASSERT_EQ(m_dunv->setSysValue(87, t.reflectorHeight, false), 0);
        aim(id, faceTwo);
        MeasCtrlC& ctrl = getMeasCtrl();
        ASSERT_TRUE(ctrl.measureAll()) << id;
        const MeasMdlC& m = getMeasMdl();
        TargetMeasT& target = m_data.targets[index];
        if (target.point.getPointId()[0] == '\0')
        {
            target.point.setPointId(id);
            target.point.setEast(t.easting);
            target.point.setNorth(t.northing);
            target.point.setHeight(t.height);
            ++m_data.targetCount;
        }
        MeasValuesT face;
        face.hz = m.m_hzLive;
        face.v = m.m_vLive;
        face.slopeDistance = m.m_slopeDistanceMeasured;
        face.targetHeight = m.m_reflectorHeight;
        face.firstScale = value(524);
        face.secondScale = value(523);
        face.refraction = m_refraction.has_value() ? *m_refraction : value(538);
        face.setMeasured(true);
        (face.v < 3.14159265358979 ? target.faceOne : target.faceTwo) = face;
        EXPECT_EQ(faceTwo, face.v > 3.14159265358979) << id;
    }
    void measureBothFaces(std::int16_t index, const char* id)
    {
        ASSERT_NO_FATAL_FAILURE(measureFace(index, id, false));
        ASSERT_NO_FATAL_FAILURE(measureFace(index, id, true));
    }

    SimDistanceServicesD m_services;
    FreeStationDataT m_data;
    std::optional<double> m_refraction;
};

TEST_F(FreeStationSim, ThreeTargetsInBothFacesSetTheInstrumentUp)
{
    ASSERT_NO_FATAL_FAILURE(startWith(""));
    // The simulated instrument reads over the curved earth through the
    // scene's air: the observations carry the scene's coefficient, so the
    // reduction gives the scene back (another coefficient moves a height by
    // (k - k') d^2 / 2R).
    m_refraction = m_scene.refraction;
    const char* ids[] = {"A", "B", "C"};
    for (std::int16_t i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(measureBothFaces(i, ids[i]));
    ASSERT_EQ(m_data.targetSet.countObservations(), 6);
    ASSERT_TRUE(processCurrentTarget(m_data));
    EXPECT_EQ(m_data.check.flags, 0);

    ASSERT_TRUE(computePlanPosition(m_data));
    ASSERT_TRUE(selectOrientationTarget(m_data));
    ASSERT_TRUE(computeStationHeight(m_data));
    const StationSolutionT& s = m_data.solution;
    EXPECT_NEAR(s.easting, m_scene.stationEasting, 1e-3);
    EXPECT_NEAR(s.northing, m_scene.stationNorthing, 1e-3);
    EXPECT_NEAR(s.height, m_scene.stationHeight, 1e-3);
    // The circle readings carry the encoder's resolution of 1e-7 rad.
    EXPECT_NEAR(std::remainder(s.orientation - m_scene.orientation, 2.0 * 3.14159265358979), 0.0, 2e-7);

    ASSERT_TRUE(applyStationToInstrument(m_data));
    ASSERT_TRUE(applyOrientationToInstrument(m_data));
    EXPECT_NEAR(value(84), m_scene.stationEasting, 1e-3);
    EXPECT_NEAR(value(85), m_scene.stationNorthing, 1e-3);
    EXPECT_NEAR(value(86), m_scene.stationHeight, 1e-3);
    EXPECT_EQ(value(88), m_scene.instrumentHeight);
    char text[DEV_SYS_TEXT_SIZE] = {};
    ASSERT_EQ(devGetSysAscii(912, text), 0);
    EXPECT_STREQ(text, "FS1");
    const TargetMeasT& oriented = m_data.targets[m_data.orientationTarget.index];
    ASSERT_EQ(devGetSysAscii(72, text), 0);
    EXPECT_STREQ(text, oriented.point.getPointId());
    double e = 0.0, n = 0.0, h = 0.0;
    readTempCoordinates(e, n, h);
    EXPECT_EQ(e, oriented.point.getEast());
    EXPECT_EQ(n, oriented.point.getNorth());
    EXPECT_EQ(h, oriented.point.getHeight());
    EXPECT_NEAR(value(426), azimuthTo(oriented.point.getPointId()), 1e-5);
    short face121 = -1;
    ASSERT_EQ(m_dunv->getStatus(121, face121), 0);
    EXPECT_EQ(face121, 0);

    // The circle now reads azimuths: aimed at a fourth target in face I.
    aim("F", false);
    EXPECT_NEAR(std::remainder(value(21) - azimuthTo("F"), 2.0 * 3.14159265358979), 0.0, 1e-6);

    // The station and its orientation go into the job.
    EXPECT_TRUE(storeStation(m_data, 105, 0));
    EXPECT_TRUE(storeOrientationResult(m_data, 105, 0));
}

// Five targets with the scene's noise on: the observations fed to the
// library and its solution are written for the independent least squares
// (reference_free_station.py) when ORLA_FREE_STATION_OUT names a file.
TEST_F(FreeStationSim, NoisyFiveTargetsForTheIndependentSolution)
{
    ASSERT_NO_FATAL_FAILURE(startWith("noise 3 20261213\n"));
    // The scene's coefficient: the heights carry no bias of the curvature
    // and refraction terms (2 to 7 mm at 180 to 330 m), so the bound below
    // is about four standard deviations of the noise alone. The draws
    // follow the angle lines, whose count before each reading varies.
    m_refraction = m_scene.refraction;
    const char* ids[] = {"A", "B", "C", "D", "E"};
    for (std::int16_t i = 0; i < 5; ++i)
        ASSERT_NO_FATAL_FAILURE(measureBothFaces(i, ids[i]));
    ASSERT_TRUE(computePlanPosition(m_data));
    ASSERT_TRUE(computeStationHeight(m_data));
    const StationSolutionT& s = m_data.solution;
    EXPECT_NEAR(s.easting, m_scene.stationEasting, 5e-3);
    EXPECT_NEAR(s.northing, m_scene.stationNorthing, 5e-3);
    EXPECT_NEAR(s.height, m_scene.stationHeight, 5e-3);

    const char* out = std::getenv("ORLA_FREE_STATION_OUT");
    if (out == nullptr)
        return;
    std::ofstream file(out);
    ASSERT_TRUE(file) << out;
    file.precision(17);
    file << "station " << s.instrumentHeight << "\n";
    for (int i = 0; i < 5; ++i)
    {
        const TargetMeasT& t = m_data.targets[i];
        file << "target " << t.point.getPointId() << " " << t.point.getEast() << " " << t.point.getNorth() << " "
             << t.point.getHeight() << "\n";
        for (const MeasValuesT* f : {&t.faceOne, &t.faceTwo})
            file << "face " << f->hz << " " << f->v << " " << f->slopeDistance << " " << f->targetHeight
                 << " " << f->firstScale << " " << f->secondScale << " " << f->refraction << "\n";
    }
    file << "result " << s.easting << " " << s.northing << " " << s.height << " " << s.orientation << " "
         << s.sdEasting << " " << s.sdNorthing << " " << s.sdHeight << " " << s.sdOrientation << "\n";
    for (int k = 0; k < 5; ++k)
        file << "residual " << s.residuals[k].direction << " " << s.residuals[k].distance << " "
             << s.residuals[k].height << "\n";
    ASSERT_TRUE(file.good());
}

}  // namespace
