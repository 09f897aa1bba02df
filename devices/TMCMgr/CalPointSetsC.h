#pragma once
#include <cstdint>

#include "devices/TMCMgr/CalPointSetsIC.h"
#include "torvane/TorvaneRecords.h"

// The calibration point sets: up to ten pairs of face I and face II angle
// records taken from the measurement manager, the computations of the
// instrument errors from the most recent pair, and the instrument constants
// kept as system values 4000 to 4006.
class CalPointSetsC : public CalPointSetsIC
{
public:
    static constexpr int SET_COUNT = 10;
    static constexpr long WINDOW_MS = 300000;
    // The largest collimation, tilting-axis and vertical-index error taken
    // (radians, either way): about 0.64 gon, far beyond any instrument that
    // still measures; a larger result comes from a target sighted wrongly.
    static constexpr double MAX_ANGLE_ERROR = 0.01;

    // Whether the value may be stored as the instrument error or constant
    // of the id: a finite number, never the missing-value marker; the three
    // angle errors (934, 935, 946) within MAX_ANGLE_ERROR and the compensator
    // indexes (963, 964) within the compensator's working range. Every
    // setter of them, local or remote, refuses what this refuses.
    static bool accepts(unsigned short id, double value);

    // Created zero-filled on first call and installed as the provider.
    static CalPointSetsC* getInstance();
    static void destroyInstance();

    // faceOne: true stores face I, false face II.
    short savePointSets(bool faceOne, short set, long& window) override;
    short getPointSets(bool faceOne, short set, double& hz, double& v) override;
    short hzCollimationSets(bool store, double& value, double& second) override;
    short tiltAxisSets(bool store, double& value, double& second) override;
    short verticalIndexSets(bool store, double& value, double& second) override;
    short inclineIndexSets(bool store, double& first, double& second, double& unused1, double& unused2) override;

    // Instrument constants. The setters answer the largest of their write
    // results; a value the rule above refuses writes nothing (2).
    double getAngleConstant();
    short setAngleConstant(double value);
    short getConstantPair(double& first, double& second);
    short setConstantPair(double first, double second);
    short getFourConstants(double (&values)[4]);
    short setFourConstants(const double (&values)[4]);

    int currentSet() const { return m_current; }

private:
    CalPointSetsC() = default;
    short computeAndAdd(int ordinal, unsigned short id, bool store, double& value, double& second);

    double m_angleConstant = 0.0;
    double m_constantPair[2] = {};
    double m_fourConstants[4] = {};
    TmcCalSetT m_sets[SET_COUNT] = {};
    int m_current = 0;
    uint64_t m_faceOneTime = 0;
    uint64_t m_faceTwoTime = 0;
};
