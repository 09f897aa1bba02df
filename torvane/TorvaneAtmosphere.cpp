// Air pressure and height, humidity and the atmospheric correction of the
// distance meter.
#include <cmath>

#include "torvane/Torvane.h"
#include "torvane/TorvaneChecks.h"

namespace
{
// ICAO standard atmosphere, troposphere (ICAO Doc 7488/3, Manual of the ICAO
// Standard Atmosphere, 1993; same constants as ISO 2533 and the US Standard
// Atmosphere 1976):
//   p = p0 * (1 - L * H / T0) ^ (g0 / (R * L))   with H geopotential height
constexpr double kSeaLevelPressure = 1013.25;   // p0, hPa
constexpr double kSeaLevelTemperature = 288.15; // T0, K
constexpr double kLapseRate = 0.0065;           // L, K/m
constexpr double kGravity = 9.80665;            // g0, m/s^2
constexpr double kGasConstantAir = 287.05287;   // R, J/(kg K)
constexpr double kExponent = kGravity / (kGasConstantAir * kLapseRate); // 5.25588
// A pressure taken from the top of the height range must convert back.
constexpr double kHeightTolerance = 1e-6;

// Atmospheric correction of an EDM with a carrier near 658 nm, in the form
// printed in the manuals of several total stations (e.g. Leica TPS1200,
// "atmospheric correction dD1"): Barrel & Sears group refractivity with the
// humidity term of Magnus' vapour pressure (Rueger, Electronic Distance
// Measurement, 4th ed. 1996):
//   ppm = 286.34 - [0.29525 p / (1 + a t) - 4.126e-4 h / (1 + a t) * 10^x]
//   a = 1 / 273.15, x = 7.5 t / (237.3 + t) + 0.7857
// Its reference atmosphere is 1013.25 hPa, 12 deg C, 60 % (+0.10 ppm there).
constexpr double kRefractivityReference = 286.34;
constexpr double kPressureTerm = 0.29525;
constexpr double kHumidityTerm = 4.126e-4;
constexpr double kExpansion = 1.0 / 273.15;

// Magnus' saturation vapour pressure over water, hPa: 10^x with the x above
// (10^0.7857 = 6.105 hPa at 0 deg C), so humidity and correction agree.
double magnusExponent(double t)
{
    return 7.5 * t / (237.3 + t) + 0.7857;
}

double saturationPressure(double t)
{
    return std::pow(10.0, magnusExponent(t));
}

// Sprung's psychrometer formula for an aspirated (Assmann) psychrometer:
//   e = E(tw) - 0.000662 p (t - tw)     (e, E, p in hPa)
constexpr double kPsychrometerConstant = 0.000662; // 1/K

double humidityFromPsychrometer(double p, double tWet, double tDry)
{
    const double vapour = saturationPressure(tWet) - kPsychrometerConstant * p * (tDry - tWet);
    const double humidity = 100.0 * vapour / saturationPressure(tDry);
    return std::fmin(100.0, std::fmax(0.0, humidity));
}

bool atmosphereInRange(double p, double t)
{
    return torvane::isInRange(p, TORVANE_MIN_PRESSURE, TORVANE_MAX_PRESSURE)
        && torvane::isInRange(t, TORVANE_MIN_TEMPERATURE, TORVANE_MAX_TEMPERATURE);
}

double atmosphericPpm(double p, double t, double humidity)
{
    const double expansion = 1.0 + kExpansion * t;
    return kRefractivityReference
        - (kPressureTerm * p / expansion
           - kHumidityTerm * humidity / expansion * std::pow(10.0, magnusExponent(t)));
}
} // namespace

extern "C" TORVANE_API int TorvaneHeightToPressure(double height, double* pressure)
{
    if (pressure == nullptr) {
        return TORVANE_ERR_NULL_OUTPUT;
    }
    if (!std::isfinite(height)) {
        return TORVANE_ERR_NOT_FINITE;
    }
    if (!torvane::isInRange(height, TORVANE_MIN_PRESSURE_HEIGHT, TORVANE_MAX_PRESSURE_HEIGHT)) {
        return TORVANE_ERR_OUT_OF_RANGE;
    }
    *pressure = kSeaLevelPressure
        * std::pow(1.0 - kLapseRate * height / kSeaLevelTemperature, kExponent);
    return TORVANE_OK;
}

extern "C" TORVANE_API int TorvanePressureToHeight(double pressure, double* height)
{
    if (height == nullptr) {
        return TORVANE_ERR_NULL_OUTPUT;
    }
    if (!std::isfinite(pressure)) {
        return TORVANE_ERR_NOT_FINITE;
    }
    if (pressure <= 0.0) {
        return TORVANE_ERR_OUT_OF_RANGE;
    }
    const double h = kSeaLevelTemperature / kLapseRate
        * (1.0 - std::pow(pressure / kSeaLevelPressure, 1.0 / kExponent));
    if (!torvane::isInRange(h, TORVANE_MIN_PRESSURE_HEIGHT - kHeightTolerance,
                            TORVANE_MAX_PRESSURE_HEIGHT + kHeightTolerance)) {
        return TORVANE_ERR_OUT_OF_RANGE;
    }
    *height = h;
    return TORVANE_OK;
}

extern "C" TORVANE_API int TorvaneAtmosphericPpm(double pressure, double dryTemperature,
                                                 double humidity, double* ppm)
{
    if (ppm == nullptr) {
        return TORVANE_ERR_NULL_OUTPUT;
    }
    if (!torvane::allFinite({pressure, dryTemperature, humidity})) {
        return TORVANE_ERR_NOT_FINITE;
    }
    if (!atmosphereInRange(pressure, dryTemperature) || !torvane::isInRange(humidity, 0.0, 100.0)) {
        return TORVANE_ERR_OUT_OF_RANGE;
    }
    *ppm = atmosphericPpm(pressure, dryTemperature, humidity);
    return TORVANE_OK;
}

extern "C" TORVANE_API int TorvaneWetDryToHumidity(double pressure, double wetTemperature,
                                                   double dryTemperature, double* humidity)
{
    if (humidity == nullptr) {
        return TORVANE_ERR_NULL_OUTPUT;
    }
    if (!torvane::allFinite({pressure, wetTemperature, dryTemperature})) {
        return TORVANE_ERR_NOT_FINITE;
    }
    if (!atmosphereInRange(pressure, dryTemperature)
        || !torvane::isInRange(wetTemperature, TORVANE_MIN_WET_TEMPERATURE, TORVANE_MAX_TEMPERATURE)) {
        return TORVANE_ERR_OUT_OF_RANGE;
    }
    *humidity = humidityFromPsychrometer(pressure, wetTemperature, dryTemperature);
    return TORVANE_OK;
}

extern "C" TORVANE_API int TorvaneDryHumidityToWet(double pressure, double dryTemperature,
                                                   double humidity, double* wetTemperature)
{
    if (wetTemperature == nullptr) {
        return TORVANE_ERR_NULL_OUTPUT;
    }
    if (!torvane::allFinite({pressure, dryTemperature, humidity})) {
        return TORVANE_ERR_NOT_FINITE;
    }
    if (!atmosphereInRange(pressure, dryTemperature) || !torvane::isInRange(humidity, 0.0, 100.0)) {
        return TORVANE_ERR_OUT_OF_RANGE;
    }
    // Solve E(tw) + c p tw = h/100 E(t) + c p t by bisection: the left side
    // rises with tw (above -237.3 deg C), reaches the right side at tw = t for
    // 100 % and lies below it at -200 deg C for every input in range
    // (c p (t + 200) >= 18 hPa there while E(-200) is about 1e-39 hPa).
    const double target = humidity / 100.0 * saturationPressure(dryTemperature)
        + kPsychrometerConstant * pressure * dryTemperature;
    double low = -200.0;
    double high = dryTemperature;
    for (int i = 0; i < 200 && high - low > 1e-12; ++i) {
        const double mid = 0.5 * (low + high);
        const double value = saturationPressure(mid) + kPsychrometerConstant * pressure * mid;
        if (value < target) {
            low = mid;
        } else {
            high = mid;
        }
    }
    *wetTemperature = 0.5 * (low + high);
    return TORVANE_OK;
}

extern "C" TORVANE_API int TorvaneAtmosphericCorrection(double pressure, double dryTemperature,
                                                        double wetTemperature, double* ppm)
{
    if (ppm == nullptr) {
        return TORVANE_ERR_NULL_OUTPUT;
    }
    double humidity = 0.0;
    const int rc = TorvaneWetDryToHumidity(pressure, wetTemperature, dryTemperature, &humidity);
    if (rc != TORVANE_OK) {
        return rc;
    }
    *ppm = atmosphericPpm(pressure, dryTemperature, humidity);
    return TORVANE_OK;
}
