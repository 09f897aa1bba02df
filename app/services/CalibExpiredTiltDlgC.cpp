/*
 * Only chooses layout 6135; the base constructor reads and fills in the interval.
 */
#include "app/services/CalibExpiredTiltDlgC.h"

CalibExpiredTiltDlgC::CalibExpiredTiltDlgC() : CalibExpiredDlgC(6135)
{}

CalibExpiredTiltDlgC::~CalibExpiredTiltDlgC() = default;
