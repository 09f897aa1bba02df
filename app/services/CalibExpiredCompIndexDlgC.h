#pragma once
#include "app/services/CalibExpiredDlgC.h"

// The calibration reminder of layout 6140: the interval in its field.
class CalibExpiredCompIndexDlgC : public CalibExpiredDlgC
{
public:
    CalibExpiredCompIndexDlgC();
    ~CalibExpiredCompIndexDlgC() override;
};
