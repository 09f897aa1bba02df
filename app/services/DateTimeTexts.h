#pragma once
#include <cstddef>

#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"

// The current date and time, the clock values that show a stamp, and the
// "DDMMYYYY" form of a date.

// The stamp is invalid first, then the instrument's current time.
void makeCurrentTimeStamp(TimeStampT& stamp);
// A stamp of today writes its time of day into system value 560; another day
// writes its date into 561 and its year into 562. An invalid stamp writes
// nothing.
void setClockValuesFromTimeStamp(const TimeStampT& stamp);
// Day, month and year as "%02d%02d%04d"; empty for an invalid stamp.
int formatDateText(const TimeStampT& stamp, FixStringT& text);
// The date in the last eight characters (DDMMYYYY) at 00:00:00 and 0. A
// missing text, a length outside 8 to 24 or characters that do not make a
// date give 4 and an invalid stamp.
int parseDateText(TimeStampT& stamp, const char* text);

// The order of the regional date setting (status 224): 1 month first, 2 year
// first, any other value day first.
int shortDateOrder();
// A date as "%.2d.%.2d.%.2d" with a two-digit year, in the order given:
// every list shows its dates in the regional setting's order (a job list in
// day order beside a file list in month order read 12.16.26 and 16.12.26).
void formatShortDate(int order, int day, int month, int year, char* text, std::size_t size);
// Day, month and two-digit year of such a text read in the order given
// (its first and last '.' part it); false when it holds no date.
bool parseShortDate(int order, const char16_t* text, int& day, int& month, int& year);
