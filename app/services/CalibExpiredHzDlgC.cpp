/*
 * Only chooses layout 6125; the base constructor reads and fills in the interval.
 */
#include "app/services/CalibExpiredHzDlgC.h"

CalibExpiredHzDlgC::CalibExpiredHzDlgC() : CalibExpiredDlgC(6125)
{}

CalibExpiredHzDlgC::~CalibExpiredHzDlgC() = default;
