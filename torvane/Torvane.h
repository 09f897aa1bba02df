#pragma once
// Stand-in for the closed calculation library. The instrument imports its
// functions by ordinal; here they are plain exported C functions, and
// TorvaneGetProc answers the ordinal table the device services import from.
//
// Every function is pure (no state, any thread) and returns a result code:
// TORVANE_OK (0) on success, otherwise one of the TORVANE_ERR_* codes. On
// any failure the output is left untouched, so a caller that pre-set its
// output keeps that value.
//
// Units are the system units of the device services: metres, degrees
// Celsius, hectopascals, relative humidity in percent, ppm (1e-6).
#define TORVANE_API __attribute__((visibility("default")))

#include "torvane/TorvaneRecords.h"

// Result codes.
inline constexpr int TORVANE_OK = 0;
inline constexpr int TORVANE_ERR_NULL_OUTPUT = 1;  // output pointer is null
inline constexpr int TORVANE_ERR_NOT_FINITE = 2;   // an input is NaN or infinite
inline constexpr int TORVANE_ERR_OUT_OF_RANGE = 3; // an input outside its documented range

// Ordinals of the import table.
inline constexpr int TORVANE_ORD_ANGLE_COMPUTATION = 1;
inline constexpr int TORVANE_ORD_HEIGHT_TO_PRESSURE = 2;
inline constexpr int TORVANE_ORD_PRESSURE_TO_HEIGHT = 3;
inline constexpr int TORVANE_ORD_ATMOSPHERIC_CORRECTION = 4;
inline constexpr int TORVANE_ORD_GEOMETRIC_REDUCTION = 5;
inline constexpr int TORVANE_ORD_GEOMETRIC_PROJECTION = 6;
inline constexpr int TORVANE_ORD_HZ_COLLIMATION = 8;
inline constexpr int TORVANE_ORD_TILTING_AXIS = 9;
inline constexpr int TORVANE_ORD_VERTICAL_INDEX = 10;
inline constexpr int TORVANE_ORD_COMPENSATOR_INDEX = 11;

// Result codes of the angle computation the device services treat specially.
inline constexpr int TORVANE_TILT_OUT_OF_RANGE = 1283; // beyond the compensator's working range
inline constexpr int TORVANE_TILT_UNREADABLE = 1284;   // a tilt reading is not a number
// Working range of the compensator: 0.1 degree either way on each axis.
inline constexpr double TORVANE_COMPENSATOR_RANGE = 0.00174532925199432958;
// The earth radius of the distance reductions of the angle computation (m).
inline constexpr double TORVANE_ANGLE_EARTH_RADIUS = 6378000.0;
// The tilting-axis computation needs a steep pointing: |cot z| at least this.
inline constexpr double TORVANE_MIN_TILTING_AXIS_COT = 0.01;

// Defaults and accepted ranges (inclusive).
inline constexpr double TORVANE_DEFAULT_EARTH_RADIUS = 6378000.0; // used when 0 is passed
inline constexpr double TORVANE_DEFAULT_REFRACTION_COEFFICIENT = 0.13;
inline constexpr double TORVANE_MIN_EARTH_RADIUS = 6000000.0;
inline constexpr double TORVANE_MAX_EARTH_RADIUS = 7000000.0;
// Height range of the standard-atmosphere conversion. It spans the
// troposphere (up to 11 km, where the formula holds) and reaches below sea
// level far enough for every pressure the atmosphere dialog accepts
// (up to 1300 hPa, about -2153 m).
inline constexpr double TORVANE_MIN_PRESSURE_HEIGHT = -2500.0;
inline constexpr double TORVANE_MAX_PRESSURE_HEIGHT = 11000.0;
// Atmosphere accepted by the atmospheric correction.
inline constexpr double TORVANE_MIN_PRESSURE = 200.0;
inline constexpr double TORVANE_MAX_PRESSURE = 1400.0;
inline constexpr double TORVANE_MIN_TEMPERATURE = -60.0;
inline constexpr double TORVANE_MAX_TEMPERATURE = 80.0;
// The wet bulb reads below the air temperature, so its range reaches lower.
inline constexpr double TORVANE_MIN_WET_TEMPERATURE = -70.0;
// Geometry.
inline constexpr double TORVANE_MIN_REDUCTION_HEIGHT = -5000.0;
inline constexpr double TORVANE_MAX_REDUCTION_HEIGHT = 11000.0;
inline constexpr double TORVANE_MAX_MERIDIAN_OFFSET = 1000000.0; // |easting offset|
inline constexpr double TORVANE_MIN_SCALE_FACTOR = 0.9;
inline constexpr double TORVANE_MAX_SCALE_FACTOR = 1.1;
inline constexpr double TORVANE_MAX_CURVATURE_DISTANCE = 100000.0;
inline constexpr double TORVANE_MIN_REFRACTION_COEFFICIENT = -1.0;
inline constexpr double TORVANE_MAX_REFRACTION_COEFFICIENT = 1.0;

extern "C" {

// Generic entry of the ordinal table; cast it to the type of its ordinal.
typedef void (*TorvaneProcT)();
typedef int (*TorvaneConvertProcT)(double in, double* out);                 // ordinals 2, 3
typedef int (*TorvaneCorrection3ProcT)(double a, double b, double c, double* ppm); // 4, 6
typedef int (*TorvaneCorrection2ProcT)(double a, double b, double* ppm);    // 5
typedef short (*TorvaneAngleProcT)(const TmcCalcInputT* in, TmcCalcOutputT* out, int compensate); // 1
typedef short (*TorvaneCalibrationProcT)(const TmcCalSetT* set, double* value, double* second);   // 8-11

// Version of the calculation library, as main * 100 + sub.
TORVANE_API int TorvaneVersion();

// The function of an ordinal (1 to 6, 8 to 11), or null for any other ordinal.
TORVANE_API TorvaneProcT TorvaneGetProc(int ordinal);

// Ordinal 2. Air pressure (hPa) of the ICAO standard atmosphere at a height
// (metres, geopotential, TORVANE_MIN/MAX_PRESSURE_HEIGHT).
TORVANE_API int TorvaneHeightToPressure(double height, double* pressure);

// Ordinal 3. Height (metres) of the ICAO standard atmosphere at an air
// pressure (hPa); refused when the height falls outside
// TORVANE_MIN/MAX_PRESSURE_HEIGHT (about 226.3 to 1351.9 hPa).
TORVANE_API int TorvanePressureToHeight(double pressure, double* height);

// Ordinal 4. Atmospheric (first velocity) correction in ppm from the air
// pressure (hPa), the dry temperature and the wet-bulb temperature (deg C).
// The humidity comes from the psychrometer formula (see
// TorvaneWetDryToHumidity); a wet temperature above the dry one counts as
// saturated air, too large a depression as dry air, so a stale wet reading
// never blocks the correction.
TORVANE_API int TorvaneAtmosphericCorrection(double pressure, double dryTemperature,
                                             double wetTemperature, double* ppm);

// Atmospheric correction in ppm from pressure (hPa), dry temperature (deg C)
// and relative humidity (0 to 100 %). About 0 ppm (+0.10) at 1013.25 hPa,
// 12 deg C and 60 %.
TORVANE_API int TorvaneAtmosphericPpm(double pressure, double dryTemperature,
                                      double humidity, double* ppm);

// Relative humidity (%) from pressure (hPa), wet-bulb and dry temperature
// (deg C) of an aspirated psychrometer, clamped to 0..100 %.
TORVANE_API int TorvaneWetDryToHumidity(double pressure, double wetTemperature,
                                        double dryTemperature, double* humidity);

// Wet-bulb temperature (deg C) from pressure (hPa), dry temperature (deg C)
// and relative humidity (0 to 100 %); the inverse of TorvaneWetDryToHumidity.
TORVANE_API int TorvaneDryHumidityToWet(double pressure, double dryTemperature,
                                        double humidity, double* wetTemperature);

// Ordinal 5. Reduction of distances to the reference surface in ppm from the
// mean height above it (metres, TORVANE_MIN/MAX_REDUCTION_HEIGHT) and the
// earth radius (metres; 0 = TORVANE_DEFAULT_EARTH_RADIUS).
TORVANE_API int TorvaneGeometricReduction(double height, double earthRadius, double* ppm);

// Ordinal 6. Scale of a transverse Mercator grid in ppm from the easting
// offset from the central meridian (metres, |offset| up to
// TORVANE_MAX_MERIDIAN_OFFSET), the scale factor on the central meridian
// (TORVANE_MIN/MAX_SCALE_FACTOR) and the earth radius (metres; 0 = default).
TORVANE_API int TorvaneGeometricProjection(double offset, double scaleFactor,
                                           double earthRadius, double* ppm);

// Earth curvature and refraction: the amount (metres, positive) to add to a
// trigonometric height difference over a horizontal distance (metres,
// 0 to TORVANE_MAX_CURVATURE_DISTANCE) with a refraction coefficient
// (TORVANE_DEFAULT_REFRACTION_COEFFICIENT is the usual value) and the earth
// radius (metres; 0 = default).
TORVANE_API int TorvaneCurvatureRefraction(double distance, double refractionCoefficient,
                                           double earthRadius, double* heightCorrection);

// Ordinal 1. The angle computation of one angle line.
// Tilts: first = line field 3 less its index (964), second = field 4 less its
// index (963). The compensator (mode byte not 0) with the compensation flag
// set corrects the angles with them; then a tilt beyond
// TORVANE_COMPENSATOR_RANGE gives 1283, a tilt that is not a number 1284 (the
// angles are computed all the same, without the unreadable tilt).
// Zenith angle (the vertical axis tilt along the line of sight acts on it in
// full; Kahmen, Vermessungskunde, ch. "Achsfehler"):
//   V = v + index + first tilt, reduced to [0, 2 pi)
// Horizontal direction (collimation c / sin V, tilting axis i cot V and the
// cross tilt t cot V; Wolf and Ghilani, Elementary Surveying, "instrumental
// errors"; Deumlich and Staiger, Instrumentenkunde der Vermessungstechnik):
//   Hz = h - c / sin V - i cot V - t cot V - offset, reduced to [0, 2 pi)
// With the new-distance byte set, the slope distance at offset 320 gives
//   S  = (S320 + prism constant) * (1 + (ppm 522 + ppm 525) * 1e-6)
//   HD = S sin z - S^2 (2 - k) sin 2z / (4 R)
//   dH = S cos z + S^2 sin^2 z (1 - k) / (2 R) + instrument height - reflector height
// (z the face I zenith angle, R = TORVANE_ANGLE_EARTH_RADIUS, k system value
// 538; the reduction formulas of total-station manuals, e.g. Leica TPS1200
// technical reference, "distance reductions") and the target
//   E = E0 + HD sin a, N = N0 + HD cos a, H = H0 + dH
// with a the direction of the target (Hz, plus pi in face II). Without it, with
// the distance-valid byte set and a last horizontal distance (offset 272) above
// 0, the values follow the telescope: HD stays, S is the slope distance whose
// HD at this z is it (Newton from the corrected S320: the measured S while z is
// the measured one), dH and the target from S as above. Otherwise the distance
// fields of the output are left as they were. The projection (523)
// and height-reduction (524) ppm are never applied here: the programs apply
// them to grid distances and coordinates.
// Returns 0, 1283, 1284, TORVANE_ERR_NULL_OUTPUT, or TORVANE_ERR_NOT_FINITE
// for readings that are not numbers (output untouched).
TORVANE_API short TorvaneAngleComputation(const TmcCalcInputT* in, TmcCalcOutputT* out, int compensate);

// Ordinals 8 to 11: calibration computations from a set of two faces of one
// target (face I record, face II record, each computed with the corrections in
// force). d = Hz_I - Hz_II - pi reduced to (-pi, pi], z = (V_I - V_II + 2 pi) / 2
// the zenith angle free of the index error. In face II the collimation and
// tilting-axis errors change sign, the index error and a compensator index do
// not (Kahmen; Deumlich and Staiger).
// Each returns 0, TORVANE_ERR_NULL_OUTPUT, TORVANE_ERR_NOT_FINITE, or
// TORVANE_ERR_OUT_OF_RANGE when the faces are not one face I and one face II
// (or, for ordinal 9, the pointing is too flat).
// Ordinal 8: value = change of the collimation, d / 2 * sin z (exact for a
// target free of tilting-axis error, e.g. a horizontal one); second = the
// direction free of it, Hz_I - d / 2.
TORVANE_API short TorvaneHzCollimation(const TmcCalSetT* set, double* value, double* second);
// Ordinal 9: value = change of the tilting-axis correction, d / 2 * tan z,
// with the collimation already calibrated; second as ordinal 8.
TORVANE_API short TorvaneTiltingAxis(const TmcCalSetT* set, double* value, double* second);
// Ordinal 10: value = change of the vertical index, (2 pi - V_I - V_II) / 2;
// second = z.
TORVANE_API short TorvaneVerticalIndex(const TmcCalSetT* set, double* value, double* second);
// Ordinal 11: value = change of the first tilt's index (964), mean of the two
// faces' first tilts; second = that of the second tilt's index (963). The
// alidade turns half a circle between the faces, so a true tilt changes sign
// and the index stays.
TORVANE_API short TorvaneCompensatorIndex(const TmcCalSetT* set, double* value, double* second);
}
