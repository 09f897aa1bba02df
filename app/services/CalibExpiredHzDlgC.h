#pragma once
#include "app/services/CalibExpiredDlgC.h"

// The calibration reminder of layout 6125: the interval in its field.
class CalibExpiredHzDlgC : public CalibExpiredDlgC
{
public:
    CalibExpiredHzDlgC();
    ~CalibExpiredHzDlgC() override;
};
