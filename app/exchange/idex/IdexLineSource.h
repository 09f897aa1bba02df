#pragma once
#include <cstdio>

// The lines the IDEX parser reads: from a file opened by the caller (in file
// mode), one line per request. The serial line source comes with the import
// driver. One source at a time, application thread only.

// Resets the source to the file (which the caller opens and closes); with
// isFile false or no file every request is the end of the input.
void idexResetLineSource(std::FILE* file, bool isFile);

// The next line without its line end (CR LF, LF, or none on the last line),
// in the source's own buffer of IDEX_LINE_SIZE bytes, valid until the next
// request: 0. 4 at the end of the input. 2000 when the line holds more than
// IDEX_LINE_LENGTH characters: the whole line is passed over and line is
// null.
short idexReadLine(char*& line);
