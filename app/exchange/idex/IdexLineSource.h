#pragma once
#include <cstdio>

// The lines the IDEX parser reads: from a file opened by the caller (in file
// mode), or from the serial line (each line after the first answered with
// reply 0 when the next is asked for), one line per request. One source at
// a time, application thread only.

// Resets the source to the file (which the caller opens and closes); with
// isFile false or no file every request is the end of the input.
void idexResetLineSource(std::FILE* file, bool isFile);

// Resets the source to the serial line with the line that started the
// receive (its first 16 characters) pending as the first line.
void idexResetSerialSource(const char* firstLine);

// Set by the code table's reset: the next request answers no line before it.
void idexSetFirstRead();

// How long the serial source waits for the next line.
inline constexpr long IDEX_SERIAL_WAIT_MS = 10000;

// The next line without its line end (CR LF, LF, or none on the last line),
// in the source's own buffer of IDEX_LINE_SIZE bytes, valid until the next
// request: 0. 4 at the end of the input (on the serial line also a time-out,
// answered with reply 1, and a line beginning with "c" or 0x1A). 2000 when the line holds more than
// IDEX_LINE_LENGTH characters: the whole line is passed over and line is
// null.
short idexReadLine(char*& line);
