#pragma once
#include "app/services/CalibExpiredDlgC.h"

// The calibration reminder of layout 6130: the interval in its field.
class CalibExpiredVDlgC : public CalibExpiredDlgC
{
public:
    CalibExpiredVDlgC();
    ~CalibExpiredVDlgC() override;
};
