/*
 * Only chooses layout 6140; the base constructor reads and fills in the interval.
 */
#include "app/services/CalibExpiredCompIndexDlgC.h"

CalibExpiredCompIndexDlgC::CalibExpiredCompIndexDlgC() : CalibExpiredDlgC(6140)
{}

CalibExpiredCompIndexDlgC::~CalibExpiredCompIndexDlgC() = default;
