#pragma once
#include <cstddef>

// The values an import scan left in the temporary pool, as the importers
// store them.

// A non-empty text entry, cut to the buffer (size with the terminator).
bool readPoolText(unsigned short id, char* out, std::size_t size);
// A number entry in its system unit; INVALID_DOUBLE and false when the
// entry holds no number.
bool readPoolNumber(unsigned short id, double& out);
