#pragma once
#include <cstddef>

// The values an import scan left in the temporary pool, as the importers
// store them, and the one rule by which the point imports read a
// coordinate's text.

// A non-empty text entry, cut to the buffer (size with the terminator).
bool readPoolText(unsigned short id, char* out, std::size_t size);
// A number entry in its system unit; INVALID_DOUBLE and false when the
// entry holds no number.
bool readPoolNumber(unsigned short id, double& out);

// The largest coordinate a job takes, in metres (the coordinate fields'
// range).
inline constexpr double IMPORT_COORDINATE_LIMIT = 1.0e9;

// A coordinate's text: true when the whole text is one decimal number
// (nothing before or after it, no hexadecimal form, finite), its value in
// value. A word, a number with more after it, an empty text, an infinity
// or NaN gives false: the point has no such value and is refused, never
// stored with one made up.
bool readCoordinateText(const char* text, double& value);
// The coordinate in metres lies inside the job's range.
bool isCoordinateInRange(double metres);
