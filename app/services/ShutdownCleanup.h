#pragma once

// Clean-ups the main menu runs at start after an abnormal shutdown.

// Undoes an import the shutdown interrupted: the job named in system text
// 1011 and the alignment job named in 1012 are deleted and the texts
// emptied; the code list is cut back to the length in 1010 and that text
// emptied, or, while the exchange formats are not installed, 1010 is kept for
// a later start. Returns 0.
int rollBackInterruptedImports();
// Deletes "data.tmp" in the folder of the removable memory; the device
// services' result.
short deleteTempDataFile();

// The copy an upload makes of each package before handing it over; deleted
// once the package is in, so one found at start is a killed upload's.
inline constexpr const char16_t* UPLOAD_PACKAGE_COPY = u"\\Internal Memory\\tmpUpda.fw";
// Deletes that copy; the device services' result.
short deleteUploadPackageCopy();
