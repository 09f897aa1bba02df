#pragma once
// The scene of the survey's headless run (SurveyRunTest) and what its job
// must hold, shared with the survey tests that read the run's job file back
// through the record classes (SurveyRunRecordsTest).
#include <cmath>

namespace surveyrun
{
// Station 100/200/10 with 1.5 m instrument height, the circle oriented to
// north; T1 due north, T2 due east, both at the height of the tilting axis,
// so the telescope's start pose aims at T1 and eighteen turns of 5 degrees
// at T2. The air is one whose atmospheric correction is 0 ppm (within
// 0.001 ppm), the instrument's own until the operator enters the weather,
// so the distances come back true.
inline const char* const SCENE = R"(station 100 200 10 1.5
orientation 0
telescope 0 90
temperature 12
pressure 1013.25
humidity 42
target T1 100 260 10 1 1.5
target T2 140 200 10 1 1.5
)";

struct SceneTargetT
{
    const char* pointId; // the running id the survey records it under
    double easting, northing, height, reflectorHeight;
};
inline constexpr double STATION_EASTING = 100.0;
inline constexpr double STATION_NORTHING = 200.0;
inline constexpr double STATION_HEIGHT = 10.0;
inline constexpr double INSTRUMENT_HEIGHT = 1.5;
inline constexpr SceneTargetT TARGETS[] = {{"1", 100.0, 260.0, 10.0, 1.5}, {"2", 140.0, 200.0, 10.0, 1.5}};

// What the instrument should measure to the target: the circle reading (the
// circle's zero points north), the zenith angle and the slope distance. The
// simulated instrument reads over the curved earth (R 6,378,000 m) through
// air of refraction coefficient 0.13 (the scene's default): the readings
// are those its reduction turns back into the scene's horizontal distance
// and height difference, found here by correcting the straight line by what
// the reduction leaves over until nothing is left.
inline void sceneObservation(const SceneTargetT& t, double& hz, double& v, double& slope)
{
    const double twoPi = 6.283185307179586;
    const double r = 6378000.0;
    const double k = 0.13;
    const double dE = t.easting - STATION_EASTING;
    const double dN = t.northing - STATION_NORTHING;
    const double dH = t.height + t.reflectorHeight - STATION_HEIGHT - INSTRUMENT_HEIGHT;
    hz = std::fmod(std::atan2(dE, dN) + twoPi, twoPi);
    const double horizontal = std::hypot(dE, dN);
    double aimD = horizontal, aimH = dH;
    for (int i = 0; i < 50; ++i)
    {
        slope = std::hypot(aimD, aimH);
        v = std::atan2(aimD, aimH);
        const double gotD = slope * std::sin(v) - slope * slope * (2.0 - k) * std::sin(2.0 * v) / (4.0 * r);
        const double gotH = slope * std::cos(v) + slope * slope * std::sin(v) * std::sin(v) * (1.0 - k) / (2.0 * r);
        aimD += horizontal - gotD;
        aimH += dH - gotH;
    }
}

// The folder the run leaves its job files in for the reader (environment).
inline constexpr const char* JOB_FOLDER_VARIABLE = "ORLA_SURVEY_RUN_JOB";
} // namespace surveyrun
