#pragma once
#include "app/programs/height/ChineseOSTCoordPointC.h"
#include "app/programs/height/SingleDisMeasDataC.h"

// The single-distance offset: the target lies at the offset distance from
// the measured side point P, in the direction from P back to the instrument
// turned by the signed offset angle. Plan only.
class OcnSingleDisOffsetCalcC
{
public:
    static constexpr double PI_WRITTEN = 3.14159265358979;
    static constexpr double TWO_PI_WRITTEN = 6.28318530717958;

    void reset();
    // True when the input copied in is complete.
    bool setMeasurement(const SingleDisMeasDataC& input);
    // Only with the input complete; otherwise the result keeps what it held.
    bool compute();

    bool isResultValid() const { return m_result.isPlanValid(); }
    const ChineseOSTCoordPointC& getResult() const { return m_result; }
    const SingleDisMeasDataC& getInput() const { return m_input; }

private:
    SingleDisMeasDataC m_input;
    ChineseOSTCoordPointC m_result;
};
