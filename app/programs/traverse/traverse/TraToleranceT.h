#pragma once
#include <cstdint>

#include "app/storage/FSRecordRefT.h"
#include "platform/CoreTypes.h"

class FSTraToleranceC;

// The traverse's tolerances: a check switch, one angle (the angular
// misclosure, a check point's bearing deviation) and four distances (the
// linear, easting, northing and height misclosures; a check point's easting
// and northing deviations). They live in status 318 and values 1238 to 1242
// and in one tolerance record a traverse in the current job (the newest
// counts). A new object is loaded from the system values or the defaults.
class TraToleranceT
{
public:
    static constexpr double DEFAULT_ANGLE = 4.8481e-05;
    static constexpr double DEFAULT_DISTANCE = 0.05;

    TraToleranceT();

    // The newest tolerance record of the current job (remembered for
    // store), else the system values.
    void loadFromJob();
    // From the system values when value 1238 reads and is not 0, else the
    // defaults; clears the changed mark.
    void loadFromSystemValues();
    void readSystemValues();
    void writeSystemValues() const;
    // Nothing when unchanged and loaded from a record; else the remembered
    // record replaced by one with these values (in one transaction: a failed
    // delete, insert or commit keeps the old record and shows the memory
    // box) and the system values written. 0.
    int store();
    void setDefaults(bool markChanged = false);
    static bool hasSystemTolerances();
    // The newest tolerance record of the named job into out.
    static bool loadNewestOfJob(const char* jobName, FSTraToleranceC& out);

    bool getCheckOn() const { return m_checkOn != 0; }
    double getAngleTolerance() const { return m_angleTolerance; }
    double getDistanceTolerance1() const { return m_distanceTolerance[0]; }
    double getDistanceTolerance2() const { return m_distanceTolerance[1]; }
    double getDistanceTolerance3() const { return m_distanceTolerance[2]; }
    double getDistanceTolerance4() const { return m_distanceTolerance[3]; }
    bool isChanged() const { return m_changed; }
    const FSRecordRefT& getStoredRef() const { return m_storedRef; }

    // Each marks the object changed when the value moves by more than 1e-7
    // rad (angle) or 1e-5 m (distances); the mark stays once set.
    void setCheckOn(bool on);
    void setAngleTolerance(double tolerance);
    void setDistanceTolerance1(double tolerance);
    void setDistanceTolerance2(double tolerance);
    void setDistanceTolerance3(double tolerance);
    void setDistanceTolerance4(double tolerance);

    // The tolerance test of the result and check-point dialogs: out only
    // while checking is on, both present, and the tolerance strictly below
    // the value's magnitude.
    bool isOutOfTolerance(double tolerance, double value) const;

private:
    void setDistance(int index, double tolerance);

    std::uint8_t m_checkOn = 1;
    double m_angleTolerance = DEFAULT_ANGLE;
    double m_distanceTolerance[4] = {DEFAULT_DISTANCE, DEFAULT_DISTANCE, DEFAULT_DISTANCE, DEFAULT_DISTANCE};
    bool m_changed = false;
    FSRecordRefT m_storedRef = FSRecordRefT::empty();
};
