/*
 * Only chooses layout 6130; the base constructor reads and fills in the interval.
 */
#include "app/services/CalibExpiredVDlgC.h"

CalibExpiredVDlgC::CalibExpiredVDlgC() : CalibExpiredDlgC(6130)
{}

CalibExpiredVDlgC::~CalibExpiredVDlgC() = default;
