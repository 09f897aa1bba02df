#pragma once
#include "app/services/CalibExpiredDlgC.h"

// The calibration reminder of layout 6135: the interval in its field.
class CalibExpiredTiltDlgC : public CalibExpiredDlgC
{
public:
    CalibExpiredTiltDlgC();
    ~CalibExpiredTiltDlgC() override;
};
