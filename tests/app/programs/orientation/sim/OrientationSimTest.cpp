// The measuring dialog of the set orientation on the simulated instrument:
// the real device services, a real job, the telescope aimed at scene
// targets in both faces; the boxes answer at once without a display, so
// "another point" always goes on and the test finishes by itself, standing
// in for the program and its results dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/programs/station/SetOrientationDataT.h"
#include "app/programs/station/SorMeasureDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CodelistIteratorC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/CoreTypes.h"
#include "support/SimInstrumentFixture.h"

namespace
{
constexpr double SORSIM_TWO_PI = 2.0 * 3.14159265358979323846;

class OrientationSim : public SimInstrumentFixture
{
protected:
    void startWith(const std::string& extraSceneLines)
    {
        ASSERT_NO_FATAL_FAILURE(startInstrument(std::string(SIM_BACKSIGHT_SCENE) + extraSceneLines));
        for (const auto& [id, value] : std::vector<std::pair<unsigned short, short>>{
                 {161, 0}, {130, 0}, {76, 0}, {138, 0}, {174, 0}, {324, 0}, {171, 0}})
            ASSERT_EQ(m_dunv->setStatus(id, value), 0) << id;
        ASSERT_NO_FATAL_FAILURE(storeJob("SIMJOB"));
        FSStationC station;
        station.setJobName("SIMJOB");
        station.setPointId("ST");
        station.setEasting(m_scene.stationEasting);
        station.setNorthing(m_scene.stationNorthing);
        station.setHeight(m_scene.stationHeight);
        ASSERT_TRUE(station.store());
        ASSERT_EQ(devSetSysAscii(913, "SIMJOB"), 0);
        ASSERT_EQ(devSetSysAscii(912, "ST"), 0);
        ASSERT_EQ(devSetSysAscii(71, ""), 0);
        ASSERT_EQ(devSetSysValue(84, m_scene.stationEasting, false), 0);
        ASSERT_EQ(devSetSysValue(85, m_scene.stationNorthing, false), 0);
        ASSERT_EQ(devSetSysValue(86, m_scene.stationHeight, false), 0);
        ASSERT_EQ(devSetSysValue(88, m_scene.instrumentHeight, false), 0);
        m_data = std::make_unique<SetOrientationDataT>(107);
        m_data->loadSystemValues();
    }
    void TearDown() override
    {
        m_dialog.reset();
        m_data.reset();
        CodeListManagerC::destroyInstance();
        CodelistIteratorC::destroyInstance();
        FSStorageC::destroyInstance();
        stopInstrument();
    }
    // As the program does for an entered backsight: the target is taken
    // and a new measuring dialog built on the data.
    void chooseTarget(const char* id)
    {
        const SimSceneC::TargetT& t = *m_scene.target(id);
        SOR_CoordPointC point;
        point.setPointId(id);
        point.easting = t.easting;
        point.northing = t.northing;
        point.height = t.height;
        ASSERT_GT(m_data->addTarget(point), 0);
        m_data->setCurrentTargetUsed(1);
        m_data->updateFaceState(1);
        ASSERT_EQ(devSetSysValue(87, t.reflectorHeight, false), 0);
        m_data->loadSystemValues();
        m_dialog = std::make_unique<SorMeasureDlgC>(m_data.get());
        m_dialog->activate();
    }
    // Measure and record (key 26) in both faces: each time the dialog asks
    // for the next backsight, and the same target is entered again.
    void measureBothFaces(const char* id)
    {
        for (bool faceTwo : {false, true})
        {
            ASSERT_NO_FATAL_FAILURE(chooseTarget(id));
            ASSERT_NO_FATAL_FAILURE(aim(id, faceTwo));
            CommandC* command = nullptr;
            m_dialog->measureAndRecord(command);
            ASSERT_NE(DlgCmdC::fromCommand(command), nullptr) << id << faceTwo;
            EXPECT_EQ(m_dialog->getResult(), SorMeasureDlgC::RESULT_NEXT_POINT);
            delete command;
        }
        const SorTargetT& t = m_data->targets[m_data->currentTarget - 1];
        EXPECT_EQ(t.observations[SorTargetT::FACE_ONE].valid, 1) << id;
        EXPECT_EQ(t.observations[SorTargetT::FACE_TWO].valid, 1) << id;
        EXPECT_EQ(t.observations[SorTargetT::FACE_ONE].distanceMeasured, 1) << id;
    }
    void finish(int expected)
    {
        CommandC* command = nullptr;
        m_dialog->finish(command);
        ASSERT_NE(DlgCmdC::fromCommand(command), nullptr);
        delete command;
        EXPECT_EQ(m_dialog->getResult(), expected);
    }
    void writeForTheIndependentCheck(const char* path)
    {
        std::ofstream out(path);
        out.precision(17);
        const StationPointC& s = m_data->station;
        out << "station " << s.easting << ' ' << s.northing << ' ' << s.height << ' ' << s.instrumentHeight << '\n';
        for (int k = 0; k < m_data->completedTargets; ++k)
        {
            const SorTargetT& t = m_data->targets[k];
            out << "target " << t.point.pointId << ' ' << t.point.easting << ' ' << t.point.northing << ' '
                << t.point.height << ' ' << t.corrections.projectionPpm << ' ' << t.corrections.heightPpm << ' '
                << t.corrections.refraction << '\n';
            for (int f = 0; f < 2; ++f)
            {
                const SorObservationT& o = t.observations[f];
                out << "face " << f + 1 << ' ' << int(o.valid) << ' ' << o.hz << ' ' << o.v << ' ' << o.slopeDistance
                    << ' ' << o.reflectorHeight << '\n';
            }
            out << "residuals " << t.angularResidual << ' ' << t.distanceResidual << ' ' << t.heightResidual << ' '
                << t.lateralResidual << '\n';
        }
        out << "orientation " << m_data->orientation << ' ' << m_data->orientationDeviation << ' '
            << m_data->heightDeviation << '\n';
    }

    std::unique_ptr<SetOrientationDataT> m_data;
    std::unique_ptr<SorMeasureDlgC> m_dialog;
};

TEST_F(OrientationSim, ThreeTargetsInBothFacesOrientTheCircle)
{
    ASSERT_NO_FATAL_FAILURE(startWith(""));
    for (const char* id : {"A", "B", "C"})
        ASSERT_NO_FATAL_FAILURE(measureBothFaces(id));
    EXPECT_EQ(m_data->completedTargets, 3);
    ASSERT_NO_FATAL_FAILURE(finish(SorMeasureDlgC::RESULT_SHOW_RESULTS));
    // The circle readings carry the encoder's resolution of 1e-7 rad.
    const double sceneOrientation = m_scene.orientation;
    EXPECT_NEAR(std::remainder(m_data->orientation - sceneOrientation, SORSIM_TWO_PI), 0.0, 2e-7);
    EXPECT_LT(m_data->orientationDeviation, 2e-7);
    EXPECT_EQ(m_data->faceOneFlag, 1);

    // Standing in for the results dialog: stored and applied.
    ASSERT_TRUE(m_data->storeResults());
    ASSERT_TRUE(m_data->applyToInstrument());
    EXPECT_NEAR(value(426), azimuthTo("A"), 1e-9);
    short face121 = -1;
    ASSERT_EQ(m_dunv->getStatus(121, face121), 0);
    EXPECT_EQ(face121, 0);
    aim("F", false);
    EXPECT_NEAR(std::remainder(value(21) - azimuthTo("F"), SORSIM_TWO_PI), 0.0, 1e-6);
}

// Five targets with the scene's noise on: the observations and the
// orientation are written for reference_orientation.py when
// ORLA_ORIENTATION_OUT names a file.
TEST_F(OrientationSim, NoisyTargetsForTheIndependentCheck)
{
    ASSERT_NO_FATAL_FAILURE(startWith("noise 3 20261214\n"));
    for (const char* id : {"A", "B", "C", "D", "E"})
        ASSERT_NO_FATAL_FAILURE(measureBothFaces(id));
    ASSERT_NO_FATAL_FAILURE(finish(SorMeasureDlgC::RESULT_SHOW_RESULTS));
    EXPECT_NEAR(std::remainder(m_data->orientation - m_scene.orientation, SORSIM_TWO_PI), 0.0, 1e-3);
    if (const char* out = std::getenv("ORLA_ORIENTATION_OUT"))
        writeForTheIndependentCheck(out);
}
}  // namespace
